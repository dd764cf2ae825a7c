#include "aquarium/Particle_destroy.h"
