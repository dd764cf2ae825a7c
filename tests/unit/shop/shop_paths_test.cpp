// Every way into every shop scene has a way back: each button path the player can
// take from the aquarium is played through the runner, a panel is opened and put
// away inside, and the scene's own back button must bring the aquarium back with the
// menu usable. A content change that strands the player in a shop fails here.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "runner.h"

namespace {

// A finished game with points to spare, in the aquarium.
constexpr const char* kInAquarium =
    "pref int st_start01 1\npref int tutorial 100\npref int manpuku_dosu 90\npref int pool_p1 2\n"
    "pref int j_lv 3\npref int old_j_lv 3\npref float taicyou_h 20000\npref int tuto_lock_t4 1\n"
    "pref int t_timer_on_m 1\npref string startDateTime_m 639028547400000000\n"
    "pref int t_timer_on_c 1\npref string startDateTime_c 638510148000000000\npref int score_point 500\n"
    "launch\nclick start\nframes 32\nexpect scene == main_s\n";

struct Entry {
  const char* how;
  const char* clicks;  // from the aquarium up to the shop street's doors or the menu's
};

struct Shop {
  const char* door;  // "" for the shop street itself
  const char* scene;
  const char* inside;  // a panel opened and put away before going back
  const char* back;
};

std::string steps(const std::string& clicks) {
  std::istringstream in(clicks);
  std::string out, name;
  while (in >> name) out += "click " + name + "\nwait 1s\n";
  return out;
}

TEST(ShopPaths, EveryWayIntoAShopSceneLeadsBackToTheAquarium) {
  const Entry entries[] = {
      {"shop window", "store_w shop"},
      {"menu, jellyfish", "config kurage_i"},
      {"menu, companions", "config nakama"},
      {"menu, backdrops", "config bg_i"},
  };
  const Shop shops[] = {
      {"", "shop_main", "", "s_modori"},
      {"main_kura", "shop_kurage", "kura1n kura_n", "s_modori"},
      {"main_kura2", "shop_kurage2", "kura5n kura_n", "s_modori"},
      {"main_bg", "shop_bg", "bgkou_1 retun3", "s_modori_bg"},
  };
  for (const Entry& e : entries)
    for (const Shop& s : shops) {
      const bool street = *s.door == 0;
      // The menu's item window leads to the shops directly, never to the street.
      if (street && std::string(e.clicks) != "store_w shop") continue;
      const std::string path = std::string(e.how) + " -> " + s.scene;
      SCOPED_TRACE(path);
      const std::string script = std::string(kInAquarium) + steps(e.clicks) + steps(s.door) +
                                 "expect scene == " + s.scene + "\n" + steps(s.inside) + steps(s.back) +
                                 "expect scene == main_s\nexpect score.b_rock == false\n"
                                 "expect score.b_rock2 == false\nclick config\nexpect active.c_push1 == 1\n";
      std::istringstream in(script);
      std::ostringstream out, err;
      EXPECT_EQ(q::run_script({}, in, out, err), 0) << err.str();
    }
}

}  // namespace
