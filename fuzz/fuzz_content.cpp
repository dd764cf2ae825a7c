// A scene file from outside: any bytes as content/scenes/fuzz.json next to the
// game's own templates, loaded into a world. A bad file must stop its load with a
// message, never crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "game/app.h"
#include "platform/clock/clock.h"
#include "platform/content/content.h"
#include "platform/core/log.h"
#include "platform/services/fakes.h"
#include "platform/store/store.h"

namespace fs = std::filesystem;

namespace {
fs::path g_root;  // a content folder: the game's templates linked in, one scene ours
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  q::set_log_sink([](std::string_view, std::string_view) {});
  std::string tmpl = (fs::temp_directory_path() / "quellory-fuzz-XXXXXX").string();
  if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
  g_root = tmpl;
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(g_root, ec);
  });
  const fs::path game = QUELLORY_CONTENT_DIR;
  fs::create_directories(g_root / "scenes");
  for (const char* d : {"templates", "audio", "text", "art"})
    if (fs::exists(game / d)) fs::create_directory_symlink(fs::absolute(game / d), g_root / d);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 16384) return 0;
  {
    std::ofstream f(g_root / "scenes" / "fuzz.json", std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  q::MemoryStore store;
  q::FakeClock clock{q::DateTime::from_civil(2026, 1, 1, 9, 0, 0)};
  q::FakeServices services;
  q::GameAppConfig cfg;
  cfg.content_dir = g_root.string();
  q::GameApp app(cfg, q::WorldLinks{&store, &clock, &services.services});
  q::World& w = app.world();
  if (w.load_scene_now("fuzz")) {
    for (int i = 0; i < 5; ++i) app.frame(1.0f / 60.0f);
  }
  return 0;
}
