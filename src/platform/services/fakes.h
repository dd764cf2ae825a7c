#pragma once
// Recording fakes of every outside service, for tests and the headless runner.
// Each fake writes every call the game makes to a shared ServiceLog (queries
// such as "is an interstitial loaded" are not recorded) and offers a test side
// to steer it: outcomes to choose, events to emit, answers to deliver.
//
// Answers that a real service gives later wait in the fake until the world
// calls pump() (once per frame in the runner), so they never arrive inside the
// call that asked for them.
//
// Operations recorded, with their arguments in order:
//   ads.banner_request test_devices     ads.banner_destroy
//   ads.interstitial_load test_devices  ads.interstitial_destroy  ads.interstitial_show
//   ads2.start  ads2.set_receiver name  ads2.interstitial_preload  ads2.interstitial_show
//   ads2.rewarded_load  ads2.rewarded_show
//   video.show
//   notifications.schedule id delay title message ticker sound vibrate lights
//                          small_icon small_icon_color large_icon
//   notifications.cancel_all
//   share.open caption link image       browser.open url
//   fade.load scene seconds             cloud.query class order_desc limit
//   multitouch.set enabled              capture.screen path
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/services/service_log.h"
#include "platform/services/services.h"

namespace q {

class FakeAdBanner final : public AdBanner {
 public:
  enum class Outcome { loaded, failed, pending };
  enum class State { none, loading, loaded, shown };

  explicit FakeAdBanner(ServiceLog& log) : log_(log) {}

  void set_events(Events events) override;
  void request_banner(const AdRequest& request) override;
  void destroy_banner() override;
  void load_interstitial(const AdRequest& request) override;
  void destroy_interstitial() override;
  bool interstitial_loaded() const override { return state_ == State::loaded; }
  void show_interstitial() override;

  // What later loads do: succeed or fail at the next pump, or wait for finish_load.
  Outcome load_outcome = Outcome::loaded;
  // Delivers the result of a load made since the last pump.
  void pump();
  // Ends a loading interstitial now, with its event; false when none is loading.
  bool finish_load(bool ok);
  // The player closes the shown interstitial; false when none is shown.
  bool close_interstitial();

  State interstitial_state() const { return state_; }
  bool banner_visible() const { return banner_; }

 private:
  ServiceLog& log_;
  Events events_;
  State state_ = State::none;
  bool banner_ = false;
  bool result_due_ = false;  // a load result waits for the next pump
  bool result_ok_ = false;
};

class FakeAdNetwork2 final : public AdNetwork2 {
 public:
  explicit FakeAdNetwork2(ServiceLog& log) : log_(log) {}

  void set_event_sink(EventSink sink) override { sink_ = std::move(sink); }
  void start() override;
  void set_receiver(const std::string& object_name) override;
  void preload_interstitial() override;
  void show_interstitial() override;
  void load_rewarded() override;
  void show_rewarded() override;

  // Sends an event string to the named receiver now, as the network would.
  // False (and nothing sent) when no receiver is named or no sink is set.
  bool emit(const std::string& event);
  const std::string& receiver() const { return receiver_; }
  bool started() const { return started_; }

 private:
  ServiceLog& log_;
  EventSink sink_;
  std::string receiver_;
  bool started_ = false;
};

class FakeVideoAds final : public VideoAds {
 public:
  explicit FakeVideoAds(ServiceLog& log) : log_(log) {}
  void show_direct_play() override;

  bool ready = true;  // whether a video is there to play
  int played() const { return played_; }

 private:
  ServiceLog& log_;
  int played_ = 0;
};

class FakeNotifications final : public Notifications {
 public:
  explicit FakeNotifications(ServiceLog& log) : log_(log) {}
  void schedule(const Notification& notification) override;
  void cancel_all() override;

  // Scheduled and not cancelled, oldest first.
  const std::vector<Notification>& pending() const { return pending_; }

 private:
  ServiceLog& log_;
  std::vector<Notification> pending_;
};

class FakeShareSheet final : public ShareSheet {
 public:
  explicit FakeShareSheet(ServiceLog& log) : log_(log) {}
  void open(const std::string& caption, const std::string& link, const std::string& image_path) override;

 private:
  ServiceLog& log_;
};

class FakeBrowser final : public Browser {
 public:
  explicit FakeBrowser(ServiceLog& log) : log_(log) {}
  void open(const std::string& url) override;
  void open_file(const std::string& path) override;

 private:
  ServiceLog& log_;
};

class FakeSceneFade final : public SceneFade {
 public:
  explicit FakeSceneFade(ServiceLog& log) : log_(log) {}
  void set_loader(Loader loader) override { loader_ = std::move(loader); }
  void fade_and_load(const std::string& scene, float fade_seconds) override;

  // True: the loader runs inside fade_and_load. False: loads wait for finish().
  bool immediate = true;
  // Runs the waiting loads in order; returns how many ran.
  std::size_t finish();
  const std::vector<std::string>& waiting() const { return waiting_; }

 private:
  void load(const std::string& scene);
  ServiceLog& log_;
  Loader loader_;
  std::vector<std::string> waiting_;
};

class FakeCloudQuery final : public CloudQuery {
 public:
  explicit FakeCloudQuery(ServiceLog& log) : log_(log) {}
  void find(const CloudQueryRequest& query, Done done) override;

  // The store the fake answers from.
  void add(const std::string& class_name, CloudRecord record);
  // While set, queries are answered with an error.
  bool fail = false;
  // Answers every query made so far, oldest first; returns how many. Queries made
  // by a completion handler wait for the next delivery.
  std::size_t deliver();
  std::size_t waiting() const { return queries_.size(); }

 private:
  struct Asked {
    CloudQueryRequest request;
    Done done;
  };
  ServiceLog& log_;
  std::map<std::string, std::vector<CloudRecord>> store_;
  std::vector<Asked> queries_;
};

// Answers "https://links.test/<key>" for a key that was not set, so a test can tell
// which setting a button read.
class FakeBuildSettings final : public BuildSettings {
 public:
  std::string get(const std::string& key) const override;
  void put(const std::string& key, const std::string& value) override { values_[key] = value; }
  void set(const std::string& key, std::string value) { values_[key] = std::move(value); }

 private:
  std::map<std::string, std::string> values_;
};

class FakeSystemLanguage final : public SystemLanguage {
 public:
  std::string name() const override { return name_; }
  void set(std::string language) { name_ = std::move(language); }

 private:
  std::string name_ = "English";
};

class FakeReachability final : public Reachability {
 public:
  bool internet_reachable() const override { return reachable_; }
  void set(bool reachable) { reachable_ = reachable; }

 private:
  bool reachable_ = true;
};

class FakeMultiTouch final : public MultiTouch {
 public:
  explicit FakeMultiTouch(ServiceLog& log) : log_(log) {}
  void set_enabled(bool enabled) override;
  bool enabled() const { return enabled_; }

 private:
  ServiceLog& log_;
  bool enabled_ = true;
};

// Keeps captures in memory; nothing is written to disk.
class FakeScreenCapture final : public ScreenCapture {
 public:
  explicit FakeScreenCapture(ServiceLog& log) : log_(log) {}
  void capture(const std::string& path) override;
  bool exists(const std::string& path) const override { return landed_.contains(path); }
  std::string folder() const override { return data_folder; }

  std::string data_folder = "/sim/data";

  // True: a capture exists at once. False: it waits for land_waiting().
  bool writes = true;
  // Makes the waiting captures exist; returns how many.
  std::size_t land_waiting();

 private:
  ServiceLog& log_;
  std::set<std::string> landed_;
  std::vector<std::string> waiting_;
};

// One fake of each service sharing one log, and the bundle that points at them.
class FakeServices {
 public:
  FakeServices();
  FakeServices(const FakeServices&) = delete;
  FakeServices& operator=(const FakeServices&) = delete;

  // Delivers what the fakes hold for the next frame: ad load results, cloud answers.
  void pump();

  ServiceLog log;
  FakeAdBanner ads{log};
  FakeAdNetwork2 ads2{log};
  FakeVideoAds video{log};
  FakeNotifications notifications{log};
  FakeShareSheet share{log};
  FakeBrowser browser{log};
  FakeSceneFade fade{log};
  FakeCloudQuery cloud{log};
  FakeSystemLanguage language;
  FakeReachability reachability;
  FakeMultiTouch multitouch{log};
  FakeScreenCapture capture{log};
  FakeBuildSettings settings;

  Services services;
};

}  // namespace q
