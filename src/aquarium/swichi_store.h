#pragma once
// A marker on the shop switch; it has no behaviour.
#include "platform/core/world.h"

namespace q {

class swichi_store : public Component {};

}  // namespace q
