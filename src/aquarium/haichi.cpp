// The aquarium manager.
//   1. start-up and the per-frame checks
//   2. background, pool and rig
//   3. placing the shark
//   4. rig parts and look-ups
//   5. windows and the ad reward
//   6. input: taps on the water and on the shark
//   7. near and far views, capture button, counter
//   8. tutorial prompt steps
//   9. timed sequences and registration
#include "aquarium/haichi.h"

#include "aquarium/suimen.h"
#include "capture/CaptureAndShareImage.h"
#include "clocks/tes_timer3.h"
#include "creatures/k_ai1.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/media/render.h"
#include "platform/physics/physics.h"
#include "platform/services/services.h"
#include "platform/store/store.h"
#include "platform/ui/overlay.h"
#include "state/ad_display.h"
#include "state/save_keys.h"
#include "state/score.h"
#include "state/score_label3.h"

namespace q {

namespace {

void show(const Ref<Object>& o, bool on) {
  if (o) o->set_active(on);
}
void show(Object* o, bool on) {
  if (o) o->set_active(on);
}

// Objects with a tag, leaving out those already on their way out this frame, so a
// background or shark replaced in the same step is never mistaken for the new one.
std::vector<Object*> tagged(World& w, const std::string& tag) {
  std::vector<Object*> all = w.find_all_with_tag(tag);
  std::erase_if(all, [](Object* o) { return o->doomed(); });
  return all;
}

// The shark component on an object or the nearest ancestor that has one.
k_ai1* shark_of(Object* o) {
  for (; o; o = o->parent())
    if (k_ai1* k = o->get<k_ai1>()) return k;
  return nullptr;
}

}  // namespace

// ---- 1. start-up and the per-frame checks ----

void haichi::on_create() {
  world().provide<AquariumControl>(*this);
  world().provide<AdReward>(*this);
}

void haichi::on_destroy() {
  world().withdraw<AquariumControl>(*this);
  world().withdraw<AdReward>(*this);
}

void haichi::on_start() {
  world().services().multitouch->set_enabled(false);
  score = ref_to(q::score::of(world()));
  if (score) AdDisplayScript = ref_to(score->object().get<q::AdDisplayScript>());
  q::score* s = score.get();
  if (s) s->reload_timer_flag();
  camera = ref_to(object().get<Camera>());
  if (camera2_o) camera2 = ref_to(camera2_o->get<Camera>());
  if (s && s->tutorial_at(TutorialStep::fed_full)) {
    s->set_feeding_scale(s->state().taicyou_esa_s);
    bg_henkou();
    umidashi();
    invoke("tuto9m", 0.7f);
  } else if (s && s->tutorial_at(TutorialStep::not_begun)) {
    show(slider, false);
    if (AdDisplayScript) AdDisplayScript->dest();
    if (gauge_bar) gauge_bar->set_enabled(false);
    invoke("tuto1m", 0.7f);
    s->set_feeding_scale(s->state().taicyou_esa_s);
    bg_henkou();
    umidashi();
  } else if (s && (s->tutorial_at(TutorialStep::view_switched) || s->tutorial_at(TutorialStep::shark_steered))) {
    tuto_back_early();
  }
  tach_in = 0;
}

void haichi::on_update() {
  q::score* s = score.get();
  if (!s) return;
  // The listless bubble, once per placed shark.
  if (hukidashi_m == 1 && s->state().manpuku_dosu < s->state().genki_line) {
    hukidashi_m = 2;
    Object* shark = serchTag(hit.point, "Player");
    kurage_target = shark ? shark->ref() : Ref<Object>();
    if (k_ai1* k = shark_of(shark)) k->genkinai();
    huki();
  }
  // A level change seen here rebuilds at once and opens the level-up window. Only
  // once this visit's aquarium is built: a change saved before the last quit belongs
  // to the first build, which leaves the window owed, so it is handled once.
  if (umidashi_tyuu != 0 && s->state().j_lv != s->state().old_j_lv && s->state().manpuku_dosu >= 1) {
    s->save_built_level();
    destroy_tagged("Player");
    bg_henkou();
    umidashi();
    s->set_menu_lock(true);
    if (tezema_f == 0) {
      tezema_f = 1;
      log_line("haichi", "tezema_f+");
      s->set_panel_lock(true);
      s->set_menu_lock(true);
      // Every level reached is remembered with a photo of the new place, taken before
      // its window opens; the window follows two frames later.
      if (CaptureAndShareImage* c = object().get<CaptureAndShareImage>())
        c->level_photo([this] { open_tezema3(); });
      else
        open_tezema3();
    }
  }
  handle_input();
}

// ---- 2. background, pool and rig ----

void haichi::destroy_tagged(const std::string& tag) {
  for (Object* o : tagged(world(), tag)) world().destroy(o);
}

void haichi::bg_henkou() {
  umidashi_tyuu = 1;
  q::score* s = score.get();
  if (!s) return;
  if (s->state().j_lv != s->state().old_j_lv) {
    s->save_built_level();
    tezema_f = 3;
  }
  if (to_tikai == kNearView) {
    to_tikai = kFarView;
    cam_tooi();
  }
  destroy_tagged("pool");
  const TemplateRef* bg = nullptr;
  switch (s->state().j_lv) {
    case 0: bg = &bg1; break;
    case 1: bg = &bg2; break;
    case 2: bg = &bg3; break;
    case 3: bg = &bg4; break;
    default: break;
  }
  Object* o = bg && *bg ? world().spawn(*bg) : nullptr;
  bg_top = o ? o->ref() : Ref<Object>();
  frame_far_camera(o);
  poolseisa();
}

void haichi::bg_henkou2() {
  destroy_tagged("pool");
  Object* o = bg1 ? world().spawn(bg1) : nullptr;
  bg_top = o ? o->ref() : Ref<Object>();
  frame_far_camera(o);
  to_tikai = kFarView;
  poolseisa();
}

// A background may mark where the far camera stands on the rig ("far_camera"), so
// the bigger places are seen whole with some of the place around the pool.
void haichi::frame_far_camera(Object* bg) {
  Object* mark = bg ? bg->child("far_camera") : nullptr;
  if (!mark) return;
  object().set_local_position(mark->local_position());
  object().set_local_rotation(mark->local_rotation());
}

void haichi::tint_floor(float grey) {
  for (Object* o : tagged(world(), "soko"))
    if (Renderer* r = o->get<Renderer>()) r->color = Color{grey, grey, grey, 1};
}

void haichi::poolseisa() {
  suimen_lookup();
  q::suimen* rig = suimen.get();
  q::score* s = score.get();
  if (!rig || !s) return;
  for (int n = 1; n <= 12; ++n) show(*rig->p(n), false);
  for (int n = 1; n <= 12; ++n) {
    if (*s->pool_p(n) != 2) continue;
    show(*rig->p(n), true);
    if (n <= 3 || n == 12)
      rig->eff1_on();
    else if (n <= 9)
      rig->eff2_on();
    else
      rig->eff3_on();
    break;
  }
  show(suimen_o(RigPart::col2), false);
  show(suimen_o(RigPart::pool_near), false);
  suimen_ura_f();
  umidashi_tyuu = 2;
  if (to_tikai == kNearView) {
    cam_tooi_soubi();
    tint_floor(0.5f);
  } else {
    cam_tooi_soubi2();
    tint_floor(0.8f);
  }
}

void haichi::cam_tooi_soubi() {
  if (Object* top = suimen_o(RigPart::far_surface)) top->set_euler_angles(Vec3(180, 0, 0));
  show(suimen_o(RigPart::col2), true);
  show(suimen_o(RigPart::col1), false);
  show(suimen_o(RigPart::pool_far), false);
  show(suimen_o(RigPart::pool_near), true);
}

void haichi::cam_tooi_soubi2() {
  if (Object* top = suimen_o(RigPart::far_surface)) top->set_euler_angles(Vec3(0, 0, 0));
  show(suimen_o(RigPart::col2), false);
  show(suimen_o(RigPart::col1), true);
  show(suimen_o(RigPart::pool_far), true);
  show(suimen_o(RigPart::pool_near), false);
}

// ---- 3. placing the shark ----

void haichi::umidashi() {
  q::score* s = score.get();
  if (!s) return;
  start_sequence("haichi_k", haichi_k(s->state().j_lv >= 2 ? k_02 : k_01));
}

Task haichi::haichi_k(TemplateRef tmpl) {
  q::score* s = score.get();
  Object* top = suimen_o(RigPart::far_surface);
  // At the surface, nose down a little, facing the far camera.
  const Vec3 at(0, top ? top->position().y : 0.0f, 0);
  const Vec3 swimming(-38, 180, 0);
  const bool fed = s && s->state().manpuku_dosu != 0;
  // A starving shark is laid on its side, unconstrained, and does not start moving.
  const Vec3 rot = fed ? swimming : Vec3(180, 100, 0);
  Object* shark = tmpl ? world().spawn(tmpl, at, euler(rot)) : nullptr;
  obj_pellune = shark ? shark->ref() : Ref<Object>();
  scal_on = 1;
  if (shark && fed) {
    if (Rigidbody* rb = shark->get<Rigidbody>())
      rb->set_constraints(kFreezePositionY | kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ);
    if (k_ai1* k = shark->get<k_ai1>()) k->f_move_on = true;
  }
  if (shark)
    if (Animator* a = shark->get<Animator>()) a->set_speed(world().random().range(0.4f, 1.0f));
  master_tuch = false;
  hukidashi_m = 1;
  co_await next_frame();
}

void haichi::haichi_k2(int syurui, Vec3 trans, Vec3 rot_s) {
  start_sequence("haichi_start", haichi_start(syurui, trans, rot_s));
}

Task haichi::haichi_start(int syurui, Vec3 trans, Vec3 rot_s) {
  if (obj_pellune) world().destroy(obj_pellune.get());
  const TemplateRef* t = syurui == 1 ? &k_01 : syurui == 2 ? &k_02 : nullptr;
  Object* shark = t && *t ? world().spawn(*t, trans, euler(rot_s)) : nullptr;
  obj_pellune = shark ? shark->ref() : Ref<Object>();
  if (shark) {
    if (Animator* a = shark->get<Animator>()) a->set_speed(world().random().range(0.4f, 1.0f));
    if (k_ai1* k = shark->get<k_ai1>()) k->f_move_on = true;
  }
  co_await next_frame();
}

void haichi::saikeisan() {
  q::score* s = score.get();
  if (!s || s->state().j_lv == s->state().old_j_lv || umidashi_tyuu != 2) return;
  s->save_built_level();
  destroy_tagged("pool");
  destroy_tagged("Player");
  umidashi();
}

// ---- 4. rig parts and look-ups ----

void haichi::suimen_lookup() {
  std::vector<Object*> pools = tagged(world(), "pool");
  if (pools.empty()) return;
  suimen = ref_to(pools.back()->get<q::suimen>());
}

Object* haichi::suimen_o(RigPart part) {
  suimen_lookup();
  q::suimen* rig = suimen.get();
  if (!rig) return nullptr;
  auto equipped = [&](int view) -> Object* {
    if (q::score* s = score.get())
      for (int n = 2; n <= 12; ++n)
        if (*s->pool_p(n) == 2) return rig->po(n, view)->get();
    return rig->po(1, view)->get();
  };
  switch (part) {
    case RigPart::far_surface: return rig->suimen_omote.get();
    case RigPart::col1: return rig->col1.get();
    case RigPart::col2: return rig->col2.get();
    case RigPart::pool_far: return equipped(1);
    case RigPart::pool_near: return equipped(2);
    case RigPart::col1_hit: return rig->col1_hit.get();
    case RigPart::col2_hit: return rig->col2_hit.get();
    case RigPart::near_surface: break;
  }
  return rig->suimen_omote2.get();
}

Object* haichi::serchTag(Vec3 nowObj, const std::string& tagName) {
  // A best distance of 0 counts as none yet, so an object exactly at the point
  // never stays the best: the next one in the list replaces it.
  float best = 0;
  Object* found = nullptr;
  for (Object* o : tagged(world(), tagName)) {
    const float d = distance(nowObj, o->position());
    if (best > d || best == 0) {
      found = o;
      best = d;
    }
  }
  return found;
}

void haichi::huki() {
  if (toi_chikai || !hukidashi) return;
  Object* o = world().spawn(hukidashi);
  hukidashi_i = o ? o->ref() : Ref<Object>();
}

void haichi::des_aro() {
  if (Object* shark = serchTag(hit.point, "Player")) world().destroy(shark);
  destroy_tagged("hukidashi");
  hukidashi_m = 0;
  cam_tooi();
}

// ---- 5. windows and the ad reward ----

void haichi::window_close() {
  for (const Ref<Object>* w : {&amount, &store_w, &con_w, &autop_w, &kounyu1, &kounyu2, &no_coin}) show(*w, false);
}

void haichi::build_for_visit() {
  bg_henkou();
  umidashi();
}

void haichi::stage_death() {
  window_close();
  show(shibou_ui, true);
  show(tezema, false);
  bg_henkou2();
  des_aro();
}

void haichi::open_tezema() { invoke("open_tezema2", 1.0f); }

void haichi::open_tezema2() {
  log_line("haichi", "k3");
  if (q::score* s = score.get()) {
    s->set_panel_lock(true);
    s->set_menu_lock(true);
  }
  show(store_w, false);
  show(con_w, false);
  show(autop_w, false);
  show(tezema, true);
  tezema_f = 0;
}

void haichi::open_tezema3() {
  log_line("haichi", "k2");
  window_close();
  show(tezema, true);
  tezema_f = 0;
}

void haichi::amount_f() { invoke("amount_f2", 1.0f); }

void haichi::amount_f2() {
  window_close();
  q::score* s = score.get();
  if (!s) return;
  s->set_menu_lock(true);
  s->set_panel_lock(true);
  s->reward_granted();
  show(tezema, false);
  show(amount, true);
  s->add_points(5000);
}

void haichi::esaon() {
  if (!tes_timer3) return;
  tes_timer3->t_timer_on_m = 0;
  world().store().set_int(key::t_timer_on_m, 0);
  tes_timer3->time_serch();
}

void haichi::lv0_set() {
  if (suimen) show(suimen->col1_hit, true);
}

void haichi::h_v(const TemplateRef& o1) {
  destroy_tagged("bg");
  Object* o = o1 ? world().spawn(o1) : nullptr;
  bg_i = o ? o->ref() : Ref<Object>();
}

void haichi::h_v_name(const std::string& template_name) { h_v(TemplateRef{template_name}); }

// ---- 6. input: taps on the water and on the shark ----

void haichi::ClickOn() {
  isClick = true;
  invoke("ClickOff", 0.4f);
}

void haichi::ClickOff() { isClick = false; }

void haichi::tap_effect(Vec3 at) {
  if (!tuch_eff) return;
  if (Object* e = world().spawn(tuch_eff)) {
    const float k = tach_in != 0 ? 0.3f : 0.7f;
    e->set_local_scale(Vec3(k, k, k));
    e->set_position(at);
  }
}

void haichi::handle_input() {
  q::score* s = score.get();
  Input& in = world().input();
  if (in.pointer_down() && !s->state().b_rock) ClickOn();
  // A release within 0.4 s of its press, while nothing holds the game, is a tap.
  if (!in.pointer_up() || s->state().b_rock || !isClick) return;
  Camera* cam = tach_in != 0 ? camera2.get() : camera.get();
  if (!cam) return;
  ray = cam->screen_point_to_ray(in.pointer_position());
  hit = Hit{};
  cancel_invoke("ClickOff");
  isClick = false;
  PhysicsWorld* physics = world().system<PhysicsWorld>();
  if (!physics) return;
  std::optional<RaycastHit> got = physics->raycast(ray.origin, ray.direction, 100.0f);
  if (!got || !got->object) return;
  // A collider that belongs to a body stands for the body's object (the shark's
  // collider sits on a child of the tagged shark).
  Object* target = got->object;
  if (Collider* c = target->get<Collider>())
    if (Rigidbody* rb = c->attached_rigidbody()) target = &rb->object();
  hit.object = target->ref();
  hit.point = got->point;

  const bool may = !master_tuch && s->state().manpuku_dosu >= s->state().genki_line &&
                   s->tutorial_reached(TutorialStep::camera_dragged);
  if (target->tag() == "kin" && may) {
    tap_effect(hit.point);
    Object* shark = serchTag(hit.point, "Player");
    kurage_target = shark ? shark->ref() : Ref<Object>();
    if (!shark) return;
    Object* popup = score_ti ? world().spawn(score_ti, uih_pos.get()) : nullptr;
    score_t_i = popup ? popup->ref() : Ref<Object>();
    if (popup) {
      if (score_label3* l3 = popup->get<score_label3>(); l3 && l3->label)
        l3->label->set_text(std::to_string(s->state().s_tuch).insert(0, 1, '+'));
      if (Camera* main = Camera::main(world()))
        popup->set_local_position(overlay_position(*main, shark->position(), *popup, 0.0f, 0.0f));
      popup->set_local_scale(Vec3(1.5f, 1.5f, 1.5f));
      start_sequence(dest(score_t_i, 0.7f));
    }
    tap_s();
    if (k_ai1* k = shark_of(shark)) {
      if (k->uemuki == 2) k->uemuki = 1;
      k->tach(hit.point, tach_in, k_ai1::TapTarget::water, k_ai1::TapSpeed::normal);
    }
    if (s->tutorial_at(TutorialStep::camera_dragged)) {
      s->reach_tutorial_step(TutorialStep::water_tapped);
      invoke("tuto5m", 3.0f);
    }
    return;
  }
  if (target->tag() == "Player" && may) {
    tap_effect(hit.point);
    tap_s();
    if (k_ai1* k = shark_of(target)) k->tach(hit.point, tach_in, k_ai1::TapTarget::shark, k_ai1::TapSpeed::normal);
  }
}

void haichi::tap_s() {
  Object* o = tap_se ? world().spawn(tap_se) : nullptr;
  se_i = o ? o->ref() : Ref<Object>();
}

// ---- 7. near and far views, capture button, counter ----

void haichi::cam_tikai() {
  start_cam = false;
  master_tuch = true;
  toi_chikai = true;
  show(camera2_o, true);
  if (hukidashi_m == 2)
    for (Object* o : tagged(world(), "hukidashi")) o->set_active(false);
  tint_floor(0.5f);
  show(rebar, false);
  show(sui_ui, true);
  show(suimen_o(RigPart::far_surface), false);
  show(suimen_o(RigPart::near_surface), true);
  show(suimen_o(RigPart::col2), true);
  show(suimen_o(RigPart::col1), false);
  show(suimen_o(RigPart::pool_far), false);
  show(suimen_o(RigPart::pool_near), true);
  invoke("suimen_omote_f", 0.0f);
  Object* shark = serchTag(hit.point, "Player");
  kurage_target = shark ? shark->ref() : Ref<Object>();
  if (k_ai1* k = shark_of(shark)) k->suimodori();
}

void haichi::cam_tooi() {
  toi_chikai = false;
  if (hukidashi_m == 2) huki();
  tint_floor(0.8f);
  show(rebar, true);
  show(camera2_o, false);
  master_tuch = true;
  show(sui_ui, false);
  show(suimen_o(RigPart::far_surface), true);
  show(suimen_o(RigPart::near_surface), false);
  show(suimen_o(RigPart::col2), false);
  show(suimen_o(RigPart::col1), true);
  show(suimen_o(RigPart::pool_far), true);
  show(suimen_o(RigPart::pool_near), false);
  start_cam = true;
  invoke("suimen_ura_f", 0.3f);
  Object* shark = serchTag(hit.point, "Player");
  kurage_target = shark ? shark->ref() : Ref<Object>();
  if (k_ai1* k = shark_of(shark)) k->suimen_modori();
  cam_tooi_soubi2();
  tint_floor(0.8f);
}

void haichi::suimen_omote_f() {
  tach_in = 1;
  show(suimen_o(RigPart::col1_hit), false);
  show(suimen_o(RigPart::col2_hit), true);
}

void haichi::suimen_ura_f() {
  tach_in = 0;
  show(suimen_o(RigPart::col1_hit), true);
  show(suimen_o(RigPart::col2_hit), false);
}

void haichi::cam_start() { start_cam = true; }

bool haichi::toggle_view() {
  if (to_tikai == kNearView) {
    to_tikai = kFarView;
    cam_tooi();
    return true;
  }
  if (to_tikai == kFarView) {
    to_tikai = kNearView;
    cam_tikai();
    return true;
  }
  return false;
}

void haichi::cap_f() {
  show(cap_b, false);
  invoke("fal", 2.0f);
}

void haichi::fal() {
  if (score) score->set_photo_lock(false);
}

void haichi::cap_t() { show(cap_b, true); }

void haichi::bust_on() { invoke("bust_on_h_f", 2.0f); }

void haichi::bust_on_h_f() { ++bust_on_h; }

// ---- 8. tutorial prompt steps ----

// A prompt closes through its own prompt component when it has one (its "toji");
// otherwise the same way by hand: the "close" animation, hidden 0.5 s later.
void haichi::close_prompt(const Ref<Object>& panel) {
  if (!panel) return;
  for (const auto& c : panel->components())
    if (!c->doomed() && c->type() && c->type()->method("toji")) {
      c->call("toji");
      return;
    }
  if (Animator* a = panel->get<Animator>(); a && a->has_state("close")) a->play("close");
  start_sequence(fal_k(panel, 0.5f, false));
}

// A prompt opens only while its own step lasts: a player quicker than the prompts'
// delays has already moved on, and a late prompt would stay open beside the next.
bool haichi::at_step(int step) const { return score && to_int(score->state().tutorial) == step; }

void haichi::tuto1m() {
  if (at_step(0)) show(tuto1, true);
}

void haichi::tuto2m() {
  if (!at_step(1)) return;
  show(tuto2, true);
  show(tuto2y, true);
}

void haichi::tuto3m() {
  // Prompt 2 is confirmed once: a second press while it closes would bring step 3
  // back after the player had already moved on.
  if (!score || !score->tutorial_at(TutorialStep::welcomed)) return;
  close_prompt(tuto2);
  show(tuto2y, false);
  invoke("tuto3m2", 1.0f);
}

void haichi::tuto3m2() {
  if (score) score->reach_tutorial_step(TutorialStep::gauge_shown);
  show(slider, true);
  if (gauge_bar) gauge_bar->set_enabled(true);
  show(tuto3, true);
  show(tuto3y, true);
}

void haichi::n_tuto40() { invoke("tuto4m", 1.0f); }

void haichi::tuto4m() {
  close_prompt(tuto3);
  show(tuto3y, false);
  invoke("tuto4m2", 0.5f);
}

void haichi::tuto4m2() {
  if (at_step(4)) show(tuto4, true);
}

void haichi::tuto5m() {
  close_prompt(tuto4);
  invoke("tuto5m2", 1.0f);
}

void haichi::tuto5m2() {
  if (!at_step(5)) return;
  show(tuto5, true);
  show(tuto5y, true);
}

void haichi::tuto6m() {
  close_prompt(tuto5);
  show(tuto5y, false);
  invoke("tuto6m2", 1.0f);
}

void haichi::tuto6m2() {
  if (!at_step(6)) return;
  show(tuto6, true);
  show(tuto6y, true);
  show(tuto6y2, true);
}

// Back from the feeding scene before the shark has eaten its fill (the scene's
// "back" button works at every step): without this the aquarium would stay empty
// and the tutorial stuck. It is built again and prompt 6 asks to feed it once more.
void haichi::tuto_back_early() {
  q::score* s = score.get();
  s->reach_tutorial_step(TutorialStep::view_switched);
  s->set_feeding_scale(s->state().taicyou_esa_s);
  // The fullness clock fills the gauge only at the start and the end of the tutorial.
  if (gauge_bar) gauge_bar->set_size(static_cast<float>(s->state().manpuku_dosu) * 0.01f);
  bg_henkou();
  umidashi();
  invoke("tuto6m2", 0.7f);
}

void haichi::tuto9m() {
  if (!at_step(8)) return;
  show(tuto9, true);
  show(tuto9y, true);
}

void haichi::tuto9m2() {
  close_prompt(tuto9);
  show(tuto9y, false);
}

// ---- 9. timed sequences and registration ----

Task haichi::dest(Ref<Object> mode, float time) {
  co_await seconds(time);
  if (mode) world().destroy(mode.get());
}

Task haichi::fal_k(Ref<Object> target, float time, bool bo) {
  co_await seconds(time);
  show(target, bo);
}

void haichi::describe(TypeBuilder<haichi>& t) {
  t.field("k_01", &haichi::k_01)
      .field("k_02", &haichi::k_02)
      .field("bg1", &haichi::bg1)
      .field("bg2", &haichi::bg2)
      .field("bg3", &haichi::bg3)
      .field("bg4", &haichi::bg4)
      .field("hukidashi", &haichi::hukidashi)
      .field("tezema", &haichi::tezema)
      .field("amount", &haichi::amount)
      .field("store_w", &haichi::store_w)
      .field("con_w", &haichi::con_w)
      .field("autop_w", &haichi::autop_w)
      .field("kounyu1", &haichi::kounyu1)
      .field("kounyu2", &haichi::kounyu2)
      .field("no_coin", &haichi::no_coin)
      .field("shibou_ui", &haichi::shibou_ui)
      .field("slider", &haichi::slider)
      .field("gauge_bar", &haichi::gauge_bar)
      .field("camera2_o", &haichi::camera2_o)
      .field("tes_timer3", &haichi::tes_timer3)
      .field("tuch_eff", &haichi::tuch_eff)
      .field("tap_se", &haichi::tap_se)
      .field("score_ti", &haichi::score_ti)
      .field("uih_pos", &haichi::uih_pos)
      .field("rebar", &haichi::rebar)
      .field("sui_ui", &haichi::sui_ui)
      .field("cap_b", &haichi::cap_b)
      .field("tuto1", &haichi::tuto1)
      .field("tuto2", &haichi::tuto2)
      .field("tuto2y", &haichi::tuto2y)
      .field("tuto3", &haichi::tuto3)
      .field("tuto3y", &haichi::tuto3y)
      .field("tuto4", &haichi::tuto4)
      .field("tuto5", &haichi::tuto5)
      .field("tuto5y", &haichi::tuto5y)
      .field("tuto6", &haichi::tuto6)
      .field("tuto6y", &haichi::tuto6y)
      .field("tuto6y2", &haichi::tuto6y2)
      .field("tuto9", &haichi::tuto9)
      .field("tuto9y", &haichi::tuto9y);
  // Run-time state, for the runner and dumps.
  t.field("obj_pellune", &haichi::obj_pellune)
      .field("bg_top", &haichi::bg_top)
      .field("bg_i", &haichi::bg_i)
      .field("kurage_target", &haichi::kurage_target)
      .field("hukidashi_i", &haichi::hukidashi_i)
      .field("hukidashi_m", &haichi::hukidashi_m)
      .field("umidashi_tyuu", &haichi::umidashi_tyuu)
      .field("tezema_f", &haichi::tezema_f)
      .field("to_tikai", &haichi::to_tikai)
      .field("toi_chikai", &haichi::toi_chikai)
      .field("tach_in", &haichi::tach_in)
      .field("master_tuch", &haichi::master_tuch)
      .field("isClick", &haichi::isClick)
      .field("scal_on", &haichi::scal_on)
      .field("bust_on_h", &haichi::bust_on_h)
      .field("esa_tyu", &haichi::esa_tyu)
      .field("start_cam", &haichi::start_cam)
      .field("se_i", &haichi::se_i)
      .field("score_t_i", &haichi::score_t_i)
      .readonly("hit", [](const haichi& h) { return h.hit.object ? h.hit.object->name() : std::string(); });
  t.method("bg_henkou", &haichi::bg_henkou)
      .method("bg_henkou2", &haichi::bg_henkou2)
      .method("poolseisa", &haichi::poolseisa)
      .method("cam_tooi_soubi", &haichi::cam_tooi_soubi)
      .method("cam_tooi_soubi2", &haichi::cam_tooi_soubi2)
      .method("umidashi", &haichi::umidashi)
      .method("saikeisan", &haichi::saikeisan)
      .method("huki", &haichi::huki)
      .method("des_aro", &haichi::des_aro)
      .method("window_close", &haichi::window_close)
      .method("open_tezema", &haichi::open_tezema)
      .method("open_tezema2", &haichi::open_tezema2)
      .method("open_tezema3", &haichi::open_tezema3)
      .method("amount_f", &haichi::amount_f)
      .method("amount_f2", &haichi::amount_f2)
      .method("esaon", &haichi::esaon)
      .method("lv0_set", &haichi::lv0_set)
      .method("h_v", &haichi::h_v_name)
      .method("ClickOn", &haichi::ClickOn)
      .method("ClickOff", &haichi::ClickOff)
      .method("cam_tikai", &haichi::cam_tikai)
      .method("cam_tooi", &haichi::cam_tooi)
      .method("suimen_omote_f", &haichi::suimen_omote_f)
      .method("suimen_ura_f", &haichi::suimen_ura_f)
      .method("tap_s", &haichi::tap_s)
      .method("cam_start", &haichi::cam_start)
      .method("cap_f", &haichi::cap_f)
      .method("fal", &haichi::fal)
      .method("cap_t", &haichi::cap_t)
      .method("bust_on", &haichi::bust_on)
      .method("bust_on_h_f", &haichi::bust_on_h_f)
      .method("tuto1m", &haichi::tuto1m)
      .method("tuto2m", &haichi::tuto2m)
      .method("tuto3m", &haichi::tuto3m)
      .method("tuto3m2", &haichi::tuto3m2)
      .method("n_tuto40", &haichi::n_tuto40)
      .method("tuto4m", &haichi::tuto4m)
      .method("tuto4m2", &haichi::tuto4m2)
      .method("tuto5m", &haichi::tuto5m)
      .method("tuto5m2", &haichi::tuto5m2)
      .method("tuto6m", &haichi::tuto6m)
      .method("tuto6m2", &haichi::tuto6m2)
      .method("tuto_back_early", &haichi::tuto_back_early)
      .method("tuto9m", &haichi::tuto9m)
      .method("tuto9m2", &haichi::tuto9m2);
}

}  // namespace q
