// The food manager. Sections: the scene start; placing items; meals; bringing food
// back; tutorial prompts; registration.
#include "feeding/esa_m.h"

#include "cameras/sanpo_camera.h"
#include "platform/core/log.h"
#include "platform/store/store.h"
#include "platform/ui/ui.h"
#include "state/journal.h"
#include "state/save_keys.h"
#include "state/scene_names.h"
#include "state/score.h"
#include "state/score_label3.h"

namespace q {

namespace {

const Quat kUpright(1, 0, 0, 0);

// An empty reference is skipped, so callers need no check of their own for a prompt the scene
// doesn't have.
void set_active(const Ref<Object>& o, bool on) {
  if (o) o->set_active(on);
}

}  // namespace

// The lookup runs on first use and again whenever the held reference is empty. The result can
// still be null, so callers test it before a meal changes anything.
q::score* esa_m::record() {
  if (!score_) score_ = ref_to(q::score::of(world()));
  return score_.get();
}

// ---- the scene start ----

void esa_m::on_create() { world().provide(*this); }

// Withdrawing keeps esa_m::of from handing out this manager after it is gone.
void esa_m::on_destroy() { world().withdraw(*this); }

void esa_m::on_start() {
  q::score* s = record();
  if (!s) log_line("esa_m", "no game state (object \"score\"): meals change nothing");
  midleDateTime = world().clock().now();
  world().store().set_string(key::midleDateTime, to_tick_string(midleDateTime));
  // Without a camera the reference stays empty, and the meal code skips its score and coin effects
  // but still changes the fullness.
  if (Object* c = world().find(name::main_camera)) sanpo_camera = ref_to(c->get<q::sanpo_camera>());
  if (s) {
    s->show_growth(false);
    s->set_menu_lock(false);
    s->set_panel_lock(false);
    s->entered_feeding();
  }
  for (Object* p : world().find_all_with_tag("esa")) place_at(esa1, *p);
  // Each call draws its own point among those tagged "esa", the same ones that just received
  // pellets, so a fish may share a place with a pellet or another fish.
  esa3_umidashi(1);
  esa3_umidashi(2);
  esa3_umidashi(1);
  const std::pair<const char*, const TemplateRef*> kinds[] = {{"kani", &kani}, {"ika", &ika}, {"ebi", &ebi}};
  for (auto [tag, t] : kinds)
    for (Object* p : world().find_all_with_tag(tag))
      if (Object* o = place_at(*t, *p)) obj_kani = o->ref();
  if (s && s->tutorial_at(TutorialStep::view_switched)) invoke("tuto7m", 0.7f);
}

// ---- placing items ----

Object* esa_m::place_at(const TemplateRef& t, Object& point) {
  Object* o = t ? world().spawn(t, point.position(), kUpright) : nullptr;
  if (!o) return nullptr;
  // The suffix is what respawn_at_own_point later compares: a crab "kani(Clone)" placed at a point
  // "p3" becomes "kani(Clone)_p3". Changing this format means changing the prefixes passed there.
  o->set_name(o->name() + "_" + point.name());
  obj_esa = o->ref();
  return o;
}

// The random number n counts points from 1, so n = 5 picks points[4]. With only four points
// tagged, the size test fails and p keeps its starting value.
void esa_m::esa3_umidashi(int syurui) {
  Vec3 p(0, 0, 0);
  Random& r = world().random();
  std::vector<Object*> points;
  int n = 0;
  if (syurui == 1 || syurui == 2) {
    n = r.range(1, 21);
    points = world().find_all_with_tag("esa");
  } else if (syurui == 3 || syurui == 4) {
    n = r.range(1, 4);
    points = world().find_all_with_tag(syurui == 3 ? "ika" : "ebi");
  }
  // Too few points: the item goes to the world origin.
  if (n >= 1 && static_cast<int>(points.size()) >= n) p = points[static_cast<size_t>(n - 1)]->position();
  switch (syurui) {
    case 1: esa_c = esa3; break;
    case 2: esa_c = esa4; break;
    case 3: esa_c = ika; break;
    case 4: esa_c = ebi; break;
    default: break;
  }
  Object* o = esa_c ? world().spawn(esa_c, p, kUpright) : nullptr;
  obj_esa = o ? o->ref() : Ref<Object>();
}

// ---- meals ----

// A meal at 90 % or more: the shark is full, the item's points are paid, and once
// the tutorial is over the fullness clock counts from the scene's start.
void esa_m::full_meal(int points, Vec3 scale, bool three_coins) {
  // Used without a null check: both callers have already found the record before they come here.
  q::score* s = record();
  s->fill_up();
  if (sanpo_camera) sanpo_camera->i_score(points, std::to_string(points), scale);
  if (to_int(s->state().tutorial) >= 10)
    world().store().set_string(key::startDateTime_m, to_tick_string(midleDateTime));
  if (sanpo_camera) {
    if (three_coins)
      sanpo_camera->pteff3();
    else
      sanpo_camera->pteff2();
  }
  // Only a full meal eaten at this exact tutorial step moves the tutorial on and swaps prompt 7
  // for prompt 8.
  if (s->tutorial_at(TutorialStep::shark_steered)) {
    s->reach_tutorial_step(TutorialStep::fed_full);
    tuto8m();
  }
}

// The fullness before the meal decides the branch: at 85 it grows by 10 and no points are paid, at
// 90 the points are paid instead. The sequence that brings the item back starts even when there is
// no game state.
void esa_m::esa4_umidashi(int syurui, int tensu) {
  if (q::score* s = record()) {
    WriteGroup meal(world().store());  // the fullness and its moved clock start together
    if (s->state().manpuku_dosu >= kNearlyFull) {
      full_meal(tensu, Vec3(0.03f, 0.03f, 0.03f), true);
    } else {
      // Before step 9 this kind of food adds no fullness and shows no popup, though the value is
      // saved and the effect plays. In saiumidashi the same step holds back only the clock.
      if (to_int(s->state().tutorial) >= 9) {
        s->add_fullness(10);
        move_start();
        filled();
      }
      s->save_fullness(s->state().manpuku_dosu);
      if (sanpo_camera) sanpo_camera->pteff();
    }
    journal::note(world(), journal::kMeal, s->state().manpuku_dosu);
  }
  start_sequence("esa3_umidashi_l", esa3_umidashi_l(syurui));
}

void esa_m::saiumidashi(const std::string& name_o, int s_score, const std::string& corout) {
  if (q::score* s = record()) {
    WriteGroup meal(world().store());  // the fullness and its moved clock start together
    if (s->state().manpuku_dosu >= kNearlyFull) {
      full_meal(s_score, Vec3(0.02f, 0.02f, 0.02f), false);
    } else {
      s->add_fullness(10);
      if (to_int(s->state().tutorial) >= 9) move_start();
      filled();
      s->save_fullness(s->state().manpuku_dosu);
      if (sanpo_camera) sanpo_camera->pteff();
    }
    journal::note(world(), journal::kMeal, s->state().manpuku_dosu);
  }
  // The name chooses both the delay and the points searched: "saiumidashi_c" returns a pellet
  // after 10 s, "saiumidashi_c2" a crab after 30 s. With another name the meal still counts, but
  // the item stays gone.
  if (corout == "saiumidashi_c")
    start_sequence(corout, saiumidashi_c(name_o));
  else if (corout == "saiumidashi_c2")
    start_sequence(corout, saiumidashi_c2(name_o));
  else
    log_line("esa_m", "no sequence \"" + corout + "\" to bring \"" + name_o + "\" back");
}

// Both meal branches that add 10 call this, so the fixed text has to change together with that
// amount.
void esa_m::filled() {
  Object* o = manpuku_ti ? world().spawn(manpuku_ti, manpuku_pos.get()) : nullptr;
  manpuku_t_i = o ? o->ref() : Ref<Object>();
  if (!o) return;
  if (score_label3* l3 = o->get<score_label3>(); l3 && l3->label) l3->label->set_text("+10%");
}

// A meal is worth a tenth of the fullness clock: its stored start moves later by
// that many whole seconds.
void esa_m::move_start() {
  // Dereferenced below without a test, because the callers run this only once they hold a record.
  q::score* s = record();
  PrefStore& store = world().store();
  datetimeString = store.get_string(key::startDateTime_m);
  std::optional<DateTime> old = parse_tick_string(datetimeString);
  if (!old) {
    log_line("esa_m",
             "stored fullness start \"" + datetimeString + "\" is not a tick count; the meal does not move it");
    return;
  }
  oldDateTime = *old;
  // The cast cuts the tenth to whole seconds before the ticks are multiplied in: a manpuku_time of
  // 3605 gives 360.5, so the start moves by 360 s.
  ts2 = TimeSpan::from_ticks(static_cast<std::int64_t>(s->state().manpuku_time * 0.1) * kTicksPerSecond);
  startDateTime2 = oldDateTime + ts2;
  store.set_string(key::startDateTime_m, to_tick_string(startDateTime2));
}

// ---- bringing food back ----

Task esa_m::esa3_umidashi_l(int syurui) {
  co_await seconds(20);
  esa3_umidashi(syurui);
}

// The name is taken by value because the sequence resumes seconds later, when the eaten item and
// the caller's string may no longer exist.
Task esa_m::saiumidashi_c(std::string name_o) {
  co_await seconds(10);
  respawn_at_own_point(name_o, "esa", esa1, "jesa_w(Clone)_", "jesa_y(Clone)_");
  co_await next_frame();
}

Task esa_m::saiumidashi_c2(std::string name_o) {
  co_await seconds(30);
  respawn_at_own_point(name_o, "kani", kani, "kani(Clone)_", nullptr);
  co_await next_frame();
}

void esa_m::respawn_at_own_point(const std::string& name_o, const char* tag, const TemplateRef& t, const char* prefix1,
                                 const char* prefix2) {
  // The eaten item's name is compared with each tagged point's name behind either prefix. Two
  // prefixes let both pellet names find their point, and the null test keeps the crab's missing
  // second prefix out of the string addition. If no point matches, nothing is placed.
  for (Object* p : world().find_all_with_tag(tag)) {
    const bool mine = name_o == prefix1 + p->name() || (prefix2 && name_o == prefix2 + p->name());
    if (mine) place_at(t, *p);
  }
}

// ---- tutorial prompts ----

void esa_m::tuto7m() {
  set_active(tuto7, true);
  set_active(tuto7y, true);
}

void esa_m::tuto7y_off() { set_active(tuto7y, false); }

void esa_m::tuto8m() {
  // The prompt's own component closes it with its animation; a bare panel just goes.
  if (tuto7) {
    // Components are asked in turn for "toji" and the first that accepts it ends the search, so
    // the panel is switched off directly only when none did.
    bool closed = false;
    for (auto& c : tuto7->components())
      if (c->call("toji")) {
        closed = true;
        break;
      }
    if (!closed) tuto7->set_active(false);
  }
  set_active(tuto7y, false);
  // Prompt 8 waits one second, which leaves prompt 7 time to close first.
  invoke("tuto8m2", 1.0f);
}

void esa_m::tuto8m2() {
  set_active(tuto8, true);
  set_active(tuto8y, true);
}

// ---- registration ----

void esa_m::describe(TypeBuilder<esa_m>& t) {
  t.field("esa1", &esa_m::esa1)
      .field("esa2", &esa_m::esa2)
      .field("esa3", &esa_m::esa3)
      .field("esa4", &esa_m::esa4)
      .field("kani", &esa_m::kani)
      .field("ika", &esa_m::ika)
      .field("ebi", &esa_m::ebi)
      .field("obj_esa", &esa_m::obj_esa)
      .field("obj_kani", &esa_m::obj_kani)
      .field("datetimeString", &esa_m::datetimeString)
      .field("esa_c", &esa_m::esa_c)
      .field("tuto7", &esa_m::tuto7)
      .field("tuto7y", &esa_m::tuto7y)
      .field("tuto8", &esa_m::tuto8)
      .field("tuto8y", &esa_m::tuto8y)
      .field("manpuku_ti", &esa_m::manpuku_ti)
      .field("manpuku_pos", &esa_m::manpuku_pos)
      .field("manpuku_t_i", &esa_m::manpuku_t_i);
  t.readonly("midleDateTime", [](const esa_m& m) { return to_tick_string(m.midleDateTime); });
  // invoke starts tuto7m and tuto8m2 by these names, so a renamed method needs its string changed
  // in both places.
  t.method("tuto7m", &esa_m::tuto7m)
      .method("tuto7y_off", &esa_m::tuto7y_off)
      .method("tuto8m", &esa_m::tuto8m)
      .method("tuto8m2", &esa_m::tuto8m2);
}

}  // namespace q
