#pragma once
// On a panel of the shop scenes that a button only close-animates ("kura_n"): the
// end of its "close" animation hides it (an animator event calls hide), so a panel
// that can no longer be seen never covers the buttons below it.
#include "platform/core/world.h"

namespace q {

class pane_off : public Component {
 public:
  void hide() { object().set_active(false); }
  static void describe(TypeBuilder<pane_off>& t) { t.method("hide", &pane_off::hide); }
};

}  // namespace q
