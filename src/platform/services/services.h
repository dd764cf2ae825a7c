#pragma once
// The outside services the game talks to, one small interface each, and the
// `Services` bundle the world carries. Desktop forms live in apps/desktop,
// recording fakes in fakes.h.
//
// Everything here runs on the main thread: a service that answers later (an ad
// that finished loading, a cloud query, an ad network's event string) calls
// back from the frame loop, never from inside the call that started it.
//
// Ad unit identifiers, backend keys and the links the game opens are settings;
// the services take them from their configuration, so none passes through here
// except the links handed to the browser and the share sheet.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/math/math.h"

namespace q {

// What every ad request carries besides the unit identifier.
struct AdRequest {
  std::vector<std::string> test_devices;
};

// The banner-and-interstitial network. Holds one bottom banner and one interstitial.
class AdBanner {
 public:
  struct Events {
    std::function<void()> interstitial_loaded;
    std::function<void()> interstitial_failed;  // failed to load
    std::function<void()> interstitial_closed;  // the player closed a shown one
  };

  virtual ~AdBanner() = default;
  // Set once by the ad component; replaces any earlier set.
  virtual void set_events(Events events) = 0;
  // A standard-size banner at the bottom of the screen. Does not remove one already shown.
  virtual void request_banner(const AdRequest& request) = 0;
  virtual void destroy_banner() = 0;
  // Creates a fresh interstitial and starts loading it; the result comes as an event.
  virtual void load_interstitial(const AdRequest& request) = 0;
  // Drops the current interstitial; its pending events are not delivered.
  virtual void destroy_interstitial() = 0;
  virtual bool interstitial_loaded() const = 0;
  // Shows the loaded interstitial; does nothing when none is loaded.
  virtual void show_interstitial() = 0;
};

// The second network: interstitials and rewarded interstitials, reporting what
// happens as event strings addressed to a scene object by name.
class AdNetwork2 {
 public:
  // The world sets this; it calls the event handler of the object named `receiver`.
  using EventSink = std::function<void(const std::string& receiver, const std::string& event)>;

  virtual ~AdNetwork2() = default;
  virtual void set_event_sink(EventSink sink) = 0;
  virtual void start() = 0;
  virtual void set_receiver(const std::string& object_name) = 0;
  virtual void preload_interstitial() = 0;
  virtual void show_interstitial() = 0;
  virtual void load_rewarded() = 0;
  virtual void show_rewarded() = 0;
};

// The video-ad placement.
class VideoAds {
 public:
  virtual ~VideoAds() = default;
  // Plays the direct-play video if one is ready; otherwise does nothing.
  virtual void show_direct_play() = 0;
};

struct Notification {
  std::int32_t id = 0;
  double delay_seconds = 0;
  std::string title;
  std::string message;
  std::string ticker;
  bool sound = false;
  bool vibrate = false;
  bool lights = false;
  std::string small_icon;  // a name in the service's icon set
  Color small_icon_color;
  std::string large_icon;  // an image resource of the app
};

// Local notifications shown while the game is in the background.
class Notifications {
 public:
  virtual ~Notifications() = default;
  virtual void schedule(const Notification& notification) = 0;
  // Cancels every pending notification of the game.
  virtual void cancel_all() = 0;
};

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual void open(const std::string& caption, const std::string& link, const std::string& image_path) = 0;
};

class Browser {
 public:
  virtual ~Browser() = default;
  // An empty url is a button with no page set: the desktop tells the player so.
  virtual void open(const std::string& url) = 0;
  // Shows one of the game's own photos (a PNG in the capture folder) in the
  // desktop's picture viewer; anything else is refused.
  virtual void open_file(const std::string& path) { (void)path; }
};

// Fades the screen out, then loads a scene through the loader the world sets.
class SceneFade {
 public:
  using Loader = std::function<void(const std::string& scene)>;

  virtual ~SceneFade() = default;
  virtual void set_loader(Loader loader) = 0;
  virtual void fade_and_load(const std::string& scene, float fade_seconds) = 0;
};

// One stored object of the cloud backend: field name to value as text.
using CloudRecord = std::map<std::string, std::string>;

struct CloudQueryRequest {
  std::string class_name;     // e.g. "Score"
  std::string descending_by;  // field to order by, largest first; empty: backend order
  int limit = 0;              // at most this many records; 0: no limit from the game
};

// Read-only ordered queries of the backend's object store.
class CloudQuery {
 public:
  // Called once per query on the main thread. On error the records are empty.
  using Done = std::function<void(const std::vector<CloudRecord>& records, bool error)>;

  virtual ~CloudQuery() = default;
  virtual void find(const CloudQueryRequest& query, Done done) = 0;
};

// Settings of the build that the game itself reads: the links its buttons open, the
// player's switch for reminders ("reminders": "on" or "off") and the other choices of
// the settings page ("show_numbers", "language", ...). A key with no value reads as
// the empty string.
class BuildSettings {
 public:
  virtual ~BuildSettings() = default;
  virtual std::string get(const std::string& key) const = 0;
  // A setting the player changed in the game, kept for this run and later ones.
  virtual void put(const std::string& key, const std::string& value) = 0;
};

// Whether a switch setting reads as off: "off", "false", "no" or "0", in any case.
inline bool setting_off(std::string v) {
  for (char& c : v) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return v == "off" || v == "false" || v == "no" || v == "0";
}

class SystemLanguage {
 public:
  virtual ~SystemLanguage() = default;
  // The language's English name, e.g. "English" or "Japanese".
  virtual std::string name() const = 0;
  // The game's texts come in Japanese and English: an exact "Japanese" picks
  // Japanese, any other language English.
  bool is_japanese() const { return name() == "Japanese"; }
};

class Reachability {
 public:
  virtual ~Reachability() = default;
  // True when any network route (carrier or local) is up.
  virtual bool internet_reachable() const = 0;
};

class MultiTouch {
 public:
  virtual ~MultiTouch() = default;
  virtual void set_enabled(bool enabled) = 0;
};

class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;
  // Writes the next rendered frame as a PNG to `path`; the file may appear some frames later.
  virtual void capture(const std::string& path) = 0;
  // Whether a capture has landed at `path`.
  virtual bool exists(const std::string& path) const = 0;
  // The game's persistent data folder, where captures are kept; no trailing '/'.
  virtual std::string folder() const { return {}; }
};

// What the world carries. The pointers are not owned; whoever fills the bundle
// keeps the services alive for the world's lifetime.
struct Services {
  AdBanner* ads = nullptr;
  AdNetwork2* ads2 = nullptr;
  VideoAds* video = nullptr;
  Notifications* notifications = nullptr;
  ShareSheet* share = nullptr;
  Browser* browser = nullptr;
  SceneFade* fade = nullptr;
  CloudQuery* cloud = nullptr;
  SystemLanguage* language = nullptr;
  Reachability* reachability = nullptr;
  MultiTouch* multitouch = nullptr;
  ScreenCapture* capture = nullptr;
  BuildSettings* settings = nullptr;

  // True when every service is set.
  bool complete() const {
    return ads && ads2 && video && notifications && share && browser && fade && cloud && language && reachability &&
           multitouch && capture && settings;
  }
};

}  // namespace q
