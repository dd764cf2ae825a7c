/*
 * Changes ownership states and points in the record and the store together, and notes purchases
 * and first uses in the history. The calls check everything before they write, so a refusal
 * changes nothing. State changes go through set_state, which keeps the record's field and its
 * saved key equal.
 */
#include "state/kounyu.h"

#include "platform/store/store.h"
#include "state/journal.h"
#include "state/save_keys.h"
#include "state/score.h"

namespace q::kounyu {

int* state_of(score& s, Kind kind, int n) {
  switch (kind) {
    case Kind::jellyfish: return s.kurage_pn(n);
    case Kind::pool: return s.pool_p(n);
    case Kind::background: return s.bg(n);
  }
  return nullptr;
}

// The range check comes before the key is built, so a number outside the range gives an empty
// string, not the key of an item that does not exist.
std::string key_of(Kind kind, int n) {
  switch (kind) {
    case Kind::jellyfish: return n >= 1 && n <= 12 ? key::kurage_pn(n) : std::string();
    case Kind::pool: return n >= 1 && n <= 12 ? key::pool_p(n) : std::string();
    case Kind::background: return n >= 1 && n <= 9 ? key::bg(n) : std::string();
  }
  return {};
}

namespace {
int count(Kind kind) { return kind == Kind::background ? 9 : 12; }

void set_state(World& world, score& s, Kind kind, int n, int value) {
  int* st = state_of(s, kind, n);
  if (!st) return;
  *st = value;
  world.store().set_int(key_of(kind, n), value);
}
}  // namespace

Result buy(World& world, score& s, Kind kind, int n, int price) {
  int* st = state_of(s, kind, n);
  if (!st) return Result::no_such_item;
  if (*st != 0) return Result::already_owned;
  // Points equal to the price are enough: 300 points buy an item at 300 and leave 0.
  if (s.state().score_point < price) return Result::too_few_points;
  // One purchase, two keys, one transaction: a crash leaves both or neither.
  WriteGroup group(world.store());
  set_state(world, s, kind, n, 1);
  s.add_points(-price);
  journal::note(world, journal::kPurchase, price, key_of(kind, n));
  return Result::bought;
}

bool take_all_out_of_use(World& world, score& s, Kind kind) {
  if (kind == Kind::background) return false;
  // Every holder, not only the first: a save that broke the rule mends itself here.
  bool any = false;
  WriteGroup group(world.store());
  // count keeps n within the range state_of accepts, which is why its result is used here without
  // a null check.
  for (int n = 1; n <= count(kind); ++n)
    if (*state_of(s, kind, n) == 2) {
      set_state(world, s, kind, n, 1);
      any = true;
    }
  return any;
}

bool put_into_use(World& world, score& s, Kind kind, int n) {
  if (kind == Kind::background) return false;
  int* st = state_of(s, kind, n);
  // This must come before the old holder is released, or a refused call would leave nothing in
  // use. An item already in use passes too: it drops to 1 and returns to 2.
  if (!st || (*st != 1 && *st != 2)) return false;
  WriteGroup group(world.store());  // the old holder's 1 and the new 2 together
  take_all_out_of_use(world, s, kind);
  set_state(world, s, kind, n, 2);
  if (const std::string item = key_of(kind, n); !journal::used_before(world, item))
    journal::note(world, journal::kFirstUse, 0.0, item);
  return true;
}

score* record(World& world) { return score::of(world); }

}  // namespace q::kounyu
