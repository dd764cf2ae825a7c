#pragma once
// One list of the shop window: the twelve jellyfish (on the object "obj_t") or the
// twelve pools (on any other object). It draws every price and ownership mark from
// the record each time it is refilled and keeps no copy of its own; it also holds
// what the last tapped entry allows the confirm button to do (kou_n, kou_p):
// N buy item N, 100 + N put it into use, 200 + N take jellyfish N out of use.
#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace q {

class score;

// What the confirm button does with the tapped entry, as kou_n and kou_p hold it
// (an int, as content and dumps have it): N buy item N, 100 + N put it into use,
// 200 + N take jellyfish N out of use, for N of 1..12.
enum class ShopChoice { none, buy, put_into_use, take_out_of_use };
struct ShopPick {
  ShopChoice choice = ShopChoice::none;
  int item = 0;  // 1..12; 0 with none
};
int shop_code(ShopChoice choice, int item);  // 0 for none
ShopPick shop_pick(int code);                // none for any other number

class store_o : public Component {
 public:
  Ref<q::score> score;
  Ref<Label> o_nedan1, o_nedan1_2, o_nedan2, o_nedan2_2, o_nedan3, o_nedan3_2, o_nedan4, o_nedan4_2, o_nedan5,
      o_nedan5_2, o_nedan6, o_nedan6_2, o_nedan7, o_nedan7_2, o_nedan8, o_nedan8_2, o_nedan9, o_nedan9_2, o_nedan10,
      o_nedan10_2, o_nedan11, o_nedan11_2, o_nedan12, o_nedan12_2;
  Ref<Object> scroll;  // the list of entries
  Ref<Object> soubi;   // the item detail window
  Ref<Object> mikou1, kou1, soubi1, mikou2, kou2, soubi2, mikou3, kou3, soubi3, mikou4, kou4, soubi4, mikou5, kou5,
      soubi5, mikou6, kou6, soubi6, mikou7, kou7, soubi7, mikou8, kou8, soubi8, mikou9, kou9, soubi9, mikou10, kou10,
      soubi10, mikou11, kou11, soubi11, mikou12, kou12, soubi12;
  Ref<Object> kakaku1, kakaku2, kakaku3, kakaku4, kakaku5, kakaku6, kakaku7, kakaku8, kakaku9, kakaku10, kakaku11,
      kakaku12;
  Ref<Object> kakaku1_2, kakaku2_2, kakaku3_2, kakaku4_2, kakaku5_2, kakaku6_2, kakaku7_2, kakaku8_2, kakaku9_2,
      kakaku10_2, kakaku11_2, kakaku12_2;
  int kou_n = 0;
  int kou_p = 0;

  bool jellyfish_list() const { return object().name() == "obj_t"; }
  // Entry n's objects (1..12); null outside the range or when unset.
  Label* o_nedan(int n, bool second) const;
  Object* mikou(int n) const;
  Object* kou(int n) const;
  Object* soubi_mark(int n) const;
  Object* kakaku(int n, bool second) const;

  void on_start() override;
  void on_activate() override;
  void open_r();
  // Shows the marks o1..o3 for state 0, 1, 2 and the price displays o4, o5 only for 0;
  // any other state leaves all five as they are. Null objects are skipped.
  static void seisa(int sou, Object* o1, Object* o2, Object* o3, Object* o4, Object* o5);
  // Entry n's five marks for state sou.
  void seisa_entry(int sou, int n);
  void w_kirikae(bool on);

  static void describe(TypeBuilder<store_o>& t);
};

}  // namespace q
