#include "platform/math/math.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace q {
namespace {

constexpr double kDegPerRad = 57.29577951308232;
constexpr Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// Wraps degrees into [0, 360). Values a hair below a full turn read as 0, so
// that float noise does not print as 359.9999.
float wrap_degrees(double deg) {
  double a = std::fmod(deg, 360.0);
  if (a < 0.0) a += 360.0;
  auto f = static_cast<float>(a);
  if (f >= 359.9999f) f = 0.0f;
  return f;
}

// The shortest turn taking +Z to the unit vector f.
Quat from_forward(Vec3 f) {
  float d = f.z;
  if (d > 1.0f - 1e-7f) return kIdentity;
  if (d < -1.0f + 1e-6f) return Quat(0.0f, 0.0f, 1.0f, 0.0f);  // half a turn about +Y
  // cross(+Z, f) with the half-angle trick: q = normalise(1 + cos, axis * sin).
  return glm::normalize(Quat(1.0f + d, -f.y, f.x, 0.0f));
}

}  // namespace

Quat angle_axis(float degrees, Vec3 axis) {
  float len = glm::length(axis);
  if (!(len > 1e-12f)) return kIdentity;
  return glm::angleAxis(glm::radians(degrees), axis / len);
}

Quat euler(Vec3 degrees) {
  return angle_axis(degrees.y, {0, 1, 0}) * angle_axis(degrees.x, {1, 0, 0}) * angle_axis(degrees.z, {0, 0, 1});
}

Vec3 to_euler(Quat rotation) {
  // Work in double from the rotation matrix M = Ry * Rx * Rz. Its forward column
  // is (cx sy, -sx, cx cy) and its middle row is (cx sz, cx cz, -sx).
  double w = rotation.w, x = rotation.x, y = rotation.y, z = rotation.z;
  double n = std::sqrt(w * w + x * x + y * y + z * z);
  if (!(n > 1e-12)) return {0, 0, 0};
  w /= n, x /= n, y /= n, z /= n;
  double m00 = 1 - 2 * (y * y + z * z);
  double m02 = 2 * (x * z + w * y);
  double m10 = 2 * (x * y + w * z);
  double m11 = 1 - 2 * (x * x + z * z);
  double m12 = 2 * (y * z - w * x);
  double m20 = 2 * (x * z - w * y);
  double m22 = 1 - 2 * (x * x + y * y);

  double cx = std::hypot(m10, m11);
  double ax = std::atan2(-m12, cx);
  double ay, az;
  if (cx > 1e-4) {
    az = std::atan2(m10, m11);
    ay = std::atan2(m02, m22);
  } else {
    // Looking straight up or down: y and z turn about the same axis. Give the
    // whole turn to y; with z = 0, M's first column is (cy, 0, -sy).
    az = 0.0;
    ay = std::atan2(-m20, m00);
  }
  return {wrap_degrees(ax * kDegPerRad), wrap_degrees(ay * kDegPerRad), wrap_degrees(az * kDegPerRad)};
}

Quat look_rotation(Vec3 fwd, Vec3 up) {
  float flen = glm::length(fwd);
  if (!(flen > 1e-6f)) return kIdentity;  // also catches NaN
  Vec3 f = fwd / flen;
  float ulen = glm::length(up);
  if (!(ulen > 1e-6f)) return from_forward(f);
  Vec3 r = glm::cross(up / ulen, f);
  float rlen = glm::length(r);
  if (!(rlen > 1e-5f)) return from_forward(f);  // forward along up: no roll to honour
  r /= rlen;
  Vec3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Vec3 rotate(Quat rotation, Vec3 v) { return rotation * v; }

Vec3 forward(Quat rotation) { return rotation * Vec3(0, 0, 1); }

float angle_between(Quat a, Quat b) {
  // atan2 keeps small angles precise where acos of a dot near 1 would not.
  Quat d = glm::conjugate(a) * b;
  float s = glm::length(Vec3(d.x, d.y, d.z));
  return static_cast<float>(2.0 * std::atan2(s, std::fabs(d.w)) * kDegPerRad);
}

Quat rotate_towards(Quat from, Quat to, float max_degrees) {
  float angle = angle_between(from, to);
  if (angle <= 0.0f) return to;
  return slerp(from, to, max_degrees / angle);
}

float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

float lerp_unclamped(float a, float b, float t) { return a * (1.0f - t) + b * t; }

Vec3 lerp_unclamped(Vec3 a, Vec3 b, float t) { return a * (1.0f - t) + b * t; }

float lerp(float a, float b, float t) { return lerp_unclamped(a, b, clamp01(t)); }

Vec3 lerp(Vec3 a, Vec3 b, float t) { return lerp_unclamped(a, b, clamp01(t)); }

Color lerp(Color a, Color b, float t) {
  t = clamp01(t);
  return {lerp_unclamped(a.r, b.r, t), lerp_unclamped(a.g, b.g, t), lerp_unclamped(a.b, b.b, t),
          lerp_unclamped(a.a, b.a, t)};
}

Quat slerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  if (t <= 0.0f) return a;
  if (t >= 1.0f) return b;
  float d = glm::dot(a, b);
  if (d < 0.0f) {  // the other sign of b is the same rotation the short way round
    b = -b;
    d = -d;
  }
  if (d > 0.9995f) return glm::normalize(a * (1.0f - t) + b * t);
  float theta = std::acos(std::min(d, 1.0f));
  float s = std::sin(theta);
  return glm::normalize(a * (std::sin((1.0f - t) * theta) / s) + b * (std::sin(t * theta) / s));
}

float magnitude(Vec3 v) { return glm::length(v); }

float distance(Vec3 a, Vec3 b) { return glm::length(b - a); }

Vec3 normalized(Vec3 v) {
  float len = glm::length(v);
  if (!(len > 1e-6f)) return {0, 0, 0};
  return v / len;
}

Vec3 move_towards(Vec3 cur, Vec3 target, float max_delta) {
  Vec3 d = target - cur;
  float dist = glm::length(d);
  if (dist == 0.0f || (max_delta >= 0.0f && dist <= max_delta)) return target;
  return cur + d * (max_delta / dist);
}

float repeat(float t, float len) {
  assert(len > 0.0f && "repeat needs a positive length");
  if (!(len > 0.0f)) return 0.0f;
  float r = t - std::floor(t / len) * len;
  // Rounding can land on len itself for tiny negative t.
  return r >= len ? 0.0f : std::max(r, 0.0f);
}

float delta_angle(float a, float b) {
  float d = repeat(b - a, 360.0f);
  return d > 180.0f ? d - 360.0f : d;
}

}  // namespace q
