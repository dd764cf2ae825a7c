// Which camera the screen shows: the live one with the highest depth.
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/media/camera.h"
#include "unit/content/content_fixture.h"

namespace {

TEST(CameraDepth, TopIsTheHighestLiveDepthAndTiesGoToTheMainCamera) {
  q::World world;
  EXPECT_EQ(q::Camera::top(world), nullptr);
  // Created before the main camera, at the same depth: the main camera still wins.
  q::Object& near = world.create("near");
  q::Camera* near_cam = near.add<q::Camera>();
  EXPECT_EQ(q::Camera::top(world), near_cam);  // no main camera: the first live one
  q::Object& main = world.create("main");
  main.set_tag("MainCamera");
  q::Camera* main_cam = main.add<q::Camera>();
  EXPECT_EQ(q::Camera::top(world), main_cam);

  near_cam->depth = 1;
  EXPECT_EQ(q::Camera::top(world), near_cam);
  near.set_active(false);  // the near view ends
  EXPECT_EQ(q::Camera::top(world), main_cam);
  near.set_active(true);
  near_cam->set_enabled(false);
  EXPECT_EQ(q::Camera::top(world), main_cam);

  // A camera below the main one shows only once the main one is off.
  near_cam->set_enabled(true);
  near_cam->depth = -2;
  EXPECT_EQ(q::Camera::top(world), main_cam);
  main_cam->set_enabled(false);
  EXPECT_EQ(q::Camera::top(world), near_cam);
}

TEST(CameraDepth, ContentSetsTheDepthAndItDefaultsToZero) {
  q::test::register_test_components();
  q::test::TempContent dir;
  dir.write("scenes/s.json", R"({"objects": [
    {"name": "far", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "near", "components": [{"type": "Camera", "depth": 1.5}]}
  ]})");
  q::ContentLibrary lib{dir.path()};
  q::World world;
  lib.install(world);
  ASSERT_TRUE(world.load_scene_now("s"));
  q::Camera* far = world.find("far")->get<q::Camera>();
  q::Camera* near = world.find("near")->get<q::Camera>();
  EXPECT_EQ(far->depth, 0.0f);
  EXPECT_EQ(near->depth, 1.5f);
  EXPECT_EQ(q::Camera::top(world), near);
}

}  // namespace
