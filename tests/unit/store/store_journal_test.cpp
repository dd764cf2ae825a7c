// The history beside the saved values: older saves gain it without losing anything,
// it goes wherever the values go (reopen, backups, export), and it stays bounded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/store/store.h"
#include "store_test_util.h"

namespace q::test {
namespace {

// The times rise in the order the rows are added, and one row carries text, so order and all four
// fields are compared.
const std::vector<JournalRow> kRows = {{100, "arrival", 0.0, ""},
                                       {200, "meal", 70.0, ""},
                                       {300, "photo", 0.0, "a.png"}};

TEST(Journal, AnOlderSaveGainsItAndKeepsItsValues) {
  TempDir dir;
  const std::string path = dir / "save.sqlite3";
  // Made by hand, because a save opened by the store would already have the journal table.
  ASSERT_EQ(
      run_sql(path,
              "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
              "INSERT INTO prefs VALUES ('st_start01', 0, 1), ('score_point', 0, 777), ('k_name1_1', 2, 'Ruri');"),
      "");
  std::string notice;
  {
    auto s = SqliteStore::open(path, &notice);
    // Gaining the table is no damage, so the player is told nothing.
    EXPECT_EQ(notice, "");
    EXPECT_EQ(s->get_int("score_point"), 777);
    EXPECT_EQ(s->get_string("k_name1_1"), "Ruri");
    EXPECT_TRUE(s->journal().empty());
    for (const JournalRow& r : kRows) s->journal_add(r);
    EXPECT_EQ(s->unsaved(), 0u);
  }
  auto again = SqliteStore::open(path, &notice);
  EXPECT_EQ(notice, "");
  EXPECT_EQ(again->get_int("score_point"), 777);
  EXPECT_EQ(again->journal(), kRows);
}

TEST(Journal, GoesIntoBackupsAndExports) {
  TempDir dir;
  const std::string path = dir / "save.sqlite3";
  {
    auto s = SqliteStore::open(path, nullptr);
    s->set_int("st_start01", 1);
    for (const JournalRow& r : kRows) s->journal_add(r);
    // The clean close is what writes .bak1, so the rows must be in before it.
    s->close_clean();
  }
  std::string why;
  ASSERT_TRUE(export_save(path, dir / "copy.sqlite3", &why)) << why;
  for (const std::string& p : {path + ".bak1", dir / "copy.sqlite3"}) {
    SCOPED_TRACE(p);
    EXPECT_EQ(SqliteStore::open(p, nullptr)->journal(), kRows);
  }
}

TEST(Journal, RowsAYearOldFoldIntoOneADayForEachKind) {
  const std::int64_t day = kTicksPerDay;
  const std::int64_t now = 800 * day;
  // A whole number of days (day 400), so old + 1 to old + 4 share one day and old + day begins the
  // next.
  const std::int64_t old = now - 400 * day;  // well past a year
  const std::vector<JournalRow> rows = {
      {old + 1, "length", 300.0, ""},         {old + 2, "meal", 60.0, ""},
      {old + 3, "length", 310.0, ""},         {old + 4, "meal", 70.0, ""},
      {old + day, "length", 400.0, ""},       {now - 10 * day, "meal", 50.0, ""},
      {now - 10 * day + 1, "meal", 60.0, ""},  // recent: all kept
  };
  // The last row of each kind in a day stays, with its own time and amount, neither summed nor
  // averaged: lengths 300 and 310 on day 400 leave 310 at old + 3, meals 60 and 70 leave 70 at old
  // + 4. The two meals of day 790 are ten days old and both stay, so seven rows become five.
  const std::vector<JournalRow> want = {
      {old + 3, "length", 310.0, ""},         {old + 4, "meal", 70.0, ""},
      {old + day, "length", 400.0, ""},       {now - 10 * day, "meal", 50.0, ""},
      {now - 10 * day + 1, "meal", 60.0, ""},
  };
  EXPECT_EQ(fold_journal(rows, now), want);

  // The save folds what it holds when it opens.
  TempDir dir;
  const std::string path = dir / "save.sqlite3";
  {
    auto s = SqliteStore::open(path, nullptr);
    for (const JournalRow& r : rows) s->journal_add(r);
    // Both meals of day 790 must survive in the save too, so the open has to measure age from
    // about day 800, where this newest row stands.
    s->journal_add({now, "meal", 80.0, ""});
  }
  std::vector<JournalRow> folded = want;
  folded.push_back({now, "meal", 80.0, ""});
  EXPECT_EQ(SqliteStore::open(path, nullptr)->journal(), folded);
  // Opened again because folding rows already folded must change nothing.
  EXPECT_EQ(SqliteStore::open(path, nullptr)->journal(), folded);
}

}  // namespace
}  // namespace q::test
