// The growth clock.
//   1. length and scale formulas
//   2. clock start and restart
//   3. per-frame growth update
//   4. point awards
#include "clocks/tes_timer4.h"

#include <algorithm>

#include "clocks/span_seconds.h"
#include "clocks/tes_timer3.h"
#include "platform/core/log.h"
#include "platform/store/store.h"
#include "platform/ui/format.h"
#include "state/auto_p.h"
#include "state/journal.h"
#include "state/save_keys.h"
#include "state/score.h"
#include "state/score_label3.h"

namespace q {

// ---- 1. length and scale formulas ----
// Each step is its own float so the grouping (and so every saved digit) is fixed.

namespace growth {

// Straight line from the starting length: with a base of 300 and a gain of 2200, half of
// taicyou_max gives 300 + 1100 = 1400.
float L0(const GameState& g, float t) {
  const float rate = g.taicyou_h_m1 / g.taicyou_max;
  const float grown = t * rate;
  return g.taicyou_h_b + grown;
}

// This line starts at zero, not at taicyou_h_b: it reaches taicyou_lv2 at one taicyou_max and
// twice that at two.
float L1(const GameState& g, float t) {
  const float rate = g.taicyou_lv2 / g.taicyou_max;
  return t * rate;
}

// The slow part counts from time zero, not from the moment the maximum was reached. With o_bairitu
// 0.05 and a linear length of 10000 it adds 500 to taicyou_h_max.
float Lx(const GameState& g, float t) {
  const float rate = g.taicyou_lv2 / g.taicyou_max;
  const float linear = t * rate;
  const float slow = g.o_bairitu * linear;
  return g.taicyou_h_max + slow;
}

// The factor shrinks as the level rises, so a level-up makes the scale drop and grow again. At t
// equal to taicyou_max, level 0 gives the full span, but level 1 only half of it; level 1 gets to
// the full span at twice that time.
float S(const GameState& g, float t, int lv) {
  const float span = g.taicyou_saidai - g.taicyou_s_b;
  const float gained = t * span;
  const float share = gained / g.taicyou_max;
  float part;
  switch (lv) {
    case 0: part = share * 1.0f; break;
    case 1: part = share * 0.5f; break;
    case 2: part = share / 3.0f; break;
    default: part = share * 0.25f; break;
  }
  return g.taicyou_s_b + part;
}

}  // namespace growth

// ---- 2. clock start and restart ----

score* tes_timer4::record() {
  score = ref_to(q::score::of(world()));
  return score.get();
}

// The lock is read from the store because time_serch() sets it only on a fresh start; on_update()
// grows nothing unless it is 1.
void tes_timer4::on_start() {
  tuto_lock_t4 = world().store().get_int(key::tuto_lock_t4);
  q::score* s = record();
  label = ref_to(object().get<Label>());
  if (s && s->tutorial_at(TutorialStep::finished)) time_serch();
}

void tes_timer4::time_serch() {
  if (!record()) return;
  label = ref_to(object().get<Label>());
  PrefStore& store = world().store();
  t_timer_on_c = store.get_int(key::t_timer_on_c);
  startDateTime = world().clock().now();
  if (t_timer_on_c == 1) {
    datetimeString = store.get_string(key::startDateTime_c);
    if (auto stored = stored_start(datetimeString, "growth")) {
      t_timer_on_c = 2;
      oldDateTime = *stored;
      ts2 = startDateTime - oldDateTime;
      // Nothing in this class assigns ts1. With it at zero, a start 100 s ago gives ts3 = -100 s
      // and an end 100 s back, which is the stored start itself; here endDateTime marks where
      // growth began.
      ts3 = ts1 - ts2;
      endDateTime = startDateTime + ts3;
      return;
    }
    t_timer_on_c = 0;
  }
  if (t_timer_on_c == 0) {
    t_timer_on_c = 1;
    store.set_int(key::t_timer_on_c, 1);
    store.set_string(key::startDateTime_c, to_tick_string(startDateTime));
    tuto_lock_t4 = 1;
    // On a fresh start growth counts from this moment, so the elapsed time begins at 0.
    endDateTime = startDateTime;
    store.set_int(key::tuto_lock_t4, 1);
  }
}

// The 0 must reach the store before time_serch(), which reads the flag back from there and would
// otherwise resume the old start.
void tes_timer4::reset() {
  q::score* s = record();
  if (!s) return;
  t_timer_on_c = 0;
  world().store().set_int(key::t_timer_on_c, 0);
  time_serch();
  s->restart_growth();
  show_length(5);
}

// ---- 3. per-frame growth update ----

void tes_timer4::show_length(int decimals) {
  if (label && score) label->set_text(format_fixed(score->state().taicyou_h, decimals));
}

// The level is saved in either case; the window opens only when esa_modori is set and the manager
// is present.
void tes_timer4::level_up(q::score& s, int n) {
  s.save_level(n);
  if (s.state().esa_modori && haichi) haichi->open_level_up();
}

// g refers to the live record, so each threshold is compared with the length set one line earlier.
// A call moves up one level at most, and the scale of that call still uses the old level's factor.
void tes_timer4::grow_for_level(q::score& s, float t) {
  const GameState& g = s.state();
  switch (g.j_lv) {
    case 0:
      s.set_body_length(growth::L0(g, t));
      if (g.taicyou_h >= g.taicyou_lv2) level_up(s, 1);
      s.set_body_scale(growth::S(g, t, 0));
      break;
    case 1:
      s.set_body_length(growth::L1(g, t));
      if (g.taicyou_h >= g.taicyou_lv3) level_up(s, 2);
      s.set_body_scale(growth::S(g, t, 1));
      break;
    case 2:
      s.set_body_length(growth::L1(g, t));
      if (g.taicyou_h >= g.taicyou_lv4) level_up(s, 3);
      s.set_body_scale(growth::S(g, t, 2));
      break;
    case 3:
      s.set_body_length(growth::L1(g, t));
      s.set_body_scale(growth::S(g, t, 3));
      break;
    default: break;
  }
}

void tes_timer4::on_update() {
  q::score* sp = score.get();
  if (!sp) return;
  q::score& s = *sp;
  const GameState& g = s.state();  // read here, changed through the record's verbs

  ts = world().clock().now() - endDateTime;
  // A clock set back before the start grows nothing (the stored start stays as it is).
  const int e = std::max(0, span_seconds32(ts));
  ti = e;
  // Work is done once per change of the whole second, not per frame. The test is "different"
  // rather than "greater", so a clock moved back also triggers an update.
  const bool update = e != ti2 && g.manpuku_dosu != 0 && s.tutorial_at(TutorialStep::finished) && tuto_lock_t4 == 1;
  if (update) {
    ti2 = e;
    s.grew_for(static_cast<float>(e));
    const float t = g.taicyou;

    // The first update of a visit sets the level from the stored length, then
    // recomputes the length, and may show how much the shark grew meanwhile.
    if (!g.taicyo_hyouji && g.manpuku_dosu >= 1) {
      // taicyo_hyouji separates this catch-up from the ordinary growth branches further down,
      // which require it to be set.
      s.note_growth_shown();
      const float h = g.taicyou_h;
      // -1 means the length is below taicyou_lv2 and the stored level stays. With thresholds 2500,
      // 5000 and 7500, a length of 6000 gives level 2, which skips the one-step-per-update climb
      // after a long absence.
      int lv = -1;
      if (h >= g.taicyou_lv2 && h < g.taicyou_lv3)
        lv = 1;
      else if (h >= g.taicyou_lv3 && h < g.taicyou_lv4)
        lv = 2;
      else if (h >= g.taicyou_lv4)
        lv = 3;
      if (lv != -1 && lv != g.j_lv) {
        s.set_level_from_length(lv);
      }
      if (g.j_lv == 0) {
        s.set_body_length(growth::L0(g, t));
      } else if (t < g.taicyou_max2) {
        s.set_body_length(growth::L1(g, t));
      } else if (t > g.taicyou_max2) {
        s.set_body_length(g.taicyou_h >= g.taicyou_h_max2 ? g.taicyou_h_max2 : growth::Lx(g, t));
      }
      show_length(5);
      if (g.taicyou_h < g.taicyou_h_max2 && g.saisyo == 0 && auto_p) auto_p->tai_hyouji();
      s.show_growth(true);
    }

    // Rises in a straight line and then holds: at half of taicyou_max2 the result is taicyou_esa_s
    // plus half of taicyou_esa_sagaku.
    s.set_feeding_scale(t < g.taicyou_max2 ? g.taicyou_esa_s + t * (g.taicyou_esa_sagaku / g.taicyou_max2)
                                           : g.taicyou_esa_h);

    if (g.taicyou_h < g.taicyou_h_max && g.taicyo_hyouji) {
      grow_for_level(s, t);
      show_length(5);
      s.save_body_length();
      journal::sample(world(), g.taicyou_h, g.manpuku_dosu, last_sample);
    } else if (g.taicyou_h >= g.taicyou_h_max && g.taicyo_hyouji) {
      // Lets a level that lags behind the length still climb one step per update. The scale set in
      // there is replaced just below.
      if (g.j_lv >= 0 && g.j_lv <= 2) grow_for_level(s, t);
      s.set_body_scale(g.taicyou_saidai);
      // taicyou_h_max2 is the ceiling; once the length is there, it is held instead of computed.
      s.set_body_length(g.taicyou_h >= g.taicyou_h_max2 ? g.taicyou_h_max2 : growth::Lx(g, t));
      show_length(4);
      s.save_body_length();
      journal::sample(world(), g.taicyou_h, g.manpuku_dosu, last_sample);
    }

    if (ones == 0) {
      // Set before the sequence starts, so later updates do not start a second award loop beside
      // it.
      ones = 1;
      start_sequence("score_t", score_t());
    }
  } else if (!s.tutorial_at(TutorialStep::finished)) {
    s.set_body_length(g.taicyou_h_b);
  }
  // A dead shark earns nothing: the running award sees that the value is no longer 1 and stops.
  // After a revival the next update finds 0 and starts the awards again.
  if (g.manpuku_dosu == 0) ones = 0;
}

// ---- 4. point awards ----

Task tes_timer4::dest(Ref<Object> mode, float time) {
  co_await seconds(time);
  // The popup may be gone by the time the wait ends, hence the check.
  if (mode) world().destroy(mode.get());
}

// One run makes one award and then starts its successor. The points are added first, so a missing
// popup template costs only the display.
Task tes_timer4::score_t() {
  q::score* s = score.get();
  if (!s) co_return;
  s->add_points(s->state().s_time);
  Object* popup = score_ti ? world().spawn(score_ti, score_t_pos.get()) : nullptr;
  score_t_i = popup ? popup->ref() : Ref<Object>();
  if (popup)
    if (score_label3* l3 = popup->get<score_label3>(); l3 && l3->label) {
      l3->label->set_text(std::to_string(s->state().s_time).insert(0, 1, '+'));
      l3->label->color = Color{1, 1, 1, 1};
    }
  start_sequence(dest(score_t_i, 0.7f));
  if (ones == 1) {
    co_await seconds(s->state().def_t);
    // Checked again because the shop or a death may have changed the value during the wait.
    if (ones == 1) {
      start_sequence("score_t", score_t());
      co_return;
    }
  }
  co_await next_frame();
}

void tes_timer4::describe(TypeBuilder<tes_timer4>& t) {
  t.field("t_timer_on_c", &tes_timer4::t_timer_on_c)
      .field("haichi", &tes_timer4::haichi)
      .field("score_ti", &tes_timer4::score_ti)
      .field("score_t_pos", &tes_timer4::score_t_pos)
      .field("ones", &tes_timer4::ones)
      .field("auto_p", &tes_timer4::auto_p)
      .field("tuto_lock_t4", &tes_timer4::tuto_lock_t4)
      .field("tes_timer3", &tes_timer4::tes_timer3)
      .field("ti", &tes_timer4::ti)
      .field("ti2", &tes_timer4::ti2)
      .readonly("datetimeString", [](const tes_timer4& c) { return c.datetimeString; })
      .readonly("endDateTime", [](const tes_timer4& c) { return to_tick_string(c.endDateTime); });
  t.method("time_serch", &tes_timer4::time_serch).method("reset", &tes_timer4::reset);
}

}  // namespace q
