/*
 * Picks the camera in use and converts between screen pixels and world space. top() and is_main()
 * both build on main(), so its search order affects all three. The two conversions share
 * tan_half_fov() and aspect() and mirror each other's arithmetic, so change them together.
 */
#include "platform/media/camera.h"

#include <cmath>

#include "platform/core/world.h"

namespace q {

void Camera::describe(TypeBuilder<Camera>& t) {
  t.field("fov", &Camera::fov)
      .field("near", &Camera::near_clip)
      .field("far", &Camera::far_clip)
      .field("background", &Camera::background)
      .field("depth", &Camera::depth);
}

Camera* Camera::main(World& world) {
  for (Object* o : world.find_all_with_tag("MainCamera"))
    for (Camera* c : o->get_all<Camera>())
      if (c->live()) return c;
  return nullptr;
}

bool Camera::is_main() const { return live() && main(world()) == this; }

Camera* Camera::top(World& world) {
  Camera* best = main(world);
  // Strict > lets the main camera keep a tie.
  for (Camera* c : world.find_components<Camera>())
    if (c->live() && (!best || c->depth > best->depth)) best = c;
  return best;
}

float Camera::aspect() const {
  const int h = world().screen_height();
  return h > 0 ? static_cast<float>(world().screen_width()) / static_cast<float>(h) : 1.0f;
}

namespace {
float tan_half_fov(float fov) { return std::tan(glm::radians(fov) * 0.5f); }
}  // namespace

Ray Camera::screen_point_to_ray(Vec2 px) const {
  const float w = static_cast<float>(world().screen_width()), h = static_cast<float>(world().screen_height());
  const float th = tan_half_fov(fov);
  // Maps pixels to -1..1: on an 800-wide screen x = 600 gives 0.5. A zero-sized screen gives the
  // centre.
  const float nx = w > 0 ? px.x / w * 2 - 1 : 0, ny = h > 0 ? px.y / h * 2 - 1 : 0;
  const Vec3 local(nx * th * aspect(), ny * th, 1);
  const Quat r = object().rotation();
  Ray ray;
  ray.direction = normalized(rotate(r, local));
  // local has z = 1, so scaling it before normalizing puts the origin on the near plane.
  ray.origin = object().position() + rotate(r, local * near_clip);
  return ray;
}

Vec3 Camera::world_to_screen(Vec3 p) const {
  const float w = static_cast<float>(world().screen_width()), h = static_cast<float>(world().screen_height());
  const Vec3 local = rotate(glm::inverse(object().rotation()), p - object().position());
  const float th = tan_half_fov(fov);
  // A point on the camera plane has no projection; keep it finite.
  const float z = std::abs(local.z) < 1e-6f ? (local.z < 0 ? -1e-6f : 1e-6f) : local.z;
  const float nx = local.x / (z * th * aspect()), ny = local.y / (z * th);
  // Behind the camera the negative divisor mirrors x and y, so check z first.
  return Vec3((nx + 1) * 0.5f * w, (ny + 1) * 0.5f * h, local.z);
}

}  // namespace q
