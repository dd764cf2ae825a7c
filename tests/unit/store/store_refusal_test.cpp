// Saves the store cannot use as they are: a damaged file with nowhere to move it, a
// database of another layout, rows of a type it does not know, and backups that
// cannot be written or were left half-written. Each is said once, and nothing the
// player had is lost or overwritten.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/clock/clock.h"
#include "platform/store/store.h"
#include "store_test_util.h"

namespace q::test {
namespace {

using ::testing::HasSubstr;

int lines_with(const LogCapture& log, const std::string& text) {
  return static_cast<int>(std::count_if(log.lines.begin(), log.lines.end(),
                                        [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

TEST(SaveRefused, ADamagedSaveThatCannotBeMovedAsideIsLeftAsItIs) {
  TempDir dir;
  LogCapture log;
  const std::string path = dir / "save.sqlite3";
  write_file(path, garbage(4096, 9));
  // Every name it could move to is taken (by a stray -wal beside it).
  FakeClock clock(DateTime::from_civil(2026, 5, 6, 7, 8, 9));
  const std::string base = path + ".damaged-20260506-070809";
  for (int n = 1; n < 1000; ++n) write_file((n == 1 ? base : base + "-" + std::to_string(n)) + "-wal", "x");
  std::string notice;
  auto s = SqliteStore::open(path, &notice, &clock);
  EXPECT_THAT(notice, HasSubstr("Your save at " + path +
                                " is damaged and could not be moved aside, so this session will not be saved."));
  EXPECT_EQ(lines_with(log, "store: Your save at " + path), 1);
  EXPECT_FALSE(s->persistent());
  s->set_int("points", 5);
  EXPECT_EQ(s->get_int("points"), 5);  // the session plays on from memory
  s->close_clean();
  s.reset();
  EXPECT_TRUE(read_file(path) == garbage(4096, 9)) << "the damaged save was changed";
  EXPECT_FALSE(file_exists(path + ".bak1"));
  EXPECT_FALSE(file_exists(base));
}

TEST(SaveRefused, ADatabaseOfAnotherLayoutIsNotTakenForASave) {
  struct Case {
    const char* what;
    const char* sql;
  } cases[] = {
      {"a prefs table of other columns",
       "CREATE TABLE prefs (name TEXT, score INTEGER); INSERT INTO prefs VALUES ('a', 1);"},
      {"only other tables",
       "CREATE TABLE photos (id INTEGER PRIMARY KEY, data BLOB); INSERT INTO photos VALUES (1, x'00');"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    LogCapture log;
    const std::string path = dir / "save.sqlite3";
    ASSERT_EQ(run_sql(path, c.sql), "");
    const std::string before = read_file(path);
    std::string notice;
    auto s = SqliteStore::open(path, &notice);
    EXPECT_THAT(notice, HasSubstr("Your save at " + path + " could not be opened (it holds another program's data"));
    EXPECT_THAT(notice, HasSubstr("so this session will not be saved."));
    EXPECT_EQ(lines_with(log, "store: Your save at " + path), 1);
    EXPECT_FALSE(s->persistent());
    s->set_int("points", 5);
    s->close_clean();
    s.reset();
    EXPECT_TRUE(read_file(path) == before) << "the other program's file was changed";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "files were added beside it";
  }
}

// A row of a type this game does not know (a newer game's, say) is skipped with one
// line, and stays in the file for the game that wrote it.
TEST(SaveRefused, RowsOfAnUnknownTypeAreSkippedAndKept) {
  TempDir dir;
  const std::string path = dir / "save.sqlite3";
  SqliteStore::open(path, nullptr)->set_int("points", 7);
  ASSERT_EQ(run_sql(path, "INSERT INTO prefs VALUES ('future', 9, x'0102'), ('odd_int', 0, 'text');"), "");
  {
    LogCapture log;
    auto s = SqliteStore::open(path, nullptr);
    EXPECT_EQ(s->get_int("points"), 7);
    EXPECT_FALSE(s->has("future"));
    EXPECT_FALSE(s->has("odd_int"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0],
                HasSubstr("2 value(s) in " + path + " have a type the game does not know and were skipped"));
    s->set_int("points", 8);
    s->close_clean();
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs WHERE key IN ('future', 'odd_int')", -1, &st, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 2) << "the rows it could not read were dropped";
  sqlite3_finalize(st);
  sqlite3_close(db);
  EXPECT_EQ(SqliteStore::open(path, nullptr)->get_int("points"), 8);
}

// A clean quit whose snapshot cannot be written keeps every older backup as it was;
// a half-written snapshot left by an interrupted quit is replaced, never kept.
TEST(SaveRefused, BackupsSurviveAFailedSnapshotAndALeftoverOne) {
  TempDir dir;
  const std::string path = dir / "save.sqlite3";
  auto s = SqliteStore::open(path, nullptr);
  for (int round = 1; round <= 3; ++round) {
    s->set_int("round", round);
    s->close_clean();
  }
  std::string before[3];
  for (int n = 1; n <= 3; ++n) before[n - 1] = read_file(path + ".bak" + std::to_string(n));
  // Nowhere to write the snapshot: a folder holds its name.
  std::filesystem::create_directory(path + ".bak-new");
  {
    LogCapture log;
    s->set_int("round", 4);
    s->close_clean();
    EXPECT_EQ(lines_with(log, "store: could not write a backup of " + path), 1);
    EXPECT_EQ(log.lines.size(), 1u);
  }
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(read_file(path + ".bak" + std::to_string(n)) == before[n - 1]) << n;
  EXPECT_FALSE(file_exists(path + ".bak4"));
  std::filesystem::remove(path + ".bak-new");

  // Half a snapshot from a quit that was cut short.
  write_file(path + ".bak-new", garbage(3000, 5));
  write_file(path + ".bak-new-wal", garbage(100, 6));
  s->set_int("round", 5);
  s->close_clean();
  EXPECT_FALSE(file_exists(path + ".bak-new"));
  EXPECT_FALSE(file_exists(path + ".bak-new-wal"));
  const std::string look = dir / "look";
  write_file(look, read_file(path + ".bak1"));
  auto b = SqliteStore::open(look, nullptr);
  EXPECT_EQ(b->integrity_check(), "ok");
  EXPECT_EQ(b->get_int("round"), 5);
  EXPECT_TRUE(read_file(path + ".bak2") == before[0]);
}

}  // namespace
}  // namespace q::test
