/*
 * Turns a tap into a selection: the button's object name gives the list kind and entry number, the
 * record gives that entry's state, and the state picks both the marks shown and the shop_code left
 * in kou_n or kou_p of the linked store_o. Without a record or a linked list a tap does nothing.
 */
#include "shop/store_c.h"

#include "platform/core/numbered.h"
#include "shop/store_o.h"
#include "state/kounyu.h"
#include "state/score.h"

namespace q {

namespace {
using ObjRef = Ref<Object>;
ObjRef store_c::*const kPictures[12] = {&store_c::oo1, &store_c::oo2,  &store_c::oo3,  &store_c::oo4,
                                        &store_c::oo5, &store_c::oo6,  &store_c::oo7,  &store_c::oo8,
                                        &store_c::oo9, &store_c::oo10, &store_c::oo11, &store_c::oo12};

// The number in "o7" or "p12" after the given letter, 0 when the name is not one.
int entry_number(const std::string& name, char letter) {
  // Two or three characters leave room for one or two digits: "o7" gives 7 and "p12" gives 12,
  // while "o13", "o07" and "o1x" give 0 and so match neither branch of on_click.
  if (name.size() < 2 || name.size() > 3 || name[0] != letter) return 0;
  int n = 0;
  for (size_t i = 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    n = n * 10 + (name[i] - '0');
  }
  if (name[1] == '0') return 0;
  return n >= 1 && n <= 12 ? n : 0;
}
}  // namespace

void store_c::open_s() {
  Object* o = open_se ? world().spawn(open_se) : nullptr;
  se_i = o ? o->ref() : Ref<Object>();
}

// Hiding all the pictures first clears the one from an earlier tap. A number outside 1 to 12 shows
// no picture but still switches the list to its detail view.
void store_c::ob_on(int syurui) {
  for (ObjRef store_c::*p : kPictures)
    if (this->*p) (this->*p)->set_active(false);
  if (syurui >= 1 && syurui <= 12)
    if (Object* pic = (this->*kPictures[syurui - 1]).get()) pic->set_active(true);
  if (store_o) store_o->w_kirikae(true);
}

void store_c::on_click() {
  score = ref_to(kounyu::record(world()));
  q::score* s = score.get();
  q::store_o* list = store_o.get();
  if (!s || !list) return;
  const std::string& name = object().name();
  if (int n = entry_number(name, 'o')) {
    ob_on(n);
    const int state = *s->kurage_pn(n);
    store_o::seisa(state, kou.get(), sou.get(), sou2.get(), list->kakaku(n, false), list->kakaku(n, true));
    // For n = 7, state 2 stores 207, state 1 stores 107 and state 0 stores 7.
    if (state == 2)
      list->kou_n = shop_code(ShopChoice::take_out_of_use, n);
    else if (state == 1)
      list->kou_n = shop_code(ShopChoice::put_into_use, n);
    else if (state == 0)
      list->kou_n = shop_code(ShopChoice::buy, n);
    open_s();
  } else if (int p = entry_number(name, 'p')) {
    // A pool in use is not selectable: only its marks change.
    const int state = *s->pool_p(p);
    store_o::seisa(state, kou.get(), sou.get(), sou2.get(), list->kakaku(p, false), list->kakaku(p, true));
    if (state != 0 && state != 1) return;
    if (p == 1 && state == 0) return;  // the first pool comes with the game: only put back into use
    list->kou_p = shop_code(state == 0 ? ShopChoice::buy : ShopChoice::put_into_use, p);
    ob_on(p);
    open_s();
  }
}

void store_c::describe(TypeBuilder<store_c>& t) {
  t.field("store_o", &store_c::store_o);
  for (int n = 1; n <= 12; ++n) t.field(numbered("oo", n), kPictures[n - 1]);
  t.field("kou", &store_c::kou).field("sou", &store_c::sou).field("sou2", &store_c::sou2);
  t.field("open_se", &store_c::open_se).field("se_i", &store_c::se_i);
  t.method("open_s", &store_c::open_s);
}

}  // namespace q
