// A save with hostile values: the input is a list of key = value lines (key from the
// game's own keys or any text, values as int, float incl. NaN and infinities, or text
// of any length) put into the store; then the game starts on it, plays the title,
// enters the aquarium and plays a few seconds. Nothing may crash or trip a sanitizer.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "game/app.h"
#include "platform/clock/clock.h"
#include "platform/core/log.h"
#include "platform/services/fakes.h"
#include "platform/store/store.h"

namespace {

// Bytes -> store values. Each line: a type letter (i, f, s), the key, '=', the value.
void fill(q::MemoryStore& store, std::string_view in) {
  while (!in.empty()) {
    const std::size_t nl = in.find('\n');
    std::string_view line = in.substr(0, nl);
    in = nl == std::string_view::npos ? std::string_view() : in.substr(nl + 1);
    if (line.size() < 2) continue;
    const char type = line[0];
    line.remove_prefix(1);
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string key(line.substr(0, eq));
    const std::string value(line.substr(eq + 1));
    if (type == 'i') {
      store.set_int(key, static_cast<int>(std::strtoll(value.c_str(), nullptr, 10)));
    } else if (type == 'f') {
      store.set_float(key, std::strtof(value.c_str(), nullptr));  // "nan", "inf" included
    } else {
      store.set_string(key, value);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  q::set_log_sink([](std::string_view, std::string_view) {});  // thousands of runs, no noise
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  q::MemoryStore store;
  fill(store, std::string_view(reinterpret_cast<const char*>(data), size));
  q::FakeClock clock{q::DateTime::from_civil(2026, 1, 1, 9, 0, 0)};
  q::FakeServices services;
  q::GameApp app(q::GameAppConfig{}, q::WorldLinks{&store, &clock, &services.services});
  if (!app.launch()) return 0;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      services.pump();
      app.frame(1.0f / 60.0f);
      clock.advance(q::TimeSpan::from_ticks(q::kTicksPerSecond / 60));
    }
  };
  frames(10);
  app.world().load_scene("main_s");
  frames(180);
  app.world().load_scene("esa");
  frames(60);
  app.quit();
  return 0;
}
