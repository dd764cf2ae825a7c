// A day of play, headless. The life clocks run on wall-clock dates, so a day is played
// as the player does: 24 visits, one an hour, each a stretch in the aquarium (a tap on
// the shark every 10 s) and one in the feeding scene (the finger held on the water,
// left and right in turn, so the shark swims into the food), reached and left by its
// buttons, at 60 frames a second with every physics step. Between visits the game is
// paused and the clock jumps to the next hour, as when the window is left alone.
// Reported for each scene at the end of its stretch after 1 h and after 24 h: objects
// alive, sounds playing, sequences running, delayed calls waiting and resident memory.
// Both should stay flat (no popups, sounds or sequences left behind).
//
// QUELLORY_LONG_RUN_VISIT=S sets each stretch to S seconds (default 300).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_game.h"
#include "platform/media/audio.h"
#include "platform/media/camera.h"
#include "platform/ui/ui.h"

namespace {

double rss_mb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

constexpr int kFps = 60;

struct Visitor {
  bench::BenchGame game{true, nullptr};
  q::World& world() { return game.app->world(); }

  void touch(q::Vec2 at, double seconds) {
    world().input().touch_begin(0, at);
    game.play(seconds, kFps);
    world().input().touch_end(0, at);
    game.play(1.0 / kFps, kFps);
  }
  bool click(const char* button) {
    q::Object* o = world().find(button);
    q::Button* b = o != nullptr ? o->get<q::Button>() : nullptr;
    if (b != nullptr) b->click();
    return b != nullptr;
  }
  // Clicks a button of the scene and plays until `scene` is loaded (at most 10 s).
  void go(const char* button, const char* scene) {
    click(button);
    for (int i = 0; i < 10 * kFps && world().scene_name() != scene; ++i) game.play(1.0 / kFps, kFps);
    if (world().scene_name() != scene) {
      std::fprintf(stderr, "long run: \"%s\" did not lead from %s to %s (%d, frame %llu)\n", button,
                   world().scene_name().c_str(), scene, world().find(button) != nullptr,
                   (unsigned long long)world().frame_count());
      std::exit(1);
    }
  }
  void aquarium(double seconds) {
    for (double t = 0; t < seconds; t += 10) {
      if (click("ok_poi")) game.play(1, kFps);  // the growth popup, read and closed
      q::Object* shark = world().find_with_tag("Player");
      q::Camera* cam = q::Camera::main(world());
      if (shark != nullptr && cam != nullptr) {
        const q::Vec3 s = cam->world_to_screen(shark->position());
        if (s.z > 0) touch(q::Vec2(s.x, s.y), 0.1);  // the shark startles and splashes
      }
      game.play(10, kFps);
    }
  }
  void feeding(double seconds) {
    int turn = 0;
    for (double t = 0; t < seconds; t += 8) {
      touch(q::Vec2(turn++ % 2 == 0 ? 880.0f : 400.0f, 318.0f), 3);
      game.play(5, kFps);
    }
  }
  // The rest of the hour away from the game.
  void away_until(q::DateTime next) {
    game.app->pause(true);
    game.now = next;
    game.clock.set(next);
    game.app->pause(false);
  }

  int sounds_playing() {
    int n = 0;
    for (q::Object* o : world().objects())
      for (q::AudioSource* a : o->get_all<q::AudioSource>()) n += a->is_playing() ? 1 : 0;
    return n;
  }
  void report(benchmark::State& state, const char* scene, int hour) {
    const std::string prefix = std::string(scene) + "_" + std::to_string(hour) + "h_";
    const double objects = static_cast<double>(world().objects().size());
    const double sequences = static_cast<double>(world().running_sequences());
    const double calls = static_cast<double>(world().pending_calls());
    const double sounds = sounds_playing(), rss = rss_mb();
    state.counters[prefix + "objects"] = objects;
    state.counters[prefix + "sounds"] = sounds;
    state.counters[prefix + "sequences"] = sequences;
    state.counters[prefix + "calls"] = calls;
    state.counters[prefix + "rss_mb"] = rss;
    std::printf(
        "long run: %-8s after %2d h: %5.0f objects, %2.0f sounds playing, %4.0f sequences, %3.0f delayed calls, %.1f "
        "MB resident\n",
        scene, hour, objects, sounds, sequences, calls, rss);
  }
};

void BM_OneDayOfVisits(benchmark::State& state) {
  const char* env = std::getenv("QUELLORY_LONG_RUN_VISIT");
  const double visit = env != nullptr && std::atof(env) > 0 ? std::atof(env) : 300;
  for (auto _ : state) {
    Visitor v;
    v.go("start", "main_s");
    const q::DateTime start = v.game.now;
    for (int hour = 1; hour <= 24; ++hour) {
      v.aquarium(visit);
      if (hour == 1 || hour == 24) v.report(state, "aquarium", hour);
      if (v.click("ok_poi")) v.game.play(1, kFps);
      v.go("retray", "esa");
      v.feeding(visit);
      if (hour == 1 || hour == 24) v.report(state, "feeding", hour);
      v.go("start2", "main_s");
      v.away_until(start + q::TimeSpan::from_seconds(3600.0 * hour));
    }
    std::printf(
        "long run: played 24 visits an hour apart, each %.0f s in the aquarium and %.0f s feeding at %d fps "
        "(%.1f h of frames; the clock jumped over the rest of each hour); fullness %d at the end, "
        "%zu calls to the outside services\n",
        visit, visit, kFps, 24 * 2 * visit / 3600, v.game.store.get_int("manpuku_dosu"), v.game.services.log.mark());
  }
}
BENCHMARK(BM_OneDayOfVisits)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
