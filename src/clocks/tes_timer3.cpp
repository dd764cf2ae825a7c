/*
 * Turns one stored start time into an end time, and the time left until that end into the fullness
 * percentage, once per frame. time_serch() picks up or creates the start and must have run before
 * the percentage is computed; restart_at() forces a new start for both the revival and the end of
 * the tutorial. The same frame step then acts on the result: a living shark gets its aquarium
 * built once, and a fullness of 0 stages the death once. The start lives in the store, the
 * percentage in the record.
 */
#include "clocks/tes_timer3.h"

#include <algorithm>

#include "clocks/span_seconds.h"
#include "platform/core/log.h"
#include "platform/store/store.h"
#include "state/journal.h"
#include "state/save_keys.h"
#include "state/score.h"

namespace q {

score* tes_timer3::record() {
  score = ref_to(q::score::of(world()));
  return score.get();
}

// With fullness at 0 the clock is left alone here, and on_update() goes straight to the death.
void tes_timer3::on_start() {
  q::score* s = record();
  if (s && s->state().manpuku_dosu > 0 && s->tutorial_at(TutorialStep::finished)) time_serch();
}

void tes_timer3::time_serch() {
  q::score* s = record();
  if (!s) return;
  PrefStore& store = world().store();
  tim = static_cast<int>(s->state().manpuku_time);
  t_timer_on_m = store.get_int(key::t_timer_on_m);
  ts1 = TimeSpan::from_ticks(static_cast<std::int64_t>(tim) * kTicksPerSecond);
  startDateTime = world().clock().now();
  started = true;
  // The store only ever receives 0 or 1 from this class; 2 exists in memory alone. A later visit
  // therefore reads 1 and comes through this branch.
  if (t_timer_on_m == 1) {
    datetimeString = store.get_string(key::startDateTime_m);
    if (auto stored = stored_start(datetimeString, "fullness")) {
      t_timer_on_m = 2;
      oldDateTime = *stored;
      ts2 = startDateTime - oldDateTime;
      // The end works out as stored start plus full span. With a span of 259200 s and a start
      // 86400 s ago, ts2 is one day, ts3 two days, and the end lies two days from now.
      ts3 = ts1 - ts2;
      endDateTime = startDateTime + ts3;
      return;
    }
    // An unreadable start falls through to the block below, which stores a fresh one.
    t_timer_on_m = 0;
  }
  if (t_timer_on_m == 0) {
    t_timer_on_m = 1;
    store.set_int(key::t_timer_on_m, 1);
    store.set_string(key::startDateTime_m, to_tick_string(startDateTime));
    endDateTime = startDateTime + ts1;
  }
}

void tes_timer3::reset() {
  if (restart_at(50)) record()->growth_popup_done();
}

void tes_timer3::tuto_end() {
  WriteGroup group(world().store());  // the restarted clock and the finished tutorial together
  if (!restart_at(100)) return;
  record()->finish_tutorial();
}

// The clock starts again from now with the given fullness, saved at once.
bool tes_timer3::restart_at(int fullness) {
  // time_serch() reads the flag from the store, so the 0 has to be written there first; otherwise
  // it would find 1 and resume the old start. Clearing shibou lets a later death be staged again.
  // The fullness given here lasts until on_update() recomputes it from the new end.
  q::score* s = record();
  if (!s) return false;
  WriteGroup group(world().store());
  t_timer_on_m = 0;
  shibou = false;
  world().store().set_int(key::t_timer_on_m, 0);
  time_serch();
  s->save_fullness(fullness);
  return true;
}

void tes_timer3::on_update() {
  q::score* s = score.get();
  if (!s) return;
  // A fullness of 0 is not recomputed, so moving the device clock cannot revive the shark; only a
  // restart can.
  if (s->state().manpuku_dosu >= 1) {
    if (s->tutorial_at(TutorialStep::finished)) {
      // The tutorial can be marked finished without a clock start in this visit;
      // measuring from an unset end would kill the shark at once, so start first.
      if (!started) time_serch();
      ts = endDateTime - world().clock().now();
      if (ts < ts4) ts = ts4;
      // The percentage below is cut to a whole number. With manpuku_time at 259200, 130000 s left
      // gives 50.15, saved as 50, and 2000 s left gives 0.77, saved as 0, so the death comes in
      // the last hundredth of the span, not at its very end.
      int sec = span_seconds32(ts);
      // A clock set back puts the end further off than a full stomach lasts: the
      // shark is full, never more (the stored start stays as it is).
      s->save_fullness(std::min(100, static_cast<int>((100.0 / s->state().manpuku_time) * sec)));
      if (gauge_bar) gauge_bar->set_size(static_cast<float>(s->state().manpuku_dosu) * 0.01f);
    } else if (s->tutorial_at(TutorialStep::not_begun)) {
      if (gauge_bar) gauge_bar->set_size(static_cast<float>(s->state().manpuku_dosu) * 0.01f);
    }
  }
  if (shibou) return;
  AquariumControl* h = haichi.get();
  if (s->state().manpuku_dosu <= 0 && s->tutorial_at(TutorialStep::finished)) {
    shibou = true;
    // The death is still on record at the next visit, so the journal is asked first to avoid a
    // second entry.
    if (!journal::dead_already(world())) journal::note(world(), journal::kDeath);
    // Marks the visit's set-up as done, which keeps the build step below from running after a
    // death.
    umiok = true;
    s->set_menu_lock(true);
    s->show_growth(true);
    if (h) h->stage_death();
    return;
  }
  if (s->state().manpuku_dosu >= 1 && s->tutorial_at(TutorialStep::finished) && !umiok) {
    umiok = true;
    if (h) h->build_for_visit();
  }
}

void tes_timer3::describe(TypeBuilder<tes_timer3>& t) {
  t.field("t_timer_on_m", &tes_timer3::t_timer_on_m)
      .field("haichi", &tes_timer3::haichi)
      .field("auto_p", &tes_timer3::auto_p)
      .field("gauge_bar", &tes_timer3::gauge_bar)
      .field("umiok", &tes_timer3::umiok)
      .field("tim", &tes_timer3::tim)
      .field("shibou", &tes_timer3::shibou)
      .field("start_aro", &tes_timer3::start_aro)
      .readonly("datetimeString", [](const tes_timer3& c) { return c.datetimeString; })
      .readonly("endDateTime", [](const tes_timer3& c) { return to_tick_string(c.endDateTime); })
      .readonly("startDateTime", [](const tes_timer3& c) { return to_tick_string(c.startDateTime); })
      .readonly("ts", [](const tes_timer3& c) { return std::to_string(span_seconds32(c.ts)); });
  t.method("time_serch", &tes_timer3::time_serch)
      .method("reset", &tes_timer3::reset)
      .method("tuto_end", &tes_timer3::tuto_end);
}

}  // namespace q
