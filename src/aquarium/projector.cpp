/*
 * Caches the Projector on its own object at start, then sets that projector's texture offset each
 * frame from world time, by the same amount on both axes.
 */
#include "aquarium/projector.h"

namespace q {

void projector::on_start() {
  _material = ref_to(object().get<Projector>());
  scrollSpeed = 0.02f;
  if (_material) {
    textureWidth = _material->texture_width;
    textureHeight = _material->texture_height;
  }
  rend = ref_to(object().get<Renderer>());
}

void projector::on_update() {
  if (!_material) return;
  const float t = world().time();
  // Computed from the clock and not added up, so the frame rate has no influence: at 0.02, 10 s
  // gives (0.2, 0.2).
  _material->texture_offset = Vec2(t * scrollSpeed, t * scrollSpeed);
}

void projector::describe(TypeBuilder<projector>& t) {
  t.field("textureWidth", &projector::textureWidth)
      .field("textureHeight", &projector::textureHeight)
      .field("scrollSpeed", &projector::scrollSpeed);
}

}  // namespace q
