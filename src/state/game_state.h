#pragma once
// The game's state as plain data: everything that lasts from one run to the next,
// every tuning constant, and the run-time flags several scenes share. The game app
// owns one per world and provides it (World::provide<GameState>); the record
// component `score` reads the save into it and writes it back through its verbs.
//
// The numbered item families are arrays, item n at [n - 1]. Which values are saved,
// and under which key, is the record's table (score.cpp).
#include <string>

#include "platform/clock/clock.h"

namespace q {

// The tutorial's steps, as `tutorial` holds them (2 does not occur). Only not_begun and
// finished are ever saved, so a restart during the tutorial begins it again.
enum class TutorialStep : int {
  not_begun = 0,
  welcomed = 1,     // the welcome prompt was confirmed
  gauge_shown = 3,  // the fullness gauge is shown
  camera_dragged = 4,
  water_tapped = 5,
  view_switched = 6,
  shark_steered = 7,  // in the feeding scene
  fed_full = 8,       // the shark ate its fill in the feeding scene
  finished = 100,
};

// The step as saved, dumped and compared by number; any number reads back as itself.
constexpr int to_int(TutorialStep s) { return static_cast<int>(s); }
constexpr TutorialStep tutorial_step(int n) { return static_cast<TutorialStep>(n); }

// The naming window's state, shared with the ranking window. The game sets only
// closed and open; confirmable, the one state whose confirm button closes the naming
// window, comes only from a scene's starting value of the record.
enum class NamingWindow : int { closed = 0, open = 1, confirmable = 2 };

constexpr int to_int(NamingWindow w) { return static_cast<int>(w); }
constexpr NamingWindow naming_window(int n) { return static_cast<NamingWindow>(n); }

struct GameState {
  static constexpr int kItems = 12;  // jellyfish kinds, pools
  static constexpr int kBackdrops = 9;

  // ---- saved ----
  int st_start01 = 0;  // a saved game exists
  int score_point = 0;
  int kurage_pn[kItems] = {};  // jellyfish owned: 0 no, 1 owned, 2 in use
  int pool_p[kItems] = {};     // pools, the same way
  int bg[kBackdrops] = {};     // backdrops, the same way
  std::string k_name1_1;       // the shark's name
  int sound_sw = 0;            // 0 on, 1 off
  int manpuku_dosu = 0;        // fullness, percent
  float old_taicyou = 0;
  float taicyou_h = 0;  // body length
  DateTime k_startDateTime;
  int timmer_on = 0;
  int sui1_bg = 0;
  TutorialStep tutorial = TutorialStep::not_begun;
  int bgm_no = 0;
  int name_f = 0;
  int j_lv = 0;      // level
  int old_j_lv = 0;  // the level the aquarium was last built for

  // ---- tuning, set at every creation ----
  int k_nprice[kItems] = {};  // jellyfish prices
  int p_nprice[kItems] = {};  // pool prices
  int s_tuch = 0;
  double manpuku_time = 0;
  float taicyou_h_max = 0;
  float taicyou_h_max2 = 0;
  float taicyou_h_m1 = 0;
  float taicyou_lv2 = 0;
  float taicyou_lv2_2 = 0;
  float taicyou_lv3 = 0;
  float taicyou_lv3_2 = 0;
  float taicyou_lv4 = 0;
  float taicyou_lv4_2 = 0;
  float taicyou_s_b = 0;
  float taicyou_max = 0;
  float taicyou_max2 = 0;
  float def_t = 0;
  int s_time = 0;
  float taicyou_saidai = 0;
  float taicyou_h_b = 0;
  float o_bairitu = 0;
  int genki_line = 0;
  float taicyou_esa_s = 0;
  float taicyou_esa_h = 0;
  float taicyou_esa_sagaku = 0;

  // ---- this run only ----
  bool b_rock = false;   // the menu lock
  bool b_rock2 = false;  // the panel lock
  bool taicyo_hyouji = false;
  float taicyou = 0;
  float taicyou_s = 0;
  float tama_scl = 0;
  double second = 0;
  bool cap = false;
  bool kurage_col = false;
  bool tap_action = false;
  int inter_kaisu = 0;  // resumes since the last interstitial
  int faze = 0;
  bool koukoku = false;
  bool inter = false;
  NamingWindow n_f = NamingWindow::closed;
  int retun_t = 0;
  float taicyou_p = 0;
  float taicyou_esa = 0;
  int saisyo = 0;
  bool reward_inter = false;
  bool esa_modori = false;
  // Set by the growth clock once it has computed `taicyou` in this run. Until then
  // pause and quit leave "old_taicyou" as it was, instead of saving a growth time of 0.
  bool taicyou_known = false;
  std::string datetimeString;

  // ---- the notification texts, by language ----
  bool gengo = false;  // true: English
  std::string met_j = "ジンベイザメ";
  std::string me_j = "ジンベイザメが寂しそうです。";
  std::string me_j2 = "ジンベイザメがお腹を空かせています。";
  std::string met_e = "Whale shark";
  std::string me_e = "Whale shark seems to be sad.";
  std::string me_e2 = "Whale shark is hungry.";
};

}  // namespace q
