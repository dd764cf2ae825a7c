// A sound save that cannot be written when the game starts (a full disk or a read-only
// folder: the WAL's shared-memory file cannot be made) is played from what it holds,
// with one line for the player, never replaced by a first run's values, and saved
// as soon as the disk lets it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "fault_vfs.h"
#include "game/app.h"
#include "platform/clock/clock.h"
#include "platform/services/fakes.h"
#include "platform/store/store.h"
#include "state/score.h"
#include "store_test_util.h"

namespace q::test {
namespace {

using ::testing::HasSubstr;

struct StartFault {
  const char* what;
  const char* said;  // the reason in the player's line
  bool real_limit;   // a real file-size limit; else the fault below, through the VFS
  FaultVfs::Fault fault;
};

const StartFault kStartFaults[] = {
    {"full disk", "the disk is full", true, {}},
    {"read-only folder", "read-only", false, {FaultVfs::Call::shm, SQLITE_CANTOPEN, EROFS}},
};

TEST(SaveAtStart, ASoundSaveThatCannotBeWrittenIsPlayedAndSavedLater) {
  for (const StartFault& c : kStartFaults) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    FaultVfs vfs;
    const std::string path = dir / "data/save.sqlite3";
    // A game killed mid-play: the newest values are only in the WAL, and there is no
    // shared-memory file beside it.
    {
      auto live = SqliteStore::open(dir / "live.sqlite3", nullptr);
      live->set_int("st_start01", 1);
      live->set_int("tutorial", 100);
      live->set_string("k_name1_1", "Ruri");
      live->set_int("score_point", 4321);
      std::filesystem::create_directory(dir / "data");
      std::filesystem::copy_file(dir / "live.sqlite3", path);
      std::filesystem::copy_file(dir / "live.sqlite3-wal", path + "-wal");
    }
    std::optional<FileSizeLimit> limit;
    if (c.real_limit)
      limit.emplace(16384);  // the shared-memory file needs 32 KB
    else
      vfs.arm(c.fault, path);

    LogCapture log;
    std::string notice;
    auto store = SqliteStore::open(path, &notice);
    EXPECT_THAT(notice, HasSubstr("Your save at " + path + " can only be read for now ("));
    EXPECT_THAT(notice, HasSubstr(c.said));
    EXPECT_THAT(notice, HasSubstr("the game plays it and saves as soon as it can."));
    EXPECT_EQ(store->get_int("score_point"), 4321);

    FakeClock clock{DateTime::from_civil(2026, 1, 1, 9, 0, 0)};
    FakeServices services;
    auto app = std::make_unique<GameApp>(GameAppConfig{}, WorldLinks{store.get(), &clock, &services.services});
    ASSERT_TRUE(app->launch());
    score* rec = score::of(app->world());
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->state().score_point, 4321);  // the save, not a first run
    EXPECT_EQ(rec->state().k_name1_1, "Ruri");
    rec->add_points(1);
    EXPECT_EQ(store->take_save_problem(), "");  // said once, with the notice
    EXPECT_GE(store->unsaved(), 1u);

    limit.reset();
    vfs.disarm();
    store->set_int("sound_sw", 1);  // the next change saves everything
    EXPECT_EQ(store->unsaved(), 0u);
    EXPECT_EQ(store->integrity_check(), "ok");
    app.reset();
    store.reset();
    auto again = SqliteStore::open(path, nullptr);
    EXPECT_EQ(again->get_int("score_point"), 4322);
    EXPECT_EQ(again->get_string("k_name1_1"), "Ruri");
    EXPECT_EQ(again->get_int("tutorial"), 100);
    EXPECT_EQ(again->get_int("sound_sw"), 1);
  }
}

}  // namespace
}  // namespace q::test
