// The purchase sequences of the item panels: a jellyfish ("kura1_yn".."kura8_yn")
// or a background (the confirm button of a background panel, see bg_kounyu_b). They
// only buy; a jellyfish is put into use in the shop window of the aquarium.
#include "shop/push_ui.h"
#include "state/kounyu.h"
#include "state/score.h"

namespace q {

Task push_ui::kurage_kounyu2(int price, int syurui) {
  if (q::score* s = record()) {
    switch (kounyu::buy(world(), *s, kounyu::Kind::jellyfish, syurui, price)) {
      case kounyu::Result::too_few_points:
        close_s();
        swap(k_o_pane, kura_tarinai);
        break;
      case kounyu::Result::bought:
        call_on(sumi, "n_meirei");
        open_s();
        swap(k_o_pane, kura_kounyu);
        break;
      default: break;  // already owned: the button that opens this panel refuses owned ones
    }
  }
  co_await next_frame();
}

Task push_ui::bg_kounyu(int price, int syurui) {
  if (q::score* s = record()) {
    switch (kounyu::buy(world(), *s, kounyu::Kind::background, syurui, price)) {
      case kounyu::Result::too_few_points: swap(k_o_pane, kura_tarinai); break;
      case kounyu::Result::bought:
        open_s();
        call_on(k_o_pane2, "bg_kakunin");
        swap(k_o_pane, kura_kounyu);
        break;
      default: break;
    }
  }
  co_await next_frame();
}

}  // namespace q
