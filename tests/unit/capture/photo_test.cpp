// The photo button and the shot: one shot per press within the lock, the button out
// of the picture while a shot is under way, the share sheet with the game's caption,
// link and the picture, names that never overwrite, and a shot that never lands.
#include <gtest/gtest.h>

#include "aquarium/aquarium_fixture.h"
#include "capture/CaptureAndShareImage.h"

namespace q::test {
namespace {

class Photo : public ::testing::Test {
 protected:
  Aquarium a;
  Button* button = nullptr;
  void SetUp() override {
    a.grown_save();
    a.enter();
    a.frames(2);
    button = a.world().find("cap_b")->get<Button>();
  }
  CaptureAndShareImage& shooter() { return *a.world().find("Main Camera")->get<CaptureAndShareImage>(); }
  void press() {
    button->click();  // a hidden button takes no click
    a.frames(1);
  }
  std::vector<ServiceCall> calls(const std::string& op) {
    std::vector<ServiceCall> out;
    for (const ServiceCall& c : a.services.log.since(0))
      if (c.operation == op) out.push_back(c);
    return out;
  }
};

TEST_F(Photo, OnePressOneShotSharedWithCaptionLinkAndPicture) {
  a.services.capture.writes = false;
  press();
  EXPECT_FALSE(a.active("cap_b")) << "the button stays out of the picture";
  press();  // refused by the button's lock; the button is hidden anyway
  a.world().find("Main Camera")->get<CaptureAndShareImage>()->Shoot();  // refused by the shot's own lock
  a.frames(2);
  ASSERT_EQ(calls("capture.screen").size(), 1u);
  const std::string path = calls("capture.screen")[0].arg("path");
  EXPECT_EQ(path, "/sim/data/" + shooter().fileName);
  EXPECT_EQ(a.services.log.count("share.open"), 0u) << "nothing is shared before the file exists";

  a.services.capture.land_waiting();
  a.frames(2);
  auto shared = calls("share.open");
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(shared[0].to_string(), "share.open caption=Quellory link=https://links.test/link_web_page image=" + path);
  EXPECT_TRUE(a.active("cap_b"));
  EXPECT_FALSE(shooter().isShoot);
}

TEST_F(Photo, AShotThatNeverLandsGivesTheButtonBackAfterFiveSeconds) {
  a.services.capture.writes = false;
  Logged log;
  press();
  a.run(4.5);
  EXPECT_FALSE(a.active("cap_b"));
  EXPECT_TRUE(shooter().isShoot);
  a.run(0.7);
  EXPECT_TRUE(a.active("cap_b"));
  EXPECT_FALSE(shooter().isShoot);
  EXPECT_TRUE(a.active("shot_failed")) << "the player is told";
  EXPECT_EQ(log.count_with("capture: the photo /sim/data/"), 1);
  EXPECT_EQ(a.services.log.count("share.open"), 0u);
  a.run(3.5);
  EXPECT_FALSE(a.active("shot_failed"));

  // The next press is a fresh shot.
  a.services.capture.writes = true;
  press();
  a.frames(3);
  EXPECT_EQ(a.services.log.count("capture.screen"), 2u);
  EXPECT_EQ(a.services.log.count("share.open"), 1u);
}

TEST_F(Photo, NamesUseTheTwentyFourHourClockAndNeverOverwrite) {
  // 13:05:09 in the afternoon.
  a.shift_clock(TimeSpan::from_seconds(4 * 3600 + 5 * 60 + 9) -
                TimeSpan::from_ticks(a.clock.now().ticks() % kTicksPerSecond));
  const DateTime at = a.clock.now();
  shooter().Shoot();
  a.frames(3);
  const std::string first = shooter().fileName;
  EXPECT_EQ(first.substr(0, 14), "20260101130509");
  EXPECT_EQ(first.size(), std::string("yyyyMMddHHmmssfff.png").size());

  // Another shot stamped with the very same moment gets its own name.
  a.shift_clock(at - a.clock.now());
  shooter().Shoot();
  a.frames(3);
  EXPECT_EQ(shooter().fileName, first.substr(0, 17) + "_2.png");
  EXPECT_EQ(a.services.log.count("share.open"), 2u);
}

}  // namespace
}  // namespace q::test
