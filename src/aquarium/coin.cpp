#include "aquarium/coin.h"
