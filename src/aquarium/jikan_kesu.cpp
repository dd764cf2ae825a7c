#include "aquarium/jikan_kesu.h"
