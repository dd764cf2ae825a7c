/*
 * Swings its object from a remembered rest position along a direction and back, once per period.
 * Activation restores the rest position and restarts the swing; every update then places the
 * object relative to that position, so no drift builds up.
 */
#include "aquarium/yubisashi.h"

#include <cmath>

namespace q {

void yubisashi::on_activate() {
  // Taken on the first activation only: a later one may find the object displaced in mid-swing,
  // and reading it then would move the rest point.
  if (!placed_) {
    home_ = object().local_position();
    placed_ = true;
  }
  since_ = 0;
  object().set_local_position(home_);
}

void yubisashi::on_update() {
  since_ += world().delta_time();
  // The floor keeps a zero or negative period out of the division below.
  const float p = period > 0.05f ? period : 0.05f;
  // Eased out to the tip and back: 0 at rest, 1 at the farthest point.
  const float u = 0.5f - 0.5f * std::cos(since_ / p * 6.2831853f);
  // Normalised so that amplitude alone sets the distance; a zero direction keeps the object at
  // rest.
  const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  const Vec2 d = len > 0 ? Vec2(direction.x / len, direction.y / len) : Vec2(0, 0);
  object().set_local_position(home_ + Vec3(d.x, d.y, 0) * (amplitude * u));
}

void yubisashi::describe(TypeBuilder<yubisashi>& t) {
  t.field("direction", &yubisashi::direction)
      .field("amplitude", &yubisashi::amplitude)
      .field("period", &yubisashi::period);
}

}  // namespace q
