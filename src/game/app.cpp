#include "game/app.h"

#include "game/register.h"
#include "platform/content/content.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/services/services.h"
#include "platform/store/store.h"
#include "state/game_state.h"

namespace q {

GameApp::GameApp(GameAppConfig config, WorldLinks links) : config_(std::move(config)) {
  register_all_components();
  content_ = config_.content_dir.empty() ? std::make_unique<ContentLibrary>()
                                         : std::make_unique<ContentLibrary>(config_.content_dir);
  world_ = std::make_unique<World>(config_.world);
  world_->links() = links;
  world_->set_scene_source(content_.get());
  world_->add_system(std::make_unique<PhysicsWorld>(*world_));
  state_ = std::make_unique<GameState>();
  world_->provide(*state_);

  Services& s = *links.services;
  World* w = world_.get();
  // The second ad network speaks to a scene object by name, as a string message.
  s.ads2->set_event_sink([w](const std::string& receiver, const std::string& event) {
    if (Object* o = w->find(receiver)) w->send_message(*o, "onAdEventReceived", event);
  });
  s.fade->set_loader([w](const std::string& scene) { w->load_scene(scene); });
}

GameApp::~GameApp() {
  // The services outlive this world; leave them nothing that points into it.
  Services& s = *world_->links().services;
  s.ads2->set_event_sink({});
  s.fade->set_loader({});
  world_.reset();
}

bool GameApp::launch() { return world_->load_scene_now(config_.first_scene); }

void GameApp::quit() {
  world_->quit();
  world_->store().close_clean();
}

}  // namespace q
