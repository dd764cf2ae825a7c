/*
 * Turns a click on a shop button into a change of the record, then brings the list and the
 * aquarium into line with it. on_click looks up the record and the shark, branches on the object's
 * name and decodes the list's kou_n (jellyfish) or kou_p (pool) into a choice and an item.
 * kounyu::buy decides a purchase; kou_keisan and kou_keisan2 answer its result with panel, lock
 * and sound. A purchase leaves a put-into-use code in the list, which a later click on "soubi_yes"
 * or "seti_yes" acts on.
 */
#include "shop/n_kounyu.h"

#include "platform/core/log.h"
#include "platform/store/store.h"
#include "shop/store_o.h"
#include "state/aquarium_control.h"
#include "state/kounyu.h"
#include "state/score.h"

namespace q {

namespace {
// An unset template or a failed spawn gives an empty reference, so a missing sound never stops a
// click.
Ref<Object> play(World& w, const TemplateRef& t) {
  Object* o = t ? w.spawn(t) : nullptr;
  return o ? o->ref() : Ref<Object>();
}
void show(const Ref<Object>& o, bool on) {
  if (o) o->set_active(on);
}
}  // namespace

void n_kounyu::open_s() { se_i = play(world(), open_se); }
void n_kounyu::close_s() { se_i = play(world(), close_se); }
void n_kounyu::get_s() { se_i = play(world(), kounyu_se); }

// With several objects under one tag the last one found wins; null when there is none.
Object* n_kounyu::serchTag(std::string_view tagName) {
  std::vector<Object*> all = world().find_all_with_tag(tagName);
  return all.empty() ? nullptr : all.back();
}

// Asks every live component of the shark for "obj_seisa" and ignores the answers; without a shark
// nothing happens.
void n_kounyu::show_jellyfish() {
  if (Object* shark = same.get())
    for (const auto& c : shark->components())
      if (!c->doomed()) c->call("obj_seisa");
}

void n_kounyu::show_pool() {
  if (!haichi) haichi = ref_to(AquariumControl::of(world()));
  if (haichi) haichi->call("poolseisa");
}

// Needs a buy selection: kou_n itself is then the item number, and kakaku must be the price of
// that same item.
void n_kounyu::kou_keisan(int kakaku) {
  q::score* s = score.get();
  q::store_o* list = store_o.get();
  if (!s || !list) return;
  const int n = list->kou_n;
  switch (kounyu::buy(world(), *s, kounyu::Kind::jellyfish, n, kakaku)) {
    case kounyu::Result::too_few_points:
      open_s();
      s->set_panel_lock(true);
      show(no_coin, true);
      break;
    case kounyu::Result::bought:
      // Jellyfish 8 and 9 name their key in the log when they are bought, not when refused.
      if (n == 8 || n == 9) log_line("n_kounyu", kounyu::key_of(kounyu::Kind::jellyfish, n));
      show(kounyu, true);
      s->set_panel_lock(true);
      get_s();
      // With item 3 bought, kou_n changes from 3 to the put-into-use code of 3, so "soubi_yes"
      // equips it without a new selection.
      list->kou_n = shop_code(ShopChoice::put_into_use, n);
      break;
    default:
      list->open_r();  // the selection no longer matches the record: show the list as it is
      break;
  }
}

void n_kounyu::kou_keisan2(int kakaku) {
  q::score* s = score.get();
  q::store_o* list = store_o.get();
  if (!s || !list) return;
  const int n = list->kou_p;
  switch (kounyu::buy(world(), *s, kounyu::Kind::pool, n, kakaku)) {
    case kounyu::Result::too_few_points:
      s->set_panel_lock(true);
      show(no_coin, true);
      open_s();
      break;
    case kounyu::Result::bought:
      show(kounyu, true);
      s->set_panel_lock(true);
      get_s();
      list->kou_p = shop_code(ShopChoice::put_into_use, n);
      break;
    default: list->open_r(); break;
  }
}

// Works on the reference on_click stores; called by name before any click, it does nothing.
void n_kounyu::reset_soubi() {
  if (score) kounyu::take_all_out_of_use(world(), *score, kounyu::Kind::jellyfish);
}

void n_kounyu::reset_soubi2() {
  if (score) kounyu::take_all_out_of_use(world(), *score, kounyu::Kind::pool);
}

// The record and the shark are looked up anew on each click, before the helpers that read score
// and same run.
void n_kounyu::on_click() {
  score = ref_to(kounyu::record(world()));
  Object* shark = serchTag("Player");
  same = shark ? shark->ref() : Ref<Object>();
  q::score* s = score.get();
  q::store_o* list = store_o.get();
  if (!s || !list) return;
  const std::string& name = object().name();

  if (name == "yes_o") {
    const ShopPick pick = shop_pick(list->kou_n);
    if (pick.choice == ShopChoice::buy) {
      kou_keisan(s->k_nprice(pick.item));
    } else if (pick.choice == ShopChoice::put_into_use) {
      kounyu::put_into_use(world(), *s, kounyu::Kind::jellyfish, pick.item);
      list->open_r();
      show_jellyfish();
      open_s();
    } else if (pick.choice == ShopChoice::take_out_of_use) {
      const int n = pick.item;
      // Clears every jellyfish, not just n, and comes first so that seisa_entry receives n's value
      // after the change.
      reset_soubi();
      list->seisa_entry(*s->kurage_pn(n), n);
      list->open_r();
      show_jellyfish();  // the jellyfish leaves the shark at once
      open_s();
    }
  } else if (name == "no_o") {
    close_s();
    list->open_r();
  } else if (name == "no_coin") {
    close_s();
    // Releases the lock that kou_keisan or kou_keisan2 set when it showed this panel.
    s->set_panel_lock(false);
    show(oya, false);
  } else if (name == "soubi_no") {
    // Nothing is put into use here, so an item just bought stays owned but idle.
    close_s();
    show(oya, false);
    s->set_panel_lock(false);
    list->open_r();
  } else if (name == "soubi_yes") {
    s->set_panel_lock(false);
    {
      // The old one's 1 and the new one's 2 together: a crash between them would
      // leave nothing in use.
      WriteGroup group(world().store());
      reset_soubi();
      open_s();
      if (const ShopPick pick = shop_pick(list->kou_n); pick.choice == ShopChoice::put_into_use)
        kounyu::put_into_use(world(), *s, kounyu::Kind::jellyfish, pick.item);
    }
    list->open_r();
    show_jellyfish();
    show(oya, false);
  } else if (name == "yes_p") {
    // Unlike "yes_o", a take-out-of-use choice has no branch here: a pool is only replaced by
    // another.
    const ShopPick pick = shop_pick(list->kou_p);
    if (pick.choice == ShopChoice::buy) {
      kou_keisan2(s->p_nprice(pick.item));
    } else if (pick.choice == ShopChoice::put_into_use) {
      kounyu::put_into_use(world(), *s, kounyu::Kind::pool, pick.item);
      show_pool();
      list->open_r();
      open_s();
    }
  } else if (name == "seti_yes") {
    s->set_panel_lock(false);
    {
      WriteGroup group(world().store());  // as "soubi_yes": never a moment with no pool in use
      reset_soubi2();
      open_s();
      if (const ShopPick pick = shop_pick(list->kou_p); pick.choice == ShopChoice::put_into_use)
        kounyu::put_into_use(world(), *s, kounyu::Kind::pool, pick.item);
    }
    list->open_r();
    show(oya, false);
    show_pool();
  }
}

void n_kounyu::describe(TypeBuilder<n_kounyu>& t) {
  // score is not bound, since on_click fills it.
  t.field("no_coin", &n_kounyu::no_coin)
      .field("kounyu", &n_kounyu::kounyu)
      .field("store_o", &n_kounyu::store_o)
      .field("oya", &n_kounyu::oya)
      .field("open_se", &n_kounyu::open_se)
      .field("close_se", &n_kounyu::close_se)
      .field("kounyu_se", &n_kounyu::kounyu_se)
      .field("se_i", &n_kounyu::se_i)
      .field("same", &n_kounyu::same)
      .field("haichi", &n_kounyu::haichi);
  t.method("reset_soubi", &n_kounyu::reset_soubi)
      .method("reset_soubi2", &n_kounyu::reset_soubi2)
      .method("open_s", &n_kounyu::open_s)
      .method("close_s", &n_kounyu::close_s)
      .method("get_s", &n_kounyu::get_s);
}

}  // namespace q
