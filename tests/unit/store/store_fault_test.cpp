// A save taken away while the game runs, and the faults a read-only folder or a
// removed file give: the game plays on, the player hears of it once, the writes are
// tried again at the next change, and nothing that was saved, or played since, is lost.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>

#include "fault_vfs.h"
#include "purchase_fixture.h"

namespace q::test {
namespace {

using ::testing::HasSubstr;

// The save file in `folder` whose name starts with `start` (not its -wal or -shm), or "".
std::string file_named(const std::string& folder, const std::string& start) {
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string n = e.path().filename().string();
    const bool sidecar = n.size() > 4 && (n.ends_with("-wal") || n.ends_with("-shm"));
    if (n.rfind(start, 0) == 0 && !sidecar) return e.path().string();
  }
  return {};
}

struct Removal {
  const char* what;
  void (*apply)(const TempDir& dir, const std::string& path);
};

const Removal kRemovals[] = {
    {"the file removed", [](const TempDir&, const std::string& p) { ::unlink(p.c_str()); }},
    {"the file and its log removed",
     [](const TempDir&, const std::string& p) {
       for (const char* s : {"", "-wal", "-shm"}) ::unlink((p + s).c_str());
     }},
    {"the folder removed", [](const TempDir& d, const std::string&) { std::filesystem::remove_all(d / "data"); }},
    {"the file moved away",
     [](const TempDir& d, const std::string& p) { std::filesystem::rename(p, d / "elsewhere.sqlite3"); }},
    {"another file put in its place",
     [](const TempDir& d, const std::string& p) {
       SqliteStore::open(d / "other.sqlite3", nullptr)->set_int("other", 1);
       std::filesystem::rename(d / "other.sqlite3", p);
     }},
};

TEST(SaveTakenAway, ANewSaveAtThePathHoldsEverythingAfterTheQuit) {
  for (const Removal& r : kRemovals) {
    SCOPED_TRACE(r.what);
    TempDir dir;
    LogCapture log;
    const std::string path = dir / "data/save.sqlite3";
    auto s = SqliteStore::open(path, nullptr);
    s->set_int("before", 1);
    {
      WriteGroup g(*s);
      s->set_int("a", 2);
    }
    r.apply(dir, path);
    s->set_int("after", 3);  // the change
    EXPECT_THAT(s->take_save_problem(),
                HasSubstr("The save file " + path +
                          " was removed while the game was running; a new one holds all your progress."));
    s->set_int("later", 4);
    EXPECT_EQ(s->take_save_problem(), "");  // said once
    EXPECT_EQ(s->unsaved(), 0u);
    s->close_clean();
    s.reset();
    auto again = SqliteStore::open(path, nullptr);
    EXPECT_EQ(again->integrity_check(), "ok");
    for (auto [key, value] : {std::pair{"before", 1}, {"a", 2}, {"after", 3}, {"later", 4}})
      EXPECT_EQ(again->get_int(key), value) << key;
    EXPECT_FALSE(again->has("other"));
    if (std::string(r.what) == "the file moved away") {
      EXPECT_EQ(SqliteStore::open(dir / "elsewhere.sqlite3", nullptr)->get_int("a"), 2);  // complete where it went
    }
    const std::string kept = file_named(dir / "data", "save.sqlite3.replaced-");
    if (std::string(r.what).rfind("another", 0) == 0) {
      ASSERT_NE(kept, "") << "the file found in the save's place was not kept";
      EXPECT_EQ(SqliteStore::open(kept, nullptr)->get_int("other"), 1);
    } else {
      EXPECT_EQ(kept, "");
    }
  }
}

// The faults as SQLite meets them, through a VFS of the test's own. A read-only folder
// does not stop writes to a file already open, so its fault is one that needs a new
// file: the save removed from it.
struct Fault {
  const char* what;
  FaultVfs::Fault fault;
  bool remove_first;  // the save and its log removed before the purchase
  const char* said;   // in the player's line
};

const Fault kFaults[] = {
    {"read-only file system", {FaultVfs::Call::write, SQLITE_IOERR_WRITE, EROFS}, false, "read-only"},
    {"full disk", {FaultVfs::Call::write, SQLITE_FULL, ENOSPC}, false, "the disk is full"},
    {"removed on a network share",
     {FaultVfs::Call::write, SQLITE_IOERR_WRITE, ESTALE},
     false,
     "the save file was removed"},
    {"sync refused", {FaultVfs::Call::sync, SQLITE_IOERR_FSYNC, EIO}, false, "the disk reported an error"},
    {"removed from a read-only folder",
     {FaultVfs::Call::open, SQLITE_CANTOPEN, EACCES},
     true,
     "the save file was removed and a new one cannot be made"},
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.what; }

// The VFS is in place before the fixture opens the save.
struct WithFaultVfs {
  FaultVfs vfs;
};

// What another process finds in the file, read past the faults.
int on_disk(const std::string& path, const char* key) {
  sqlite3* db = nullptr;
  int v = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, "unix") == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    const std::string sql = std::string("SELECT value FROM prefs WHERE key = '") + key + "'";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      v = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return v;
}

class FaultedPurchase : private WithFaultVfs, public Purchase, public ::testing::WithParamInterface<Fault> {
 protected:
  FaultVfs& faults() { return vfs; }
};

TEST_P(FaultedPurchase, TheGamePlaysOnTellsOnceRetriesAndKeepsTheLastGoodSave) {
  const Fault& f = GetParam();
  LogCapture log;
  faults().arm(f.fault, path);
  if (f.remove_first)
    for (const char* s : {"", "-wal", "-shm"}) ::unlink((path + s).c_str());

  EXPECT_EQ(buy(), kounyu::Result::bought);  // the game plays on with the purchase
  EXPECT_EQ(rec->state().score_point, 200);
  EXPECT_GT(faults().failures(), 0);
  const std::string said = store->take_save_problem();
  EXPECT_THAT(said, HasSubstr("Progress cannot be saved: "));
  EXPECT_THAT(said, HasSubstr(f.said));
  rec->add_points(1);  // tried again, quietly
  EXPECT_EQ(store->take_save_problem(), "");
  EXPECT_GE(store->unsaved(), 1u);
  if (!f.remove_first) {  // the last good save, whole
    EXPECT_EQ(on_disk(path, "score_point"), 700);
    EXPECT_EQ(on_disk(path, "kurage2_1_pn"), 0);
  }

  faults().disarm();
  store->set_int("sound_sw", 1);  // the next change saves everything
  EXPECT_EQ(store->unsaved(), 0u);
  EXPECT_EQ(store->integrity_check(), "ok");
  app.reset();
  store.reset();
  const OnDisk after = read_back(path);
  EXPECT_EQ(after.points, 201);
  EXPECT_EQ(after.jelly2, 1);
  int bought = 0;  // its row in the history came through with it, once
  for (const JournalRow& r : SqliteStore::open(path, nullptr)->journal()) bought += r.kind == "purchase";
  EXPECT_EQ(bought, 1);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultedPurchase, ::testing::ValuesIn(kFaults), [](const auto& p) {
  std::string n;
  for (const char* c = p.param.what; *c != '\0'; ++c)
    if (*c != ' ' && *c != '-') n += n.empty() || c[-1] == ' ' ? static_cast<char>(std::toupper(*c)) : *c;
  return n;
});

}  // namespace
}  // namespace q::test
