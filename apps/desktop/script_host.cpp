#include "script_host.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "game/app.h"
#include "game_loop.h"
#include "platform/core/world.h"
#include "script.h"
#include "services/desktop_services.h"

namespace q::desk {

namespace {

bool number(const std::string& s, float& v) {
  char* end = nullptr;
  v = std::strtof(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(v);
}

class DesktopHost final : public ScriptHost {
 public:
  explicit DesktopHost(Game& g) : g_(g) {}

  PrefStore& store() override { return g_.store(); }
  GameApp* app() override { return g_.app(); }
  bool launch(std::string* why) override { return g_.launch(why); }
  void quit() override { g_.end_app(true); }
  void step() override { frame(1.0f / static_cast<float>(fps())); }
  int fps() const override { return 60; }
  DateTime now() const override { return g_.clock().now(); }
  bool shift_clock(TimeSpan d) override {
    g_.clock().shift(d);
    return true;
  }
  const ServiceLog* service_log() const override { return nullptr; }
  bool ad_event(const std::string& event, std::string* why) override {
    if (g_.services().emit_ad2(event)) return true;
    *why = "the second ad network has no receiver yet";
    return false;
  }
  bool ad_load_result(bool loaded, std::string* why) override {
    if (g_.services().finish_interstitial_load(loaded)) return true;
    *why = "no interstitial is loading";
    return false;
  }
  bool set_network(bool reachable, std::string*) override {
    g_.services().set_reachable_override(reachable ? 1 : 0);
    return true;
  }
  bool extra_command(const std::vector<std::string>& w, bool* ok, std::string* why) override {
    if (w.size() == 4 && w[0] == "window" && w[1] == "size") {
      // A resize as a player's drag would make it: frames run until the window manager
      // has answered (or a second has passed), then one more.
      float ww = 0, wh = 0;
      *ok = number(w[2], ww) && number(w[3], wh) && ww > 0 && wh > 0;
      if (!*ok) {
        *why = "usage: window size W H";
        return true;
      }
      // The window manager answers in real time, so these frames keep its pace.
      const glm::ivec2 before = g_.window_pixels();
      g_.request_window_size(static_cast<int>(ww), static_cast<int>(wh));
      for (int i = 0; i < 60 && g_.window_pixels() == before; ++i) {
        const auto due = std::chrono::steady_clock::now() + std::chrono::microseconds(16667);
        g_.draw_next();
        frame(1.0f / 60.0f);
        std::this_thread::sleep_until(due);
      }
      g_.draw_next();
      frame(1.0f / 60.0f);
      return true;
    }
    if (!w.empty() && w[0] == "window") {
      // The window event goes through the real event queue, then one frame runs.
      *ok = w.size() == 2 && g_.inject_window_event(w[1]);
      if (!*ok) {
        *why = "usage: window minimise|restore|focus-lost|focus-gained|close | window size W H";
        return true;
      }
      frame(1.0f / 60.0f);
      return true;
    }
    if (!w.empty() && w[0] == "key") {
      // The key goes through the real event queue, then one frame runs.
      *ok = w.size() == 2 && g_.app() && g_.inject_key(w[1]);
      if (!*ok) {
        *why = g_.app()
                   ? "usage: key [ctrl-][shift-]esc|tab|enter|space|backspace|delete|left|right|home|end, or key ctrl-a"
                   : "the app is not running";
        return true;
      }
      g_.frame(1.0f / 60.0f);
      return true;
    }
    if (!w.empty() && w[0] == "pad") {
      // A game controller's button or axis through the real event queue, then one frame.
      bool sent = false;
      if (g_.app() && w.size() == 2 && (w[1] == "connect" || w[1] == "disconnect"))
        sent = g_.connect_virtual_pad(w[1] == "connect");
      if (g_.app() && w.size() == 3 && w[1] == "button") sent = g_.inject_pad_button(w[2]);
      if (g_.app() && w.size() == 4 && w[1] == "axis") {
        char* end = nullptr;
        const float v = std::strtof(w[3].c_str(), &end);
        sent = end && !*end && g_.inject_pad_axis(w[2], v);
      }
      *ok = sent;
      if (!*ok) {
        *why = g_.app()
                   ? "usage: pad connect|disconnect, pad button a|b|x|y|start|back|dpup|dpdown|dpleft|dpright|... or "
                     "pad axis leftx|lefty|rightx|righty VALUE (-1..1, +y down)"
                   : "the app is not running";
        return true;
      }
      g_.frame(1.0f / 60.0f);
      return true;
    }
    if (!w.empty() && w[0] == "mouse") {
      // The mouse event goes through the real event queue, then one frame runs.
      float x = 0, y = 0;
      g_.paint_skipped_frame();  // an open overlay's buttons are where the last frame drew them
      *ok = w.size() == 4 && number(w[2], x) && number(w[3], y) && g_.app() && g_.inject_mouse(w[1], {x, y});
      if (!*ok) {
        *why = g_.app() ? "usage: mouse down|move|up X Y" : "the app is not running";
        return true;
      }
      frame(1.0f / 60.0f);
      return true;
    }
    if (!w.empty() && w[0] == "expect-view") {
      // The camera the last frame was drawn through is the one on the named object.
      std::string name;  // names may hold spaces
      for (size_t i = 1; i < w.size(); ++i) name += (i > 1 ? " " : "") + w[i];
      World* world = g_.app() ? &g_.app()->world() : nullptr;
      Object* o = world ? world->find(name) : nullptr;
      *ok = o && o->serial() == g_.drawn_camera();
      if (!*ok)
        *why = name.empty() ? "usage: expect-view OBJECT"
               : o          ? "the frame was drawn through another camera"
                            : "no active object named \"" + name + "\"";
      return true;
    }
    if (!w.empty() && w[0] == "expect-still-layer") {
      // The scene drawn over the still layer is the scene drawn part by part. The
      // layer is drawn offscreen, where a pixel exactly on the edge of two triangles
      // may fall to the other one than in the window: a few such pixels may differ.
      int off = 0;
      bool kept = false;
      const bool drawn = w.size() == 1 && g_.compare_still_layer(&off, &kept);
      const glm::ivec2 px = g_.window_pixels();
      const int edge_pixels = px.x * px.y / 10000;
      *ok = drawn && kept && off <= edge_pixels;
      if (!*ok)
        *why = w.size() != 1 ? "usage: expect-still-layer"
               : !drawn      ? "no scene on screen to compare"
               : !kept       ? "the still layer was drawn again though nothing moved"
                       : std::to_string(off) + " pixels differ by more than 1/255 over the still layer (at most " +
                             std::to_string(edge_pixels) + " may)";
      return true;
    }
    if (!w.empty() && w[0] == "expect-ui-layer") {
      // The UI put down from its layer is the UI drawn element by element, within
      // the rounding of blending it in two steps: a few pixels may differ.
      int off = 0;
      bool kept = false;
      const bool drawn = w.size() == 1 && g_.compare_ui_layer(&off, &kept);
      const glm::ivec2 px = g_.window_pixels();
      const int edge_pixels = px.x * px.y / 10000;
      *ok = drawn && kept && off <= edge_pixels;
      if (!*ok)
        *why = w.size() != 1 ? "usage: expect-ui-layer"
               : !drawn      ? "no UI on screen to compare"
               : !kept       ? "the UI layer was drawn again though nothing changed"
                             : std::to_string(off) + " pixels differ by more than 1/255 over the UI layer (at most " +
                             std::to_string(edge_pixels) + " may)";
      return true;
    }
    if (!w.empty() && w[0] == "expect-pads") {
      // The window has N game controllers open.
      *ok = w.size() == 2 && w[1] == std::to_string(g_.pads());
      if (!*ok)
        *why = w.size() == 2 ? "the window has " + std::to_string(g_.pads()) + " pads open" : "usage: expect-pads N";
      return true;
    }
    if (!w.empty() && w[0] == "expect-focus") {
      // The focus ring (Tab, the D-pad) is on the button of that object; "none": on none.
      std::string name;
      for (size_t i = 1; i < w.size(); ++i) name += (i > 1 ? " " : "") + w[i];
      const std::string has = g_.focus_name();
      *ok = !name.empty() && (name == "none" ? has.empty() : has == name);
      if (!*ok) *why = name.empty() ? "usage: expect-focus OBJECT|none" : "the focus is on \"" + has + "\"";
      return true;
    }
    if (!w.empty() && w[0] == "expect-held-reminders") {
      float n = -1;
      *ok = w.size() == 2 && number(w[1], n) && g_.services().held_reminders() == static_cast<int>(n);
      if (!*ok) *why = "the game holds " + std::to_string(g_.services().held_reminders()) + " reminders";
      return true;
    }
    if (!w.empty() && w[0] == "expect-card") {
      // Whether a house card or the share dialog is up in front of the game.
      *ok = w.size() == 2 && (w[1] == "true" || w[1] == "false") && g_.services().modal() == (w[1] == "true");
      if (!*ok) *why = std::string("a card is ") + (g_.services().modal() ? "up" : "not up");
      return true;
    }
    if (!w.empty() && w[0] == "expect-paused") {
      *ok = w.size() == 2 && (w[1] == "true" || w[1] == "false") && g_.paused() == (w[1] == "true");
      if (!*ok) *why = std::string("the app is ") + (g_.paused() ? "paused" : "not paused");
      return true;
    }
    if (w.empty() || w[0] != "screenshot") return false;
    if (w.size() != 2) {
      *ok = false;
      *why = "usage: screenshot FILE";
      return true;
    }
    g_.screenshot_next(w[1]);
    // The shot is taken as the next frame is drawn.
    if (g_.app())
      frame(1.0f / 60.0f);
    else
      g_.frame(0);
    *ok = true;
    return true;
  }

 private:
  // A frame; a closed window or a signal ends the app there, as in play.
  void frame(float dt) {
    g_.frame(dt);
    if (g_.quit_requested() && g_.app()) g_.leave();
  }

  Game& g_;
};

}  // namespace

int play_desktop_script(Game& game, std::istream& script) {
  DesktopHost host(game);
  game.set_scripted(true);
  const int status = play_script(host, script, std::cout, std::cerr);
  game.set_scripted(false);  // play goes on at the display's pace, every frame drawn
  return status;
}

}  // namespace q::desk
