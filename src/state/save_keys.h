#pragma once
// Every key of the saved game, spelt once. A misspelt key would silently read 0 and
// start a new value beside the real one, so components use these names (and the
// record's save helpers) instead of writing the strings again.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/numbered.h"
#include "platform/store/store.h"

namespace q::key {

// The record's own values.
inline constexpr std::string_view st_start01 = "st_start01";  // a saved game exists
inline constexpr std::string_view score_point = "score_point";
inline constexpr std::string_view sui1_bg = "sui1_bg";
inline constexpr std::string_view timmer_on = "timmer_on";
inline constexpr std::string_view tutorial = "tutorial";
inline constexpr std::string_view name_f = "name_f";
inline constexpr std::string_view k_name1_1 = "k_name1_1";  // the shark's name
inline constexpr std::string_view bgm_no = "bgm_no";
inline constexpr std::string_view sound_sw = "sound_sw";
inline constexpr std::string_view j_lv = "j_lv";
inline constexpr std::string_view old_j_lv = "old_j_lv";  // the level the aquarium was last built for
inline constexpr std::string_view taicyou_h = "taicyou_h";
inline constexpr std::string_view old_taicyou = "old_taicyou";
inline constexpr std::string_view k_startDateTime = "k_startDateTime";
inline constexpr std::string_view manpuku_dosu = "manpuku_dosu";
inline constexpr std::string_view name = "name";  // the ranking board's handle

// The numbered families: jellyfish and pool ownership, backgrounds bought.
inline std::string kurage_pn(int n) { return numbered("kurage", n, "_1_pn"); }
inline std::string pool_p(int n) { return numbered("pool_p", n); }
inline std::string bg(int n) { return numbered("bg", n); }

// The fullness clock.
inline constexpr std::string_view t_timer_on_m = "t_timer_on_m";
inline constexpr std::string_view startDateTime_m = "startDateTime_m";
// The growth clock.
inline constexpr std::string_view t_timer_on_c = "t_timer_on_c";
inline constexpr std::string_view startDateTime_c = "startDateTime_c";
inline constexpr std::string_view tuto_lock_t4 = "tuto_lock_t4";
inline constexpr std::string_view taicyou = "taicyou";  // written 0 on a growth restart, never read
// The feeding scene's entry time.
inline constexpr std::string_view midleDateTime = "midleDateTime";

// Every key above with the type it is stored as: what an imported save may bring.
inline std::vector<KnownKey> known() {
  using T = PrefEntry::Type;
  std::vector<KnownKey> all;
  for (std::string_view k : {st_start01, score_point, sui1_bg, timmer_on, tutorial, name_f, bgm_no, sound_sw, j_lv,
                             old_j_lv, manpuku_dosu, t_timer_on_m, t_timer_on_c, tuto_lock_t4})
    all.push_back({std::string(k), T::Int});
  for (int n = 1; n <= 12; ++n) all.push_back({kurage_pn(n), T::Int});
  for (int n = 1; n <= 12; ++n) all.push_back({pool_p(n), T::Int});
  for (int n = 1; n <= 9; ++n) all.push_back({bg(n), T::Int});
  for (std::string_view k : {taicyou_h, old_taicyou, taicyou}) all.push_back({std::string(k), T::Float});
  for (std::string_view k : {k_name1_1, k_startDateTime, startDateTime_m, startDateTime_c, midleDateTime, name})
    all.push_back({std::string(k), T::String});
  return all;
}

}  // namespace q::key
