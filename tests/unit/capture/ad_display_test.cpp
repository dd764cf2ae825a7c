// The banner-and-interstitial component: retrying a show while loading, and reconnecting
// after a failed load.
#include <gtest/gtest.h>

#include "state/ad_display.h"
#include "support/game_fixture.h"

namespace q {
namespace {

struct Ads : test::GameFixture {
  AdDisplayScript& ads() { return *world().find("score")->get<AdDisplayScript>(); }
};

TEST_F(Ads, CreationRequestsAnInterstitialAndABottomBanner) {
  launch();
  EXPECT_EQ(calls("ads.interstitial_load"), 1u);
  EXPECT_EQ(calls("ads.banner_request"), 1u);
  EXPECT_EQ(services.log.last("ads.banner_request")->arg("test_devices"), "SIMULATOR,自分のiPhoneのUDID");
}

TEST_F(Ads, AShowWaitsUpToTenRetriesForALoadingInterstitial) {
  launch();
  ads().InterstitialShow();
  run(0.55);  // five retries in
  EXPECT_EQ(calls("ads.interstitial_show"), 0u);
  services.ads.finish_load(true);
  run(0.15);
  EXPECT_EQ(calls("ads.interstitial_show"), 1u);
  EXPECT_EQ(ads().reShowCount, 0);
}

TEST_F(Ads, AShowGivesUpAfterAboutASecond) {
  launch();
  ads().InterstitialShow();
  run(2.0);
  EXPECT_EQ(calls("ads.interstitial_show"), 0u);
  EXPECT_EQ(ads().reShowCount, 0);
  services.ads.finish_load(true);
  run(1.0);
  EXPECT_EQ(calls("ads.interstitial_show"), 0u) << "nothing is owed after giving up";
}

TEST_F(Ads, ClosingLoadsTheNextAtOnce) {
  launch();
  services.ads.finish_load(true);
  ads().InterstitialShow();
  ASSERT_TRUE(services.ads.close_interstitial());
  EXPECT_EQ(calls("ads.interstitial_destroy"), 1u);
  EXPECT_EQ(calls("ads.interstitial_load"), 2u);
}

TEST_F(Ads, AFailedLoadRetriesEveryThirtySecondsUntilTheNetworkReturns) {
  launch();
  services.reachability.set(false);
  services.ads.finish_load(false);
  // Online just before the first check: nothing at 29.9 s, the request at 30.1 s.
  run(29.5);
  services.reachability.set(true);
  run(0.4);
  EXPECT_EQ(calls("ads.interstitial_load"), 1u) << "checked before 30 s";
  run(0.2);
  EXPECT_EQ(calls("ads.interstitial_load"), 2u) << "no check at 30 s";
  // That load fails too: the first check is offline, the second, 60 s on, finds it.
  services.reachability.set(false);
  services.ads.finish_load(false);
  run(30.5);
  services.reachability.set(true);
  run(29.3);
  EXPECT_EQ(calls("ads.interstitial_load"), 2u) << "checked between 30 s and 60 s";
  run(0.4);
  EXPECT_EQ(calls("ads.interstitial_load"), 3u) << "no check at 60 s";
  run(120);
  EXPECT_EQ(calls("ads.interstitial_load"), 3u) << "one new request, then the sequence ends";
}

}  // namespace
}  // namespace q
