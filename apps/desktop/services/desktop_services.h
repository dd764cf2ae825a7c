#pragma once
// The real outside services of the desktop game, and the in-game overlays some of
// them show (the house-ad cards, the share dialog, the scene fade, notices).
//
//   links            xdg-open, spawned with an argument vector (never a shell)
//   notifications    transient timers of the user's service manager that run
//                    notify-send (user_timers.h), so they come after the game has
//                    closed; without a manager, libnotify from the running game.
//                    Cancelled on resume and at start; off by the "reminders" setting
//   share sheet      an in-game dialog: caption, link, picture, "Open folder"
//   ads (both)       a house-ad stand-in: a bottom banner and full-screen cards with a
//                    close button after 2 s, answering with the networks' events; a
//                    card that stands in for a rewarded ad counts down
//                    "reward_card_seconds" (15) before it reports the reward
//   cloud query      a small local object store, cloud.json in the data folder
//   language         --lang, else the locale (ja... is Japanese)
//   reachability     a default route in /proc/net/route
//   screen capture   PNG of the next drawn frame, relative paths in the data folder
// Every answer that a real service gives later is delivered from update(), which
// the main loop calls once a frame, never from inside the call that asked.
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/services/services.h"

namespace q::desk {

class DesktopTexts;

// An http:// or https:// link with a host: the only links the game opens.
bool is_web_link(const std::string& url);

class UiPainter;
class TextCache;
struct Settings;

class DesktopServices {
 public:
  DesktopServices(const Settings& settings, std::string data_dir, std::string language);
  ~DesktopServices();
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;

  Services& services();
  // The player's settings as the game has them now; the count goes up with each change
  // made in the game, so the window can apply it at once.
  const Settings& settings() const;
  int settings_changes() const;
  void put_setting(const std::string& key, const std::string& value);

  // Once a frame, with the frame's real seconds: delivers due answers and events.
  void update(float dt);
  // True while a card or dialog takes the pointer.
  bool modal() const;
  // Pointer events for the overlays; true when an overlay took the event.
  bool pointer(bool down, glm::vec2 px);
  // Esc: closes the topmost dialog that may be closed; true when one was.
  bool escape();
  void draw(UiPainter& ui, TextCache& text, int w, int h);
  // A one-line message shown at the bottom for a few seconds (the save's notice).
  void notice(const std::string& line, float seconds = 8);
  // The desktop's own texts; `say` gives one in the game's language.
  void set_texts(const DesktopTexts* texts);
  std::string say(const std::string& key) const;

  // Screen capture: the path the next frame must be written to, if any (taken once).
  bool take_capture_request(std::string* path);
  // The app went to the background (true) or came back.
  void app_paused(bool paused);
  // Asked when the second network's interstitial is shown: true when a reward waits
  // on it, so the card stands in for a rewarded ad and counts down first.
  void set_reward_pending(std::function<bool()> pending);
  // Steering for scripts.
  bool emit_ad2(const std::string& event);
  bool finish_interstitial_load(bool ok);
  void set_reachable_override(int state);  // -1 real, 0 off, 1 on
  // Reminders the game itself holds (none while the service manager has them).
  int held_reminders() const;
  const std::string& data_dir() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  const DesktopTexts* texts_ = nullptr;
};

}  // namespace q::desk
