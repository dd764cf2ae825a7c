#pragma once
// The button component behind the game's buttons: each button carries one, and a
// click runs the action named by the button's own object name. The title screen's
// "start" is here; the rows of the other screens come with those screens.
#include "platform/core/world.h"

namespace q {

class score;
class AdDisplayScript;

class push_ui : public Component {
 public:
  TemplateRef open_se, close_se, water_se;
  Ref<Object> se_i;

  void on_start() override;
  void on_click() override;
  void open_s();
  void close_s();
  void water_s();

  static void describe(TypeBuilder<push_ui>& t);

  // ---- purchases from the item panels (push_ui_purchase.cpp) ----
  Ref<Object> k_o_pane;      // the panel that holds this panel button
  Ref<Object> k_o_pane2;     // the background button whose marks a purchase refreshes
  Ref<Object> kura_tarinai;  // the panel telling that the points do not suffice
  Ref<Object> kura_kounyu;   // the panel telling that the purchase is done
  Ref<Object> sumi;          // the jellyfish button whose marks a purchase refreshes
  void kurage_kounyu2(int price, int syurui);
  void bg_kounyu(int price, int syurui);
  static void describe_purchase(TypeBuilder<push_ui>& t);

 private:
  score* record();
  Ref<score> score_;
  Ref<AdDisplayScript> AdDisplayScript_;
};

}  // namespace q
