#pragma once
// The game-state record: the component that reads the save into the world's
// GameState (game_state.h) and writes it back. It lives on the scene object "score"
// of the title scene and survives every scene load. The first record of a world
// provides itself to that world (World::provide); other components find it by type
// through score::of and read the state through state(); what they change, they
// change through its verbs. Its registered fields (the names content, dumps and the
// runner use) read and write through to the GameState; it keeps none of its own.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/core/world.h"
#include "state/game_state.h"

namespace q {

class AdDisplayScript;
class NotificationScheduler;

class score : public Component {
 public:
  // The state this record reads and writes: the world's GameState, or, in a world
  // that was given none (a bare test world), one the record owns and provides itself.
  // Before its creation step a record keeps values of its own, which that step carries
  // into the world's state; a later copy of the record keeps working on its own until
  // it is gone.
  GameState& state() { return state_ ? *state_ : own_state(); }
  const GameState& state() const { return state_ ? *state_ : own_state(); }

  // The record of a world: the one it was provided, or null.
  static score* of(World& world) { return world.provided<score>(); }

  // ---- the tutorial ----
  // Moves the tutorial to a step; only the finish is saved (finish_tutorial).
  void reach_tutorial_step(TutorialStep step);
  bool tutorial_at(TutorialStep step) const { return state().tutorial == step; }
  bool tutorial_reached(TutorialStep step) const { return to_int(state().tutorial) >= to_int(step); }

  // ---- the input locks ----
  // The menu lock `b_rock`: a menu window is open or a scene change has begun. The
  // panel lock `b_rock2`: a modal panel is open on top of a window. Buttons refuse
  // clicks while the lock they test is set. Neither is saved.
  void set_menu_lock(bool on) { state().b_rock = on; }
  void set_panel_lock(bool on) { state().b_rock2 = on; }

  // ---- ads and outside screens (none of it saved) ----
  // The game opens an outside screen itself (a link): its return is no real resume.
  void leave_for_link() { state().tap_action = true; }
  // The same for an ad, which also keeps a pause from scheduling notifications.
  void leave_for_ad() {
    state().tap_action = true;
    state().koukoku = true;
  }
  // An interstitial asked for in return for a reward: its own pause is ignored and
  // the reward follows its display.
  void leave_for_rewarded_interstitial() {
    leave_for_ad();
    state().inter = true;
    state().reward_inter = true;
  }
  // The aquarium manager granted the ad reward: every ad flag is back at rest.
  void reward_granted() {
    GameState& g = state();
    g.tap_action = g.koukoku = g.inter = g.reward_inter = false;
  }

  // ---- small run-time states (none of it saved) ----
  void set_naming_state(NamingWindow w) { state().n_f = w; }
  void set_photo_lock(bool on) { state().cap = on; }  // a capture or share is under way
  void show_growth(bool on) { state().taicyo_hyouji = on; }
  void growth_popup_done() { state().saisyo = 1; }       // shown, or no longer wanted this run
  void entered_feeding() { state().esa_modori = true; }  // never cleared in a run
  void set_faze(int f) { state().faze = f; }
  void set_feeding_scale(float s) { state().taicyou_esa = s; }
  void reload_timer_flag();                                                   // timmer_on from its key
  void set_shark_name(const std::string& name) { state().k_name1_1 = name; }  // as stored already

  // ---- growth: what the growth clock works out ----
  // A new small shark: growth time 0 (saved as such) and the base length.
  void restart_growth();
  void grew_for(float seconds) {  // the growth time of this run is known from here on
    state().taicyou = seconds;
    state().taicyou_known = true;
  }
  void set_body_length(float length) { state().taicyou_h = length; }  // saved by save_body_length
  void set_body_scale(float scale) { state().taicyou_s = scale; }
  void note_growth_shown() { state().taicyou_p = state().taicyou; }
  // The level the stored length shows, with the aquarium built for it, both saved.
  void set_level_from_length(int n) {
    state().j_lv = n;
    save_built_level();
    save_level(n);
  }

  // ---- settings, saved at once ----
  void toggle_sound();         // sound_sw between 0 (on) and 1 (off)
  void save_music(int track);  // bgm_no

  // ---- meals and revival ----
  // A meal that finds the shark nearly full fills it; the next save of the fullness
  // clock stores it.
  void fill_up() { state().manpuku_dosu = 100; }
  // A smaller meal adds to the fullness; the caller saves it with the meal's other
  // values (save_fullness).
  void add_fullness(int percent) { state().manpuku_dosu += percent; }
  // The shark that died of hunger starts again: level 0, the aquarium built for it,
  // and a row in the history, as one change of the save.
  void revive();

  // Saving: each sets the field and writes its key at once.
  void add_points(int n);
  void save_level(int n);   // j_lv
  void save_built_level();  // old_j_lv becomes j_lv
  void save_fullness(int percent);
  void save_body_length();  // taicyou_h
  void finish_tutorial();   // tutorial 100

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
  // Every saved value of the state with its key and type.
  struct SavedValue;
  static const std::vector<SavedValue>& saved_values();
  void save_growth_time_and_date();
  bool japanese() const;

  GameState& own_state() const;  // made on first use

  GameState* state_ = nullptr;  // bound at creation
  mutable std::unique_ptr<GameState> own_;
  bool provides_own_ = false;  // own_ is the world's GameState, withdrawn with this record
  // Its sibling components, found at creation and at the first frame.
  Ref<AdDisplayScript> AdDisplayScript_;
  Ref<NotificationScheduler> NotificationScheduler_;
};

// Of the models a shark carries, one per jellyfish kind (kind n at po[n - 1]), shows only
// the first kind in use and hides the rest; with no record it hides them all.
void show_kurage_in_use(const score* s, const std::array<Ref<Object>*, 12>& po);

}  // namespace q
