#pragma once
// Vectors, rotations and interpolation in the engine's conventions.
//
// Space is left-handed: +X right, +Y up, +Z forward. Angles are degrees.
// Euler (x, y, z) turns about Z first, then X, then Y: q = qy * qx * qz, each
// turn by the usual rotation formula, so Euler(0, 90, 0) takes +Z to +X and
// Euler(90, 0, 0) takes +Z to -Y. An object's forward is its rotation applied
// to +Z. Interpolation clamps its factor to [0, 1] unless it says unclamped.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace q {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

struct Color {
  float r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Color&) const = default;
};

// Rotations. All take and give degrees.
Quat euler(Vec3 degrees);
// Each angle in [0, 360). x comes out within [0, 90] or [270, 360); at x = ±90
// (where y and z turn about the same axis) z is 0 and y carries the whole turn.
Vec3 to_euler(Quat rotation);
// Turns +Z toward `forward` with +Y as close to `up` as it can be. A zero forward
// gives identity; a forward parallel to `up` gives the shortest turn from +Z.
Quat look_rotation(Vec3 forward, Vec3 up = {0, 1, 0});
Vec3 forward(Quat rotation);
Vec3 rotate(Quat rotation, Vec3 v);
// A zero axis gives identity.
Quat angle_axis(float degrees, Vec3 axis);
// The smallest turn from a to b, in [0, 180].
float angle_between(Quat a, Quat b);
// Turns from `from` toward `to` by at most max_degrees; a negative step holds still.
Quat rotate_towards(Quat from, Quat to, float max_degrees);

// Interpolation. t is clamped to [0, 1]; t = 0 gives a and t = 1 gives b exactly.
float lerp(float a, float b, float t);
Vec3 lerp(Vec3 a, Vec3 b, float t);
Color lerp(Color a, Color b, float t);
// Shortest path, result normalised.
Quat slerp(Quat a, Quat b, float t);
float lerp_unclamped(float a, float b, float t);
Vec3 lerp_unclamped(Vec3 a, Vec3 b, float t);

// Vectors and scalars.
float distance(Vec3 a, Vec3 b);
float magnitude(Vec3 v);
// Vectors too short to have a direction come back as zero.
Vec3 normalized(Vec3 v);
// Steps from cur toward target by at most max_delta, landing exactly on target.
Vec3 move_towards(Vec3 cur, Vec3 target, float max_delta);
float clamp01(float t);
// t wrapped into [0, len); len must be positive.
float repeat(float t, float len);
// The shortest signed turn from a to b, in (-180, 180].
float delta_angle(float a, float b);

}  // namespace q
