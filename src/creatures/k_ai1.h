#pragma once
// The whale shark's behaviour. It steers itself in the physics step (forward thrust,
// turning toward a target, wandering, facing and approaching the camera, returning
// when the view changes), answers taps through tach(), pulses its animator bools to
// pick motions and moods, and drifts belly up when dead.
//
// Its timers are delayed calls and sequences on itself, addressed by method name, so
// the names below are part of its face: content (animation events) may call the
// entry points k_move_f2, k_move_m, k_move_m_f, water1_s..water4_s, mot1_t, mot2_f,
// mot3_f, shibou_mm and suiryu_off.
#include <string>

#include "platform/anim/animator.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "state/aquarium_control.h"

namespace q {

class score;

class k_ai1 : public Component {
 public:
  // ---- movement and steering ----
  Ref<Rigidbody> rb;
  int k_move = 0;            // 0 a new target may be chosen, 3 following one, 1 locked
  bool f_move_on = false;    // set by the aquarium manager: do the first start
  bool f_move_off = false;   // the first start has been done
  bool master_move = false;  // the wander loop may run
  float ran_time = 0;
  bool tach_modo = false;  // touch steering: glide toward target_pos
  TemplateRef hart_eff;
  Ref<Object> eff_pos;
  Ref<q::score> score;
  int uemuki = 0;  // written by the manager, never read here
  // Steering modes, the values of rot_start (an int, as content and dumps have it).
  enum Steering : int {
    kSteerNone = 0,      // a glide after a touch, or death: no steering of its own
    kSteerToTarget = 1,  // turn toward the wander target, watching the camera
    kFaceCamera = 2,     // face the camera; approach it when it has moved
    kSurfaceTapped = 3,  // a surface tap in the far view
    kSnapToCamera = 4,   // a tap on the shark: snap once to face the camera
    kSnapped = 5,
  };
  int rot_start = kSteerNone;
  float r_ran_pw = 0;
  float r_ran_pw_s = 0, r_ran_pw_e = 0;
  float t_pw = 0;
  float t_ran_pw = 0;
  float t_ran_pw_s = 0, t_ran_pw_e = 0;
  float tuch_t = 0;
  float tuch_r = 0;
  Vec3 target_pos{0, 0, 0};
  Vec3 com_pos{0, 0, 0};
  Vec3 old_target_pos{0, 0, 0};
  float dis_ochi = 0;
  float dis_ochi2 = 0;
  float ran_target_pos_x = 0, ran_target_pos_y = 0, ran_target_pos_z = 0;
  Ref<Animator> anim;
  // Life states, the values of shibou (1 does not occur).
  enum Life : int { kAlive = 0, kDeathDrift = 2, kLocked = 3 };
  int shibou = kAlive;
  int shibou_tra = 0;   // death drift: 1 up, 2 down
  bool suiryu = false;  // holds the death drift off while set
  Vec3 shibou_rot{0, 0, 0};
  Ref<AquariumControl> haichi;  // the aquarium manager
  bool moveon = false;          // forward thrust
  Ref<Object> col_on;
  bool bust_on = false;
  Ref<Object> cam;
  Ref<Object> cam2;
  // Approach phases, the values of fw_yori.
  enum Approach : int { kApproachIdle = 0, kApproachRequested = 1, kApproachImpulseGiven = 2 };
  int fw_yori = kApproachIdle;
  int move_kaisu = 0;
  int anim_r = 0;
  Ref<Object> suityu;
  float yori_pow = 0;
  Ref<Object> po1, po2, po3, po4, po5, po6, po7, po8, po9, po10, po11, po12;
  TemplateRef water1, water2, water3, water4;
  Ref<Object> water_i;
  TemplateRef shibuki, shibuki2;
  Ref<Object> shibuki_i, shibuki_i2;
  Vec3 t_rock_pos{0, 0, 0};
  bool t_rock = false;  // pin the shark at t_rock_pos

  // ---- engine hooks ----
  void on_start() override;    // start-up
  void on_update() override;   // bust_on_h lock, body scale
  void on_physics() override;  // steering, in its fixed order

  // ---- called by the aquarium manager and the shop ----
  void suimen_modori();  // far view: glide back to the water surface
  void suimodori();      // near view: go to the bowl, then face the camera
  void obj_seisa();      // show the equipped jellyfish accessory
  // A tap: on the water at `pos` or on the shark itself; `bangou` 1 when it came
  // through the near-view camera. The speed picks how soon the glide may turn.
  enum class TapTarget { water, shark };
  enum class TapSpeed { normal, instant, quick };
  void tach(Vec3 pos, int bangou, TapTarget target, TapSpeed speed);
  void genkinai();  // the listless pose

  // ---- wandering ----
  void start_move();
  Task move_modo(float time);
  void cameramuki();
  void genki_yori_f();
  void f_move_off_f();
  void oyogi();
  void k_move_f();
  void k_move_f2();
  void k_move_m();
  void k_move_m_f();
  void suimodori2();
  void syoumen();
  Object* serchTag(Object* nowObj, const std::string& tagName);
  void tru_col();
  void water1_s();
  void water2_s();
  void water3_s();
  void water4_s();

  // ---- reactions, pulses and death ----
  void tach_end();
  void tach_modo_end();
  void score_txet(int tensu, int bangou);
  void mot1_t();
  void mot1_f();
  void mot2_f();
  void mot3_f();
  void cameramuki_f();
  void shibou_mm();
  Task shibou_fc();
  Task shibou_jg();
  void shibou_ran_kaiten();
  void shibou_up();
  void suiryu_off();

  static void describe(TypeBuilder<k_ai1>& t);
};

}  // namespace q
