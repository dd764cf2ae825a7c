#pragma once
// Reminders held by the desktop's user service manager, so they reach a player who
// has closed the game: each one is a transient timer that runs notify-send at its
// time. Commands are started with an argument vector, never through a shell.
#include <sys/types.h>
#include <string>

namespace q::desk {

class UserTimers {
 public:
  // False once the manager (or notify-send) has failed: the caller keeps the
  // reminders itself from then on. The first failure is logged, once.
  bool usable() const { return usable_; }
  // A timer firing after `delay_seconds`; false when it could not be started.
  bool schedule(int id, double delay_seconds, const std::string& title, const std::string& message);
  // Stops every timer of the game, also ones a previous run left. Does not wait;
  // the next schedule waits for it, so a stop never takes a newer timer.
  void cancel_all();
  // Waits for a stop still running.
  void finish();
  ~UserTimers() { finish(); }

 private:
  void give_up(const std::string& why);
  bool usable_ = true;
  pid_t stopping_ = -1;
};

// The full path of a program on PATH, or "" when there is none.
std::string find_on_path(const std::string& name);

}  // namespace q::desk
