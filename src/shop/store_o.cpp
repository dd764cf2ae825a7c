/*
 * Fills one shop list, jellyfish or pools, from the record, and packs a selection into a single
 * number. open_r does the filling, on activation or when store_mc switches lists: it returns to
 * the scrolling view, then writes prices and sets each entry's marks from its state. A tap in
 * store_c opens the detail view through w_kirikae and leaves a shop_code in kou_n or kou_p, from
 * which shop_pick can recover the choice and the item.
 */
#include "shop/store_o.h"

#include "platform/core/numbered.h"
#include "state/kounyu.h"
#include "state/score.h"

namespace q {

// Each choice has its own hundred, so one int carries both parts: item 7 becomes 7, 107 or 207. 0
// means nothing is selected, which is why items count from 1.
int shop_code(ShopChoice choice, int item) {
  switch (choice) {
    case ShopChoice::buy: return item;
    case ShopChoice::put_into_use: return 100 + item;
    case ShopChoice::take_out_of_use: return 200 + item;
    case ShopChoice::none: break;
  }
  return 0;
}

// Undoes shop_code by subtracting the base of each choice until 1 to 12 remains. For 107, buy
// leaves 107 and is rejected, then put_into_use leaves 7 and matches. 0, 13 or 100 fit no choice
// and give the default pick.
ShopPick shop_pick(int code) {
  for (ShopChoice c : {ShopChoice::buy, ShopChoice::put_into_use, ShopChoice::take_out_of_use}) {
    const int item = code - shop_code(c, 0);
    if (item >= 1 && item <= 12) return {c, item};
  }
  return {};
}

namespace {
using LabelRef = Ref<Label>;
using ObjRef = Ref<Object>;
// These tables of member pointers let an entry number pick its field, with entry n at index n - 1.
// describe binds the scene names through the same tables, so a changed order would link scene
// objects to the wrong entries.
LabelRef store_o::*const kNedan[12] = {&store_o::o_nedan1,  &store_o::o_nedan2,  &store_o::o_nedan3,
                                       &store_o::o_nedan4,  &store_o::o_nedan5,  &store_o::o_nedan6,
                                       &store_o::o_nedan7,  &store_o::o_nedan8,  &store_o::o_nedan9,
                                       &store_o::o_nedan10, &store_o::o_nedan11, &store_o::o_nedan12};
LabelRef store_o::*const kNedan2[12] = {&store_o::o_nedan1_2,  &store_o::o_nedan2_2,  &store_o::o_nedan3_2,
                                        &store_o::o_nedan4_2,  &store_o::o_nedan5_2,  &store_o::o_nedan6_2,
                                        &store_o::o_nedan7_2,  &store_o::o_nedan8_2,  &store_o::o_nedan9_2,
                                        &store_o::o_nedan10_2, &store_o::o_nedan11_2, &store_o::o_nedan12_2};
ObjRef store_o::*const kMikou[12] = {&store_o::mikou1, &store_o::mikou2,  &store_o::mikou3,  &store_o::mikou4,
                                     &store_o::mikou5, &store_o::mikou6,  &store_o::mikou7,  &store_o::mikou8,
                                     &store_o::mikou9, &store_o::mikou10, &store_o::mikou11, &store_o::mikou12};
ObjRef store_o::*const kKou[12] = {&store_o::kou1, &store_o::kou2,  &store_o::kou3,  &store_o::kou4,
                                   &store_o::kou5, &store_o::kou6,  &store_o::kou7,  &store_o::kou8,
                                   &store_o::kou9, &store_o::kou10, &store_o::kou11, &store_o::kou12};
ObjRef store_o::*const kSoubi[12] = {&store_o::soubi1, &store_o::soubi2,  &store_o::soubi3,  &store_o::soubi4,
                                     &store_o::soubi5, &store_o::soubi6,  &store_o::soubi7,  &store_o::soubi8,
                                     &store_o::soubi9, &store_o::soubi10, &store_o::soubi11, &store_o::soubi12};
ObjRef store_o::*const kKakaku[12] = {&store_o::kakaku1, &store_o::kakaku2,  &store_o::kakaku3,  &store_o::kakaku4,
                                      &store_o::kakaku5, &store_o::kakaku6,  &store_o::kakaku7,  &store_o::kakaku8,
                                      &store_o::kakaku9, &store_o::kakaku10, &store_o::kakaku11, &store_o::kakaku12};
ObjRef store_o::*const kKakaku2[12] = {&store_o::kakaku1_2,  &store_o::kakaku2_2,  &store_o::kakaku3_2,
                                       &store_o::kakaku4_2,  &store_o::kakaku5_2,  &store_o::kakaku6_2,
                                       &store_o::kakaku7_2,  &store_o::kakaku8_2,  &store_o::kakaku9_2,
                                       &store_o::kakaku10_2, &store_o::kakaku11_2, &store_o::kakaku12_2};

bool in_range(int n) { return n >= 1 && n <= 12; }
}  // namespace

// The range check comes before the table is indexed, so a number outside 1 to 12 gives null, as an
// unset link does; callers test for null.
Label* store_o::o_nedan(int n, bool second) const {
  return in_range(n) ? (this->*(second ? kNedan2 : kNedan)[n - 1]).get() : nullptr;
}
Object* store_o::mikou(int n) const { return in_range(n) ? (this->*kMikou[n - 1]).get() : nullptr; }
Object* store_o::kou(int n) const { return in_range(n) ? (this->*kKou[n - 1]).get() : nullptr; }
Object* store_o::soubi_mark(int n) const { return in_range(n) ? (this->*kSoubi[n - 1]).get() : nullptr; }
Object* store_o::kakaku(int n, bool second) const {
  return in_range(n) ? (this->*(second ? kKakaku2 : kKakaku)[n - 1]).get() : nullptr;
}

void store_o::on_start() {
  if (!score) score = ref_to(kounyu::record(world()));
}

// Whoever shows the list, it shows the record as it is now.
void store_o::on_activate() { open_r(); }

// Here sou is an entry's state, not an object. State 0 shows o1 and both price objects o4 and o5,
// state 1 only o2, state 2 only o3. Other states change nothing, and null objects are skipped.
// store_c passes the detail window's marks through the same rule.
void store_o::seisa(int sou, Object* o1, Object* o2, Object* o3, Object* o4, Object* o5) {
  if (sou < 0 || sou > 2) return;
  auto set = [](Object* o, bool on) {
    if (o) o->set_active(on);
  };
  set(o1, sou == 0);
  set(o2, sou == 1);
  set(o3, sou == 2);
  set(o4, sou == 0);
  set(o5, sou == 0);
}

void store_o::seisa_entry(int sou, int n) {
  seisa(sou, mikou(n), kou(n), soubi_mark(n), kakaku(n, false), kakaku(n, true));
}

// The two views exclude each other: on shows the detail view and hides the scrolling one.
void store_o::w_kirikae(bool on) {
  if (scroll) scroll->set_active(!on);
  if (soubi) soubi->set_active(on);
}

void store_o::open_r() {
  score = ref_to(kounyu::record(world()));
  w_kirikae(false);
  // Without a record the view has already been reset, but prices and marks keep what they showed
  // before.
  q::score* s = score.get();
  if (!s) return;
  const bool jelly = jellyfish_list();
  const kounyu::Kind kind = jelly ? kounyu::Kind::jellyfish : kounyu::Kind::pool;
  // An entry's two price labels get the same price.
  for (bool second : {false, true})
    for (int n = 1; n <= 12; ++n)
      if (Label* l = o_nedan(n, second)) l->set_text(std::to_string(jelly ? s->k_nprice(n) : s->p_nprice(n)));
  // Runs over all twelve entries so that marks from an earlier state are cleared too: entry 3 in
  // state 1 shows kou3 and hides mikou3, soubi3, kakaku3 and kakaku3_2.
  for (int n = 1; n <= 12; ++n) seisa_entry(*kounyu::state_of(*s, kind, n), n);
}

void store_o::describe(TypeBuilder<store_o>& t) {
  // Field names are built from the entry number, with the second price set ending in "_2", such as
  // "o_nedan3_2". They must match the names the scene uses.
  for (int n = 1; n <= 12; ++n) {
    t.field(numbered("o_nedan", n), kNedan[n - 1]).field(numbered("o_nedan", n, "_2"), kNedan2[n - 1]);
  }
  t.field("scroll", &store_o::scroll).field("soubi", &store_o::soubi);
  for (int n = 1; n <= 12; ++n)
    t.field(numbered("mikou", n), kMikou[n - 1])
        .field(numbered("kou", n), kKou[n - 1])
        .field(numbered("soubi", n), kSoubi[n - 1]);
  for (int n = 1; n <= 12; ++n) t.field(numbered("kakaku", n), kKakaku[n - 1]);
  for (int n = 1; n <= 12; ++n) t.field(numbered("kakaku", n, "_2"), kKakaku2[n - 1]);
  t.field("kou_n", &store_o::kou_n).field("kou_p", &store_o::kou_p);
  t.method("open_r", &store_o::open_r);
}

}  // namespace q
