#pragma once
// Screen-overlay placement: a camera's screen projection of a world point, as a
// local position on the UI canvas. The offset from the screen centre uses half the
// screen size in whole pixels, rounded down, and is turned into canvas pixels, so a
// canvas whose reference height differs from the window still lines up.
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/media/camera.h"
#include "platform/ui/ui.h"

namespace q {

// `under` is the object whose local position is being set; its nearest canvas
// (itself or an ancestor) gives the scale. dy is in canvas pixels.
inline Vec3 overlay_position(const Camera& cam, Vec3 world_point, const Object& under, float dy, float z) {
  const World& w = under.world();
  const Vec3 s = cam.world_to_screen(world_point);
  const int half_w = w.screen_width() / 2;
  const int half_h = w.screen_height() / 2;
  float k = 1.0f;
  for (const Object* o = &under; o; o = o->parent())
    if (const Canvas* c = o->get<Canvas>()) {
      k = 1.0f / ui::canvas_scale(w, *c);
      break;
    }
  return Vec3((s.x - static_cast<float>(half_w)) * k, (s.y - static_cast<float>(half_h)) * k + dy, z);
}

}  // namespace q
