#pragma once
// The live food of the feeding scene that swims: small fish (sakana_ai, trailed by a
// school of seven followers) and the squid and shrimp (sakana_ai2, paced and paid by
// their tag). Both run the same wander machine, sakana_oyogi: a random target in the
// scene's vertical plane for 2 to 3 s, a new one on arrival or on hitting a wall or
// the floor, thrust along the heading, a turn toward the target, and the plane's
// depth held after every frame. When the shark's mouth touches one, the shark eats it
// and the food manager is told.
#include "platform/core/world.h"
#include "platform/physics/physics.h"

namespace q {

class esa_m;
class jinbei;

class sakana_oyogi : public Component {
 public:
  Ref<Rigidbody> rb;
  float r_ran_pw = 0;                    // turn rate toward the target
  float r_ran_pw_s = 0, r_ran_pw_e = 0;  // its range
  float t_pw = 0;                        // forward speed
  float t_ran_pw = 0;
  float t_ran_pw_s = 0, t_ran_pw_e = 0;  // its range
  bool master_move = false;              // the wander loop may run
  float ran_time = 0;                    // lifetime of the current target
  int k_move = 0;                        // 0 a new target may be chosen, 3 choosing, 1 following, 2 stopped
  float ran_target_pos_x = 0, ran_target_pos_y = 0, ran_target_pos_z = 0;
  Vec3 target_pos{0, 0, 0};
  // Steering modes, the values of rot_start.
  enum Steering : int { kSteerNone = 0, kSteerToTarget = 1 };
  int rot_start = kSteerNone;
  Ref<Object> hit_col;  // its depth is every target's
  float dis_ochi = 0;
  bool autocancel = false;  // the arrival test is armed
  Ref<q::esa_m> esa_m;

  static constexpr float kPlaneZ = -4.5f;
  static constexpr float kArrival = 0.2f;

  void on_update() override;
  void on_collision_enter(const Collision& contact) override;

  void f_move_off_f();
  Task move_modo(float time);
  void start_move();
  void k_move_f();
  void cancel_f();
  void col_t();
  void nige_f2();

  static void describe(TypeBuilder<sakana_oyogi>& t);

 protected:
  void begin_wander();  // links and the first target, shared by both start-ups
  void swim();          // arrival, thrust, turn, plane
  void retarget();      // a new target next frame
  // The shark behind the touching collider eats; false when it was no mouth.
  static bool feed_shark(Object& other);

 private:
  int loops_ = 0;  // wander loops that may still choose a target (at most one)
};

class sakana_ai : public sakana_oyogi {
 public:
  using Base = sakana_oyogi;
  TemplateRef zako;  // one follower of the school
  Ref<Object> zako1, zako2, zako3, zako4, zako5, zako6, zako7;
  float okure1 = 0, okure2 = 0, okure3 = 0, okure4 = 0, okure5 = 0, okure6 = 0, okure7 = 0;  // follow rates
  float yichi1 = 0, yichi2 = 0, yichi3 = 0, yichi4 = 0, yichi5 = 0, yichi6 = 0, yichi7 = 0;  // height offsets

  void on_start() override;
  void on_update() override;
  void on_trigger_enter(Object& other) override;

  static void describe(TypeBuilder<sakana_ai>& t);
};

class sakana_ai2 : public sakana_oyogi {
 public:
  using Base = sakana_oyogi;

  void on_start() override;
  void on_trigger_enter(Object& other) override;
};

}  // namespace q
