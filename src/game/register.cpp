#include "game/register.h"

namespace q {
void register_all_components() {}
}  // namespace q
