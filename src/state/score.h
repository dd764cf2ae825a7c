#pragma once
// The game-state record: everything that lasts from one run to the next, every
// tuning constant, and the run-time flags several scenes share. It lives on the
// scene object "score" of the title scene and survives every scene load. The first
// record of a world provides itself to that world (World::provide); other components
// find it by type through score::of and use its fields directly.
#include <array>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/core/world.h"

namespace q {

class AdDisplayScript;
class NotificationScheduler;

// The tutorial's steps, as `tutorial` holds them (2 does not occur). Only not_begun and
// finished are ever saved, so a restart during the tutorial begins it again.
enum class TutorialStep : int {
  not_begun = 0,
  welcomed = 1,        // the welcome prompt was confirmed
  gauge_shown = 3,     // the fullness gauge is shown
  camera_dragged = 4,
  water_tapped = 5,
  view_switched = 6,
  shark_steered = 7,   // in the feeding scene
  fed_full = 8,        // the shark ate its fill in the feeding scene
  finished = 100,
};

class score : public Component {
 public:
  score();

  int score_point = 0;
  int k_01nprice = 0, k_02nprice = 0, k_03nprice = 0, k_04nprice = 0, k_05nprice = 0, k_06nprice = 0,
      k_07nprice = 0, k_08nprice = 0, k_09nprice = 0, k_10nprice = 0, k_11nprice = 0, k_12nprice = 0;
  int kurage1_1_pn = 0, kurage2_1_pn = 0, kurage3_1_pn = 0, kurage4_1_pn = 0, kurage5_1_pn = 0, kurage6_1_pn = 0,
      kurage7_1_pn = 0, kurage8_1_pn = 0, kurage9_1_pn = 0, kurage10_1_pn = 0, kurage11_1_pn = 0, kurage12_1_pn = 0;
  int p_01nprice = 0, p_02nprice = 0, p_03nprice = 0, p_04nprice = 0, p_05nprice = 0, p_06nprice = 0,
      p_07nprice = 0, p_08nprice = 0, p_09nprice = 0, p_10nprice = 0, p_11nprice = 0, p_12nprice = 0;
  int pool_p1 = 0, pool_p2 = 0, pool_p3 = 0, pool_p4 = 0, pool_p5 = 0, pool_p6 = 0, pool_p7 = 0, pool_p8 = 0,
      pool_p9 = 0, pool_p10 = 0, pool_p11 = 0, pool_p12 = 0;
  std::string k_name1_1;
  bool b_rock = false;
  bool b_rock2 = false;
  bool taicyo_hyouji = false;
  int sound_sw = 0;
  int s_tuch = 0;
  double manpuku_time = 0;
  int manpuku_dosu = 0;
  float taicyou = 0;
  float old_taicyou = 0;
  float taicyou_h = 0;
  float taicyou_h_max = 0;
  float taicyou_h_max2 = 0;
  float taicyou_h_m1 = 0;
  float taicyou_lv2 = 0;
  float taicyou_lv2_2 = 0;
  float taicyou_lv3 = 0;
  float taicyou_lv3_2 = 0;
  float taicyou_lv4 = 0;
  float taicyou_lv4_2 = 0;
  float taicyou_s = 0;
  float taicyou_s_b = 0;
  float taicyou_max = 0;
  float taicyou_max2 = 0;
  float tama_scl = 0;
  DateTime k_startDateTime;
  double second = 0;
  int timmer_on = 0;
  int bg1 = 0, bg2 = 0, bg3 = 0, bg4 = 0, bg5 = 0, bg6 = 0, bg7 = 0, bg8 = 0, bg9 = 0;
  int sui1_bg = 0;
  int tutorial = 0;
  float def_t = 0;
  bool cap = false;
  bool kurage_col = false;
  bool tap_action = false;
  int inter_kaisu = 0;
  int faze = 0;
  bool koukoku = false;
  bool inter = false;
  int bgm_no = 0;
  int s_time = 0;
  int name_f = 0;
  int n_f = 0;
  int retun_t = 0;
  float taicyou_saidai = 0;
  int j_lv = 0;
  int old_j_lv = 0;
  float taicyou_h_b = 0;
  float taicyou_p = 0;
  float o_bairitu = 0;
  int genki_line = 0;
  float taicyou_esa = 0;
  float taicyou_esa_s = 0;
  float taicyou_esa_h = 0;
  float taicyou_esa_sagaku = 0;
  int saisyo = 0;
  bool reward_inter = false;
  bool esa_modori = false;
  // Set by the growth clock once it has computed `taicyou` in this run. Until then
  // pause and quit leave "old_taicyou" as it was, instead of saving a growth time of 0.
  bool taicyou_known = false;

  // The record of a world: the one it was provided, or null.
  static score* of(World& world) { return world.provided<score>(); }

  // ---- the tutorial ----
  // Moves the tutorial to a step; only the finish is saved (finish_tutorial).
  void reach_tutorial_step(TutorialStep step);
  bool tutorial_at(TutorialStep step) const { return tutorial == static_cast<int>(step); }
  bool tutorial_reached(TutorialStep step) const { return tutorial >= static_cast<int>(step); }

  // ---- the input locks ----
  // The menu lock `b_rock`: a menu window is open or a scene change has begun. The
  // panel lock `b_rock2`: a modal panel is open on top of a window. Buttons refuse
  // clicks while the lock they test is set. Neither is saved.
  void set_menu_lock(bool on) { b_rock = on; }
  void set_panel_lock(bool on) { b_rock2 = on; }

  // ---- ads and outside screens (none of it saved) ----
  // The game opens an outside screen itself (a link): its return is no real resume.
  void leave_for_link() { tap_action = true; }
  // The same for an ad, which also keeps a pause from scheduling notifications.
  void leave_for_ad() {
    tap_action = true;
    koukoku = true;
  }
  // An interstitial asked for in return for a reward: its own pause is ignored and
  // the reward follows its display.
  void leave_for_rewarded_interstitial() {
    leave_for_ad();
    inter = true;
    reward_inter = true;
  }
  // The aquarium manager granted the ad reward: every ad flag is back at rest.
  void reward_granted() { tap_action = koukoku = inter = reward_inter = false; }

  // ---- small run-time states (none of it saved) ----
  void set_naming_state(int state) { n_f = state; }
  void set_photo_lock(bool on) { cap = on; }       // a capture or share is under way
  void show_growth(bool on) { taicyo_hyouji = on; }
  void growth_popup_done() { saisyo = 1; }         // shown, or no longer wanted this run
  void entered_feeding() { esa_modori = true; }    // never cleared in a run
  void set_faze(int f) { faze = f; }
  void set_feeding_scale(float s) { taicyou_esa = s; }
  void reload_timer_flag();                        // timmer_on from its key
  void set_shark_name(const std::string& name) { k_name1_1 = name; }  // as stored already

  // ---- growth: what the growth clock works out ----
  // A new small shark: growth time 0 (saved as such) and the base length.
  void restart_growth();
  void grew_for(float seconds) {  // the growth time of this run is known from here on
    taicyou = seconds;
    taicyou_known = true;
  }
  void set_body_length(float length) { taicyou_h = length; }  // saved by save_body_length
  void set_body_scale(float scale) { taicyou_s = scale; }
  void note_growth_shown() { taicyou_p = taicyou; }
  // The level the stored length shows, with the aquarium built for it, both saved.
  void set_level_from_length(int n) {
    j_lv = n;
    save_built_level();
    save_level(n);
  }

  // ---- settings, saved at once ----
  void toggle_sound();         // sound_sw between 0 (on) and 1 (off)
  void save_music(int track);  // bgm_no

  // ---- meals and revival ----
  // A meal that finds the shark nearly full fills it; the next save of the fullness
  // clock stores it.
  void fill_up() { manpuku_dosu = 100; }
  // A smaller meal adds to the fullness; the caller saves it with the meal's other
  // values (save_fullness).
  void add_fullness(int percent) { manpuku_dosu += percent; }
  // The shark that died of hunger starts again: level 0, the aquarium built for it,
  // and a row in the history, as one change of the save.
  void revive();

  // Saving: each sets the field and writes its key at once.
  void add_points(int n);
  void save_level(int n);     // j_lv
  void save_built_level();    // old_j_lv becomes j_lv
  void save_fullness(int percent);
  void save_body_length();    // taicyou_h
  void finish_tutorial();     // tutorial 100

  // The numbered families by number (1-based); null outside their range.
  int* kurage_pn(int n);
  int* pool_p(int n);
  int* bg(int n);
  int k_nprice(int n) const;
  int p_nprice(int n) const;

  // Lifecycle: creation step here; first frame, pause, resume and quit handling.
  void on_create() override;
  void on_start() override;
  void on_pause(bool pauseStatus) override;
  void on_quit() override;
  void on_destroy() override;

  std::string kura_n(const std::string& jpn, const std::string& eng) const;
  void loca();
  void onAdEventReceived(const std::string& ev);
  void inter_f();
  void kurage_col_e();
  void kurage_col_f();
  void cansel_bust();
  void bust_f2();

  static void describe(TypeBuilder<score>& t);

 private:
  // Every saved value of the record with its key; its type is the member's.
  struct SavedValue;
  static const std::vector<SavedValue>& saved_values();
  void save_growth_time_and_date();
  bool japanese() const;

  int st_start01 = 0;
  std::string datetimeString;
  Ref<AdDisplayScript> AdDisplayScript_;
  Ref<NotificationScheduler> NotificationScheduler_;
  bool gengo = false;
  std::string met_j, me_j, me_j2, met_e, me_e, me_e2;
};

// Of the models a shark carries, one per jellyfish kind (kind n at po[n - 1]), shows only
// the first kind in use and hides the rest; with no record it hides them all.
void show_kurage_in_use(const score* s, const std::array<Ref<Object>*, 12>& po);

}  // namespace q
