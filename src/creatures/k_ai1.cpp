// The whale shark. Sections: links and small helpers; start-up and the frame;
// the physics step; wandering and facing the camera; view returns; reactions and
// pulses; death drift; effects; registration.
#include "creatures/k_ai1.h"

#include <array>

#include "platform/core/log.h"
#include "platform/store/store.h"
#include "state/scene_names.h"
#include "state/score.h"

namespace q {

namespace {

constexpr float kApproachDistance = 5.0f;  // camera move that starts an approach
constexpr float kArrival = 0.1f;           // touch glide ends this close
// serchTag() returns nothing when the nearest match is this far away or further.
constexpr float kSearchRange = 100.0f;

// Sets a bool on the animator, if there is one.
void pulse(const Ref<Animator>& a, const char* name) {
  // Only raises the flag. Callers follow up with invoke() of mot1_f or cameramuki_f after 0.1 s,
  // which lowers it again; without that the flag would stay up.
  if (a) a->set_bool(name, true);
}

// The far-view water surface of the current pool, or null without a manager or rig.
Object* surface_of(const Ref<AquariumControl>& h) { return h ? h->water_surface() : nullptr; }

}  // namespace

// ---- start-up and the frame ----

void k_ai1::on_start() {
  // Each of these links can come back empty, which is why later code tests them before use.
  rb = ref_to(object().get<Rigidbody>());
  anim = ref_to(object().get<Animator>());
  score = ref_to(q::score::of(world()));
  haichi = ref_to(AquariumControl::of(world()));
  if (Object* c = world().find(name::main_camera)) cam = c->ref();
  if (!score) log_line("k_ai1", "no game state (object \"score\"): the shark treats fullness as 0");
  if (!cam) log_line("k_ai1", "no object \"Main Camera\": the shark cannot face or approach the camera");

  // The small sharks of kinds 2 and 6 turn and glide faster.
  const std::string& n = object().name();
  // rfind with position 0 is a "starts with" test, so whatever follows the prefix in the name does
  // not matter.
  if (n.rfind("k_2", 0) == 0 || n.rfind("k_6", 0) == 0) {
    tuch_r = 5;
    tuch_t = 1;
  } else {
    tuch_r = 3;
    tuch_t = 2;
  }
  // Solid only after a moment, so a shark spawned overlapping something is not shoved.
  if (object().tag() == "Player") invoke("tru_col", 0.5f);

  const int fullness = score ? score->state().manpuku_dosu : 0;
  const int line = score ? score->state().genki_line : 0;
  // Fullness equal to genki_line counts as lively here. With no record both values are 0, which
  // gives "mot1".
  pulse(anim, fullness < line ? "mot2" : "mot1");
  invoke("mot1_f", 0.1f);
  obj_seisa();
}

void k_ai1::on_update() {
  if (haichi) {
    // bust_on makes this run once. From then on tach() refuses touches, while f_move_off_f() sets
    // the shark wandering.
    if (haichi->wake_count() >= 1 && !bust_on) {
      bust_on = true;
      shibou = kLocked;
      f_move_off_f();
    }
    if (haichi->shark_follows_scale() && score) {
      const float s = score->state().taicyou_s;
      object().set_local_scale(Vec3(s, s, s));
    }
  }
}

namespace {

// Rotation := slerp toward the look rotation at P, factor dt x rate. A point on top
// of the shark has no direction; it then keeps its heading.
void turn_toward(Object& o, Vec3 p, float factor) {
  const Vec3 dir = p - o.position();
  if (magnitude(dir) < 1e-6f) return;
  // The factor is a share of the remaining turn: a step of 0.02 s at rate 3 closes 6 percent of
  // it, so the turn slows as it nears its goal.
  o.set_rotation(slerp(o.rotation(), look_rotation(dir), factor));
}

}  // namespace

// ---- the physics step ----

void k_ai1::on_physics() {
  // The numbered steps run in a fixed order and a later one can override an earlier one, which is
  // why the hold comes last. A change of rot_start made in step 6 is seen by step 5 only at the
  // next physics step.
  Object& self_obj = object();
  const float dt = world().delta_time();

  // 1. Death drift.
  if (shibou == kDeathDrift && !suiryu) {
    self_obj.set_rotation(slerp(self_obj.rotation(), euler(shibou_rot), dt * 0.7f));
    shibou_up();
  }
  // 2. Thrust replaces the whole velocity.
  if (moveon && rb) rb->set_velocity(self_obj.forward() * t_pw);
  // 3. First start.
  if (f_move_on && !f_move_off) {
    // This latch keeps the first start from repeating while f_move_on stays set.
    f_move_off = true;
    cameramuki();
  }
  // 4. Touch steering.
  if (tach_modo) {
    turn_toward(self_obj, target_pos, dt * tuch_r);
    // Moves by a share of the remaining distance: 0.02 s at rate 0.6 covers 1.2 percent per step.
    // Such a glide never quite lands, hence the kArrival margin. A tuch_t of 0 leaves the shark in
    // place and only the turn works.
    const Vec3 p = lerp(self_obj.position(), target_pos, dt * tuch_t);
    self_obj.set_position(p);
    dis_ochi = distance(p, target_pos);
    if (dis_ochi <= kArrival) {
      tach_modo = false;
      // The wander loop is started directly on the next line, so the delayed start is no longer
      // needed.
      cancel_invoke("oyogi");
      start_sequence("move_modo", move_modo(0));
    }
  }
  // 5. Facing the camera, and the approach when it has moved.
  if (rot_start == kFaceCamera && !tach_modo && cam) {
    com_pos = cam->position();
    // old_target_pos is where the camera stood when it was last noted, so this measures how far
    // the camera has moved, not how far away it is.
    dis_ochi = distance(old_target_pos, com_pos);
    if (dis_ochi > kApproachDistance && fw_yori == kApproachIdle) {
      fw_yori = kApproachRequested;
      // Ends the wander loop and the thrust; with moveon left on, step 2 would wipe out the
      // impulse given in the next physics step.
      master_move = false;
      moveon = false;
      const int fullness = score ? score->state().manpuku_dosu : 0;
      // A fixed 50 decides here, not genki_line.
      if (fullness >= 50) {
        pulse(anim, "genki_yori");
        yori_pow = 0.15f;
      } else {
        pulse(anim, "genkinai_yori2");
        yori_pow = 0.05f;
      }
      invoke("cameramuki_f", 0.1f);
      // After 2 s genki_yori_f() notes the camera's new place and returns to idle, so the same
      // camera move does not set off a second approach.
      invoke("genki_yori_f", 2.0f);
    } else if (fw_yori == kApproachRequested) {
      // Moving on to this state at once limits the approach to one impulse.
      fw_yori = kApproachImpulseGiven;
      // The camera's ground point scaled, not a direction: kept as the game has it.
      const Vec3 own = self_obj.position();
      // With the camera at x 10, z -20, the shark at height 2 and yori_pow 0.15, the change is
      // (1.5, 0.3, -3).
      if (rb) rb->add_velocity_change(Vec3(com_pos.x, own.y, com_pos.z) * yori_pow);
    }
    turn_toward(self_obj, com_pos, dt * 1.0f);
  }
  // 6. Following a wander target, watching the camera.
  if (rot_start == kSteerToTarget) {
    if (cam) {
      com_pos = cam->position();
      dis_ochi = distance(old_target_pos, com_pos);
      if (dis_ochi > kApproachDistance) {
        // old_target_pos is left as it was, so step 5 finds the same distance at the next physics
        // step and starts the approach.
        fw_yori = kApproachIdle;
        rot_start = kFaceCamera;
      }
    }
    turn_toward(self_obj, target_pos, dt * r_ran_pw);
  }
  // 7. Snap to face the camera, level.
  if (rot_start == kSnapToCamera) {
    if (cam) {
      const Vec3 c = cam->position();
      // The camera's height is replaced by the shark's own, which keeps the shark from pitching up
      // or down.
      target_pos = Vec3(c.x, self_obj.position().y, c.z);
      const Vec3 dir = target_pos - self_obj.position();
      if (magnitude(dir) >= 1e-6f) self_obj.set_rotation(look_rotation(dir));
    }
    // Makes the snap a single event. It also lets tach() accept touches again, since it refuses
    // them while kSnapToCamera is set.
    rot_start = kSnapped;
  }
  // 8. Hold: the physics integrates after this hook, so the velocity goes too.
  if (t_rock) {
    // The position is written back each step, so neither a glide nor a push can shift a held
    // shark.
    self_obj.set_position(t_rock_pos);
    if (rb) rb->set_velocity(Vec3(0, 0, 0));
  }
}

// ---- wandering and facing the camera ----

void k_ai1::start_move() {
  // A value other than 0 keeps move_modo() from choosing another target; k_move_f() sets it back
  // to 0 after ran_time, so a new target comes about every 5 s.
  k_move = 3;
  Random& r = world().random();
  ran_target_pos_x = r.range(-50.0f, 50.0f);
  ran_target_pos_z = r.range(-50.0f, 50.0f);
  if (haichi && haichi->near_view()) {
    // Near-view targets share one height and are not counted in move_kaisu, so they do not lead to
    // the turn toward the camera after three moves.
    ran_target_pos_y = 1;
  } else {
    move_kaisu += 1;
    Object* s = surface_of(haichi);
    ran_target_pos_y = s ? s->position().y : object().position().y;
  }
  cancel_invoke("k_move_m");
  const int fullness = score ? score->state().manpuku_dosu : 0;
  pulse(anim, fullness >= 50 ? "mot1" : "mot2");
  invoke("mot1_f", 0.1f);

  // These are written on each new target, so values set from outside for the ranges or the touch
  // rates last only until then.
  ran_time = 5;
  r_ran_pw_s = 0.3f;
  r_ran_pw_e = 1;
  t_ran_pw_s = 0.2f;
  t_ran_pw_e = 0.8f;
  tuch_t = 0.3f;
  tuch_r = 3;
  cancel_invoke("k_move_f");
  invoke("k_move_f", ran_time);

  moveon = true;
  target_pos = Vec3(ran_target_pos_x, ran_target_pos_y, ran_target_pos_z);
  // Turn rate and speed are drawn separately, so a slow swimmer may still turn sharply.
  r_ran_pw = r.range(r_ran_pw_s, r_ran_pw_e);
  t_pw = r.range(t_ran_pw_s, t_ran_pw_e);
  t_ran_pw = t_pw;
  rot_start = kSteerToTarget;
}

// The wander loop, run once per frame. It ends as soon as master_move is off, which is how
// touches, approaches and death stop it; whoever wants it to run sets that flag before starting
// it.
Task k_ai1::move_modo(float time) {
  co_await seconds(time);
  for (;;) {
    if (!master_move) co_return;
    if (k_move == 0) start_move();
    if (move_kaisu == 3) {
      move_kaisu = 0;
      cameramuki();
      // Must follow cameramuki(), which sets master_move; the other way round the loop would carry
      // on.
      master_move = false;
    }
    co_await next_frame();
  }
}

void k_ai1::cameramuki() {
  // Takes the camera's present place as the reference, so only movement from now on counts toward
  // an approach.
  if (cam) old_target_pos = cam->position();
  fw_yori = kApproachIdle;
  const int fullness = score ? score->state().manpuku_dosu : 0;
  const int line = score ? score->state().genki_line : 0;
  pulse(anim, fullness > line ? "genki" : "genkinai");
  invoke("cameramuki_f", 0.1f);
  rot_start = kFaceCamera;
  master_move = true;
  invoke("oyogi", 5.0f);
}

void k_ai1::genki_yori_f() {
  fw_yori = kApproachIdle;
  if (cam) old_target_pos = cam->position();
  master_move = true;
  start_sequence("move_modo", move_modo(1));
}

// k_move must be 0 for the loop to choose a target on its first pass, and master_move must be on
// or the loop would end at once.
void k_ai1::f_move_off_f() {
  k_move = 0;
  f_move_on = false;
  master_move = true;
  start_sequence("move_modo", move_modo(0));
}

// Does not touch master_move: if the flag is off, the sequence ends without choosing a target.
void k_ai1::oyogi() { start_sequence("move_modo", move_modo(0)); }

void k_ai1::k_move_f() { k_move = 0; }

// Holds off the next target for one second; k_move_f() then lifts the hold.
void k_ai1::k_move_f2() {
  k_move = 1;
  invoke("k_move_f", 1.0f);
}

void k_ai1::k_move_m() { moveon = true; }

void k_ai1::k_move_m_f() { moveon = false; }

void k_ai1::obj_seisa() {
  show_kurage_in_use(score.get(), {&po1, &po2, &po3, &po4, &po5, &po6, &po7, &po8, &po9, &po10, &po11, &po12});
}

// ---- view returns ----

void k_ai1::suimen_modori() {
  Object* s = surface_of(haichi);
  if (!s) {
    log_line("k_ai1", "no water surface to return to (no pool rig in the aquarium)");
    return;
  }
  tach(s->position(), 0, TapTarget::water, TapSpeed::normal);
}

void k_ai1::suimodori() {
  // Emptied first, so if the near camera is not found no link from an earlier visit remains.
  cam2 = Ref<Object>();
  if (Object* c = world().find(name::near_camera)) cam2 = c->ref();
  invoke("suimodori2", 0.3f);
}

void k_ai1::suimodori2() {
  Object* bowl = serchTag(&object(), "owan");
  suityu = bowl ? bowl->ref() : Ref<Object>();
  // With no bowl in reach the shark skips that glide; the turn to the camera still
  // follows, so its end releases the manager's tap lock.
  if (bowl) tach(bowl->position(), 0, TapTarget::water, TapSpeed::normal);
  // The second half of the return: one second after the glide starts, syoumen() turns the shark to
  // the camera.
  invoke("syoumen", 1.0f);
}

void k_ai1::syoumen() {
  if (!cam) return;
  // The instant speed sets the glide rate to 0, so outside the near view the shark turns toward
  // the camera without travelling to it.
  tach(cam->position(), 0, TapTarget::water, TapSpeed::instant);
}

Object* k_ai1::serchTag(Object* nowObj, const std::string& tagName) {
  if (!nowObj) return nullptr;
  const Vec3 from = nowObj->position();
  float best = 0;
  Object* found = nullptr;
  for (Object* o : world().find_all_with_tag(tagName)) {
    const float d = distance(o->position(), from);
    // A best of 0 means nothing has been measured yet. With distances 120, 40 and 70, the first
    // sets best but is out of range and yields null, the second is taken and the third is ignored.
    if (best == 0 || best > d) {
      best = d;
      found = d < kSearchRange ? o : nullptr;
    }
  }
  return found;
}

void k_ai1::tru_col() {
  if (!col_on) return;
  // Switching the trigger flag off makes the sphere solid.
  if (auto* c = col_on->get<SphereCollider>()) c->is_trigger = false;
}

// ---- reactions and pulses ----

void k_ai1::tach(Vec3 pos, int bangou, TapTarget target, TapSpeed speed) {
  // The entry point for each touch and view return. It does nothing for a shark that is dying or
  // locked, or while a snap to the camera has yet to be carried out by the physics step.
  if (shibou != kAlive || bust_on || rot_start == kSnapToCamera) return;
  switch (speed) {
    case TapSpeed::normal: tuch_t = 0.6f; break;
    case TapSpeed::instant: tuch_t = 0; break;
    case TapSpeed::quick: tuch_t = 0.4f; break;
  }
  tru_col();
  // Thrust would otherwise go on driving the shark forward during the glide.
  moveon = false;

  const int fullness = score ? score->state().manpuku_dosu : 0;
  const bool lively = score && fullness >= score->state().genki_line;
  if (lively && hart_eff) {
    if (Object* h = world().spawn(hart_eff)) {
      if (eff_pos) h->set_position(eff_pos->position());
      // A non-zero bangou only shrinks the heart to 0.3.
      if (bangou != 0) h->set_local_scale(Vec3(0.3f, 0.3f, 0.3f));
    }
  }
  // Timers left by an earlier touch would cut into this one: a tach_end from a tap one second ago
  // would stop the new glide after half a second. The ones still wanted are set again below.
  for (const char* n : {"suimodori", "tach_end", "oyogi", "genki_yori_f", "tach_modo_end"}) cancel_invoke(n);
  master_move = false;
  cancel_invoke("f_move_off_f");
  // Points are added for each accepted call, including those that come from the view returns.
  score_txet(0, 0);

  Object& me = object();
  const bool near_view = haichi && haichi->near_view();
  if (near_view) {
    if (target == TapTarget::water) {
      t_rock = false;
      ran_target_pos_y = 0.8f;
      // The tapped height is dropped for a fixed 0.8, so the glide stays at one level under water.
      target_pos = Vec3(pos.x, 0.8f, pos.z);
      rot_start = kSteerNone;
      pulse(anim, lively ? "mot1" : "mot2");
      invoke("mot1_f", 0.1f);
      // The sequence from here: tach_end stops the glide at 1.5 s, tach_modo_end resets the pose
      // at 3 s, and one second later f_move_off_f starts the wandering again. Another touch
      // cancels what is still pending.
      invoke("tach_modo_end", 3.0f);
      tach_modo = true;
      invoke("tach_end", 1.5f);
      invoke("oyogi", 3.0f);
    } else {
      rot_start = kSteerNone;
      t_rock = false;
      // Further taps stay locked until tach_end() releases them 1.5 s later.
      haichi->lock_taps(true);
      // Overrides the requested speed: the shark turns to the near camera on the spot and does not
      // swim to it.
      tuch_t = 0;
      if (cam2) target_pos = cam2->position();
      tach_modo = true;
      anim_r = world().random().range(0, 30);
      // Below 10, 10 to 19 and from 20 up pick one of three animations, about a third each.
      if (anim) anim->play(anim_r < 10 ? "yoro4" : anim_r < 20 ? "yoro5" : "yoro6");
      invoke("cameramuki_f", 0.1f);
      invoke("tach_end", 1.5f);
    }
    return;
  }
  if (target == TapTarget::water) {
    rot_start = kSurfaceTapped;
    t_rock = false;
    Object* s = surface_of(haichi);
    ran_target_pos_y = s ? s->position().y : me.position().y;
    target_pos = Vec3(pos.x, ran_target_pos_y, pos.z);
    // Measured to the point as tapped, not to target_pos, whose height was moved to the surface.
    // Below 2 a lively shark makes the short approach, from 2 on the long one; a weak shark uses
    // the same animation for both.
    dis_ochi2 = distance(pos, me.position());
    if (dis_ochi2 > 0 && dis_ochi2 < 2)
      pulse(anim, lively ? "genki_yori2" : "genkinai_yori2");
    else if (dis_ochi2 >= 2)
      pulse(anim, lively ? "genki_yori" : "genkinai_yori2");
    tach_modo = true;
    invoke("cameramuki_f", 0.1f);
    invoke("tach_end", 1.5f);
  } else {
    tach_modo = false;
    rot_start = kSnapToCamera;
    if (haichi) haichi->lock_taps(true);
    anim_r = world().random().range(0, 30);
    // The place is stored before the hold is switched on, since step 8 moves the shark to it.
    // tach_end() does not lift the hold; water4_s() does, as does a touch that takes one of the
    // other branches.
    t_rock_pos = me.position();
    t_rock = true;
    if (anim) anim->play(anim_r < 10 ? "yoro" : anim_r < 20 ? "yoro2" : "yoro3");
    invoke("tach_end", 1.5f);
    invoke("cameramuki_f", 0.1f);
  }
}

// Ends a touch even if the glide has not arrived. It releases the tap lock in each case, so the
// branches that set the lock depend on this call being scheduled.
void k_ai1::tach_end() {
  tach_modo = false;
  if (haichi) haichi->lock_taps(false);
  if (haichi && haichi->near_view())
    oyogi();
  else
    cameramuki();
}

void k_ai1::tach_modo_end() {
  tach_modo = false;
  const bool lively = score && score->state().manpuku_dosu >= score->state().genki_line;
  pulse(anim, lively ? "mot1" : "mot2");
  invoke("mot1_f", 0.1f);
  invoke("f_move_off_f", 1.0f);
}

void k_ai1::genkinai() {
  if (anim) anim->play("jin_s_fw_genkinai");
}

// Both arguments are ignored; the amount comes from s_tuch in the record.
void k_ai1::score_txet(int /*tensu*/, int /*bangou*/) {
  if (!score) return;
  score->add_points(score->state().s_tuch);
}

void k_ai1::mot1_t() {
  // Lets a running wander loop choose a new target on its next pass.
  k_move = 0;
  const bool lively = score && score->state().manpuku_dosu >= score->state().genki_line;
  pulse(anim, lively ? "mot1" : "mot2");
  invoke("mot1_f", 0.1f);
}

void k_ai1::mot1_f() {
  if (!anim) return;
  // Lowers both flags, as callers raise one or the other depending on fullness.
  anim->set_bool("mot1", false);
  anim->set_bool("mot2", false);
}

void k_ai1::mot2_f() {
  if (anim) anim->set_bool("mot2", false);
}

void k_ai1::mot3_f() {
  if (anim) anim->set_bool("mot3", false);
}

// One reset for the whole group, so callers need not remember which of the approach or greeting
// flags they raised.
void k_ai1::cameramuki_f() {
  if (!anim) return;
  for (const char* n : {"genki", "genki_yori", "genki_yori2", "genkinai", "genkinai_yori", "genkinai_yori2"})
    anim->set_bool(n, false);
}

// ---- death drift ----

void k_ai1::shibou_mm() {
  // Stops wandering, touch and steering before the drift begins. With k_move at 1 and its reset
  // timers cancelled, no new target is chosen.
  master_move = false;
  for (const char* n : {"f_move_off_f", "tach_modo_end", "k_move_f", "k_move_f2"}) cancel_invoke(n);
  tach_modo = false;
  k_move = 1;
  rot_start = kSteerNone;
  tru_col();
  start_sequence("shibou_fc", shibou_fc());
  start_sequence("shibou_jg", shibou_jg());
  // Both sequences look at shibou only after their first wait, of 2 s and 4 s, so setting it after
  // starting them is early enough. From here on tach() refuses touches.
  shibou = kDeathDrift;
}

// Picks a new resting angle every 2 s by starting itself again, until shibou leaves kDeathDrift.
// on_physics() eases the body toward the latest angle.
Task k_ai1::shibou_fc() {
  shibou_ran_kaiten();
  co_await seconds(2.0f);
  if (shibou == kDeathDrift) start_sequence("shibou_fc", shibou_fc());
  co_await next_frame();
}

void k_ai1::shibou_ran_kaiten() {
  Random& r = world().random();
  // An x near 180 degrees puts the shark on its back; the spread of 5 either way makes it rock.
  const float x = static_cast<float>(r.range(175, 185));
  const float y = static_cast<float>(r.range(75, 105));
  const float z = static_cast<float>(r.range(-5, 5));
  shibou_rot = Vec3(x, y, z);
}

// Swaps direction every 4 s: 0 becomes 1 (up), then 2 (down), then 1 again. At a speed of 0.1 that
// is a rise of 0.4 followed by an equal fall.
Task k_ai1::shibou_jg() {
  if (shibou_tra == 0 || shibou_tra == 2)
    shibou_tra = 1;
  else if (shibou_tra == 1)
    shibou_tra = 2;
  co_await seconds(4.0f);
  if (shibou == kDeathDrift) start_sequence("shibou_jg", shibou_jg());
  co_await next_frame();
}

// Called from each physics step of the drift. While shibou_tra is still 0 the velocity is left as
// it is.
void k_ai1::shibou_up() {
  if (!rb) return;
  if (shibou_tra == 1)
    rb->set_velocity(Vec3(0, 0.1f, 0));
  else if (shibou_tra == 2)
    rb->set_velocity(Vec3(0, -0.1f, 0));
}

// Step 1 of on_physics() skips the drift while suiryu is set, so clearing it lets the drift go on.
void k_ai1::suiryu_off() { suiryu = false; }

// ---- effects ----

namespace {

// A splash or spray where the shark is, on the water surface, sized to the shark (a
// template's own place would put it wherever the template was drawn, not by the shark).
Ref<Object> at_surface(World& w, const TemplateRef& t, const Object& shark, Object* surface) {
  Object* o = w.spawn(t);
  if (!o) return {};
  const Vec3 p = shark.position();
  // Without a pool surface the effect appears at the shark's own height.
  o->set_position(Vec3(p.x, surface ? surface->position().y : p.y, p.z));
  // Only the x scale is read, which suffices for the uniform scale that on_update() sets. A
  // template scale of 2 on a shark of scale 0.5 gives 1.
  o->set_local_scale(o->local_scale() * shark.local_scale().x);
  return o->ref();
}

}  // namespace

// The swim cycle's splashes belong to the view from above: below the water the
// surface stays calm.
void k_ai1::water1_s() {
  if (haichi && haichi->near_view()) return;
  // A failed spawn leaves water_i pointing at the earlier effect.
  if (Ref<Object> w = at_surface(world(), water1, object(), surface_of(haichi))) water_i = w;
}

void k_ai1::water2_s() {
  if (haichi && haichi->near_view()) return;
  if (Ref<Object> w = at_surface(world(), water2, object(), surface_of(haichi))) water_i = w;
}

void k_ai1::water3_s() {
  // Unlike the two above, this one and water4_s() also run in the near view, and each adds a
  // spray.
  if (Ref<Object> w = at_surface(world(), water3, object(), surface_of(haichi))) water_i = w;
  shibuki_i2 = at_surface(world(), shibuki2, object(), surface_of(haichi));
}

void k_ai1::water4_s() {
  if (Ref<Object> w = at_surface(world(), water4, object(), surface_of(haichi))) water_i = w;
  shibuki_i = at_surface(world(), shibuki, object(), surface_of(haichi));
  // Ends the hold that a tap on the shark began, so it can move again.
  t_rock = false;
}

// ---- registration ----

void k_ai1::describe(TypeBuilder<k_ai1>& t) {
  // invoke() and cancel_invoke() find their targets by these strings, so a method renamed here
  // must be renamed in those calls too.
  t.field("rb", &k_ai1::rb)
      .field("k_move", &k_ai1::k_move)
      .field("f_move_on", &k_ai1::f_move_on)
      .field("f_move_off", &k_ai1::f_move_off)
      .field("master_move", &k_ai1::master_move)
      .field("ran_time", &k_ai1::ran_time)
      .field("tach_modo", &k_ai1::tach_modo)
      .field("hart_eff", &k_ai1::hart_eff)
      .field("eff_pos", &k_ai1::eff_pos)
      .field("score", &k_ai1::score)
      .field("uemuki", &k_ai1::uemuki)
      .field("rot_start", &k_ai1::rot_start)
      .field("r_ran_pw", &k_ai1::r_ran_pw)
      .field("r_ran_pw_s", &k_ai1::r_ran_pw_s)
      .field("r_ran_pw_e", &k_ai1::r_ran_pw_e)
      .field("t_pw", &k_ai1::t_pw)
      .field("t_ran_pw", &k_ai1::t_ran_pw)
      .field("t_ran_pw_s", &k_ai1::t_ran_pw_s)
      .field("t_ran_pw_e", &k_ai1::t_ran_pw_e)
      .field("tuch_t", &k_ai1::tuch_t)
      .field("tuch_r", &k_ai1::tuch_r)
      .field("target_pos", &k_ai1::target_pos)
      .field("com_pos", &k_ai1::com_pos)
      .field("old_target_pos", &k_ai1::old_target_pos)
      .field("dis_ochi", &k_ai1::dis_ochi)
      .field("dis_ochi2", &k_ai1::dis_ochi2)
      .field("ran_target_pos_x", &k_ai1::ran_target_pos_x)
      .field("ran_target_pos_y", &k_ai1::ran_target_pos_y)
      .field("ran_target_pos_z", &k_ai1::ran_target_pos_z)
      .field("anim", &k_ai1::anim)
      .field("shibou", &k_ai1::shibou)
      .field("shibou_tra", &k_ai1::shibou_tra)
      .field("suiryu", &k_ai1::suiryu)
      .field("shibou_rot", &k_ai1::shibou_rot)
      .field("haichi", &k_ai1::haichi)
      .field("moveon", &k_ai1::moveon)
      .field("col_on", &k_ai1::col_on)
      .field("bust_on", &k_ai1::bust_on)
      .field("cam", &k_ai1::cam)
      .field("cam2", &k_ai1::cam2)
      .field("fw_yori", &k_ai1::fw_yori)
      .field("move_kaisu", &k_ai1::move_kaisu)
      .field("anim_r", &k_ai1::anim_r)
      .field("suityu", &k_ai1::suityu)
      .field("yori_pow", &k_ai1::yori_pow)
      .field("po1", &k_ai1::po1)
      .field("po2", &k_ai1::po2)
      .field("po3", &k_ai1::po3)
      .field("po4", &k_ai1::po4)
      .field("po5", &k_ai1::po5)
      .field("po6", &k_ai1::po6)
      .field("po7", &k_ai1::po7)
      .field("po8", &k_ai1::po8)
      .field("po9", &k_ai1::po9)
      .field("po10", &k_ai1::po10)
      .field("po11", &k_ai1::po11)
      .field("po12", &k_ai1::po12)
      .field("water1", &k_ai1::water1)
      .field("water2", &k_ai1::water2)
      .field("water3", &k_ai1::water3)
      .field("water4", &k_ai1::water4)
      .field("water_i", &k_ai1::water_i)
      .field("shibuki", &k_ai1::shibuki)
      .field("shibuki2", &k_ai1::shibuki2)
      .field("shibuki_i", &k_ai1::shibuki_i)
      .field("shibuki_i2", &k_ai1::shibuki_i2)
      .field("t_rock_pos", &k_ai1::t_rock_pos)
      .field("t_rock", &k_ai1::t_rock);

  // Targets of delayed calls, and the entry points content may call by name.
  t.method("suimen_modori", &k_ai1::suimen_modori)
      .method("suimodori", &k_ai1::suimodori)
      .method("obj_seisa", &k_ai1::obj_seisa)
      .method("genkinai", &k_ai1::genkinai)
      .method("start_move", &k_ai1::start_move)
      .method("cameramuki", &k_ai1::cameramuki)
      .method("genki_yori_f", &k_ai1::genki_yori_f)
      .method("f_move_off_f", &k_ai1::f_move_off_f)
      .method("oyogi", &k_ai1::oyogi)
      .method("k_move_f", &k_ai1::k_move_f)
      .method("k_move_f2", &k_ai1::k_move_f2)
      .method("k_move_m", &k_ai1::k_move_m)
      .method("k_move_m_f", &k_ai1::k_move_m_f)
      .method("suimodori2", &k_ai1::suimodori2)
      .method("syoumen", &k_ai1::syoumen)
      .method("tru_col", &k_ai1::tru_col)
      .method("water1_s", &k_ai1::water1_s)
      .method("water2_s", &k_ai1::water2_s)
      .method("water3_s", &k_ai1::water3_s)
      .method("water4_s", &k_ai1::water4_s)
      .method("tach_end", &k_ai1::tach_end)
      .method("tach_modo_end", &k_ai1::tach_modo_end)
      .method("mot1_t", &k_ai1::mot1_t)
      .method("mot1_f", &k_ai1::mot1_f)
      .method("mot2_f", &k_ai1::mot2_f)
      .method("mot3_f", &k_ai1::mot3_f)
      .method("cameramuki_f", &k_ai1::cameramuki_f)
      .method("shibou_mm", &k_ai1::shibou_mm)
      .method("shibou_ran_kaiten", &k_ai1::shibou_ran_kaiten)
      .method("shibou_up", &k_ai1::shibou_up)
      .method("suiryu_off", &k_ai1::suiryu_off);
}

}  // namespace q
