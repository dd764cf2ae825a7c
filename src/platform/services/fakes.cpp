#include "platform/services/fakes.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/core/log.h"

namespace q {
namespace {

std::string join(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& s : items) {
    if (!out.empty()) out += ',';
    out += s;
  }
  return out;
}

// The whole string must parse: "12" gives 12, while "12abc", an empty string or a value out of
// range gives nullopt and is ordered as text.
std::optional<double> as_number(const std::string& s) {
  double v = 0;
  auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

// Larger first: numbers by value, then text that is not a number, then records
// without the field. Keeping the three groups apart keeps the order consistent.
bool before(const CloudRecord& a, const CloudRecord& b, const std::string& key) {
  auto ia = a.find(key), ib = b.find(key);
  // Two records that both lack the field compare as equal, so the stable sort leaves them in the
  // order they were added.
  if (ib == b.end()) return ia != a.end();
  if (ia == a.end()) return false;
  auto na = as_number(ia->second), nb = as_number(ib->second);
  // By value "10" comes before "9"; compared as text it would come after.
  if (na && nb) return *na > *nb;
  if (na || nb) return na.has_value();
  return ia->second > ib->second;
}

}  // namespace

// --- banner and interstitial ---

void FakeAdBanner::set_events(Events events) { events_ = std::move(events); }

void FakeAdBanner::request_banner(const AdRequest& request) {
  log_.record("ads.banner_request", {call_arg("test_devices", join(request.test_devices))});
  banner_ = true;
}

void FakeAdBanner::destroy_banner() {
  log_.record("ads.banner_destroy");
  banner_ = false;
}

void FakeAdBanner::load_interstitial(const AdRequest& request) {
  log_.record("ads.interstitial_load", {call_arg("test_devices", join(request.test_devices))});
  state_ = State::loading;
  // The outcome is fixed here, so changing load_outcome later does not affect this load. With
  // pending nothing falls due, and the state stays loading until finish_load().
  result_due_ = load_outcome != Outcome::pending;
  result_ok_ = load_outcome == Outcome::loaded;
}

void FakeAdBanner::destroy_interstitial() {
  log_.record("ads.interstitial_destroy");
  state_ = State::none;
  // Drops a result still waiting, so a destroyed load raises no event at the next pump.
  result_due_ = false;
}

void FakeAdBanner::show_interstitial() {
  log_.record("ads.interstitial_show");
  // The call is logged in any state, but only a loaded interstitial becomes shown.
  if (state_ == State::loaded) state_ = State::shown;
}

void FakeAdBanner::pump() {
  if (!result_due_) return;
  result_due_ = false;
  finish_load(result_ok_);
}

bool FakeAdBanner::finish_load(bool ok) {
  if (state_ != State::loading) return false;
  // Flag and state are settled before the handler runs. It can then show the loaded ad at once, or
  // start a new load whose result stays due for the next pump. Clearing the flag also stops pump()
  // from delivering again after a direct call.
  result_due_ = false;
  state_ = ok ? State::loaded : State::none;
  // A copy, so a handler that sets new events does not pull the rug from under itself.
  auto handler = ok ? events_.interstitial_loaded : events_.interstitial_failed;
  if (handler) handler();
  return true;
}

bool FakeAdBanner::close_interstitial() {
  if (state_ != State::shown) return false;
  // Reset before the handler, which may start the next load; resetting afterwards would wipe out
  // that loading state.
  state_ = State::none;
  auto handler = events_.interstitial_closed;
  if (handler) handler();
  return true;
}

// --- second ad network ---

void FakeAdNetwork2::start() {
  log_.record("ads2.start");
  started_ = true;
}

void FakeAdNetwork2::set_receiver(const std::string& object_name) {
  log_.record("ads2.set_receiver", {call_arg("name", object_name)});
  receiver_ = object_name;
}

// These four calls only leave a log entry; a test plays the network's reply through emit().
void FakeAdNetwork2::preload_interstitial() { log_.record("ads2.interstitial_preload"); }
void FakeAdNetwork2::show_interstitial() { log_.record("ads2.interstitial_show"); }
void FakeAdNetwork2::load_rewarded() { log_.record("ads2.rewarded_load"); }
void FakeAdNetwork2::show_rewarded() { log_.record("ads2.rewarded_show"); }

bool FakeAdNetwork2::emit(const std::string& event) {
  if (receiver_.empty() || !sink_) return false;
  // Called through a copy, since the handler may install another sink while this one is running.
  auto sink = sink_;
  std::string receiver = receiver_;  // the handler may name a new receiver
  sink(receiver, event);
  return true;
}

// --- video, notifications, links ---

void FakeVideoAds::show_direct_play() {
  log_.record("video.show");
  // A call with no video ready is still logged but not counted as played.
  if (ready) ++played_;
}

void FakeNotifications::schedule(const Notification& n) {
  log_.record("notifications.schedule",
              {call_arg("id", static_cast<std::int64_t>(n.id)), call_arg("delay", n.delay_seconds),
               call_arg("title", n.title), call_arg("message", n.message), call_arg("ticker", n.ticker),
               call_arg("sound", n.sound), call_arg("vibrate", n.vibrate), call_arg("lights", n.lights),
               call_arg("small_icon", n.small_icon), call_arg("small_icon_color", n.small_icon_color),
               call_arg("large_icon", n.large_icon)});
  // Entries are not merged by id: scheduling the same id twice leaves two pending.
  pending_.push_back(n);
}

void FakeNotifications::cancel_all() {
  log_.record("notifications.cancel_all");
  pending_.clear();
}

void FakeShareSheet::open(const std::string& caption, const std::string& link, const std::string& image_path) {
  log_.record("share.open", {call_arg("caption", caption), call_arg("link", link), call_arg("image", image_path)});
}

void FakeBrowser::open(const std::string& url) { log_.record("browser.open", {call_arg("url", url)}); }

void FakeBrowser::open_file(const std::string& path) { log_.record("browser.open_file", {call_arg("path", path)}); }

// --- scene fade ---

void FakeSceneFade::fade_and_load(const std::string& scene, float fade_seconds) {
  log_.record("fade.load", {call_arg("scene", scene), call_arg("seconds", fade_seconds)});
  if (immediate) {
    load(scene);
  } else {
    waiting_.push_back(scene);
  }
}

std::size_t FakeSceneFade::finish() {
  std::vector<std::string> due;
  // Swapped out so that a loader asking for another fade adds to a fresh list, not the one being
  // walked. That scene waits for the next finish().
  due.swap(waiting_);
  for (const std::string& scene : due) load(scene);
  return due.size();
}

void FakeSceneFade::load(const std::string& scene) {
  if (!loader_) {
    log_line("services", "scene fade has no loader; \"" + scene + "\" was not loaded");
    return;
  }
  auto loader = loader_;
  loader(scene);
}

// --- cloud query ---

void FakeCloudQuery::find(const CloudQueryRequest& query, Done done) {
  log_.record("cloud.query", {call_arg("class", query.class_name), call_arg("order_desc", query.descending_by),
                              call_arg("limit", query.limit)});
  // The request is kept by value and the store is read only at delivery, so records added in
  // between are part of the answer.
  queries_.push_back({query, std::move(done)});
}

void FakeCloudQuery::add(const std::string& class_name, CloudRecord record) {
  store_[class_name].push_back(std::move(record));
}

std::size_t FakeCloudQuery::deliver() {
  std::vector<Asked> due;
  due.swap(queries_);
  for (Asked& asked : due) {
    std::vector<CloudRecord> records;
    if (!fail) {
      auto it = store_.find(asked.request.class_name);
      // A copy, so sorting and trimming leave the store as it was. An unknown class gives an empty
      // list, not an error.
      if (it != store_.end()) records = it->second;
      if (!asked.request.descending_by.empty()) {
        const std::string& key = asked.request.descending_by;
        std::stable_sort(records.begin(), records.end(),
                         [&key](const CloudRecord& a, const CloudRecord& b) { return before(a, b, key); });
      }
      // Trimmed after sorting, so a limit of 2 on five records keeps the top two. Zero or a
      // negative limit means no limit.
      if (asked.request.limit > 0 && records.size() > static_cast<std::size_t>(asked.request.limit)) {
        records.resize(static_cast<std::size_t>(asked.request.limit));
      }
    }
    if (asked.done) asked.done(records, fail);
  }
  return due.size();
}

// --- multi-touch, capture ---

void FakeMultiTouch::set_enabled(bool enabled) {
  log_.record("multitouch.set", {call_arg("enabled", enabled)});
  enabled_ = enabled;
}

void FakeScreenCapture::capture(const std::string& path) {
  log_.record("capture.screen", {call_arg("path", path)});
  if (writes) {
    landed_.insert(path);
  } else {
    waiting_.push_back(path);
  }
}

std::size_t FakeScreenCapture::land_waiting() {
  // Counts requests, not distinct paths: one path captured twice while waiting returns 2 but lands
  // once.
  std::size_t n = waiting_.size();
  landed_.insert(waiting_.begin(), waiting_.end());
  waiting_.clear();
  return n;
}

// --- the bundle ---

std::string FakeBuildSettings::get(const std::string& key) const {
  auto it = values_.find(key);
  return it != values_.end() ? it->second : "https://links.test/" + key;
}

// The bundle holds plain pointers to this object's own members, so it is valid only while this
// object lives.
FakeServices::FakeServices() {
  services.ads = &ads;
  services.ads2 = &ads2;
  services.video = &video;
  services.notifications = &notifications;
  services.share = &share;
  services.browser = &browser;
  services.fade = &fade;
  services.cloud = &cloud;
  services.language = &language;
  services.reachability = &reachability;
  services.multitouch = &multitouch;
  services.capture = &capture;
  services.settings = &settings;
}

void FakeServices::pump() {
  // Ads go first, so a cloud query made by an ad handler is answered in this same pump, while an
  // interstitial load started by a cloud handler waits for the next.
  ads.pump();
  cloud.deliver();
}

}  // namespace q
