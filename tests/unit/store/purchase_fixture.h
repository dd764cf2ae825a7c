#pragma once
// The real purchase code over the real save file: the game running on a SqliteStore
// with 700 points, and what another process would find in the file.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/app.h"
#include "platform/clock/clock.h"
#include "platform/services/fakes.h"
#include "platform/store/store.h"
#include "shop/kounyu.h"
#include "state/score.h"
#include "store_test_util.h"

namespace q::test {

struct OnDisk {
  int points, jelly2;
};
inline OnDisk read_back(const std::string& path) {
  auto s = SqliteStore::open(path, nullptr);
  return {s->get_int("score_point"), s->get_int("kurage2_1_pn")};
}

class Purchase : public ::testing::Test {
 protected:
  TempDir dir;
  std::string path = dir / "save.sqlite3";
  std::unique_ptr<SqliteStore> store = SqliteStore::open(path, nullptr);
  FakeClock clock{DateTime::from_civil(2026, 1, 1, 9, 0, 0)};
  FakeServices services;
  std::unique_ptr<GameApp> app;
  score* rec = nullptr;

  void SetUp() override {
    app = std::make_unique<GameApp>(GameAppConfig{}, WorldLinks{store.get(), &clock, &services.services});
    ASSERT_TRUE(app->launch());
    rec = score::of(app->world());
    ASSERT_NE(rec, nullptr);
    rec->add_points(700);
    // A long name grows the log by several pages, so later single-page commits
    // are measured against a settled file.
    store->set_string("pad", std::string(20000, 'x'));
  }
  kounyu::Result buy() { return kounyu::buy(app->world(), *rec, kounyu::Kind::jellyfish, 2, 500); }
};

}  // namespace q::test
