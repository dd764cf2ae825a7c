// The purchase sequences of the button dispatcher. Until the shop screens exist these
// only close the dialog they were started from, so a stray binding cannot strand the
// player behind a lock.
#include "platform/core/log.h"
#include "shop/push_ui.h"
#include "state/score.h"

namespace q {

Task push_ui::kurage_kounyu2(int price, int syurui) {
  log_line("push_ui", "jellyfish " + std::to_string(syurui) + " for " + std::to_string(price) +
                          ": purchases are not open yet");
  if (q::score* s = record()) s->b_rock2 = false;
  co_return;
}

Task push_ui::bg_kounyu(int price, int syurui) {
  log_line("push_ui", "background " + std::to_string(syurui) + " for " + std::to_string(price) +
                          ": purchases are not open yet");
  if (q::score* s = record()) s->b_rock2 = false;
  co_return;
}

}  // namespace q
