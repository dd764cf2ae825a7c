#pragma once
// The script player: reads the runner's commands and plays them through a host that
// owns the app, its store, clock and services. The headless runner is one host; the
// desktop game's --script is another, with a real window.
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/clock/clock.h"

namespace q {

class GameApp;
class PrefStore;
class ServiceLog;

class ScriptHost {
 public:
  virtual ~ScriptHost() = default;

  virtual PrefStore& store() = 0;
  virtual GameApp* app() = 0;  // null while the app is not running
  // Starts the app and loads the first scene; false with *why set when it cannot.
  virtual bool launch(std::string* why) = 0;
  // Quit handlers, then the app ends (the store stays).
  virtual void quit() = 0;
  // One frame at the host's rate; the wall clock moves with it.
  virtual void step() = 0;
  virtual int fps() const = 0;
  virtual DateTime now() const = 0;
  // Moves the wall clock without running frames; false when this host's clock is real.
  virtual bool shift_clock(TimeSpan delta) = 0;

  // Outside services as a script may steer them; each returns false with *why set
  // when this host cannot.
  virtual const ServiceLog* service_log() const = 0;  // null: no log to read
  virtual bool ad_event(const std::string& event, std::string* why) = 0;
  virtual bool ad_load_result(bool loaded, std::string* why) = 0;
  virtual bool set_network(bool reachable, std::string* why) = 0;

  // Commands only this host knows (the desktop's "screenshot FILE"). Return false when
  // the command is not one of them; otherwise set *ok and, on failure, *why.
  virtual bool extra_command(const std::vector<std::string>& /*words*/, bool* /*ok*/, std::string* /*why*/) {
    return false;
  }
};

// Plays the script; 0 when every line held, 1 at the first failing line (its number
// and what went wrong go to err).
int play_script(ScriptHost& host, std::istream& script, std::ostream& out, std::ostream& err);

// The command list, for --help.
extern const char* const kScriptCommandsHelp;

}  // namespace q
