/*
 * Calls the fake services through the interfaces in the Services bundle, then checks the text left
 * in the shared call log and the state each fake keeps. Work that would finish later, such as an
 * ad load or a cloud query, waits until the test pumps, delivers or finishes it, so the test
 * decides when callbacks run. The fake's own members set up outcomes and release waiting work,
 * while the interface side is what the game would use. Every test builds its own fakes or log, so
 * no calls carry over between tests.
 */
#include "platform/services/fakes.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Renders the calls in the order they were made, so a failed comparison prints readable text.
std::vector<std::string> lines(std::span<const q::ServiceCall> calls) {
  std::vector<std::string> out;
  for (const q::ServiceCall& c : calls) out.push_back(c.to_string());
  return out;
}

// The game only sees the Services bundle; every call lands in the log by its
// agreed name, with its arguments in order and formatted the same way every run.
TEST(FakeServices, RecordEveryCallByNameWithArgs) {
  q::FakeServices fakes;
  const q::Services& s = fakes.services;
  // Stops here if a service is missing, since everything below goes through the bundle's pointers.
  ASSERT_TRUE(s.complete());
  std::vector<std::string> loaded;
  // The lambda writes to a local by reference, so loaded has to outlive every fade started here.
  s.fade->set_loader([&](const std::string& scene) { loaded.push_back(scene); });

  q::Notification n;
  n.id = 12345;
  n.delay_seconds = 86400;
  n.title = "Whale shark";
  n.message = "Whale shark seems to be sad.";
  n.ticker = "Ticker";
  n.sound = n.vibrate = n.lights = true;
  n.small_icon = "heart";
  n.small_icon_color = {0, 0.5f, 0, 1};
  n.large_icon = "app_icon";
  s.notifications->schedule(n);
  // The same object is changed and scheduled again. The first log line still shows 86400, because
  // a call is recorded as it was when made, and the repeated id does not replace the first pending
  // entry.
  n.delay_seconds = 216000;
  n.title = "ジンベイザメ";
  s.notifications->schedule(n);
  EXPECT_EQ(fakes.notifications.pending().size(), 2u);
  s.notifications->cancel_all();
  EXPECT_TRUE(fakes.notifications.pending().empty());

  const q::AdRequest req{{"SIMULATOR", "自分のiPhoneのUDID"}};
  s.ads->request_banner(req);
  s.ads->destroy_banner();
  s.ads->load_interstitial(req);
  s.ads->destroy_interstitial();
  // Nothing is loaded at this point, yet the call is still logged: the log records what was asked,
  // not what succeeded.
  s.ads->show_interstitial();
  s.ads2->start();
  s.ads2->preload_interstitial();
  s.ads2->load_rewarded();
  s.ads2->set_receiver("score");
  s.ads2->show_interstitial();
  s.ads2->show_rewarded();
  s.video->show_direct_play();
  s.share->open("Quellory", "https://example.invalid/game", "/data/20240101093015123.png");
  s.browser->open("https://example.invalid/privacy");
  s.fade->fade_and_load("esa", 0.3f);
  // No pump follows, so the null completion is not reached for an answer in this test.
  s.cloud->find({"Score", "score", 0}, nullptr);
  s.multitouch->set_enabled(false);
  s.capture->capture("/data/shot.png");

  // Values with spaces are quoted and others left bare, so the Japanese title has no quotes. A
  // call without arguments is just its name, and lists are joined with commas.
  const std::vector<std::string> want = {
      "notifications.schedule id=12345 delay=86400 title=\"Whale shark\" "
      "message=\"Whale shark seems to be sad.\" ticker=Ticker sound=true vibrate=true lights=true "
      "small_icon=heart small_icon_color=0,0.5,0,1 large_icon=app_icon",
      "notifications.schedule id=12345 delay=216000 title=ジンベイザメ "
      "message=\"Whale shark seems to be sad.\" ticker=Ticker sound=true vibrate=true lights=true "
      "small_icon=heart small_icon_color=0,0.5,0,1 large_icon=app_icon",
      "notifications.cancel_all",
      "ads.banner_request test_devices=SIMULATOR,自分のiPhoneのUDID",
      "ads.banner_destroy",
      "ads.interstitial_load test_devices=SIMULATOR,自分のiPhoneのUDID",
      "ads.interstitial_destroy",
      "ads.interstitial_show",
      "ads2.start",
      "ads2.interstitial_preload",
      "ads2.rewarded_load",
      "ads2.set_receiver name=score",
      "ads2.interstitial_show",
      "ads2.rewarded_show",
      "video.show",
      "share.open caption=Quellory link=https://example.invalid/game "
      "image=/data/20240101093015123.png",
      "browser.open url=https://example.invalid/privacy",
      "fade.load scene=esa seconds=0.3",
      "cloud.query class=Score order_desc=score limit=0",
      "multitouch.set enabled=false",
      "capture.screen path=/data/shot.png",
  };
  // Compares the complete log, so one extra, missing or reordered call fails the test.
  EXPECT_EQ(lines(fakes.log.all()), want);

  // By default the fade runs its loader without waiting for a pump.
  EXPECT_EQ(loaded, std::vector<std::string>{"esa"});
  EXPECT_FALSE(fakes.multitouch.enabled());
  EXPECT_TRUE(s.capture->exists("/data/shot.png"));
  EXPECT_FALSE(s.capture->exists("/data/other.png"));
  EXPECT_EQ(fakes.log.count("notifications.schedule"), 2u);
  EXPECT_EQ(fakes.log.count("browser.open"), 1u);
  EXPECT_EQ(fakes.log.count("ads.banner"), 0u);  // whole names only
  // Checked before the pointer is used. Two schedules match, and the later one is returned, hence
  // 216000 and not 86400.
  ASSERT_NE(fakes.log.last("notifications.schedule"), nullptr);
  EXPECT_EQ(fakes.log.last("notifications.schedule")->arg("delay"), "216000");
}

TEST(ServiceLog, MarksAndValueFormatting) {
  q::ServiceLog log;
  log.record("browser.open", {q::call_arg("url", "a")});
  // A mark is a position in the log: taken after one call, it leaves that call out and yields just
  // the two recorded next.
  std::size_t mark = log.mark();
  EXPECT_TRUE(log.since(mark).empty());
  log.record("browser.open", {q::call_arg("url", "b")});
  log.record("fade.load", {q::call_arg("scene", "shop_main"), q::call_arg("seconds", 0.3f)});
  auto fresh = log.since(mark);
  ASSERT_EQ(fresh.size(), 2u);
  EXPECT_EQ(fresh[0].arg("url"), "b");
  EXPECT_EQ(fresh[1].arg("scene"), "shop_main");
  EXPECT_EQ(fresh[1].arg("nothing"), "");
  // A mark beyond the end gives an empty result and must not read out of range.
  EXPECT_TRUE(log.since(log.mark() + 5).empty());

  // Numbers print in short form: a float 0.3 must not show the digits it gains as a double, whole
  // doubles lose the decimal point, and negative zero loses its sign. The text case guards against
  // a string literal turning into a bool.
  struct Case {
    q::ServiceArg arg;
    std::string want;
  } cases[] = {
      {q::call_arg("v", 0.3f), "0.3"},
      {q::call_arg("v", 86400.0), "86400"},
      {q::call_arg("v", -0.0f), "0"},
      {q::call_arg("v", 1e-5f), "1e-05"},
      {q::call_arg("v", 0.1f + 0.2f), "0.3"},
      {q::call_arg("v", 2.5), "2.5"},
      {q::call_arg("v", 2147483646), "2147483646"},
      {q::call_arg("v", std::int64_t{-7}), "-7"},
      {q::call_arg("v", true), "true"},
      {q::call_arg("v", "text"), "text"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.arg.value, c.want);

  // Empty values and those with an equals sign are quoted to keep the line unambiguous. A newline
  // is written as an escape, so a call always stays on one line.
  q::ServiceCall odd{"x.y", {q::call_arg("a", ""), q::call_arg("b", "k=v"), q::call_arg("c", "l1\n\"q\"\\")}};
  EXPECT_EQ(odd.to_string(), R"(x.y a="" b="k=v" c="l1\n\"q\"\\")");
}

TEST(FakeAdBanner, InterstitialLifecycleReachesTheEvents) {
  q::FakeServices fakes;
  q::AdBanner& ads = *fakes.services.ads;
  std::vector<std::string> events;
  // The three handlers are given in the order loaded, failed, closed.
  ads.set_events(
      {[&] { events.push_back("loaded"); }, [&] { events.push_back("failed"); }, [&] { events.push_back("closed"); }});

  // Results come at the next pump, never inside the load call.
  ads.load_interstitial({});
  EXPECT_FALSE(ads.interstitial_loaded());
  EXPECT_TRUE(events.empty());
  fakes.pump();
  EXPECT_TRUE(ads.interstitial_loaded());
  ads.show_interstitial();
  EXPECT_EQ(fakes.ads.interstitial_state(), q::FakeAdBanner::State::shown);
  EXPECT_TRUE(fakes.ads.close_interstitial());
  // Nothing is showing any more, so a second close is refused and sends no second event.
  EXPECT_FALSE(fakes.ads.close_interstitial());

  fakes.ads.load_outcome = q::FakeAdBanner::Outcome::failed;
  ads.load_interstitial({});
  fakes.pump();
  EXPECT_FALSE(ads.interstitial_loaded());

  // A destroyed interstitial's result is dropped.
  fakes.ads.load_outcome = q::FakeAdBanner::Outcome::loaded;
  ads.load_interstitial({});
  // Destroyed between the load and the pump, so the pump below must add no "loaded" entry.
  ads.destroy_interstitial();
  fakes.pump();

  fakes.ads.load_outcome = q::FakeAdBanner::Outcome::pending;
  ads.load_interstitial({});
  // With a pending outcome even the pump leaves the load open, until finish_load settles it by
  // hand, and only once.
  fakes.pump();
  EXPECT_FALSE(ads.interstitial_loaded());
  EXPECT_TRUE(fakes.ads.finish_load(true));
  EXPECT_TRUE(ads.interstitial_loaded());
  EXPECT_FALSE(fakes.ads.finish_load(true));

  // Five loads, four events: one loaded and closed, one failed, one dropped, and the last one
  // loaded by hand.
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "closed", "failed", "loaded"}));
}

TEST(FakeAdNetwork2, EmittedEventReachesTheNamedReceiver) {
  q::FakeServices fakes;
  std::vector<std::string> got;
  fakes.services.ads2->set_event_sink(
      [&](const std::string& receiver, const std::string& ev) { got.push_back(receiver + ":" + ev); });
  // Without a receiver the event is refused and not kept for later, so it is absent from got.
  EXPECT_FALSE(fakes.ads2.emit("LOADEDINTER"));  // nobody named yet
  fakes.services.ads2->set_receiver("score");
  EXPECT_TRUE(fakes.ads2.emit("DISPLAYEDINTER"));
  EXPECT_EQ(got, std::vector<std::string>{"score:DISPLAYEDINTER"});
  EXPECT_EQ(fakes.log.count("ads2.set_receiver"), 1u);
}

TEST(FakeCloudQuery, AnswersOnDeliverOrderedAndLimited) {
  q::FakeServices fakes;
  // The name repeats the score, so the order of the answers can be read from the names alone.
  for (const char* v : {"99", "120", "7", "abc"}) fakes.cloud.add("Score", {{"score", v}, {"name", v}});
  fakes.cloud.add("Score", {{"name", "none"}});
  // Would come first with its 1000 if the query mixed classes.
  fakes.cloud.add("Other", {{"score", "1000"}});

  std::vector<std::string> order;
  int calls = 0;
  bool error = true;
  auto names = [&](const std::vector<q::CloudRecord>& records, bool err) {
    ++calls;
    error = err;
    // Each answer replaces the one before, so the checks see only the latest query.
    order.clear();
    for (const q::CloudRecord& r : records) order.push_back(r.at("name"));
  };

  // A limit of 0 means no limit: all five Score records come back. Sorted as text, "99" would come
  // before "120".
  fakes.services.cloud->find({"Score", "score", 0}, names);
  EXPECT_EQ(calls, 0);
  fakes.pump();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(error);
  // Numbers by value, text after them, a record without the field last.
  EXPECT_EQ(order, (std::vector<std::string>{"120", "99", "7", "abc", "none"}));

  fakes.services.cloud->find({"Score", "score", 2}, names);
  fakes.cloud.deliver();
  EXPECT_EQ(order.size(), 2u);

  fakes.cloud.fail = true;
  // A failed query still runs its completion, with the error flag set and no records.
  fakes.services.cloud->find({"Score", "score", 0}, names);
  fakes.cloud.deliver();
  EXPECT_TRUE(error);
  EXPECT_TRUE(order.empty());

  // A query asked from inside a completion waits for the next delivery.
  fakes.cloud.fail = false;
  fakes.services.cloud->find({"Score", "score", 0}, [&](const std::vector<q::CloudRecord>&, bool) {
    fakes.services.cloud->find({"Score", "score", 0}, names);
  });
  // One query is answered and the one asked inside it is left waiting. Were it served in the same
  // delivery, a completion that always asks again would never end.
  EXPECT_EQ(fakes.cloud.deliver(), 1u);
  EXPECT_EQ(fakes.cloud.waiting(), 1u);
}

TEST(FakeServices, SettableStateAndDeferredAnswers) {
  q::FakeServices fakes;
  const q::Services& s = fakes.services;
  EXPECT_EQ(s.language->name(), "English");
  fakes.language.set("Japanese");
  EXPECT_EQ(s.language->name(), "Japanese");
  EXPECT_TRUE(s.reachability->internet_reachable());
  fakes.reachability.set(false);
  EXPECT_FALSE(s.reachability->internet_reachable());

  std::vector<std::string> loaded;
  s.fade->set_loader([&](const std::string& scene) { loaded.push_back(scene); });
  // Holds the scene load back until finish, which returns how many fades it completed.
  fakes.fade.immediate = false;
  s.fade->fade_and_load("shop_main", 0.3f);
  EXPECT_TRUE(loaded.empty());
  EXPECT_EQ(fakes.fade.finish(), 1u);
  EXPECT_EQ(loaded, std::vector<std::string>{"shop_main"});

  // Makes a capture behave like one still being written: the path does not exist until
  // land_waiting lets it land.
  fakes.capture.writes = false;
  s.capture->capture("/data/a.png");
  EXPECT_FALSE(s.capture->exists("/data/a.png"));
  EXPECT_EQ(fakes.capture.land_waiting(), 1u);
  EXPECT_TRUE(s.capture->exists("/data/a.png"));
}

}  // namespace
