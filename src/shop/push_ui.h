#pragma once
// The button component behind nearly every button of the game: each button carries
// one, and a click runs the row of the click table named by the button's own object
// name (push_ui.cpp, in the table's order). Which windows and panels a button works on
// is set per instance in the scene (a window of another template, left unset, is found
// by the field's name); the name alone picks the action. A row whose
// condition fails does nothing at all, not even a sound.
//
// The purchase sequences (kurage_kounyu2, bg_kounyu) live in push_ui_purchase.cpp.
#include <string>

#include "platform/clock/clock.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"
#include "state/aquarium_control.h"

namespace q {

class score;
class AdDisplayScript;
class tes_timer3;
class tes_timer4;
class VideoAdPlacement;

class push_ui : public Component {
 public:
  // ---- scene references (per instance) ----
  Ref<Object> c_push1, c_push2, c_push3, c_push4;  // pages of the menu window
  Ref<Object> c_settings;                          // the menu's settings page
  Ref<Object> config;                              // the window this button opens or closes (has an Animator)
  Ref<Object> ui_top;                              // the aquarium controls that viewing mode hides
  Ref<Object> cap;                                 // the controls that viewing mode shows
  Ref<Object> kurage_dashi;                        // the item window
  Ref<Object> k1_panel;                            // the item panel
  Ref<Object> k_o_pane;                            // the panel that holds this panel button (has an Animator)
  Ref<Object> k_o_pane2;                           // the background button refreshed after a purchase
  Ref<Object> kura_tarinai;                        // "not enough points"
  Ref<Object> kura_kounyu;                         // "bought"
  Ref<Object> name_in;                             // the name-entry panel
  Ref<Object> hint_panel;
  Ref<TextInput> name_input;
  Ref<Object> kakaku, kakaku_n;  // price and bought mark of a background button
  bool kou = false;              // this background button's background is bought
  Ref<AquariumControl> haichi;   // the aquarium manager; found on "Main Camera" when unset
  TemplateRef open_se, close_se, water_se;
  Ref<Object> se_i;                               // the last spawned sound
  Ref<Object> sumi;                               // the jellyfish button whose marks a purchase refreshes
  Ref<Object> rank_w;                             // the ranking window (has an Animator)
  Ref<Object> k_name;                             // the name display
  Ref<Object> esa_ui;                             // hidden when "config" ends the feeding menu
  Ref<q::tes_timer3> tes_timer3;                  // the fullness clock; found in the scene when unset
  Ref<q::tes_timer4> tes_timer4;                  // the growth clock; found in the scene when unset
  bool retray_f = false;                          // a scene change from "shop" or "retray" has begun
  Ref<Object> store_o;                            // the shop's jellyfish list
  Ref<Object> pool_f_r, pool_f_l, obj_t, obj_t2;  // the shop's list switches and lists

  // ---- hooks ----
  void on_start() override;
  void on_click() override;

  // ---- sounds ----
  void open_s();
  void close_s();
  void water_s();
  void open_s_across_load();  // the open sound, kept through the scene load that follows

  // ---- windows ----
  // Waits `time` seconds of game time, then sets `fal` active (bo) or inactive.
  Task fal_k(Ref<Object> fal, float time, bool bo);
  // Closes e_pane and opens s_pane: s_pane is active 0.3 s and e_pane inactive 0.4 s
  // after the call.
  Task open_close(Ref<Object> e_pane, Ref<Object> s_pane);
  void kesu();  // hides the ranking window
  void push_off1();
  void push_off2();
  void naiyou(const std::string& name);  // destroys the object of that name

  // ---- actions with more than one step ----
  void revive();                // the shark died: everything starts again from a small shark
  void shift_fullness_clock();  // the time spent feeding does not count against fullness
  void name_keisan2();          // stores the entered name
  void name_modosu();           // the naming page's Cancel: the stored name back in the field
  void bg_kakunin();            // price or bought mark of a background button

  // ---- purchases (push_ui_purchase.cpp) ----
  Task kurage_kounyu2(int price, int syurui);
  Task bg_kounyu(int price, int syurui);

  static void describe(TypeBuilder<push_ui>& t);

  // For scene bindings: "NAME SECONDS on|off" and "CLOSED OPENED", objects by name.
  void fal_k_named(const std::string& args);
  void open_close_named(const std::string& args);

  // The record and the links it needs, found on first use.
  q::score* record();
  AquariumControl* manager();
  q::tes_timer3* fullness_clock();
  q::tes_timer4* growth_clock();

 private:
  bool run_row(q::score& s, const std::string& name);
  void link_by_name();
  void close_animate(const Ref<Object>& w);
  void hide_after(const Ref<Object>& w, float t);
  void swap(const Ref<Object>& e, const Ref<Object>& s);
  void menu_page_reset();
  void open_link(const std::string& key);
  std::string link_key() const;
  void hide_if_unlinked();
  void interstitial2();
  void call_on(const Ref<Object>& o, const char* method);
  Object* object_named(const std::string& name);

  Ref<q::score> score_;
  Ref<q::AdDisplayScript> AdDisplayScript_;
  Ref<q::VideoAdPlacement> VideoAdPlacement_;
  bool looked_up_ = false;
  // Scratch of the clock shift, kept as fields so a dump shows the last one.
  DateTime startDateTime_m, midleDateTime, now_;
};

}  // namespace q
