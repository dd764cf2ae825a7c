/*
 * Checks rotation, interpolation and vector helpers against values worked out by hand. Angles go
 * in and come out in degrees, with +z forward, +y up and +x right, so a positive pitch tips
 * forward downwards. Computed results are compared within a tolerance, while exact equality marks
 * the cases where a helper must hand back an endpoint, a target or the identity unchanged. The
 * tests keep no state between them and can run in any order.
 */
#include "platform/math/math.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using q::Quat;
using q::Vec3;

constexpr float kTol = 1e-4f;

// The three checks are non-fatal, so one call can report several wrong components. A failure
// points into this helper, which is why the looping callers add a SCOPED_TRACE naming their input.
void expect_vec_near(Vec3 got, Vec3 want, float tol = kTol) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

// For std::sin and std::cos, which take radians; the q functions are given degrees directly.
float rad(float deg) { return deg * 3.14159265358979f / 180.0f; }

// Pitching by -38 lifts forward to (0, sin 38, cos 38); the half turn about Y then negates z. The
// literal triple repeats the check without relying on rad().
TEST(MathRotation, ForwardOfEulerPitchedAndTurnedAround) {
  Vec3 f = q::forward(q::euler({-38, 180, 0}));
  expect_vec_near(f, {0, std::sin(rad(38)), -std::cos(rad(38))});
  expect_vec_near(f, {0, 0.61566f, -0.78801f});
}

// The order Z, then X, then Y shows in rotations that combine two axes.
TEST(MathRotation, EulerTurnsInTheAgreedOrder) {
  // Each row turns v by euler and expects want. A combined row fails if the order changes: for
  // {90, 90, 0}, X first sends +z to -y, which Y leaves alone, while Y first would give +x, which
  // X leaves alone.
  struct Case {
    Vec3 euler, v, want;
  } cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},  {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},  {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},  // X before Y: pitch down stays down
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},  // Z before Y: X rolls to Y, Y keeps it
      {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},  // Z before X: X to Y, then Y to +Z
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    expect_vec_near(q::rotate(q::euler(c.euler), c.v), c.want);
  }
}

TEST(MathRotation, ToEulerRoundTrips) {
  // A triple comes back as itself only while x stays short of the poles, in [0, 90) or (270, 360).
  // A pitch of 100 would return as {80, 180, 180}, so such input belongs in the next test.
  const Vec3 table[] = {{0, 0, 0},     {10, 20, 30}, {322, 180, 0}, {45, 300, 359}, {80, 10, 200},
                        {280, 170, 5}, {0, 0, 180},  {89, 45, 60},  {271, 1, 359},  {30, 359.5f, 0}};
  for (Vec3 e : table) {
    SCOPED_TRACE(testing::Message() << "euler " << e.x << "," << e.y << "," << e.z);
    Vec3 got = q::to_euler(q::euler(e));
    // Compared as the shortest turn, so 359.9999 against 0 counts as a tiny error and not a full
    // circle.
    EXPECT_NEAR(q::delta_angle(got.x, e.x), 0, 2e-3);
    EXPECT_NEAR(q::delta_angle(got.y, e.y), 0, 2e-3);
    EXPECT_NEAR(q::delta_angle(got.z, e.z), 0, 2e-3);
  }
}

// Angles outside the usual range, and the gimbal poles, come back as another
// triple for the same rotation, each angle in [0, 360).
TEST(MathRotation, ToEulerGivesTheSameRotationInRange) {
  const Vec3 table[] = {{-38, 180, 0}, {100, 0, 0},   {-10, -20, -30}, {90, 30, 0},
                        {90, 30, 20},  {-90, 45, 10}, {720, 0, 0},     {0, -1e-4f, 0}};
  for (Vec3 e : table) {
    SCOPED_TRACE(testing::Message() << "euler " << e.x << "," << e.y << "," << e.z);
    Quat want = q::euler(e);
    Vec3 got = q::to_euler(want);
    for (float a : {got.x, got.y, got.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
    // Compares rotations, not triples, since {100, 0, 0} may rightly come back with three
    // different numbers.
    EXPECT_LT(q::angle_between(q::euler(got), want), 0.01f);
  }
  // At the poles z is folded into y.
  Vec3 up = q::to_euler(q::euler({90, 30, 20}));
  // At x = 90, y and z turn about the same line in opposite senses, so only y - z survives: 30 -
  // 20 = 10. At 270 they add up: 45 + 10 = 55.
  EXPECT_NEAR(up.x, 90, 1e-3);
  EXPECT_EQ(up.z, 0);
  EXPECT_NEAR(up.y, 10, 1e-3);
  Vec3 down = q::to_euler(q::euler({-90, 45, 10}));
  EXPECT_NEAR(down.x, 270, 1e-3);
  EXPECT_NEAR(down.y, 55, 1e-3);
  // Noise just below a full turn reads as 0, not 359.9999.
  EXPECT_EQ(q::to_euler(q::euler({-38, 180, 0})).z, 0.0f);
}

TEST(MathRotation, LookRotation) {
  Vec3 toward_x = q::to_euler(q::look_rotation({1, 0, 0}));
  expect_vec_near(toward_x, {0, 90, 0}, 1e-3f);
  expect_vec_near(q::to_euler(q::look_rotation({0, 0, -5})), {0, 180, 0}, 1e-3f);
  // 45 degrees upwards is a pitch of -45, which reads as 315.
  expect_vec_near(q::to_euler(q::look_rotation({0, 1, 1})), {315, 0, 0}, 1e-3f);

  // Forward lands on the direction, with no roll: right stays level, up stays up.
  const Vec3 dirs[] = {{3, -1, 2}, {-1, 0.2f, -4}, {0.1f, -0.9f, 0}, {0, 0, 1}};
  for (Vec3 d : dirs) {
    Quat r = q::look_rotation(d);
    // The directions are not unit length, so the expected forward has to be normalized first.
    expect_vec_near(q::forward(r), q::normalized(d));
    EXPECT_NEAR(q::rotate(r, {1, 0, 0}).y, 0, kTol);
    EXPECT_GT(q::rotate(r, {0, 1, 0}).y, 0);
  }

  // A different up rolls the result.
  Quat rolled = q::look_rotation({0, 0, 1}, {1, 0, 0});
  // With +x as up, the rotated +y axis must land on +x while forward stays put.
  expect_vec_near(q::forward(rolled), {0, 0, 1});
  expect_vec_near(q::rotate(rolled, {0, 1, 0}), {1, 0, 0});
}

TEST(MathRotation, LookRotationDegenerateInputs) {
  // Quat takes w first, so this is the identity: a zero direction gives no turn instead of NaN.
  EXPECT_EQ(q::look_rotation({0, 0, 0}), Quat(1, 0, 0, 0));
  // Straight up or down along up: a plain pitch.
  expect_vec_near(q::to_euler(q::look_rotation({0, 2, 0})), {270, 0, 0}, 1e-3f);
  expect_vec_near(q::to_euler(q::look_rotation({0, -1, 0})), {90, 0, 0}, 1e-3f);
  // An up that is parallel, opposite or zero leaves the roll undefined, so these three cases check
  // forward alone.
  expect_vec_near(q::forward(q::look_rotation({1, 0, 0}, {3, 0, 0})), {1, 0, 0});
  expect_vec_near(q::forward(q::look_rotation({0, 0, -1}, {0, 0, 1})), {0, 0, -1});
  expect_vec_near(q::forward(q::look_rotation({0, 0, 1}, {0, 0, 0})), {0, 0, 1});
}

TEST(MathRotation, AngleBetweenAndRotateTowards) {
  EXPECT_NEAR(q::angle_between(q::euler({0, 10, 0}), q::euler({0, 350, 0})), 20, 1e-3);
  Quat a = q::euler({20, 30, 40});
  EXPECT_NEAR(q::angle_between(a, -a), 0, 1e-3);  // both signs are one rotation
  // cos(0.025 degrees) is about 1 - 9.5e-8, less than two float steps below 1. An angle taken from
  // acos of a float dot product would miss this tolerance.
  EXPECT_NEAR(q::angle_between(a, a * q::angle_axis(0.05f, {0, 1, 0})), 0.05f, 1e-3);

  Quat from = q::euler({0, 0, 0}), to = q::euler({0, 90, 0});
  EXPECT_NEAR(q::angle_between(q::rotate_towards(from, to, 30), from), 30, 1e-3);
  EXPECT_NEAR(q::angle_between(q::rotate_towards(from, to, 30), to), 60, 1e-3);
  // The gap is 90, so a step of 200 must stop on the target itself, and a negative step must not
  // turn away from it.
  EXPECT_EQ(q::rotate_towards(from, to, 200), to);
  EXPECT_EQ(q::rotate_towards(from, to, -5), from);
  // The axis need not be unit length, and a zero axis gives the identity.
  expect_vec_near(q::forward(q::angle_axis(90, {0, 5, 0})), {1, 0, 0});
  EXPECT_EQ(q::angle_axis(90, {0, 0, 0}), Quat(1, 0, 0, 0));
}

TEST(MathInterpolation, FactorIsClamped) {
  EXPECT_EQ(q::lerp(2.0f, 4.0f, 1.5f), 4.0f);
  EXPECT_EQ(q::lerp(2.0f, 4.0f, -1.0f), 2.0f);
  EXPECT_EQ(q::lerp(2.0f, 4.0f, 0.25f), 2.5f);
  EXPECT_EQ(q::lerp_unclamped(2.0f, 4.0f, 1.5f), 5.0f);

  // In floats a + (b - a) * t can miss b by a rounding step even at t = 1, so the exact
  // comparisons require the ends to be returned as they are.
  Vec3 a{0.1f, 0.2f, 0.3f}, b{1.7f, -2.9f, 3.3f};
  EXPECT_EQ(q::lerp(a, b, 7.0f), b);
  EXPECT_EQ(q::lerp(a, b, 1.0f), b);
  EXPECT_EQ(q::lerp(a, b, -0.5f), a);
  expect_vec_near(q::lerp_unclamped(Vec3{0, 0, 0}, Vec3{2, 4, 6}, -0.5f), {-1, -2, -3});

  q::Color c0{0, 0.5f, 1, 1}, c1{1, 0.25f, 0, 0.5f};
  EXPECT_EQ(q::lerp(c0, c1, 2.0f), c1);
  EXPECT_EQ(q::lerp(c0, c1, -2.0f), c0);
  EXPECT_EQ(q::lerp(c0, c1, 0.5f), (q::Color{0.5f, 0.375f, 0.5f, 0.75f}));

  Quat qa = q::euler({10, 20, 30}), qb = q::euler({-40, 100, 5});
  // Exact equality also fixes the sign: -qb is the same rotation but would fail here.
  EXPECT_EQ(q::slerp(qa, qb, 1.5f), qb);
  EXPECT_EQ(q::slerp(qa, qb, -0.5f), qa);
}

TEST(MathInterpolation, SlerpTakesTheShortWay) {
  Quat id = q::euler({0, 0, 0});
  EXPECT_LT(q::angle_between(q::slerp(id, q::euler({0, 90, 0}), 0.5f), q::euler({0, 45, 0})), 1e-3f);
  // 350 degrees about Y is 10 the other way; halfway is 355, not 175.
  Quat half = q::slerp(id, q::euler({0, 350, 0}), 0.5f);
  EXPECT_LT(q::angle_between(half, q::euler({0, 355, 0})), 1e-3f);
  // The blend must stay a unit quaternion, or using it as a rotation would also scale.
  EXPECT_NEAR(glm::length(half), 1.0f, 1e-6f);
  // Nearly equal rotations still interpolate without dividing by ~0.
  Quat near = q::euler({0, 0.001f, 0});
  EXPECT_LT(q::angle_between(q::slerp(id, near, 0.5f), q::euler({0, 0.0005f, 0})), 1e-3f);
}

TEST(MathVector, StepsAndWraps) {
  // A zero vector has no direction; it stays zero instead of dividing by its length.
  EXPECT_EQ(q::normalized({0, 0, 0}), Vec3(0, 0, 0));
  expect_vec_near(q::normalized({0, 3, 4}), {0, 0.6f, 0.8f});
  EXPECT_FLOAT_EQ(q::distance({1, 1, 1}, {1, 4, 5}), 5.0f);

  Vec3 target{10, 0, 0};
  EXPECT_EQ(q::move_towards({0, 0, 0}, target, 3), Vec3(3, 0, 0));
  // Only 1 is left to go, so a step of 3 lands exactly on the target.
  EXPECT_EQ(q::move_towards({9, 0, 0}, target, 3), target);  // no overshoot
  EXPECT_EQ(q::move_towards(target, target, 0), target);

  // For repeat, b is the length and results lie in [0, b). The last row is the awkward one: -1e-8f
  // + 360 rounds to 360 in float, which is outside the range, so 0 is wanted.
  struct Case {
    float a, b, want;
  } repeats[] = {{370, 360, 10}, {-10, 360, 350}, {720, 360, 0}, {0.5f, 1, 0.5f}, {-1e-8f, 360, 0}};
  for (const Case& c : repeats) EXPECT_FLOAT_EQ(q::repeat(c.a, c.b), c.want) << c.a << " in " << c.b;

  // Here a and b are the start and end angles. Results lie in (-180, 180], so a half turn is +180
  // whichever way it is written, and whole turns drop out: 720 to 45 is 45.
  Case deltas[] = {{350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, -180, 180}, {720, 45, 45}, {30, 30, 0}};
  for (const Case& c : deltas) EXPECT_FLOAT_EQ(q::delta_angle(c.a, c.b), c.want) << c.a << " to " << c.b;

  EXPECT_EQ(q::clamp01(-0.1f), 0.0f);
  EXPECT_EQ(q::clamp01(1.1f), 1.0f);
}

}  // namespace
