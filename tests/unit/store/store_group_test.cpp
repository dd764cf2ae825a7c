// Writes that belong together reach the save together, and a disk that refuses
// writes costs nothing that was already saved. The faults are real: a file-size
// limit makes the kernel refuse to grow the save's log, as a full disk does.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "platform/store/store.h"
#include "purchase_fixture.h"
#include "state/save_keys.h"

namespace q::test {
namespace {

off_t size_of(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 ? st.st_size : 0;
}

TEST(WriteGroup, CommitsOnceAtTheOutermostEnd) {
  TempDir dir;
  const std::string path = dir / "save.sqlite3";
  auto store = SqliteStore::open(path, nullptr);
  {
    WriteGroup outer(*store);
    store->set_int("a", 1);
    {
      WriteGroup inner(*store);
      store->set_int("b", 2);
    }
    EXPECT_EQ(store->get_int("b"), 2);  // reads see the group at once
    EXPECT_FALSE(SqliteStore::open(path, nullptr)->has("a"));
    EXPECT_FALSE(SqliteStore::open(path, nullptr)->has("b"));
  }
  auto again = SqliteStore::open(path, nullptr);
  EXPECT_EQ(again->get_int("a"), 1);
  EXPECT_EQ(again->get_int("b"), 2);
  store->end_group();  // unmatched: harmless
  store->set_int("c", 3);
  EXPECT_EQ(SqliteStore::open(path, nullptr)->get_int("c"), 3);
}

// Room for one more single-page commit: without a group, the ownership would be
// saved and the points not (the item free after a crash).
TEST_F(Purchase, WhenOnlyOneWriteFitsBothOrNeitherAreSaved) {
  const std::string wal = path + "-wal";
  {
    FileSizeLimit limit(size_of(wal) + 4096 + 24 + 100);
    EXPECT_EQ(buy(), kounyu::Result::bought);
  }
  const OnDisk d = read_back(path);
  EXPECT_TRUE((d.points == 200 && d.jelly2 == 1) || (d.points == 700 && d.jelly2 == 0))
      << "points " << d.points << ", jellyfish 2 state " << d.jelly2;
}

TEST_F(Purchase, FullDiskIsToldOnceKeepsTheLastGoodSaveAndCatchesUp) {
  {
    FileSizeLimit limit(size_of(path + "-wal"));
    EXPECT_EQ(buy(), kounyu::Result::bought);
    EXPECT_EQ(rec->state().score_point, 200);  // the game plays on with the purchase
    const std::string said = store->take_save_problem();
    EXPECT_NE(said.find("cannot be saved"), std::string::npos) << said;
    EXPECT_NE(said.find("disk is full"), std::string::npos) << said;
    rec->add_points(1);  // fails again, quietly
    EXPECT_EQ(store->take_save_problem(), "");
    EXPECT_GE(store->unsaved(), 2u);
    EXPECT_EQ(store->integrity_check(), "ok");
    store->close_clean();  // a quit on a full disk: any backup is of the last good save
    EXPECT_EQ(store->integrity_check(), "ok");
  }
  if (file_exists(path + ".bak1")) {
    EXPECT_EQ(read_back(path + ".bak1").points, 700);
  }
  const OnDisk before = read_back(path);
  EXPECT_EQ(before.points, 700);
  EXPECT_EQ(before.jelly2, 0);
  store->set_int("sound_sw", 1);  // room again: the next change saves everything
  EXPECT_EQ(store->unsaved(), 0u);
  const OnDisk after = read_back(path);
  EXPECT_EQ(after.points, 201);
  EXPECT_EQ(after.jelly2, 1);
}

}  // namespace
}  // namespace q::test

namespace q::test {
namespace {

// A save moved to another machine: the copy is taken while the game has the save
// open, and an import takes only a sound save of this game, keeping the old one.
TEST(MovingASave, ExportWhileOpenAndImportOnlyAGoodSave) {
  TempDir dir;
  const std::string save = dir / "save.sqlite3", copy = dir / "copy.sqlite3";
  std::string why, kept;
  {
    auto live = SqliteStore::open(save, nullptr);
    live->set_int("st_start01", 1);
    live->set_int("score_point", 4321);
    ASSERT_TRUE(export_save(save, copy, &why)) << why;
    EXPECT_FALSE(export_save(save, copy, &why));  // never over an existing file
    EXPECT_NE(why.find("already exists"), std::string::npos) << why;
    live->set_int("score_point", 5);
  }
  EXPECT_EQ(SqliteStore::open(copy, nullptr)->get_int("score_point"), 4321);

  write_file(dir / "junk", garbage(5000, 7));
  auto other = SqliteStore::open(dir / "other.sqlite3", nullptr);  // a database, but no game's save
  other->set_int("something", 1);
  other.reset();
  for (const std::string& bad : {dir / "junk", dir / "other.sqlite3", dir / "missing"}) {
    EXPECT_FALSE(import_save(save, bad, key::known(), &kept, nullptr, &why)) << bad;
    EXPECT_EQ(why.find('\n'), std::string::npos);
    EXPECT_EQ(SqliteStore::open(save, nullptr)->get_int("score_point"), 5) << bad;
  }
  ASSERT_TRUE(import_save(save, copy, key::known(), &kept, nullptr, &why)) << why;
  EXPECT_EQ(SqliteStore::open(save, nullptr)->get_int("score_point"), 4321);
  EXPECT_EQ(SqliteStore::open(kept, nullptr)->get_int("score_point"), 5);
  EXPECT_EQ(SqliteStore::open(save, nullptr)->integrity_check(), "ok");
}

}  // namespace
}  // namespace q::test
