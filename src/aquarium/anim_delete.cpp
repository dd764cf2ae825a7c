#include "aquarium/anim_delete.h"
