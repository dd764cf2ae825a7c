/*
 * Moves the object along a closed curve on which height completes two cycles per lap, then turns
 * it to face a point just ahead.
 */
#include "creatures/title_swim.h"

#include <cmath>

namespace q {

Vec3 title_swim::at(float a) const {
  return centre_ + Vec3(std::cos(a) * radius.x, std::sin(a * 2) * radius.y, std::sin(a) * radius.z);
}

void title_swim::on_start() {
  centre_ = object().local_position();
  angle_ = phase;
  object().set_local_position(at(angle_));
}

void title_swim::on_update() {
  angle_ = std::fmod(angle_ + speed * world().delta_time(), 6.2831853f);
  // The look-ahead is 0.05 radians in the direction of travel, so a negative speed still swims
  // nose first.
  const Vec3 p = at(angle_), ahead = at(angle_ + 0.05f * (speed < 0 ? -1.0f : 1.0f));
  object().set_local_position(p);
  const Vec3 d = ahead - p;
  const float yaw = std::atan2(d.x, d.z) * 57.29578f;
  const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 57.29578f;
  object().set_local_euler(Vec3(pitch, yaw, 0));
}

void title_swim::describe(TypeBuilder<title_swim>& t) {
  t.field("radius", &title_swim::radius).field("speed", &title_swim::speed).field("phase", &title_swim::phase);
}

}  // namespace q
