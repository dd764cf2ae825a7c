#pragma once
// A whole game on fakes: memory store, fake clock and services, the real content.
#include <gtest/gtest.h>

#include <memory>

#include "game/app.h"
#include "platform/clock/clock.h"
#include "platform/services/fakes.h"
#include "platform/store/store.h"

namespace q::test {

class GameFixture : public ::testing::Test {
 protected:
  MemoryStore store;
  FakeClock clock{DateTime::from_civil(2026, 1, 1, 9, 0, 0)};
  FakeServices services;
  std::unique_ptr<GameApp> app;

  void SetUp() override { services.ads.load_outcome = FakeAdBanner::Outcome::pending; }

  World& world() { return app->world(); }

  // Starts the app on the title scene; no frame has run yet.
  void launch() {
    GameAppConfig cfg;
    WorldLinks p{&store, &clock, &services.services};
    app = std::make_unique<GameApp>(cfg, p);
    ASSERT_TRUE(app->launch());
  }
  void quit() {
    app->quit();
    app.reset();
  }
  // Frames at 60 per second; the clock moves with them.
  void run(double seconds) {
    const int n = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < n; ++i) {
      services.pump();
      app->frame(1.0f / 60.0f);
      clock.advance(TimeSpan::from_ticks(kTicksPerSecond / 60));
    }
  }
  size_t calls(const char* op) const { return services.log.count(op); }
};

}  // namespace q::test
