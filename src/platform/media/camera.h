#pragma once
// A perspective camera. Screen pixels have their origin at the bottom-left, +y up;
// the screen size is the world's. Camera space is left-handed: +X right, +Y up, +Z
// forward, so the camera looks along its object's forward.
#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/math/math.h"

namespace q {

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};  // unit length
  Vec3 point(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  float fov = 60;  // vertical, degrees
  float near_clip = 0.3f;
  float far_clip = 1000;
  Color background{0.043f, 0.239f, 0.431f, 1};
  float depth = 0;  // cameras draw in rising depth, so the highest is seen on top

  // The main camera is the first live camera on an active object tagged "MainCamera".
  static Camera* main(World& world);
  bool is_main() const;
  // The live camera the screen shows: the highest depth; a tie goes to the main camera,
  // then to the one created first. Null when no camera is live.
  static Camera* top(World& world);

  float aspect() const;  // screen width / height
  // From the near plane through the pixel.
  Ray screen_point_to_ray(Vec2 px) const;
  // x, y in pixels; z the depth in front of the camera (negative behind it).
  Vec3 world_to_screen(Vec3 p) const;

  static void describe(TypeBuilder<Camera>& t);
};

}  // namespace q
