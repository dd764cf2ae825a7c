// The feeding scene's food pellets: soft, slightly lumpy grains that glow a little,
// so they read as food against the blue water rather than as pebbles. A faint halo
// around each helps the eye find them from across the scene.
#include "render/models.h"

namespace q::desk {

Model build_food_pellet(bool yellow) {
  Model model;
  Mesh grain = sphere(0.1f, 12, 8, hex(yellow ? 0xffd54f : 0xf6f1e4));
  for (auto& v : grain.v) {
    v.pos *= 0.88f + 0.24f * noise2(v.pos.x * 34 + 3, v.pos.y * 31 + v.pos.z * 23);
    // A warm speckle on the white grains, a paler one on the yellow.
    if (noise2(v.pos.x * 90, v.pos.z * 90 + v.pos.y * 40) > 0.72f) v.col = hex(yellow ? 0xfff1b8 : 0xf6d7a7);
  }
  grain.recompute_normals();
  Part body;
  body.mesh = std::move(grain);
  body.shine = 0.35f;
  body.emissive = 0.35f;
  model.parts.push_back(std::move(body));

  Part halo;
  halo.mesh = sphere(0.17f, 12, 8, hex(yellow ? 0xffe08a : 0xeafcff, 0.06f));
  halo.transparent = true;
  halo.additive = true;
  halo.rim = 0.6f;
  halo.emissive = 0.6f;
  model.parts.push_back(std::move(halo));
  model.radius = 0.2f;
  return model;
}

}  // namespace q::desk
