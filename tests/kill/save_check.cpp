// Checks a save after a killed game: the file opens without being found damaged,
// SQLite's integrity check passes, ownership states are 0..2 with at most one
// jellyfish and one pool in use, points are never negative, and every purchase is
// whole: the points plus the prices of what was bought come to the points the session
// started with. The only points a kill session earns are for food the shark happens
// to eat on its short feeding visits (50, 200 or 500 a bite, a few at most); every
// price is a multiple of 1000, so a purchase half there shows as a shortfall or as
// 1000 and more over.
//   quellory-save-check SAVE STARTING_POINTS
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/core/log.h"
#include "platform/store/store.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: quellory-save-check SAVE STARTING_POINTS\n";
    return 2;
  }
  q::set_log_sink([](std::string_view, std::string_view) {});
  std::string notice;
  auto s = q::SqliteStore::open(argv[1], &notice);
  int bad = 0;
  auto fail = [&](const std::string& why) {
    std::cerr << "save-check: " << why << "\n";
    ++bad;
  };
  if (!notice.empty()) fail("the save did not open cleanly: " + notice);
  if (const std::string ic = s->integrity_check(); ic != "ok") fail("integrity check: " + ic);
  static const int kJelly[] = {1000, 5000, 10000, 15000, 20000, 25000, 30000, 50000, 70000, 80000, 200000, 300000};
  static const int kPool[] = {0, 2000, 5000, 10000, 15000, 20000, 40000, 50000, 60000, 80000, 200000, 300000};
  long long spent = 0;
  for (const char* kind : {"kurage", "pool_p"}) {
    int in_use = 0;
    for (int n = 1; n <= 12; ++n) {
      const std::string key = kind[0] == 'k' ? "kurage" + std::to_string(n) + "_1_pn" : "pool_p" + std::to_string(n);
      const int v = s->get_int(key);
      if (v < 0 || v > 2) fail(key + " is " + std::to_string(v));
      if (v == 2) ++in_use;
      if (v >= 1) spent += kind[0] == 'k' ? kJelly[n - 1] : kPool[n - 1];
    }
    if (in_use > 1) fail(std::string(kind) + ": " + std::to_string(in_use) + " in use");
  }
  const long long points = s->get_int("score_point");
  if (points < 0) fail("points are negative: " + std::to_string(points));
  const long long start = std::atoll(argv[2]);
  const long long over = points + spent - start;
  if (s->get_int("st_start01") == 1 && (over < 0 || over >= 1000))
    fail("a purchase is half there: points " + std::to_string(points) + " + spent " + std::to_string(spent) +
         " != " + std::to_string(start) + " (with less than 1000 for food eaten)");
  return bad == 0 ? 0 : 1;
}
