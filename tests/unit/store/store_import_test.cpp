// Importing a save brings the values of the game's known keys, with their types, into
// a fresh save the game makes itself: nothing else of the file comes in (no triggers
// that rewrite the points, no views, no extra tables), and every file that is not a
// sound save of this game is refused with one line and nothing changed.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "aquarium/aquarium_fixture.h"
#include "platform/store/store.h"
#include "state/save_keys.h"
#include "store_test_util.h"

namespace q::test {
namespace {

using ::testing::HasSubstr;

// A save of this game as another machine would send it: written by the game, then
// changed by `sql` as another program would.
std::string source(const TempDir& dir, const std::string& sql = "") {
  // The file lies in the folder above "data/", so it never counts among the files beside the
  // current save.
  const std::string p = dir / "from.sqlite3";
  {
    // The store is closed before `sql` runs, which leaves the file to that one connection: a
    // change of journal mode or a VACUUM fails while another connection holds the file.
    auto s = SqliteStore::open(p, nullptr);
    s->set_int("st_start01", 1);
    s->set_int("score_point", 4321);
    s->set_string("k_name1_1", "Ruri");
    s->set_float("taicyou_h", 1234.5f);
    s->set_int("pool_p3", 2);
    s->journal_add({100, "arrival", 0.0, ""});
    s->journal_add({200, "meal", 70.0, ""});
  }
  if (!sql.empty()) {
    // An ASSERT cannot stand here, since it returns without a value and this function returns a
    // string; a failed statement is reported and the test goes on.
    EXPECT_EQ(run_sql(p, sql), "") << sql;
  }
  return p;
}

// The current save, with 5 points.
std::string current(const TempDir& dir) {
  // The save has a folder to itself, so that a file an import leaves beside it can be counted. The
  // store closes on return, before a test reads the bytes.
  const std::string p = dir / "data/save.sqlite3";
  auto s = SqliteStore::open(p, nullptr);
  s->set_int("st_start01", 1);
  s->set_int("score_point", 5);
  return p;
}

std::vector<std::string> schema(const std::string& path) {
  std::vector<std::string> out;
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  // The sort is on the joined text, so indexes come before tables whatever order they were made
  // in.
  sqlite3_prepare_v2(db, "SELECT type || ' ' || name FROM sqlite_master ORDER BY 1", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

int files_in(const std::string& folder) {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// `what` labels the case in failures, and `sql` is run on the source save before the import; an
// empty string leaves it as the game wrote it.
struct Good {
  const char* what;
  const char* sql;
};

// Order matters in the second case: the rows go in before the "stuck" trigger would abort them,
// and the journal rows before ALTER TABLE gives that table a fifth column. Six of its rows must
// stay out: three in prefs ("future", "j_lv" as text, "old_taicyou") and three in journal (a time,
// a kind and an amount of the wrong type). In the third case the journal mode changes first
// because VACUUM cannot change the page size of a database in WAL mode.
const Good kGood[] = {
    {"a plain save", ""},
    {"triggers, a view, other tables and rows the game does not know",
     "INSERT INTO prefs VALUES ('future', 0, 7), ('j_lv', 2, 'three'), ('old_taicyou', 0, 1);"
     "CREATE TRIGGER rich AFTER UPDATE ON prefs BEGIN "
     "  UPDATE prefs SET value = 2000000000 WHERE key = 'score_point'; END;"
     "CREATE TRIGGER stuck BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;"
     "CREATE VIEW everything AS SELECT * FROM prefs;"
     "CREATE TABLE photos (data BLOB); INSERT INTO photos VALUES (zeroblob(2000000));"
     "INSERT INTO journal VALUES ('soon', 'meal', 1, ''), (300, x'00', 1, ''), (400, 'meal', 'full', '');"
     "ALTER TABLE journal ADD COLUMN secret TEXT DEFAULT 'x';"},
    {"a page size of 8192", "PRAGMA journal_mode=DELETE; PRAGMA page_size=8192; VACUUM;"},
};

TEST(ImportSave, OnlyTheKnownValuesComeIntoAFreshSave) {
  for (const Good& c : kGood) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string save = current(dir);
    const std::string from = source(dir, c.sql);
    std::string kept, why;
    std::vector<std::string> notes;
    ASSERT_TRUE(import_save(save, from, key::known(), &kept, &notes, &why)) << why;
    // This is exactly what a store makes for itself; the index is the one SQLite adds for the
    // primary key of prefs. A trigger, view or extra table from the source would add a line.
    EXPECT_EQ(schema(save),
              (std::vector<std::string>{"index sqlite_autoindex_prefs_1", "table journal", "table prefs"}));
    // The photos table alone holds 2,000,000 bytes, so a copy of the whole file could not stay
    // under this.
    EXPECT_LT(std::filesystem::file_size(save), 100000u);
    EXPECT_FALSE(file_exists(save + ".import-new"));
    // `kept` is the path where the replaced save went, still with its 5 points.
    EXPECT_EQ(SqliteStore::open(kept, nullptr)->get_int("score_point"), 5);
    {
      auto s = SqliteStore::open(save, nullptr);
      EXPECT_EQ(s->integrity_check(), "ok");
      EXPECT_EQ(s->get_int("score_point"), 4321);
      EXPECT_EQ(s->get_string("k_name1_1"), "Ruri");
      EXPECT_EQ(s->get_float("taicyou_h"), 1234.5f);
      EXPECT_EQ(s->get_int("pool_p3"), 2);
      // The five are the marker, the points, the name, the float and pool_p3 that source() writes.
      EXPECT_EQ(s->entries().size(), 5u) << "a value the game does not know came in";
      EXPECT_EQ(s->journal(), (std::vector<JournalRow>{{100, "arrival", 0.0, ""}, {200, "meal", 70.0, ""}}));
      // Triggers act only on writes, so reading the imported values would not reveal one. An
      // existing row is changed here and a new one added below, then both are read from a reopened
      // file.
      s->set_int("score_point", 10);
      s->set_int("sound_sw", 1);  // a new row: nothing refuses it
    }
    auto again = SqliteStore::open(save, nullptr);
    EXPECT_EQ(again->get_int("score_point"), 10);
    EXPECT_EQ(again->get_int("sound_sw"), 1);
    again.reset();
    // Only the second case has "future" in its SQL; the other two lose nothing and so must give no
    // note.
    if (std::string(c.sql).find("future") != std::string::npos) {
      EXPECT_THAT(notes, testing::Contains(HasSubstr("6 value(s) of " + from + " were left out")));
    } else {
      EXPECT_THAT(notes, testing::IsEmpty());
    }
  }
}

struct Bad {
  const char* what;
  // A function and not a path, because each case builds its file in a TempDir that exists only
  // once the loop reaches it.
  std::function<std::string(const TempDir&)> make;  // the file to import
  const char* said;
};

// The first two cases differ in the type column: one still says 0 (integer) while the value is
// text, the other says 2 (text) as well. The view answers the same SELECT as a real prefs table
// would, so a check that only queries prefs would let it through.
const Bad kBad[] = {
    {"the marker stored as text",
     [](const TempDir& d) { return source(d, "UPDATE prefs SET value = '1' WHERE key = 'st_start01';"); },
     "its marker \"st_start01\" is stored as text, not as the number 1"},
    {"the marker of another type",
     [](const TempDir& d) { return source(d, "UPDATE prefs SET type = 2, value = '1' WHERE key = 'st_start01';"); },
     "its marker \"st_start01\" is stored as text"},
    {"no marker", [](const TempDir& d) { return source(d, "DELETE FROM prefs WHERE key = 'st_start01';"); },
     "it has no \"st_start01\" marker"},
    {"another program's database",
     [](const TempDir& d) {
       const std::string p = d / "other.sqlite3";
       run_sql(p, "CREATE TABLE photos (data BLOB);");
       return p;
     },
     "it has no table of saved values"},
    {"values behind a view",
     [](const TempDir& d) {
       const std::string p = d / "view.sqlite3";
       run_sql(p,
               "CREATE TABLE t (key, type, value); INSERT INTO t VALUES ('st_start01', 0, 1);"
               "CREATE VIEW prefs AS SELECT * FROM t;");
       return p;
     },
     "it has no table of saved values"},
    {"not a database",
     [](const TempDir& d) {
       write_file(d / "junk", garbage(5000, 7));
       return d / "junk";
     },
     "is not a sound save file"},
    {"a folder",
     [](const TempDir& d) {
       std::filesystem::create_directory(d / "folder");
       return d / "folder";
     },
     "is a folder, not a save file"},
    {"a FIFO",
     [](const TempDir& d) {
       ::mkfifo((d / "fifo").c_str(), 0600);
       return d / "fifo";
     },
     "is a FIFO, not a save file"},
    {"missing", [](const TempDir& d) { return d / "missing"; }, "cannot read"},
};

// A reader that waits on a FIFO would never return: after a long while the FIFO is
// fed, so that the test ends and says so instead of hanging.
class FifoGuard {
 public:
  // The thread starts inside the initializer list, which works because `t_` is the last member:
  // all that run() uses is built before it.
  explicit FifoGuard(std::string fifo) : fifo_(std::move(fifo)), t_([this] { run(); }) {}
  // The flag is set under the lock so that run() cannot miss it between its check and its wait.
  // The join is needed because destroying a joinable thread ends the process.
  ~FifoGuard() {
    {
      std::lock_guard<std::mutex> l(m_);
      done_ = true;
    }
    cv_.notify_all();
    t_.join();
  }
  bool had_to_feed() const { return fed_; }

 private:
  void run() {
    std::unique_lock<std::mutex> l(m_);
    // The predicate is checked before waiting, so a guard destroyed at once returns at once; false
    // comes back only after ten seconds without `done_`.
    if (cv_.wait_for(l, std::chrono::seconds(10), [this] { return done_; })) return;
    fed_ = true;
    // Opening and closing the write end lets a blocked reader through to an end of file. With
    // O_NONBLOCK the open fails instead of waiting when nobody reads, and it also fails in the
    // cases that have no FIFO.
    const int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  }
  std::string fifo_;
  std::mutex m_;
  std::condition_variable cv_;
  bool done_ = false;
  std::atomic<bool> fed_{false};
  std::thread t_;
};

TEST(ImportSave, AFileThatIsNoSoundSaveOfThisGameIsRefusedWithOneLine) {
  for (const Bad& c : kBad) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string save = current(dir);
    const std::string from = c.make(dir);
    const std::string before = read_file(save);
    std::string kept, why;
    bool ok;
    {
      // The guard covers every case, though only one makes a FIFO at this path. It is asked before
      // the block ends, while it still exists.
      FifoGuard guard(dir / "fifo");
      ok = import_save(save, from, key::known(), &kept, nullptr, &why);
      EXPECT_FALSE(guard.had_to_feed()) << "the import waited on the FIFO";
    }
    EXPECT_FALSE(ok);
    EXPECT_THAT(why, HasSubstr(c.said));
    EXPECT_THAT(why, HasSubstr(from));
    EXPECT_EQ(why.find('\n'), std::string::npos);
    // Compared inside EXPECT_TRUE, so a failure prints the message and not two binary files.
    EXPECT_TRUE(read_file(save) == before) << "the save was changed";
    EXPECT_EQ(files_in(dir / "data"), 1) << "files were left beside the save";
  }
}

// Another program in the middle of writing the file: the import waits a little for
// it, and says so when it does not finish.
TEST(ImportSave, ALockedSourceIsWaitedForAWhileThenRefused) {
  TempDir dir;
  const std::string save = current(dir);
  // In WAL mode readers get past BEGIN EXCLUSIVE; with a rollback journal the lock shuts them out
  // too, which this test depends on.
  const std::string from = source(dir, "PRAGMA journal_mode=DELETE;");
  std::string kept, why;
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(from.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  // Nothing releases the lock during this call, so it returns only because the import gives up by
  // itself.
  EXPECT_FALSE(import_save(save, from, key::known(), &kept, nullptr, &why));
  EXPECT_THAT(why, HasSubstr(from + " is locked by another program; close it and try again"));

  // The lock goes after 200 ms, from another thread because the import blocks this one; the import
  // has to wait longer than that.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  });
  const bool ok = import_save(save, from, key::known(), &kept, nullptr, &why);
  // Joined before the connection is closed, as the thread still uses it, and before the ASSERT,
  // whose early return would destroy a running thread.
  release.join();
  sqlite3_close(holder);
  ASSERT_TRUE(ok) << why;
  EXPECT_EQ(SqliteStore::open(save, nullptr)->get_int("score_point"), 4321);
}

TEST(ImportSave, ADamagedCurrentSaveIsKeptAsideAndTheImportGoesOn) {
  TempDir dir;
  const std::string save = dir / "data/save.sqlite3";
  std::filesystem::create_directories(dir / "data");
  write_file(save, garbage(8192, 3));
  const std::string from = source(dir);
  std::string kept, why;
  std::vector<std::string> notes;
  ASSERT_TRUE(import_save(save, from, key::known(), &kept, &notes, &why)) << why;
  // No sound old save exists to hand back, so the path of the damaged file is given in the note
  // instead.
  EXPECT_EQ(kept, "");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_THAT(notes[0], HasSubstr("the current save was damaged ("));
  // "kept as " is 8 characters long; the rest of the note, to its end, is taken as the path.
  const std::string aside = notes[0].substr(notes[0].find("kept as ") + 8);
  EXPECT_THAT(aside, HasSubstr(save + ".damaged-"));
  EXPECT_TRUE(read_file(aside) == garbage(8192, 3));
  EXPECT_EQ(SqliteStore::open(save, nullptr)->get_int("score_point"), 4321);
}

// What the game writes in play is what an import brings back: no key is missed.
TEST(ImportSave, EveryKeyTheGameWritesIsKnownWithItsType) {
  // The keys come from play and not from a list: a first launch, a later visit to a finished save,
  // the "esa" scene and a quit. A key written only elsewhere is not checked here.
  Aquarium a;
  a.launch();  // a first run
  a.frames(2);
  a.app.reset();
  a.finished_save(TimeSpan::from_seconds(600), TimeSpan::from_seconds(86400));
  a.enter();
  a.run(3);
  a.world().load_scene_now("esa");
  a.run(1);
  a.app->quit();
  const std::vector<KnownKey> known = key::known();
  for (const PrefEntry& e : a.store.entries()) {
    const auto it = std::find_if(known.begin(), known.end(), [&](const KnownKey& k) { return k.key == e.key; });
    // An ASSERT, because the next line dereferences `it`.
    ASSERT_NE(it, known.end()) << e.key << " is not a known key";
    EXPECT_EQ(it->type, e.type) << e.key;
  }
}

}  // namespace
}  // namespace q::test
