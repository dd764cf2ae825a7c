#pragma once
// The procedural model library, keyed by the `model` string of a scene's renderers.
// Every model is built once at start-up from our own shape code; nothing is loaded.
//
// Model names content may use:
//   whale_shark_young, whale_shark_grown      the shark, posed by its animator
//   jellyfish_1 .. jellyfish_12               companions, each its own colour and bell
//   pool_1 .. pool_12                         blue tile, wooden tub, glass tank, rock pool,
//                                             coral reef, sandy lagoon, ice, bamboo, marble,
//                                             lantern-lit night pool, rainbow tiles, golden;
//                                             sunk in the floor of place_1 and place_2
//   pool_1_open .. pool_12_open               the same pools standing in the open water of
//                                             place_3 and place_4
//   place_1 .. place_4                        small indoor tank, aquarium hall, harbour
//                                             lagoon, open reef (the level backgrounds)
//   water_surface_above, water_surface_below  the surface seen from above / from below
//   bowl, ripple, heart, coin, splash, pellet, pellet_yellow, bubble
//   fish_silver, squid, shrimp, crab, sand_floor, sun_shafts   (the feeding scene)
//   food_pellet_white, food_pellet_yellow     the feeding scene's glowing pellets
//   quad                                      a plain unit square (facing -Z), for odd jobs
// Sizes: the shark is 1 unit long along +Z (head at +Z) and is scaled by its object;
// pools and places are built around the origin with the water surface at y = 0.
// An unknown name draws nothing and logs one line, once.
#include <map>
#include <string>
#include <vector>

#include "render/mesh.h"

namespace q::desk {

enum class Deform { None = 0, Swim = 1, Pulse = 2, Wave = 3, Spin = 4, Grow = 5 };
enum class Pattern { None = 0, SharkSpots = 1, Tiles = 2, Planks = 3, Stripes = 4, Sparkle = 5 };

struct Part {
  Mesh mesh;
  bool transparent = false;
  bool additive = false;  // glows add light (lanterns, rims)
  float rim = 0;          // fresnel brightening (jellyfish bells, glass)
  float shine = 0.2f;     // highlight strength
  float emissive = 0;     // unlit share
  Pattern pattern = Pattern::None;
  glm::vec4 pattern_colour{1, 1, 1, 1};
  float pattern_scale = 1;
  bool caustic = false;    // takes the floor light when the scene has a projector
  bool underlay = false;   // lies mostly under other solid parts (a pit below a pool):
                           // drawn after them, so its hidden pixels are never shaded
  bool one_sided = false;  // only ever seen from the side its normals face (the water's
                           // surface): lit as it is, not turned toward the eye
};

struct Model {
  std::vector<Part> parts;
  Deform deform = Deform::None;
  float radius = 1;  // bounding radius, for sorting and culling
};

// How one kind of jellyfish looks; the shop's cards draw the same bell.
struct JellyLook {
  uint32_t colour, rim;
  float height;  // bell height over radius
  float flare;   // how far the margin turns out
  int lobes;     // scalloped margin (0: smooth)
  float lobe_depth;
  int tentacles;
  float tentacle_len;
  Pattern pattern;
  bool glow;
};
const JellyLook& jelly_look(int kind);  // 1..12

// Builders, one file per family.
Model build_shark(bool grown);
Model build_jellyfish(int kind);        // 1..12
Model build_pool(int kind, bool sunk);  // 1..12; sunk in a floor, or in open water
Model build_place(int kind);            // 1..4
Model build_surface(bool above);
Model build_prop(const std::string& name);
Model build_food_pellet(bool yellow);  // bowl, ripple, heart, ... ; empty parts when unknown

class ModelLibrary {
 public:
  // Builds every model now.
  void build_all();
  // Null for an unknown name (logged once).
  const Model* find(const std::string& name) const;
  const std::map<std::string, Model>& all() const { return models_; }
  static std::vector<std::string> names();
  // Frees the vertex data once the renderer has uploaded it (the parts stay).
  void release_meshes();

 private:
  std::map<std::string, Model> models_;
  mutable std::map<std::string, bool> warned_;
};

}  // namespace q::desk
