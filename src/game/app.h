#pragma once
// The game assembled over a world: every component registered, physics added, the
// content library as scene source, and the outside services wired to the world
// (ad events to their receiver object, scene fades to scene loads), and the
// world's GameState, provided before any content loads. The desktop
// game and the headless runner both drive one of these.
#include <memory>
#include <string>

#include "platform/core/world.h"

namespace q {

class ContentLibrary;
struct GameState;

struct GameAppConfig {
  WorldConfig world;
  std::string content_dir;  // empty: the build's content folder
  std::string first_scene = "title";
};

class GameApp {
 public:
  // platform.services must be complete; store and clock must be set.
  GameApp(GameAppConfig config, WorldLinks links);
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  World& world() { return *world_; }
  ContentLibrary& content() { return *content_; }
  GameState& state() { return *state_; }  // the one the world was provided

  // Loads the first scene; false (after one log line) when it is missing or broken.
  bool launch();
  void frame(float dt) { world_->frame(dt); }
  void pause(bool paused) { world_->pause(paused); }
  // The quit handlers, then the store's clean-quit work (its backups).
  void quit();

 private:
  GameAppConfig config_;
  std::unique_ptr<ContentLibrary> content_;
  std::unique_ptr<GameState> state_;  // this world's game state, outliving the world
  std::unique_ptr<World> world_;
};

}  // namespace q
