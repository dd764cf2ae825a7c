// The feeding scene's camera. Sections: start-up; steering, follow and the sea;
// effects and popups; registration.
#include "cameras/sanpo_camera.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/store/store.h"
#include "platform/ui/overlay.h"
#include "platform/ui/ui.h"
#include "state/save_keys.h"
#include "state/scene_names.h"
#include "state/score.h"
#include "state/score_label3.h"

namespace q {

namespace {

constexpr float kReach = 100.0f;  // the steering ray's length
const Vec3 kSharkStart{0, 0, -4.5f};

}  // namespace

// ---- start-up ----

void sanpo_camera::on_start() {
  score = ref_to(q::score::of(world()));
  camera = ref_to(object().get<Camera>());
  // A manager already set on the component takes precedence over the lookup by name.
  if (!esa_m)
    if (Object* o = world().find(name::food_manager)) esa_m = o->ref();
  tuch_r = 3;
  t_pw = 1.2f;
  // Without a record the level counts as 0, which selects k_01; level 2 and above select k_02.
  const int lv = score ? score->state().j_lv : 0;
  start_sequence("haichi_k", haichi_k(lv >= 2 ? k_02 : k_01));
}

// Spawns the shark and caches it with its rigidbody. The other methods test pl before using it, so
// a missing template is logged and the scene runs on without a shark.
Task sanpo_camera::haichi_k(TemplateRef t) {
  // Side-on to the camera, so the player first sees the whole shark.
  Object* o = t ? world().spawn(t, kSharkStart, euler(Vec3(0, 90, 0))) : nullptr;
  if (!o) log_line("sanpo_camera", "no feeding shark template \"" + t.name + "\"; nothing to steer");
  pl = o ? o->ref() : Ref<Object>();
  rb = o ? ref_to(o->get<Rigidbody>()) : Ref<Rigidbody>();
  co_await next_frame();
}

// ---- steering, follow and the sea ----

void sanpo_camera::on_update() {
  // The order matters: the shark is turned first, the camera then moves towards it, and the sea is
  // set from the camera's new height.
  steer();
  follow();
  flip_sea();
}

// Casts a ray from the camera through the held pointer and heads the shark towards the hit point,
// provided the object hit is tagged "kin". On release nothing here resets the velocity, so the
// shark is left to coast under the physics.
void sanpo_camera::steer() {
  Input& in = world().input();
  if (!in.pointer_held() || !camera || !pl) return;
  ray = camera->screen_point_to_ray(in.pointer_position());
  // Cleared first so that a miss does not leave the previous frame's hit behind. A hit on an
  // object with another tag is still stored, though it does not steer.
  hit = RaycastHit{};
  PhysicsWorld* physics = world().system<PhysicsWorld>();
  if (!physics) return;
  std::optional<RaycastHit> got = physics->raycast(ray.origin, ray.direction, kReach);
  if (!got || !got->object) return;
  hit = *got;
  if (got->object->tag() != "kin") return;
  Object& shark = *pl;
  // The water lies just in front of the food, so a press over a pellet still steers;
  // the heading is taken in the shark's own plane.
  Vec3 to = hit.point - shark.position();
  to.z = 0;
  // A press right on the shark gives no usable direction, so the old heading stands. Otherwise the
  // turn is eased: at tuch_r 3 and a 0.02 s frame, 6% of the remaining angle is covered.
  if (magnitude(to) > 1e-6f)
    shark.set_rotation(slerp(shark.rotation(), look_rotation(to), world().delta_time() * tuch_r));
  // Set along the heading just reached and not straight at the target, so the shark swims in an
  // arc while it turns.
  if (rb) rb->set_velocity(shark.forward() * t_pw);
  // Reaching the next step makes this test fail from then on, so the manager is told only at the
  // first steering press of that step.
  if (score && score->tutorial_at(TutorialStep::view_switched)) {
    score->reach_tutorial_step(TutorialStep::shark_steered);
    // The manager's component is reached by method name, so its type is not needed here; the loop
    // ends at the first component that accepts the call.
    if (esa_m)
      for (auto& c : esa_m->components())
        if (c->call("tuto7y_off")) break;
  }
}

void sanpo_camera::follow() {
  if (!pl) return;
  Object& self = object();
  const Vec3 p = pl->position();
  const Vec3 here = self.position();
  // Closes part of the gap to a point 0.2 above the shark and keeps the camera's own z. With
  // smoothing at 5 and a 0.02 s frame, a tenth of the gap is covered.
  self.set_position(lerp(here, Vec3(p.x, p.y + 0.2f, here.z), smoothing * world().delta_time()));
}

void sanpo_camera::flip_sea() {
  if (!sea) return;
  // One of two fixed poses is set each frame, so the sea flips at once and does not turn
  // gradually; exactly kFlipHeight counts as above.
  sea->set_rotation(object().position().y >= kFlipHeight ? euler(Vec3(0, 0, 0)) : euler(Vec3(180, 0, 0)));
}

// ---- effects and popups ----

void sanpo_camera::pteff() {
  Object* e = pt ? world().spawn(pt) : nullptr;
  if (pt_se) world().spawn(pt_se);
  // Without a shark the effect stays where it was spawned; the sound does not depend on either.
  if (e && pl) e->set_position(pl->position());
}

// Reads the shark's position at the time of the call, so the delayed rounds from pteff3 appear
// where the shark has swum to by then.
void sanpo_camera::pteff2() {
  Object* e = pt2 ? world().spawn(pt2) : nullptr;
  Object* c = coin ? world().spawn(coin) : nullptr;
  if (pt2_se) world().spawn(pt2_se);
  if (pl) {
    if (e) e->set_position(pl->position());
    if (c) c->set_position(pl->position());
  }
}

void sanpo_camera::pteff3() {
  // Four rounds in all: one now and three more at 0.1, 0.2 and 0.3 s, each with its own coin and
  // sound.
  pteff2();
  invoke("pteff2", 0.1f);
  invoke("pteff2", 0.2f);
  invoke("pteff2", 0.3f);
}

// The points are always added: the meal was eaten whether or not the pointer's last
// position still points at something.
void sanpo_camera::i_score(int plus_p, const std::string& plus_pst, Vec3 /*scal_i*/) {
  Object* popup = score_ti ? world().spawn(score_ti, uih_pos.get()) : nullptr;
  score_t_i = popup ? popup->ref() : Ref<Object>();
  if (popup) {
    Object* shark = serchTag("Player");
    Camera* main = Camera::main(world());
    // Needs both the shark's world position and the main camera to place the popup over the shark;
    // lacking either, it stays where it was spawned.
    if (shark && main) popup->set_local_position(overlay_position(*main, shark->position(), *popup, 0, 0));
    popup->set_local_scale(Vec3(2, 2, 2));
    // The text comes from plus_pst while the record gets plus_p, so the caller has to keep the two
    // in agreement.
    if (score_label3* l3 = popup->get<score_label3>(); l3 && l3->label) l3->label->set_text("+" + plus_pst);
  }
  if (!score) return;
  score->add_points(plus_p);
}

Object* sanpo_camera::serchTag(const std::string& tagName) {
  auto all = world().find_all_with_tag(tagName);
  // With several matches the last in the list is taken; with none the result is null, which
  // i_score checks for.
  return all.empty() ? nullptr : all.back();
}

Task sanpo_camera::dest(Ref<Object> mode, float time) {
  co_await seconds(time);
  // Tested after the wait, because the object may have been removed in the meantime.
  if (mode) world().destroy(mode.get());
}

// ---- registration ----

void sanpo_camera::describe(TypeBuilder<sanpo_camera>& t) {
  t.field("k_01", &sanpo_camera::k_01)
      .field("k_02", &sanpo_camera::k_02)
      .field("pl", &sanpo_camera::pl)
      .field("rb", &sanpo_camera::rb)
      .field("camera", &sanpo_camera::camera)
      .field("score", &sanpo_camera::score)
      .field("tuch_r", &sanpo_camera::tuch_r)
      .field("t_pw", &sanpo_camera::t_pw)
      .field("smoothing", &sanpo_camera::smoothing)
      .field("sea", &sanpo_camera::sea)
      .field("pt", &sanpo_camera::pt)
      .field("pt_se", &sanpo_camera::pt_se)
      .field("pt2", &sanpo_camera::pt2)
      .field("coin", &sanpo_camera::coin)
      .field("pt2_se", &sanpo_camera::pt2_se)
      .field("score_ti", &sanpo_camera::score_ti)
      .field("uih_pos", &sanpo_camera::uih_pos)
      .field("score_t_i", &sanpo_camera::score_t_i)
      .field("esa_m", &sanpo_camera::esa_m);
  t.method("pteff", &sanpo_camera::pteff)
      .method("pteff2", &sanpo_camera::pteff2)
      .method("pteff3", &sanpo_camera::pteff3);
}

}  // namespace q
