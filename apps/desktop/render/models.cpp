/*
 * Fills a table of named models and answers lookups in it. The dedicated builders run first, then
 * build_prop makes whatever names() still lists. Lookups hand out pointers into the table, so
 * building again leaves earlier ones dangling. Vertex data can be dropped later without disturbing
 * the entries.
 */
#include "render/models.h"

#include "platform/core/log.h"

namespace q::desk {

std::vector<std::string> ModelLibrary::names() {
  std::vector<std::string> n = {"whale_shark_young", "whale_shark_grown", "water_surface_above", "water_surface_below"};
  for (int k = 1; k <= 12; ++k) n.push_back("jellyfish_" + std::to_string(k));
  for (int k = 1; k <= 12; ++k) n.push_back("pool_" + std::to_string(k));
  for (int k = 1; k <= 12; ++k) n.push_back("pool_" + std::to_string(k) + "_open");
  for (int k = 1; k <= 4; ++k) n.push_back("place_" + std::to_string(k));
  for (const char* p :
       {"bowl", "ripple", "heart", "coin", "splash", "pellet", "pellet_yellow", "bubble", "fish_silver", "squid",
        "shrimp", "crab", "sand_floor", "sun_shafts", "quad", "food_pellet_white", "food_pellet_yellow"})
    n.push_back(p);
  return n;
}

void ModelLibrary::build_all() {
  models_.clear();
  models_["whale_shark_young"] = build_shark(false);
  models_["whale_shark_grown"] = build_shark(true);
  models_["water_surface_above"] = build_surface(true);
  models_["water_surface_below"] = build_surface(false);
  for (int k = 1; k <= 12; ++k) models_["jellyfish_" + std::to_string(k)] = build_jellyfish(k);
  for (int k = 1; k <= 12; ++k) {
    models_["pool_" + std::to_string(k)] = build_pool(k, true);
    models_["pool_" + std::to_string(k) + "_open"] = build_pool(k, false);
  }
  for (int k = 1; k <= 4; ++k) models_["place_" + std::to_string(k)] = build_place(k);
  models_["food_pellet_white"] = build_food_pellet(false);
  models_["food_pellet_yellow"] = build_food_pellet(true);
  // Names already stored by the builders above are skipped, so they never reach build_prop.
  for (const auto& n : names())
    if (!models_.count(n)) models_[n] = build_prop(n);
}

void ModelLibrary::release_meshes() {
  // Part settings, deform and radius survive, so find() keeps working; only build_all() brings the
  // vertices back.
  for (auto& [name, model] : models_)
    for (Part& p : model.parts) p.mesh = Mesh{};
}

const Model* ModelLibrary::find(const std::string& name) const {
  auto it = models_.find(name);
  if (it != models_.end()) return &it->second;
  // The lookup in warned_ inserts false for a new name, which is then set, so each name logs once.
  // An empty name returns null silently.
  if (!name.empty() && !warned_[name]) {
    warned_[name] = true;
    log_line("render", "no model named \"" + name + "\"; see apps/desktop/models.h for the names");
  }
  return nullptr;
}

}  // namespace q::desk
