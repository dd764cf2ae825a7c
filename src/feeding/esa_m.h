#pragma once
// The feeding scene's food manager (on "pos_top"). It places pellets, small fish,
// squid, shrimp and crabs at the scene's tagged points, applies each meal to the
// fullness (or, when the shark is nearly full, awards the item's points), keeps the
// fullness clock's stored start in step with the meals, brings eaten food back after
// a while, and shows the two feeding prompts of the tutorial.
//
// Items placed at a point by name are called "<template>(Clone)_<point>", which is
// how a pellet or crab finds its own point again when it comes back.
#include <string>

#include "platform/clock/clock.h"
#include "platform/core/world.h"

namespace q {

class score;
class sanpo_camera;

class esa_m : public Component {
 public:
  TemplateRef esa1;        // pellet
  TemplateRef esa2;        // second pellet, never placed
  TemplateRef esa3;        // small fish, kind 1
  TemplateRef esa4;        // small fish, kind 2
  TemplateRef kani;        // crab
  TemplateRef ika;         // squid, kind 3
  TemplateRef ebi;         // shrimp, kind 4
  Ref<Object> obj_esa;     // the item placed last
  Ref<Object> obj_kani;    // the crab, squid or shrimp placed last at the start
  DateTime midleDateTime;  // when the scene started
  DateTime startDateTime2;
  DateTime oldDateTime;
  TimeSpan ts2;
  std::string datetimeString;
  TemplateRef esa_c;  // the template esa3_umidashi chose
  Ref<q::sanpo_camera> sanpo_camera;
  Ref<Object> tuto7, tuto7y;  // tutorial prompt 7 and its arrow (may be absent)
  Ref<Object> tuto8, tuto8y;  // tutorial prompt 8 and its arrow (may be absent)
  // A meal that fills shows "+10%" beside the fullness gauge, where the player looks
  // to see whether it counted (a full meal shows its points at the shark instead).
  TemplateRef manpuku_ti;
  Ref<Object> manpuku_pos;  // the popup's parent beside the gauge
  Ref<Object> manpuku_t_i;  // the last one shown

  static constexpr int kNearlyFull = 90;  // meals from here on pay points instead

  // The food manager of the feeding scene, or null in other scenes: it provides itself
  // to its world when it is created.
  static esa_m* of(World& world) { return world.provided<esa_m>(); }
  void on_create() override;
  void on_destroy() override;
  void on_start() override;

  // One item of kind 1..4 (fish, fish, squid, shrimp) at a random point.
  void esa3_umidashi(int syurui);
  // A fish, squid or shrimp was eaten; it comes back after 20 s.
  void esa4_umidashi(int syurui, int tensu);
  // A pellet or crab was eaten; `corout` names the sequence that brings it back.
  void saiumidashi(const std::string& name_o, int s_score, const std::string& corout);

  Task esa3_umidashi_l(int syurui);
  Task saiumidashi_c(std::string name_o);
  Task saiumidashi_c2(std::string name_o);

  // ---- tutorial prompts ----
  void tuto7m();
  void tuto7y_off();  // the walk camera hides the arrow on the first steer
  void tuto8m();
  void tuto8m2();

  static void describe(TypeBuilder<esa_m>& t);

 private:
  q::score* record();
  Object* place_at(const TemplateRef& t, Object& point);  // named by the point
  void respawn_at_own_point(const std::string& name_o, const char* tag, const TemplateRef& t, const char* prefix1,
                            const char* prefix2);
  void full_meal(int points, Vec3 scale, bool three_coins);
  void filled();  // the "+10%" popup
  void move_start();
  Ref<q::score> score_;
};

}  // namespace q
