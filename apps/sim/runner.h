#pragma once
// The headless runner: plays a script of commands against the real game world with
// fake services, a fake wall clock that moves with game time, and a virtual screen.
// Same script, seed and clock: the same bytes out.
#include <iosfwd>
#include <optional>
#include <string>

namespace q {

struct RunnerOptions {
  std::string store_path;  // empty: a fresh in-memory store
  std::string clock = "2026-01-01T09:00:00";
  unsigned long long seed = 1;
  int screen_width = 1280, screen_height = 720;
  std::string language = "English";
  int fps = 60;
  std::string content_dir;  // empty: the build's content folder
};

// Parses the command line into options and the script name; on a bad argument,
// returns nothing and writes why to err.
struct RunnerArgs {
  RunnerOptions options;
  std::string script;  // a path, or "-" for standard input
  bool help = false;
};
std::optional<RunnerArgs> parse_runner_args(int argc, char** argv, std::ostream& err);
void print_runner_help(std::ostream& out);

// Plays the script; 0 when every line held, 1 at the first failing line.
int run_script(const RunnerOptions& options, std::istream& script, std::ostream& out, std::ostream& err);

}  // namespace q
