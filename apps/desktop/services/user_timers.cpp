#include "services/user_timers.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/core/log.h"

extern char** environ;

namespace q::desk {

namespace {

// A slow or stuck service manager must not hold the game up for long.
constexpr auto kWaitLimit = std::chrono::seconds(4);

// Starts `args` with its output silenced; -1 when it could not be started.
pid_t start(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // By its full path from an absolute PATH entry: posix_spawnp would also search the
  // relative ones, which name whatever folder the game was started in.
  const std::string prog = args[0].find('/') == std::string::npos ? find_on_path(args[0]) : args[0];
  pid_t pid = -1;
  int rc = prog.empty() ? ENOENT : posix_spawn(&pid, prog.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  return rc == 0 ? pid : -1;
}

// The exit status of a started command; -1 when it failed to finish in time.
int wait_for(pid_t pid) {
  const auto until = std::chrono::steady_clock::now() + kWaitLimit;
  int status = 0;
  for (;;) {
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (r < 0) return 0;  // already reaped by the frame loop's sweep; its result is gone
    if (std::chrono::steady_clock::now() >= until) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace

std::string find_on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string all = path ? path : "";
  size_t from = 0;
  while (from <= all.size()) {
    size_t to = all.find(':', from);
    if (to == std::string::npos) to = all.size();
    std::string dir = all.substr(from, to - from);
    from = to + 1;
    if (dir.empty() || dir[0] != '/') continue;  // a relative entry would depend on where the game runs
    std::string full = dir + "/" + name;
    if (access(full.c_str(), X_OK) == 0) return full;
  }
  return "";
}

void UserTimers::give_up(const std::string& why) {
  usable_ = false;
  log_line("notify", why + "; reminders are shown by the game itself, only while it runs");
}

bool UserTimers::schedule(int id, double delay_seconds, const std::string& title, const std::string& message) {
  if (!usable_) return false;
  finish();
  const std::string run = find_on_path("systemd-run");
  if (run.empty()) {
    give_up("there is no user service manager here (no systemd-run)");
    return false;
  }
  // notify-send by its full path: the service manager's own PATH may not have it.
  const std::string notify = find_on_path("notify-send");
  if (notify.empty()) {
    give_up("notify-send is missing (make deps installs libnotify-bin)");
    return false;
  }
  std::vector<std::string> args = {run,
                                   "--user",
                                   "--collect",
                                   "--on-active=" + std::to_string(static_cast<long long>(std::ceil(delay_seconds))),
                                   "--unit=quellory-reminder-" + std::to_string(id),
                                   "--description=Quellory reminder: " + message};
  // The notification goes to this session's bus, also where the manager does not know it.
  if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS"); bus && *bus)
    args.push_back(std::string("--setenv=DBUS_SESSION_BUS_ADDRESS=") + bus);
  for (std::string a : {notify, std::string("--app-name=Quellory"), std::string("--icon=quellory"), title, message})
    args.push_back(std::move(a));
  pid_t pid = start(args);
  if (pid < 0) {
    give_up("systemd-run could not be started");
    return false;
  }
  if (int rc = wait_for(pid); rc != 0) {
    give_up("the user service manager refused a reminder (systemd-run --user " +
            (rc < 0 ? std::string("did not answer in time") : "exited with " + std::to_string(rc)) + ")");
    return false;
  }
  return true;
}

void UserTimers::cancel_all() {
  if (!usable_) return;
  finish();
  // The pattern is systemctl's own; no shell ever sees it.
  stopping_ = start({"systemctl", "--user", "stop", "quellory-reminder-*"});
}

void UserTimers::finish() {
  if (stopping_ < 0) return;
  wait_for(stopping_);
  stopping_ = -1;
}

}  // namespace q::desk
