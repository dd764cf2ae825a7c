/*
 * Reads the current touches and, while exactly one finger is down and moving, turns its object
 * about the world's y axis and shifts it vertically.
 */
#include "cameras/CameraAxis.h"

namespace q {

void CameraAxis::on_update() {
  const auto& touches = world().input().touches();
  int down = 0;
  for (const Touch& t : touches)
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) ++down;
  if (down != 1) return;
  // The count skips lifted fingers, but the first entry may be one; the phase test then ignores
  // this frame.
  const Touch& first = touches.front();
  if (first.phase != TouchPhase::Moved) return;
  // The drag is already a distance, so no frame time enters: 50 pixels at 0.1 turn the rig 5
  // degrees.
  object().rotate_around_world_axis(Vec3(0, 1, 0), first.delta.x * RotateSpeed);
  // Dragging up lowers the rig, dragging down raises it.
  object().translate(Vec3(0, -first.delta.y * UpDownSpeed, 0));
}

void CameraAxis::describe(TypeBuilder<CameraAxis>& t) {
  t.field("RotateSpeed", &CameraAxis::RotateSpeed).field("UpDownSpeed", &CameraAxis::UpDownSpeed);
}

}  // namespace q
