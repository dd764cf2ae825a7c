// The rules every preference store keeps, and the SQLite store's persistence:
// values survive reopening, an unchanged write costs nothing, clean quits keep three
// backups, and a file that cannot be opened is never moved.
#include "platform/store/store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>

#include "store_test_util.h"

namespace q {
namespace {

using test::LogCapture;
using test::TempDir;
using Type = PrefEntry::Type;

// Pairs a store with the name its test cases carry. The factory is given the test's folder, which
// the SQLite store needs for its file and the memory store ignores.
struct StoreMaker {
  const char* name;
  std::function<std::unique_ptr<PrefStore>(const TempDir&)> make;
};

// Runs every rule below once per store kind. The store itself is a local of the test body, so it
// is destroyed before the fixture deletes the folder its file lies in.
class StoreRules : public ::testing::TestWithParam<StoreMaker> {
 protected:
  TempDir dir;
  LogCapture log;
};

// One key walked through every type: after each set, every getter and entries() agree.
TEST_P(StoreRules, TypeRules) {
  auto store = GetParam().make(dir);
  EXPECT_FALSE(store->has("k"));
  EXPECT_EQ(store->get_int("k"), 0);
  EXPECT_EQ(store->get_float("k"), 0.0f);
  EXPECT_EQ(store->get_string("k"), "");

  // What each getter must answer after the step's write. Nothing is converted between types: after
  // set_float 1.5 the int getter gives 0, not 1, and the string getter gives "".
  struct Step {
    std::function<void(PrefStore&)> set;
    Type type;
    int i;
    float f;
    const char* s;
  };
  const Step steps[] = {
      {[](PrefStore& p) { p.set_int("k", 5); }, Type::Int, 5, 0.0f, ""},
      {[](PrefStore& p) { p.set_float("k", 1.5f); }, Type::Float, 0, 1.5f, ""},
      {[](PrefStore& p) { p.set_string("k", "x"); }, Type::String, 0, 0.0f, "x"},
      {[](PrefStore& p) { p.set_int("k", 0); }, Type::Int, 0, 0.0f, ""},  // a stored zero is kept
      {[](PrefStore& p) { p.set_string("k", ""); }, Type::String, 0, 0.0f, ""},
      {[](PrefStore& p) { p.set_float("k", 0.0f); }, Type::Float, 0, 0.0f, ""},
      {[](PrefStore& p) { p.set_int("k", -7); }, Type::Int, -7, 0.0f, ""},
  };
  int n = 0;
  for (const Step& st : steps) {
    SCOPED_TRACE(n++);
    st.set(*store);
    EXPECT_TRUE(store->has("k"));
    EXPECT_EQ(store->get_int("k"), st.i);
    EXPECT_EQ(store->get_float("k"), st.f);
    EXPECT_EQ(store->get_string("k"), st.s);
    const auto e = store->entries();
    // Still a single entry, because a write of another type replaces the key's old value instead
    // of adding a second one beside it.
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].type, st.type);
  }
}

// The order is that of unsigned bytes: 'C' is 0x43, 'a' 0x61, 'b' 0x62 and the UTF-8 lead byte
// 0xe5. A prefix comes before the longer key, so "a" precedes "aa". Comparing as signed chars
// would put 0xe5 first.
TEST_P(StoreRules, EntriesSortedByKeyBytes) {
  auto store = GetParam().make(dir);
  store->set_int("b", 1);
  store->set_float("a", 2.0f);
  store->set_string("C", "c");
  store->set_int("aa", 3);
  store->set_int("\xe5\x90\x8d", 4);  // UTF-8 sorts after ASCII
  std::vector<std::string> keys;
  for (const auto& e : store->entries()) keys.push_back(e.key);
  EXPECT_THAT(keys, ::testing::ElementsAre("C", "a", "aa", "b", "\xe5\x90\x8d"));
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreRules,
                         ::testing::Values(StoreMaker{"Memory",
                                                      [](const TempDir&) { return std::make_unique<MemoryStore>(); }},
                                           StoreMaker{"Sqlite",
                                                      [](const TempDir& d) -> std::unique_ptr<PrefStore> {
                                                        return SqliteStore::open(d / "save.sqlite3", nullptr);
                                                      }}),
                         [](const auto& p) { return std::string(p.param.name); });

// Compares floats by representation, since == calls 0.0f and -0.0f equal and a NaN unequal even to
// itself.
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Odd values a save may hold; all must come back exactly.
void write_odd_values(PrefStore& s) {
  s.set_int("int_min", INT_MIN);
  s.set_int("int_max", INT_MAX);
  s.set_float("neg_zero", -0.0f);
  s.set_float("denormal", std::numeric_limits<float>::denorm_min());
  s.set_float("inf", -std::numeric_limits<float>::infinity());
  // One float step above 0.1f, so a detour through text with six digits would lose the difference.
  s.set_float("sagaku", 0.10000001f);
  s.set_float("nan", std::numeric_limits<float>::quiet_NaN());
  s.set_string("name", "\xe5\x90\x8d\xe7\x84\xa1\xe3\x81\x97");  // Japanese text
  // The length is passed because a plain literal would end at the NUL and store just "a".
  s.set_string("nul", std::string("a\0b", 3));
  s.set_string("long", std::string(100'000, 'z'));
  s.set_string("", "empty key");
}

TEST(SqliteStore, ValuesSurviveReopen) {
  TempDir dir;
  LogCapture log;
  const std::string path = dir / "not/yet/there/save.sqlite3";  // parents are made
  std::vector<PrefEntry> written;
  {
    // Filled in beforehand to prove that a successful open clears the notice, not merely that it
    // leaves it alone.
    std::string notice = "stale";
    auto s = SqliteStore::open(path, &notice);
    EXPECT_EQ(notice, "");
    EXPECT_TRUE(s->persistent());
    write_odd_values(*s);
    s->set_int("replaced", 1);
    // The reopened file must hold the string alone; an int left over from the first write would
    // show up in the checks at the end.
    s->set_string("replaced", "now a string");
    written = s->entries();
  }
  std::string notice;
  auto s = SqliteStore::open(path, &notice);
  EXPECT_EQ(notice, "");
  const auto back = s->entries();
  ASSERT_EQ(back.size(), written.size());
  // Comparing by index works because entries() is sorted by key. Fields that do not belong to an
  // entry's type are compared as well, so they must read back the same too.
  for (std::size_t i = 0; i < back.size(); ++i) {
    SCOPED_TRACE(written[i].key);
    EXPECT_EQ(back[i].key, written[i].key);
    EXPECT_EQ(back[i].type, written[i].type);
    EXPECT_EQ(back[i].i, written[i].i);
    EXPECT_EQ(back[i].s, written[i].s);
    if (std::isnan(written[i].f)) {
      EXPECT_TRUE(std::isnan(back[i].f));  // SQLite keeps no NaN payload
    } else {
      EXPECT_EQ(bits(back[i].f), bits(written[i].f));
    }
  }
  EXPECT_EQ(s->get_string("replaced"), "now a string");
  EXPECT_EQ(s->get_int("replaced"), 0);
  EXPECT_EQ(s->integrity_check(), "ok");
  // The message is evaluated only when the check fails, and then lines has a first element to
  // show.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

// Gives -1 when the file cannot be examined, so a check for a size above zero fails for a missing
// file as well as an empty one.
off_t file_size(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 ? st.st_size : -1;
}

TEST(SqliteStore, UnchangedWriteDoesNoIo) {
  TempDir dir;
  const std::string path = dir / "save.sqlite3";
  auto s = SqliteStore::open(path, nullptr);
  write_odd_values(*s);
  // The baseline is taken after the first round of writes. The counter shows what the store
  // believes it wrote, and the WAL's size shows whether bytes really reached the disk.
  const std::int64_t writes = s->file_writes();
  const off_t wal = file_size(path + "-wal");
  ASSERT_GT(wal, 0);

  write_odd_values(*s);  // the same values again, NaN included (same bits)
  s->set_float("neg_zero", -0.0f);
  s->set_string("long", std::string(100'000, 'z'));
  EXPECT_EQ(s->file_writes(), writes);
  EXPECT_EQ(file_size(path + "-wal"), wal);

  // Bitwise: 0.0 is not -0.0. Another type with an equal number is a change too.
  s->set_float("neg_zero", 0.0f);
  EXPECT_EQ(s->file_writes(), writes + 1);
  s->set_float("int_max", static_cast<float>(INT_MAX));
  EXPECT_EQ(s->file_writes(), writes + 2);
}

// Each close_clean() takes a snapshot and shifts the older ones along. After five rounds bak1
// holds 5, bak2 holds 4 and bak3 holds 3, while rounds 1 and 2 have dropped off the end.
TEST(SqliteStore, CleanQuitsKeepThreeBackups) {
  TempDir dir;
  LogCapture log;
  const std::string path = dir / "save.sqlite3";
  {
    auto s = SqliteStore::open(path, nullptr);
    for (int round = 1; round <= 5; ++round) {
      s->set_int("round", round);
      s->close_clean();
    }
    // No close_clean() follows this write, so it must reach the save itself but none of the
    // backups.
    s->set_int("after", 1);  // still usable after a clean quit
  }
  EXPECT_FALSE(test::file_exists(path + ".bak4"));
  EXPECT_FALSE(test::file_exists(path + ".bak-new"));
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    // Look at a copy, so the backup itself gains no -wal/-shm.
    const std::string copy = dir / ("look" + std::to_string(n));
    test::write_file(copy, test::read_file(path + ".bak" + std::to_string(n)));
    auto b = SqliteStore::open(copy, nullptr);
    EXPECT_EQ(b->get_int("round"), 6 - n);  // bak1 is the newest
    EXPECT_FALSE(b->has("after"));
    EXPECT_EQ(b->integrity_check(), "ok");
  }
  EXPECT_EQ(SqliteStore::open(path, nullptr)->get_int("after"), 1);
  EXPECT_TRUE(log.lines.empty());
}

// Not being able to open a file is not damage: nothing is moved, the game runs from memory.
TEST(SqliteStore, UnopenableFileIsLeftAlone) {
  TempDir dir;
  LogCapture log;
  const std::string path = dir / "save.sqlite3";
  std::filesystem::create_directory(path);  // a folder where the file should be
  std::string notice;
  auto s = SqliteStore::open(path, &notice);
  EXPECT_THAT(notice, ::testing::HasSubstr("could not be opened"));
  EXPECT_FALSE(s->persistent());
  s->set_int("a", 3);
  EXPECT_EQ(s->get_int("a"), 3);
  // A clean quit while running from memory must not leave a backup either; the count below would
  // include it.
  s->close_clean();
  EXPECT_TRUE(std::filesystem::is_directory(path));
  // The one entry is the folder made above, so no database, backup or moved-aside file has
  // appeared next to it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// An XDG_DATA_HOME that is unset, empty or relative falls back to .local/share under HOME; only an
// absolute path is used.
TEST(DefaultSavePath, FollowsXdg) {
  struct Case {
    const char* xdg;  // null: unset
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/data", "/home/p", "/data/quellory/save.sqlite3"},
      {nullptr, "/home/p", "/home/p/.local/share/quellory/save.sqlite3"},
      {"", "/home/p", "/home/p/.local/share/quellory/save.sqlite3"},
      {"relative/dir", "/home/p", "/home/p/.local/share/quellory/save.sqlite3"},
  };
  const char* old_xdg = std::getenv("XDG_DATA_HOME");
  const char* old_home = std::getenv("HOME");
  // Copied into strings because setenv may invalidate what getenv returned. Afterwards the old
  // pointers serve only to tell unset from set.
  const std::string saved_xdg = old_xdg ? old_xdg : "", saved_home = old_home ? old_home : "";
  for (const Case& c : cases) {
    if (c.xdg)
      ::setenv("XDG_DATA_HOME", c.xdg, 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", c.home, 1);
    // EXPECT, not ASSERT: a failed case must not return early and skip restoring the environment
    // below.
    EXPECT_EQ(default_save_path(), c.expected);
  }
  // A variable that was unset is unset again, not left empty, so later tests in this process see
  // the environment they started with.
  if (old_xdg)
    ::setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  if (old_home)
    ::setenv("HOME", saved_home.c_str(), 1);
  else
    ::unsetenv("HOME");
}

}  // namespace
}  // namespace q
