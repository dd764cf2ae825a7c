// Kill -9 at chosen points while a child writes as fast as it can: every write the
// child saw return must be in the file afterwards, and the file must be whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>

#include "platform/store/store.h"
#include "store_test_util.h"

namespace q {
namespace {

std::string key_of(int round, std::int32_t i) { return "r" + std::to_string(round) + "/" + std::to_string(i); }

// Three kinds of value in turn, plus one key that every write overwrites.
[[noreturn]] void child_writes(const std::string& path, int round, int report_fd) {
  set_log_sink([](std::string_view, std::string_view) {});
  auto s = SqliteStore::open(path, nullptr);
  if (!s->persistent()) ::_exit(3);
  for (std::int32_t i = 0;; ++i) {
    const std::string key = key_of(round, i);
    switch (i % 3) {
      case 0: s->set_int(key, i); break;
      case 1: s->set_float(key, static_cast<float>(i) + 0.5f); break;
      default: s->set_string(key, "v" + std::to_string(i)); break;
    }
    s->set_int("last", i);
    if (::write(report_fd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(4);
  }
}

// Reads reports until the child has reported index `want` (or more); returns the
// highest index reported, or less than want if the child stopped or went silent for
// a long while. Waits on the child's progress, never on the clock, so a loaded
// machine only makes the round slower.
std::int32_t read_until(int fd, std::int32_t want, std::int32_t last) {
  constexpr int kSilenceMs = 60'000;  // a child this quiet is stuck, not slow
  while (last < want) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kSilenceMs) <= 0) return last;
    std::int32_t buf[1024];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) return last;
    last = buf[static_cast<std::size_t>(n) / sizeof(std::int32_t) - 1];
  }
  return last;
}

// After the kill the pipe still holds what was reported; drain it without blocking.
std::int32_t drain(int fd, std::int32_t last) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  std::int32_t buf[1024];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) {
    last = buf[static_cast<std::size_t>(n) / sizeof(std::int32_t) - 1];
  }
  return last;
}

// Forks a child that writes and reports each write on the pipe, waits until it has
// reported `want` (the last report is `last` until then), kills it and gathers what
// it reported: at the kill, and in all once the pipe is drained.
struct Killed {
  std::int32_t at_kill = -1;
  std::int32_t reported = -1;
};
template <class Child>
void fork_and_kill(Child child, std::int32_t want, std::int32_t last, Killed* out) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(fds[0]);
    child(fds[1]);
  }
  ::close(fds[1]);
  out->at_kill = read_until(fds[0], want, last);
  ::kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited early with " << WEXITSTATUS(status);
  out->reported = drain(fds[0], out->at_kill);
  ::close(fds[0]);
}

TEST(SqliteStoreCrash, KilledWriterLosesNothingReported) {
  test::TempDir dir;
  const std::string path = dir / "save.sqlite3";
  std::mt19937 rng(20260101);
  // How many writes the child reports before the kill; the kill then lands somewhere
  // in the writes after it. Every fourth round kills at once, mostly while opening.
  std::uniform_int_distribution<std::int32_t> writes(0, 40);
  std::vector<std::int32_t> reported;  // per round
  int rounds_with_writes = 0;

  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    const std::int32_t want = round % 4 == 0 ? -1 : writes(rng);
    Killed k;
    ASSERT_NO_FATAL_FAILURE(fork_and_kill([&](int fd) { child_writes(path, round, fd); }, want, -1, &k));
    ASSERT_GE(k.at_kill, want) << "the child went silent before its writes";
    const std::int32_t last = k.reported;
    reported.push_back(last);
    if (last >= 0) ++rounds_with_writes;

    std::string notice;
    auto s = SqliteStore::open(path, &notice);
    ASSERT_EQ(notice, "");
    ASSERT_EQ(s->integrity_check(), "ok");
    EXPECT_GE(s->get_int("last"), last);
    // Every round so far, not only this one: nothing earlier may be lost either.
    for (int r = 0; r <= round; ++r) {
      for (std::int32_t i = 0; i <= reported[static_cast<std::size_t>(r)]; ++i) {
        const std::string key = key_of(r, i);
        bool ok = false;
        switch (i % 3) {
          case 0: ok = s->get_int(key) == i; break;
          case 1: ok = s->get_float(key) == static_cast<float>(i) + 0.5f; break;
          default: ok = s->get_string(key) == "v" + std::to_string(i); break;
        }
        ASSERT_TRUE(ok) << key << " was reported written but is missing";
      }
    }
  }
  EXPECT_GE(rounds_with_writes, 15);  // the kills must land mid-writing, not only at open
}

// Meals as the game writes them: the fullness, the moved clock start and the
// history's row in one group, with a value row outside any group between meals.
[[noreturn]] void child_eats(const std::string& path, int report_fd) {
  set_log_sink([](std::string_view, std::string_view) {});
  auto s = SqliteStore::open(path, nullptr);
  if (!s->persistent()) ::_exit(3);
  for (std::int32_t i = static_cast<std::int32_t>(s->journal().size());; ++i) {
    {
      WriteGroup meal(*s);
      s->set_int("manpuku_dosu", i);
      s->set_string("startDateTime_m", std::to_string(i));
      s->journal_add({i, "meal", static_cast<double>(i), ""});
    }
    s->set_int("score_point", i);
    if (::write(report_fd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(4);
  }
}

TEST(SqliteStoreCrash, AKillDuringMealsLeavesEveryMealWithItsRowAndNoRowWithoutItsMeal) {
  test::TempDir dir;
  const std::string path = dir / "save.sqlite3";
  std::mt19937 rng(20261226);
  std::uniform_int_distribution<std::int32_t> meals(0, 30);
  std::int32_t reported = -1;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    const std::int32_t want = reported + meals(rng);
    Killed k;
    ASSERT_NO_FATAL_FAILURE(fork_and_kill([&](int fd) { child_eats(path, fd); }, want, reported, &k));
    reported = k.reported;

    std::string notice;
    auto s = SqliteStore::open(path, &notice);
    ASSERT_EQ(notice, "");
    ASSERT_EQ(s->integrity_check(), "ok");
    const std::vector<JournalRow> rows = s->journal();
    if (rows.empty()) {
      EXPECT_FALSE(s->has("manpuku_dosu")) << "a meal without its row";
      continue;
    }
    ASSERT_GE(static_cast<std::int32_t>(rows.size()), reported + 1) << "a meal reported eaten has no row";
    for (std::size_t n = 0; n < rows.size(); ++n)
      ASSERT_EQ(rows[n].at, static_cast<std::int64_t>(n)) << "rows lost or doubled";
    // The latest meal in the save is the one the latest row records: neither without the other.
    const int meal = s->get_int("manpuku_dosu");
    EXPECT_EQ(meal, static_cast<int>(rows.size()) - 1);
    EXPECT_EQ(s->get_string("startDateTime_m"), std::to_string(meal));
    EXPECT_EQ(rows.back().value, meal);
  }
}

}  // namespace
}  // namespace q
