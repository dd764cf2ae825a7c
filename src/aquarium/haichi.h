#pragma once
// The aquarium manager on "Main Camera". It builds what the player sees from the
// saved state (the background for the level, the water rig with the equipped pool,
// the whale shark), rebuilds it when the level changes, hands out rig parts by
// number, opens the level-up window and the reward notice, and turns taps into
// effects, points and shark reactions. It also switches between the far view
// (this object's camera, above the water) and the near view ("Main Camera2",
// under it), and carries the tutorial's prompt steps.
#include <string>

#include "platform/core/world.h"
#include "platform/media/camera.h"
#include "platform/ui/ui.h"
#include "state/ad_reward.h"
#include "state/aquarium_control.h"

namespace q {

class score;
class AdDisplayScript;
class suimen;
class tes_timer3;

class haichi : public AquariumControl, public AdReward {
 public:
  // ---- the reward of a watched ad (AdReward) ----
  void grant_ad_reward() override { amount_f(); }

  // ---- what the layers below may ask (AquariumControl) ----
  void lock_taps(bool locked) override { master_tuch = locked; }
  bool near_view() const override { return to_tikai != kFarView; }
  bool toggle_view() override;
  Object* water_surface() override { return suimen_o(RigPart::far_surface); }
  bool shark_follows_scale() const override { return scal_on == 1; }
  int wake_count() const override { return bust_on_h; }
  void build_for_visit() override;
  void spawn_shark() override { umidashi(); }
  void stage_death() override;
  void open_level_up() override { open_tezema(); }
  int level_up_state() const override { return tezema_f; }
  void set_level_up_state(int state) override { tezema_f = state; }
  void camera_start() override { cam_start(); }
  void set_start_cam(bool on) override { start_cam = on; }
  bool feeding_menu_open() const override { return esa_tyu; }
  void close_feeding_menu() override { esa_tyu = false; }
  void prompt_after_drag() override { n_tuto40(); }
  void prompt_after_view_switch() override { tuto6m(); }
  void prompt_close_shop_pointer() override { tuto9m2(); }

  // ---- scene references ----
  TemplateRef k_01, k_02;          // the young shark (levels 0, 1) and the grown one (2, 3)
  TemplateRef bg1, bg2, bg3, bg4;  // backgrounds per level; each root is tagged "pool"
  TemplateRef hukidashi;           // speech bubble
  Ref<Object> tezema;              // level-up window
  Ref<Object> amount;              // reward notice
  Ref<Object> store_w, con_w, autop_w, kounyu1, kounyu2, no_coin;
  Ref<Object> shibou_ui;  // death window
  Ref<Object> slider;     // the fullness gauge object
  Ref<Bar> gauge_bar;
  Ref<Object> camera2_o;  // "Main Camera2"
  Ref<q::tes_timer3> tes_timer3;
  TemplateRef tuch_eff, tap_se, score_ti;
  Ref<Object> uih_pos, rebar, sui_ui, cap_b;
  Ref<Object> tuto1, tuto2, tuto2y, tuto3, tuto3y, tuto4, tuto5, tuto5y, tuto6, tuto6y, tuto6y2, tuto9, tuto9y;

  // ---- links made at start-up ----
  Ref<q::score> score;
  Ref<q::AdDisplayScript> AdDisplayScript;
  Ref<Camera> camera;   // far view, on this object
  Ref<Camera> camera2;  // near view, on camera2_o

  // ---- run-time state ----
  Ref<Object> obj_pellune;    // the shark now in the aquarium
  Ref<Object> bg_top;         // the background now in the aquarium
  Ref<Object> bg_i;           // the background spawned by h_v
  Ref<q::suimen> suimen;      // the rig found by the last look-up
  Ref<Object> kurage_target;  // the shark found by the last serchTag
  struct Hit {
    Ref<Object> object;
    Vec3 point{0, 0, 0};
  } hit;  // the last tap's hit
  Ray ray;
  Ref<Object> hukidashi_i;
  int hukidashi_m = 0;    // 0 none, 1 shark placed, 2 listless bubble shown
  int umidashi_tyuu = 0;  // 1 background change running, 2 rig set up
  int tezema_f = 0;       // 0 idle, 1 opened by a level change, 3 owed
  // Two different things with near names: to_tikai is the view the player chose with
  // the near/far button; toi_chikai is whether the near view's rig is in place (set
  // once the camera has gone below the water, cleared when it is back above).
  enum View : int { kFarView = 0, kNearView = 1 };
  int to_tikai = kFarView;   // the chosen view
  bool toi_chikai = false;   // the near view's rig is in place
  int tach_in = 0;           // 1 taps through camera2
  bool master_tuch = false;  // taps ignored
  bool isClick = false;      // a press waits for its release
  int scal_on = 0;           // the shark follows the body scale
  int bust_on_h = 0;         // counter the shark watches
  bool esa_tyu = false;
  bool start_cam = false;  // written, read by nobody
  Ref<Object> se_i;        // last tap sound
  Ref<Object> score_t_i;   // last points popup

  // ---- hooks ----
  void on_create() override;  // provides this manager to its world
  void on_destroy() override;
  void on_start() override;   // start-up by tutorial step
  void on_update() override;  // listless bubble, level change, then input

  // ---- set-up and placement ----
  void bg_henkou();
  void bg_henkou2();
  void frame_far_camera(Object* bg);
  void poolseisa();
  void cam_tooi_soubi();   // rig in the near arrangement
  void cam_tooi_soubi2();  // rig in the far arrangement
  void umidashi();
  void haichi_k2(int syurui, Vec3 trans, Vec3 rot_s);
  void saikeisan();
  // One part of the water rig.
  enum class RigPart {
    far_surface,   // the surface seen from above
    col1,          // far-view colliders
    col2,          // near-view colliders
    pool_far,      // the equipped pool's far-view part
    pool_near,     // the equipped pool's near-view part
    col1_hit,      // far-view tap planes
    col2_hit,      // near-view tap planes
    near_surface,  // the surface seen from below
  };
  Object* suimen_o(RigPart part);
  Object* serchTag(Vec3 nowObj, const std::string& tagName);
  void huki();
  void des_aro();
  void window_close();
  void open_tezema();
  void open_tezema2();
  void open_tezema3();
  void amount_f();
  void amount_f2();
  void esaon();
  void lv0_set();
  void h_v(const TemplateRef& o1);
  void h_v_name(const std::string& template_name);  // h_v for bindings, by template name

  // ---- input, views and windows ----
  void ClickOn();
  void ClickOff();
  void cam_tikai();
  void cam_tooi();
  void suimen_omote_f();
  void suimen_ura_f();
  void tap_s();
  void cam_start();
  void cap_f();
  void fal();
  void cap_t();
  void bust_on();
  void bust_on_h_f();

  // ---- tutorial prompt steps ----
  void tuto1m();
  void tuto2m();
  void tuto3m();
  void tuto3m2();
  void n_tuto40();
  void tuto4m();
  void tuto4m2();
  void tuto5m();
  void tuto5m2();
  void tuto6m();
  void tuto6m2();
  void tuto_back_early();  // back from feeding mid-tutorial: rebuild, prompt 6 again
  void tuto9m();
  void tuto9m2();

  // ---- timed sequences ----
  Task dest(Ref<Object> mode, float time);
  Task fal_k(Ref<Object> fal, float time, bool bo);

  static void describe(TypeBuilder<haichi>& t);

 private:
  Task haichi_k(TemplateRef tmpl);
  Task haichi_start(int syurui, Vec3 trans, Vec3 rot_s);
  void suimen_lookup();
  void tint_floor(float grey);
  void destroy_tagged(const std::string& tag);
  void close_prompt(const Ref<Object>& panel);
  bool at_step(int step) const;
  void handle_input();
  void tap_effect(Vec3 at);
};

}  // namespace q
