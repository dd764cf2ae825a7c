#pragma once
// A small aquarium for the whale shark: the game state, a "Main Camera" carrying a
// manager whose own steps are switched off (the tests set its view fields), a pool
// rig with its water surface at y = 0 and a ring of walls, a bowl under the water,
// and a shark spawned from the real template the way the manager places one.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "aquarium/haichi.h"
#include "aquarium/suimen.h"
#include "creatures/k_ai1.h"
#include "game/register.h"
#include "platform/clock/clock.h"
#include "platform/content/content.h"
#include "platform/media/camera.h"
#include "platform/physics/physics.h"
#include "platform/services/fakes.h"
#include "platform/store/store.h"
#include "state/score.h"

namespace q::testing {

class SharkWorld : public ::testing::Test {
 protected:
  static constexpr float kPoolRadius = 5.0f;

  MemoryStore store;
  FakeClock clock{DateTime::from_civil(2026, 1, 1, 9, 0, 0)};
  FakeServices services;
  std::unique_ptr<ContentLibrary> content;
  std::unique_ptr<World> w;
  q::score* rec = nullptr;
  Object* cam = nullptr;
  haichi* mgr = nullptr;
  Object* surface = nullptr;
  Object* bowl = nullptr;
  Object* shark_obj = nullptr;
  k_ai1* ai = nullptr;

  void SetUp() override {
    register_all_components();
    content = std::make_unique<ContentLibrary>();
    WorldConfig cfg;
    cfg.seed = 7;
    w = std::make_unique<World>(cfg);
    w->links() = WorldLinks{&store, &clock, &services.services};
    content->install(*w);
    w->add_system(std::make_unique<PhysicsWorld>(*w));

    Object& s = w->create("score");
    rec = s.add<q::score>();
    rec->state().tutorial = tutorial_step(100);  // a finished tutorial leaves fullness alone at the first frame
    rec->state().manpuku_dosu = 100;

    cam = &w->create("Main Camera");
    cam->set_position(Vec3(0, 6, -8));
    cam->set_euler_angles(Vec3(38, 0, 0));
    cam->add<Camera>();
    mgr = cam->add<haichi>();
    mgr->set_enabled(false);  // the tests play the manager's part

    Object& cam2 = w->create("Main Camera2");
    cam2.set_position(Vec3(0, -1, -4));

    Object& pool = w->create("pool");
    pool.set_tag("pool");
    auto* rig = pool.add<suimen>();
    surface = &w->create("suimen_omote", &pool);
    surface->set_tag("kin");
    auto* water = surface->add<BoxCollider>();
    water->size = Vec3(10, 0.05f, 10);
    water->is_trigger = true;
    rig->suimen_omote = surface->ref();
    // Walls round the water, as the rig's far-view collider holds them.
    Object& walls = w->create("col1", &pool);
    for (int i = 0; i < 16; ++i) {
      Object& wall = w->create("wall", &walls);
      const float a = static_cast<float>(i) * 22.5f;
      wall.set_euler_angles(Vec3(0, a, 0));
      wall.set_position(q::rotate(euler(Vec3(0, a, 0)), Vec3(0, 0, kPoolRadius + 0.5f)));
      wall.add<BoxCollider>()->size = Vec3(2.2f, 6, 1);
    }
    rig->col1 = walls.ref();

    bowl = &w->create("bowl");
    bowl->set_tag("owan");
    bowl->set_position(Vec3(2, -2, 1));
  }

  // The shark as the manager places a fed one: at the surface, facing the camera
  // with its nose up, constrained to the surface plane, scaled by the growth state.
  void place_shark(const char* tmpl = "k_01", bool fed = true) {
    shark_obj = w->spawn(TemplateRef{tmpl}, Vec3(0, surface->position().y, 0), euler(Vec3(-38, 180, 0)));
    ASSERT_NE(shark_obj, nullptr);
    ai = shark_obj->get<k_ai1>();
    ASSERT_NE(ai, nullptr);
    mgr->scal_on = 1;
    if (fed) {
      shark_obj->get<Rigidbody>()->set_constraints(kFreezePositionY | kFreezeRotation);
      ai->f_move_on = true;
    }
  }

  // Swaps the hand-made pool for a real background template and its rig.
  void use_background(const char* tmpl) {
    for (Object* o : w->find_all_with_tag("pool")) w->destroy(o);
    w->destroy(bowl);
    run(1.0 / 60);
    Object* bg = w->spawn(TemplateRef{tmpl}, Vec3(0, 0, 0), Quat(1, 0, 0, 0));
    ASSERT_NE(bg, nullptr);
    surface = mgr->suimen_o(static_cast<haichi::RigPart>(0));
    ASSERT_NE(surface, nullptr);
    bowl = w->find_with_tag("owan");
  }

  void run(double seconds) {
    const int n = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < n; ++i) {
      w->frame(1.0f / 60.0f);
      clock.advance(TimeSpan::from_ticks(kTicksPerSecond / 60));
    }
  }
  // One frame of exactly one physics step.
  void step() {
    w->frame(0.02f);
    clock.advance(TimeSpan::from_ticks(kTicksPerSecond / 50));
  }
  // Runs until the game time reaches t (seconds since the world began).
  void run_to(double t) {
    while (w->time_precise() < t - 1e-6) {
      w->frame(1.0f / 60.0f);
      clock.advance(TimeSpan::from_ticks(kTicksPerSecond / 60));
    }
  }

  bool anim_bool(const char* name) const { return shark_obj->get<Animator>()->get_bool(name); }
  std::string anim_state() const { return shark_obj->get<Animator>()->current_state(); }
  Vec3 pos() const { return shark_obj->position(); }
  // Degrees between the shark's heading and the direction to p, on the ground plane.
  float heading_error_to(Vec3 p) const {
    Vec3 f = shark_obj->forward();
    Vec3 d = p - pos();
    f.y = 0;
    d.y = 0;
    const float c = glm::dot(normalized(f), normalized(d));
    return std::acos(std::fmax(-1.0f, std::fmin(1.0f, c))) * 57.29578f;
  }
};

}  // namespace q::testing
