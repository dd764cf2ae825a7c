/*
 * Runs cameras, audio sources and particle systems inside a real World, either adding components
 * by hand or building them from JSON written to a temporary content folder. Playback tests move
 * time on with fixed frames and check on which frame a sound or effect ends. Each test makes its
 * own World, but the listener volume is static and outlives it, so a test that changes it has to
 * put it back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/media/audio.h"
#include "platform/media/camera.h"
#include "platform/media/particles.h"
#include "unit/content/content_fixture.h"

namespace {

// Expected frame counts follow from this step: seconds times 60.
constexpr float kFrame = 1 / 60.0f;

// The untagged camera is created first and must still be passed over. Disabling the component and
// deactivating its object each take a camera out of the running, and with no tagged one left the
// answer is null although the untagged camera is still live.
TEST(Camera, MainIsTheFirstLiveCameraTaggedMainCamera) {
  q::World world;
  q::Camera* untagged = world.create("free").add<q::Camera>();
  q::Object& a = world.create("a");
  a.set_tag("MainCamera");
  q::Camera* first = a.add<q::Camera>();
  q::Object& b = world.create("b");
  b.set_tag("MainCamera");
  q::Camera* second = b.add<q::Camera>();
  EXPECT_EQ(q::Camera::main(world), first);
  EXPECT_TRUE(first->is_main());
  EXPECT_FALSE(untagged->is_main());
  first->set_enabled(false);
  EXPECT_EQ(q::Camera::main(world), second);
  b.set_active(false);
  EXPECT_EQ(q::Camera::main(world), nullptr);
}

// The camera is raised, pitched and turned at once, so a mistake in position or in either angle
// shows up in the projection. It belongs to an object in world, so cam is good only as long as the
// fixture's world.
class CameraProjection : public ::testing::Test {
 protected:
  void SetUp() override {
    q::Object& o = world.create("Main Camera");
    o.set_position({0, 5, -10});
    o.set_euler_angles({30, 20, 0});
    cam = o.add<q::Camera>();
  }
  q::World world;  // 1280x720
  q::Camera* cam = nullptr;
};

TEST_F(CameraProjection, CentreRayIsForwardAndPointsLandWhereTheyProject) {
  q::Ray centre = cam->screen_point_to_ray({640, 360});
  EXPECT_NEAR(q::distance(centre.direction, cam->object().forward()), 0, 1e-5f);
  // Rays start 0.3 ahead of the camera, not at its position.
  EXPECT_NEAR(q::distance(centre.origin, cam->object().position() + cam->object().forward() * 0.3f), 0, 1e-4f);
  for (q::Vec2 px : {q::Vec2(0, 0), q::Vec2(1280, 720), q::Vec2(100, 600), q::Vec2(913.5f, 42)}) {
    q::Ray r = cam->screen_point_to_ray(px);
    EXPECT_NEAR(glm::length(r.direction), 1, 1e-5f);
    // Going out through a pixel and projecting a point on that ray must give the same pixel back,
    // corners included.
    q::Vec3 s = cam->world_to_screen(r.point(25));
    EXPECT_NEAR(s.x, px.x, 1e-2f);
    EXPECT_NEAR(s.y, px.y, 1e-2f);
    EXPECT_GT(s.z, 0);
  }
}

// With the identity rotation the camera looks along +z from the origin. Screen y grows upwards,
// and the returned z is the distance ahead, negative behind the camera. The last check takes 30
// degrees as half the vertical field: 10 * tan(30) = 5.77 up at depth 10 meets y = 720.
TEST_F(CameraProjection, LeftHandedWithTheTopOfTheScreenUp) {
  cam->object().set_rotation(q::Quat(1, 0, 0, 0));
  cam->object().set_position({0, 0, 0});
  q::Vec3 right = cam->world_to_screen({1, 0, 10});
  q::Vec3 up = cam->world_to_screen({0, 1, 10});
  q::Vec3 behind = cam->world_to_screen({0, 0, -10});
  EXPECT_GT(right.x, 640);
  EXPECT_FLOAT_EQ(right.y, 360);
  EXPECT_GT(up.y, 360);
  EXPECT_FLOAT_EQ(right.z, 10);
  EXPECT_LT(behind.z, 0);
  // The edge of the vertical field of view meets the top of the screen.
  EXPECT_NEAR(cam->world_to_screen({0, std::tan(glm::radians(30.0f)) * 10, 10}).y, 720, 1e-2f);
}

TEST(AudioSource, PlaysForTheClipsLength) {
  q::World world;
  q::ClipTable clips;
  clips["tap"] = q::ClipInfo{0.35f, {}};
  q::AudioClips::of(world).replace(clips);
  q::AudioSource* s = world.create("se").add<q::AudioSource>();
  s->clip = "tap";
  s->play();
  int frames = 0;
  // The cap of 100 keeps a sound that never ends from hanging the test; the count below then fails
  // instead.
  while (s->is_playing() && frames < 100) {
    world.frame(kFrame);
    ++frames;
  }
  EXPECT_EQ(frames, 21);  // 0.35 s at 60 frames a second
  EXPECT_EQ(s->plays(), 1u);

  s->loop = true;
  s->play();
  // 100 frames are about 1.67 s, more than four lengths of the clip, so only looping can keep it
  // going.
  for (int i = 0; i < 100; ++i) world.frame(kFrame);
  EXPECT_TRUE(s->is_playing());
  s->object().set_active(false);
  EXPECT_FALSE(s->is_playing());
}

TEST(AudioSource, UnknownClipLogsAndStaysSilent) {
  q::World world;
  q::Object& o = world.create("se");
  q::AudioSource* s = o.add<q::AudioSource>();
  s->clip = "nothing";
  // Capturing starts just before play(), so the single line counted below comes from that call or
  // the query after it.
  q::test::LogCapture log;
  s->play();
  EXPECT_FALSE(s->is_playing());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_THAT(log.lines[0], ::testing::HasSubstr("no clip named \"nothing\""));
}

TEST(AudioSource, PlayOnCreateFromContentAndListenerVolume) {
  q::register_platform_components();
  q::test::TempContent dir;
  dir.write("audio/clips.json", R"({"clips": {"tap": {"length": 0.35, "wave": "sine"}}})");
  dir.write("templates/se.json", R"({"object": {"components": [
      {"type": "AudioSource", "clip": "tap", "volume": 0.5, "play_on_create": true}]}})");
  q::ContentLibrary lib(dir.path());
  q::World world;
  world.set_scene_source(&lib);  // as the game wires it: the first build brings the clips
  // No frame is run after the spawn: the clip table must already be filled when the source starts
  // itself during the build.
  q::Object* o = world.spawn(q::TemplateRef{"se"});
  ASSERT_NE(o, nullptr);
  q::AudioSource* s = o->get<q::AudioSource>();
  EXPECT_TRUE(s->is_playing());
  q::AudioListener::volume = 0;
  EXPECT_FLOAT_EQ(s->effective_volume(), 0);
  // Back to full volume, both for the next check, 0.5 * 1, and for later tests in the same
  // process.
  q::AudioListener::volume = 1;
  EXPECT_FLOAT_EQ(s->effective_volume(), 0.5f);
  // Fields of a clip other than its length stay readable through settings.
  EXPECT_EQ(q::AudioClips::of(world).find("tap")->settings.value("wave", ""), "sine");
}

TEST(ParticleSystem, OneShotStopsAfterItsDurationAndALoopNever) {
  q::World world;
  q::ParticleSystem* once = world.create("once").add<q::ParticleSystem>();
  once->duration = 0.5f;
  q::ParticleSystem* loop = world.create("loop").add<q::ParticleSystem>();
  loop->looping = true;
  loop->play();
  once->play();
  EXPECT_TRUE(once->is_playing());
  // 0.5 s is 30 frames: after 29 the effect still runs, and the next frame ends it.
  for (int i = 0; i < 29; ++i) world.frame(kFrame);
  EXPECT_TRUE(once->is_playing());
  world.frame(kFrame);
  EXPECT_FALSE(once->is_playing());
  EXPECT_FALSE(once->playing);
  // Ten more seconds, twenty times the one-shot's duration, and the loop ends only when stopped.
  for (int i = 0; i < 600; ++i) world.frame(kFrame);
  EXPECT_TRUE(loop->is_playing());
  loop->stop();
  EXPECT_FALSE(loop->is_playing());
}

TEST(ParticleSystem, OneShotGoesOnShowingThroughItsFadeOut) {
  q::World world;
  q::ParticleSystem* p = world.create("puff").add<q::ParticleSystem>();
  p->duration = 0.5f;
  p->fade_out = 0.5f;
  p->play();
  // 45 frames are 0.75 s: past the 0.5 s run but inside the fade, which lasts until 1.0 s. Time
  // keeps counting through the fade.
  for (int i = 0; i < 45; ++i) world.frame(kFrame);  // past the run, fading
  EXPECT_TRUE(p->is_playing());
  EXPECT_NEAR(p->time(), 0.75f, 1e-3f);
  // 61 frames in all, one more than the full second needs, so rounding in the summed time cannot
  // decide the result.
  for (int i = 0; i < 16; ++i) world.frame(kFrame);
  EXPECT_FALSE(p->is_playing());
}

}  // namespace

// The same template is checked with a known and an unknown look. The known one must load without
// errors, which shows that the single error in the other case comes from the look alone.
TEST(ParticleSystem, AnUnknownLookIsALoadError) {
  q::register_platform_components();
  // The quotes are part of each value because it is pasted into the JSON text as a string.
  for (const char* look : {"\"sparkles\"", "\"glitter\""}) {
    SCOPED_TRACE(look);
    // A fresh folder for each look, filled before the library is made from it.
    q::test::TempContent dir;
    dir.write("templates/fx.json", std::string(R"({"object": {"components": [
        {"type": "ParticleSystem", "effect": "coins", "look": )") +
                                       look + "}]}}");
    q::ContentLibrary lib(dir.path());
    const std::vector<std::string> errors = lib.check_all();
    if (std::string(look) == "\"sparkles\"") {
      EXPECT_THAT(errors, ::testing::IsEmpty());
      continue;
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("templates/fx.json"));
    EXPECT_THAT(errors[0], ::testing::HasSubstr("field \"look\": unknown look \"glitter\"; the looks are \"dots\""));
  }
}
