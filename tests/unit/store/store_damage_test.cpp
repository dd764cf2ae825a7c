// A damaged save is moved aside and kept, the newest good backup comes back, and the
// player is told; a write that fails keeps its value and is saved once writing works.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/store/store.h"
#include "store_test_util.h"

namespace q::test {
namespace {

using ::testing::HasSubstr;

// Files beside the save whose names start with "<save>.damaged-".
std::vector<std::string> damaged_files(const TempDir& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = e.path().filename().string();
    if (name.rfind("save.sqlite3.damaged-", 0) == 0) out.push_back(e.path().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Three clean quits with "gen" 1, 2, 3: bak1 holds 3, bak2 2, bak3 1. The live file
// then moves on to 4 without a clean quit.
void make_history(const std::string& path) {
  auto s = SqliteStore::open(path, nullptr);
  s->set_string("name", "Jinbe");
  for (int gen = 1; gen <= 3; ++gen) {
    s->set_int("gen", gen);
    s->close_clean();
  }
  s->set_int("gen", 4);
}

// Valid header, ruined pages: only the check at open can tell.
void ruin_pages(const std::string& path) {
  {
    auto s = SqliteStore::open(path, nullptr);
    for (int i = 0; i < 300; ++i) s->set_string("k" + std::to_string(i), std::string(200, 'v'));
  }
  std::string bytes = read_file(path);
  ASSERT_GT(bytes.size(), 4096u * 6);
  for (std::size_t i = 4096 * 2; i < 4096 * 5; ++i) bytes[i] = static_cast<char>(0xA5);
  write_file(path, bytes);
}

struct DamageCase {
  const char* name;
  bool ruin_pages;   // else garbage bytes over the whole file
  int bad_backups;   // how many of the newest backups are garbage too
  int expected_gen;  // 0: no good backup, a fresh store
};

class DamagedSave : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedSave, IsMovedAsideAndTheNewestGoodBackupRestored) {
  const DamageCase& c = GetParam();
  TempDir dir;
  LogCapture log;
  const std::string path = dir / "save.sqlite3";
  make_history(path);
  for (int n = 1; n <= c.bad_backups; ++n) {
    write_file(path + ".bak" + std::to_string(n), garbage(5000, 100 + n));
  }
  if (c.ruin_pages) {
    ruin_pages(path);
  } else {
    write_file(path, garbage(8192, 1));
    write_file(path + "-wal", garbage(100, 2));  // its WAL goes along with it
  }
  const std::string damaged_bytes = read_file(path);
  std::vector<std::string> backups_before;
  for (int n = 1; n <= 3; ++n) backups_before.push_back(read_file(path + ".bak" + std::to_string(n)));

  std::string notice;
  auto s = SqliteStore::open(path, &notice);

  // The file moved aside, with its -wal and -shm beside it under the same new name.
  const auto aside = damaged_files(dir);
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(read_file(aside[0]), damaged_bytes);
  for (const auto& p : aside) EXPECT_EQ(p.rfind(aside[0], 0), 0u) << p;
  if (!c.ruin_pages) {
    EXPECT_EQ(read_file(aside[0] + "-wal"), garbage(100, 2));
  }
  EXPECT_THAT(notice, HasSubstr("Your save was damaged; it was moved to " + aside[0]));
  if (c.expected_gen > 0) {
    EXPECT_THAT(notice, HasSubstr("and the backup from "));
    EXPECT_THAT(notice, HasSubstr(" was restored."));
    EXPECT_EQ(s->get_int("gen"), c.expected_gen);
    EXPECT_EQ(s->get_string("name"), "Jinbe");
  } else {
    EXPECT_THAT(notice, HasSubstr("no good backup was found, so the game starts afresh."));
    EXPECT_TRUE(s->entries().empty());
  }
  EXPECT_THAT(log.lines, ::testing::Contains("store: " + notice));
  // Backups are copied, never moved or changed, the bad ones included.
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(read_file(path + ".bak" + std::to_string(n)), backups_before[n - 1]) << n;
  }
  // The store in place works and keeps what it is given.
  EXPECT_TRUE(s->persistent());
  EXPECT_EQ(s->integrity_check(), "ok");
  s->set_int("after", 9);
  s.reset();
  std::string again;
  EXPECT_EQ(SqliteStore::open(path, &again)->get_int("after"), 9);
  EXPECT_EQ(again, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedSave,
                         ::testing::Values(DamageCase{"Garbage", false, 0, 3}, DamageCase{"RuinedPages", true, 0, 3},
                                           DamageCase{"NewestBackupBadToo", false, 1, 2},
                                           DamageCase{"TwoBackupsBad", true, 2, 1},
                                           DamageCase{"AllBackupsBad", false, 3, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(DamagedSave, NoBackupStartsAfresh) {
  TempDir dir;
  LogCapture log;
  const std::string path = dir / "save.sqlite3";
  write_file(path, "this is not a database, it is a note");
  std::string notice;
  auto s = SqliteStore::open(path, &notice);
  EXPECT_THAT(notice, HasSubstr("no good backup was found, so the game starts afresh."));
  EXPECT_TRUE(s->entries().empty());
  ASSERT_EQ(damaged_files(dir).size(), 1u);
  EXPECT_EQ(read_file(damaged_files(dir)[0]), "this is not a database, it is a note");
}

// A second damage in the same second must not overwrite the first one kept aside. The
// clock is fixed, so the rounds meet in one second every time.
TEST(DamagedSave, EarlierDamagedFilesAreNeverOverwritten) {
  TempDir dir;
  LogCapture log;
  const std::string path = dir / "save.sqlite3";
  FakeClock clock(DateTime::from_civil(2026, 3, 4, 5, 6, 7));
  for (unsigned round = 1; round <= 4; ++round) {
    if (round == 4) clock.advance(TimeSpan::from_seconds(1));
    write_file(path, garbage(3000, round));
    SqliteStore::open(path, nullptr, &clock);
  }
  const std::string base = path + ".damaged-20260304-0506";
  EXPECT_THAT(damaged_files(dir), ::testing::ElementsAre(base + "07", base + "07-2", base + "07-3", base + "08"));
  const std::pair<const char*, unsigned> kept[] = {{"07", 1}, {"07-2", 2}, {"07-3", 3}, {"08", 4}};
  for (auto [suffix, round] : kept) EXPECT_TRUE(read_file(base + suffix) == garbage(3000, round)) << suffix;
}

// Writes refused by the file system (here: past the file size limit) log one line,
// keeps the value, and is saved by the first write that succeeds afterwards. Runs in a
// child so the size limit touches nothing else.
TEST(SqliteStore, FailedWriteKeepsValueAndCatchesUp) {
  TempDir dir;
  const std::string path = dir / "save.sqlite3";
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int lines = 0;
    set_log_sink([&](std::string_view, std::string_view) { ++lines; });
    ::signal(SIGXFSZ, SIG_IGN);
    int code = 0;
    {
      auto s = SqliteStore::open(path, nullptr);
      s->set_int("small", 1);
      rlimit old{};
      ::getrlimit(RLIMIT_FSIZE, &old);
      rlimit tight = old;
      tight.rlim_cur = 64 * 1024;
      ::setrlimit(RLIMIT_FSIZE, &tight);
      const std::string big(200'000, 'b');
      s->set_string("big", big);
      s->set_string("big2", big);
      if (s->get_string("big") != big) code = 10;
      if (lines != 1) code = 11;  // one line while saving fails, however many keys wait
      ::setrlimit(RLIMIT_FSIZE, &old);
      s->set_int("small", 2);  // works, and saves the two waiting values too
    }
    auto again = SqliteStore::open(path, nullptr);
    if (code == 0 && again->get_string("big").size() != 200'000) code = 12;
    if (code == 0 && again->get_string("big2").size() != 200'000) code = 13;
    if (code == 0 && again->get_int("small") != 2) code = 14;
    ::_exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "child died with signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10 value lost, 11 wrong log count, 12-14 not caught up";
}

}  // namespace
}  // namespace q::test
