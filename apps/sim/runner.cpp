// The headless runner's host: a fresh in-memory or SQLite store, a fake wall clock
// that moves with game time, fake services that log their calls, fixed frames.
#include "runner.h"

#include <charconv>
#include <cstdio>
#include <iostream>

#include "game/app.h"
#include "platform/clock/clock.h"
#include "platform/services/fakes.h"
#include "platform/store/save_lock.h"
#include "platform/store/store.h"
#include "script.h"

namespace q {
namespace {

// Turns a command line into options and hosts a game run without a window for the script player.
// Control passes from parse_runner_args to run_script, which takes the save lock, builds a SimHost
// and hands it to play_script; the player then calls back into the host to launch, step and quit
// the game. The host owns the store, clock and services and lends pointers to them to each GameApp
// it creates, so they must outlive the app. The wall clock is worked out from a count of whole
// frames after each step.
const char* kUsage = R"(usage: quellory-sim [options] SCRIPT|-

Plays a script against the game with no window: fixed frames per second, a fake
wall clock that moves with game time, fake outside services that log their calls.

options:
  --store FILE                the SQLite save to use (default: a fresh in-memory store)
  --clock YYYY-MM-DDTHH:MM:SS the local wall clock at the start (default 2026-01-01T09:00:00)
  --seed N                    random seed (default 1)
  --screen WxH                virtual screen in pixels (default 1280x720)
  --lang NAME                 system language, e.g. English or Japanese (default English)
  --fps N                     frames per second (default 60)
  --content DIR               content folder (default: the build's)

)";

// from_chars stops at the first character it cannot use, so the pointer check is what rejects
// "12x". Empty text, a leading plus sign and overflow fail through the error code.
bool parse_int(std::string_view s, long long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

class SimHost final : public ScriptHost {
 public:
  SimHost(const RunnerOptions& o, DateTime start, std::ostream& /*err*/) : opt_(o), base_(start) {
    set_clock();
    services_.language.set(o.language);
    services_.ads.load_outcome = FakeAdBanner::Outcome::pending;  // the script says when a load ends
    if (o.store_path.empty()) {
      store_ = std::make_unique<MemoryStore>();
    } else {
      // Anything the player should hear about the save, the store has logged once.
      store_ = SqliteStore::open(o.store_path, nullptr);
    }
  }
  // The app goes first, while the store, clock and services it points at still exist.
  ~SimHost() override { app_.reset(); }

  PrefStore& store() override { return *store_; }
  GameApp* app() override { return app_.get(); }
  // Builds a new app on the same store, clock and services, so what the last app saved is there
  // after a restart. The caller checks that no app is running.
  bool launch(std::string* why) override {
    GameAppConfig cfg;
    cfg.world.seed = opt_.seed;
    cfg.world.screen_width = opt_.screen_width;
    cfg.world.screen_height = opt_.screen_height;
    cfg.content_dir = opt_.content_dir;
    WorldLinks p;
    p.store = store_.get();
    p.clock = &clock_;
    p.services = &services_.services;
    app_ = std::make_unique<GameApp>(cfg, p);
    if (app_->launch()) return true;
    // A half-started app is dropped so that app() returns null and the player sees the game as not
    // running.
    app_.reset();
    *why = "the first scene could not be loaded";
    return false;
  }
  void quit() override {
    if (!app_) return;
    app_->quit();
    app_.reset();
  }
  // Needs a running app. The clock moves only after the frame, so during a frame the game reads
  // the time at which that frame starts.
  void step() override {
    services_.pump();
    app_->frame(1.0f / static_cast<float>(opt_.fps));
    ++frames_;
    set_clock();
  }
  int fps() const override { return opt_.fps; }
  DateTime now() const override { return clock_.now(); }
  // Moves the base and leaves the frame count alone, so game time does not change.
  bool shift_clock(TimeSpan d) override {
    base_ = base_ + d;
    set_clock();
    return true;
  }
  const ServiceLog* service_log() const override { return &services_.log; }
  bool ad_event(const std::string& event, std::string* why) override {
    if (services_.ads2.emit(event)) return true;
    *why = "the second ad network has no receiver yet";
    return false;
  }
  bool ad_load_result(bool loaded, std::string* why) override {
    if (services_.ads.finish_load(loaded)) return true;
    *why = "no interstitial is loading";
    return false;
  }
  bool set_network(bool reachable, std::string*) override {
    services_.reachability.set(reachable);
    return true;
  }

 private:
  // Whole frames since the base, so the clock never drifts at 60 fps.
  void set_clock() { clock_.set(base_ + TimeSpan::from_ticks(frames_ * kTicksPerSecond / opt_.fps)); }

  RunnerOptions opt_;
  DateTime base_;
  // Counts over the host's whole life and is not reset by a launch, so the wall clock carries on
  // through a restart. At 60 fps, 90 frames put the clock 1.5 s after the base.
  long long frames_ = 0;
  FakeClock clock_;
  FakeServices services_;
  std::unique_ptr<PrefStore> store_;
  std::unique_ptr<GameApp> app_;
};

}  // namespace

// Options and the script name may come in any order, and a repeated option overwrites the earlier
// one. Help returns at once, so it works without a script.
std::optional<RunnerArgs> parse_runner_args(int argc, char** argv, std::ostream& err) {
  RunnerArgs a;
  for (int i = 1; i < argc; ++i) {
    std::string s = argv[i];
    // Takes the next argument whatever it looks like, even with a leading dash, and moves i past
    // it so the loop does not read it again.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        err << "quellory-sim: " << s << " needs a value\n";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (s == "--help" || s == "-h") {
      a.help = true;
      return a;
    } else if (s == "--store") {
      if (!value(a.options.store_path)) return std::nullopt;
    } else if (s == "--clock") {
      if (!value(a.options.clock)) return std::nullopt;
      if (!parse_iso(a.options.clock)) {
        err << "quellory-sim: --clock wants YYYY-MM-DDTHH:MM:SS\n";
        return std::nullopt;
      }
    } else if (s == "--seed") {
      long long n;
      if (!value(v)) return std::nullopt;
      if (!parse_int(v, n) || n < 0) {
        err << "quellory-sim: --seed wants a whole number\n";
        return std::nullopt;
      }
      a.options.seed = static_cast<unsigned long long>(n);
    } else if (s == "--screen") {
      int w = 0, h = 0, used = 0;
      char x = 0;
      if (!value(v)) return std::nullopt;
      // %n stores how many characters were read and is not counted in the result, so 3 means both
      // numbers and the separator. "1280x720" gives used = 8, its full length; "1280x720p" also
      // gives 8 but is 9 long and fails.
      if (std::sscanf(v.c_str(), "%d%c%d%n", &w, &x, &h, &used) != 3 || x != 'x' || w <= 0 || h <= 0 ||
          used != static_cast<int>(v.size())) {
        err << "quellory-sim: --screen wants WxH, e.g. 1280x720\n";
        return std::nullopt;
      }
      a.options.screen_width = w;
      a.options.screen_height = h;
    } else if (s == "--lang") {
      if (!value(a.options.language)) return std::nullopt;
    } else if (s == "--fps") {
      long long n;
      if (!value(v)) return std::nullopt;
      // The lower bound matters: the frame length and the clock both divide by fps.
      if (!parse_int(v, n) || n < 1 || n > 1000) {
        err << "quellory-sim: --fps wants a whole number from 1 to 1000\n";
        return std::nullopt;
      }
      a.options.fps = static_cast<int>(n);
    } else if (s == "--content") {
      if (!value(a.options.content_dir)) return std::nullopt;
    } else if (!s.empty() && s[0] == '-' && s != "-") {
      // A lone "-" passes this test and becomes the script name, which means standard input.
      err << "quellory-sim: unknown option " << s << " (try --help)\n";
      return std::nullopt;
    } else if (a.script.empty()) {
      a.script = s;
    } else {
      err << "quellory-sim: one script only\n";
      return std::nullopt;
    }
  }
  if (a.script.empty()) {
    err << "quellory-sim: no script given (try --help)\n";
    return std::nullopt;
  }
  return a;
}

void print_runner_help(std::ostream& out) { out << kUsage << kScriptCommandsHelp; }

// Returns 1 for a bad clock and 2 when the save is locked; otherwise the result is the player's.
int run_script(const RunnerOptions& options, std::istream& script, std::ostream& out, std::ostream& err) {
  auto start = parse_iso(options.clock);
  if (!start) {
    err << "quellory-sim: --clock wants YYYY-MM-DDTHH:MM:SS, not " << options.clock << "\n";
    return 1;
  }
  // One game per save file, as on the desktop.
  std::unique_ptr<SaveLock> lock;
  // An in-memory store needs no lock. The lock is declared before the host, so it is released only
  // after the host and its store are gone.
  if (!options.store_path.empty()) {
    std::string why;
    lock = SaveLock::take(options.store_path, &why);
    if (!lock) {
      err << "quellory-sim: " << why << "\n";
      return 2;
    }
  }
  SimHost host(options, *start, err);
  return play_script(host, script, out, err);
}

}  // namespace q
