#include "aquarium/swichi_store.h"
