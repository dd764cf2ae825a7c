#pragma once
// The feeding scene's camera. It spawns the shark for the visit, steers it toward
// the point of the water under the held pointer, follows it, turns the sea over
// when the camera dips below the surface, and shows the pick-up effects, coins and
// "+" popups that the food manager asks for, adding the points to the record.
#include <string>

#include "platform/core/world.h"
#include "platform/media/camera.h"
#include "platform/physics/physics.h"

namespace q {

class score;

class sanpo_camera : public Component {
 public:
  TemplateRef k_01, k_02;  // the feeding shark for levels 0-1 and 2-3
  Ref<Object> pl;          // the shark of this visit
  Ref<Rigidbody> rb;       // its body
  Ref<Camera> camera;
  Ref<q::score> score;
  Ray ray;
  RaycastHit hit;
  float tuch_r = 0;               // turn rate toward the finger
  float t_pw = 0;                 // swimming speed
  float smoothing = 5;            // camera follow rate
  Ref<Object> sea;                // turned over while the camera is below the surface
  TemplateRef pt, pt_se;          // eating effect and its sound
  TemplateRef pt2, coin, pt2_se;  // fill-up effect, coin and their sound
  TemplateRef score_ti;           // "+" popup
  Ref<Object> uih_pos;            // the popups' parent on the canvas
  Ref<Object> score_t_i;          // the last popup
  Ref<Object> esa_m;              // the food manager's object; its arrow hides on the first steer

  static constexpr float kFlipHeight = 1.3f;

  void on_start() override;
  void on_update() override;

  // ---- asked for by the food manager ----
  void pteff();
  void pteff2();
  void pteff3();
  void i_score(int plus_p, const std::string& plus_pst, Vec3 scal_i);
  Object* serchTag(const std::string& tagName);

  Task haichi_k(TemplateRef t);
  Task dest(Ref<Object> mode, float time);

  static void describe(TypeBuilder<sanpo_camera>& t);

 private:
  void steer();
  void follow();
  void flip_sea();
};

}  // namespace q
