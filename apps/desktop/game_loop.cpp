// The frame loop.
//   1. start-up: window, art, save, services
//   2. the app's lifetime
//   3. events and input routing
//   4. one frame, drawing, screenshots
//   5. the interactive loop and the benchmark
#include "game_loop.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <nlohmann/json.hpp>

#include "audio/audio.h"
#include "capture/cap_b.h"
#include "game/app.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/store/store.h"
#include "platform/ui/ui.h"
#include "pointer_router.h"
#include "render/draw_list.h"
#include "render/models.h"
#include "render/render_scale.h"
#include "render/renderer.h"
#include "render/scene_view.h"
#include "render/text.h"
#include "render/ui_draw.h"
#include "services/capture.h"
#include "services/desktop_services.h"
#include "services/settings.h"
#include "services/texts.h"
#include "shop/menu_keys.h"
#include "state/score.h"
#include "window.h"

namespace q::desk {

namespace {
using Clock = std::chrono::steady_clock;
Clock::time_point g_start = Clock::now();
std::atomic<bool> g_signal{false};

void on_signal(int) { g_signal.store(true); }

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Resident memory of the process now, from /proc (0 where there is none).
double rss_mb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0));
}

// The anonymous share of it (the heap and its like, not the pages of shared libraries
// such as the shader compiler's, which other programs map too), from /proc.
double anon_mb() {
  double kb = 0;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::sscanf(line, "RssAnon: %lf kB", &kb) == 1) break;
    std::fclose(f);
  }
  return kb / 1024.0;
}

// The game's photo button while it is on screen, or null.
Button* photo_button(World& w) {
  cap_b* b = cap_b::of(w);
  return b && b->object().active() ? b->object().get<Button>() : nullptr;
}
// The window's pixels as drawn so far, RGBA rows from the bottom.
std::vector<uint8_t> read_window(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

// Pixels of two pictures of one size that differ by more than 1/255 in a colour.
int pixels_off(const std::vector<uint8_t>& x, const std::vector<uint8_t>& y) {
  int n = 0;
  for (size_t i = 0; i < x.size(); i += 4)
    for (size_t c = 0; c < 3; ++c)
      if (std::abs(int(x[i + c]) - int(y[i + c])) > 1) {
        ++n;
        break;
      }
  return n;
}
}  // namespace

void Game::note_process_start() { g_start = Clock::now(); }

void Game::install_signal_handlers() {
  struct sigaction sa {};
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  signal(SIGCHLD, SIG_DFL);
}

struct Game::Parts {
  Window window;
  ModelLibrary models;
  GlRenderer renderer;
  TextCache text;
  UiPainter ui;
  AudioOut audio;
  Settings settings;
  std::unique_ptr<DesktopServices> services;
  DesktopTexts texts;
  std::unique_ptr<PrefStore> store;
  std::unique_ptr<GameApp> app;
  SceneView view;
  DrawList list;
  GameOptions options;
  PointerRouter pointers;
  Ref<Button> focus;         // the keyboard focus: Tab moves it, Enter or Space presses it
  Ref<TextInput> selecting;  // the field the mouse went down in: a drag selects in it
  std::string scene;
  bool audio_tried = false;
  RenderScale scale;
  int settings_seen = -1;  // the settings' change count last applied
  bool fullscreen_applied = false;
  // The game controller. The left stick moves the focus ring while a window is open
  // (or on a screen without water), a pointer over the aquarium, and a finger in the
  // feeding scene; the right stick drags the aquarium's view.
  struct Pad {
    glm::vec2 left{0}, right{0};  // -1..1, +y up
    bool left_rest = true;        // the stick came back since it last moved the focus
    bool pointer_on = false;      // the aquarium's pad pointer is shown
    glm::vec2 pointer{0};
    float tap_left = -1;    // seconds until the A tap's finger lifts
    bool steering = false;  // the feeding scene's finger is down
    bool dragging = false;  // the view's drag finger is down
    float drag_held = 0;
    glm::vec2 drag{0};
  } pad;
};

namespace {
// Fingers of our own for the pad, far from the window's finger ids.
constexpr int kPadTap = 0x3ffffff0, kPadSteer = 0x3ffffff1, kPadDrag = 0x3ffffff2;
constexpr float kDeadZone = 0.25f;
float dead(float v) { return std::abs(v) < kDeadZone ? 0.0f : v; }
}  // namespace

Game::Game() : p_(std::make_unique<Parts>()) {}

Game::~Game() {
  p_->app.reset();
  p_->audio.halt();
}

// ---- 1. start-up ----

bool Game::open(const GameOptions& o, std::string* why) {
  Parts& p = *p_;
  p.options = o;
  p.settings = Settings::load();
  WindowOptions wo;
  wo.width = o.width;
  wo.height = o.height;
  wo.fullscreen = o.fullscreen_given ? o.fullscreen : p.settings.fullscreen();
  if (!p.window.open(wo, why)) return false;
  // Water colour on screen at once, while the art is built and the save is opened.
  glClearColor(0.043f, 0.239f, 0.431f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  p.window.swap();
  first_frame_ms_ = ms_since(g_start);
  blank_rss_mb_ = rss_mb();  // a window that only clears: the floor the benchmark measures from
  blank_anon_mb_ = anon_mb();
  p.models.build_all();
  if (!p.renderer.init(p.models, why) || !p.ui.init(why)) return false;
  p.models.release_meshes();  // the GPU has them now
  p.text.init();
  // The render scale: the option, else the settings file; auto fits one refresh.
  {
    const bool from_option = !o.render_scale.empty();
    std::string fault;
    auto fixed = RenderScale::parse(from_option ? o.render_scale : p.settings.get("render_scale"), &fault);
    if (!fault.empty()) log_line("settings", fault + " (\"render_scale\" in " + p.settings.path + ")");
    if (fixed)
      p.scale.set_fixed(*fixed);
    else
      p.scale.set_auto(1000.0 / std::clamp(p.window.refresh_hz(), 30.0, 240.0));
    p.renderer.set_still_layer(o.still_layer);
    p.ui.set_layer(o.still_layer);
  }
  std::error_code ec;
  std::filesystem::create_directories(o.data_dir, ec);
  std::string notice;
  p.store = SqliteStore::open(o.data_dir + "/save.sqlite3", &notice);
  p.services = std::make_unique<DesktopServices>(p.settings, o.data_dir, o.language);
  // The desktop's own texts, from the content folder the game plays.
  std::string text_why;
  const std::string content = o.content_dir.empty() ? std::string(QUELLORY_CONTENT_DIR) : o.content_dir;
  if (!p.texts.load(content + "/text/desktop.json", &text_why)) log_line("text", text_why);
  p.services->set_texts(&p.texts);
  // The house card stands in for a rewarded ad while the game waits on a reward.
  p.services->set_reward_pending([this] {
    if (!p_->app) return false;
    const score* rec = score::of(p_->app->world());
    return rec && !rec->doomed() && rec->state().reward_inter;
  });
  if (!notice.empty())
    p.services->notice(notice, 12);
  else if (!p.settings.notice.empty())
    p.services->notice(p.settings.notice, 12);
  return true;
}

// ---- 2. the app's lifetime ----

bool Game::launch(std::string* why) {
  Parts& p = *p_;
  if (p.app) {
    *why = "the app is already running";
    return false;
  }
  GameAppConfig cfg;
  cfg.world.seed = p.options.seed ? p.options.seed
                                  : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  cfg.world.screen_width = p.window.pixel_width();
  cfg.world.screen_height = p.window.pixel_height();
  cfg.content_dir = p.options.content_dir;
  WorldLinks plat;
  plat.store = p.store.get();
  plat.clock = &clock_;
  plat.services = &p.services->services();
  p.app = std::make_unique<GameApp>(cfg, plat);
  if (!p.app->launch()) {
    p.app.reset();
    *why = "the first scene could not be loaded (see the line above)";
    return false;
  }
  p.app->world().set_render_hook([this] { render(); });
  p.view.forget();
  p.pointers.reset();
  return true;
}

void Game::end_app(bool quit_handlers) {
  Parts& p = *p_;
  if (!p.app) return;
  if (quit_handlers) p.app->quit();
  p.audio.halt();
  p.app.reset();
  p.pointers.reset();
}

void Game::leave() {
  // As a phone does when the app is sent away and then closed: the pause handlers
  // (which schedule the reminders) run before the quit handlers. A window already
  // minimised had its pause.
  set_paused(true);
  end_app(true);
}

GameApp* Game::app() { return p_->app.get(); }
PrefStore& Game::store() { return *p_->store; }
DesktopServices& Game::services() { return *p_->services; }
void Game::emit_ad2(const std::string& e) { p_->services->emit_ad2(e); }

bool Game::inject_window_event(const std::string& name) {
  InputEvent::Type t = name == "minimise"       ? InputEvent::Type::Minimised
                       : name == "restore"      ? InputEvent::Type::Restored
                       : name == "focus-lost"   ? InputEvent::Type::FocusLost
                       : name == "focus-gained" ? InputEvent::Type::FocusGained
                       : name == "close"        ? InputEvent::Type::Close
                                                : InputEvent::Type::Resized;
  if (t == InputEvent::Type::Resized) return false;
  p_->window.inject(t);
  return true;
}

bool Game::inject_key(const std::string& name) {
  // "ctrl-" and "shift-" may stand before the key's name, in that order.
  std::string k = name;
  const bool ctrl = k.rfind("ctrl-", 0) == 0;
  if (ctrl) k = k.substr(5);
  const bool shift = k.rfind("shift-", 0) == 0;
  if (shift) k = k.substr(6);
  Key key = k == "esc"         ? Key::Escape
            : k == "tab"       ? (shift ? Key::BackTab : Key::Tab)
            : k == "enter"     ? Key::Enter
            : k == "space"     ? Key::Space
            : k == "backspace" ? Key::Backspace
            : k == "delete"    ? Key::Delete
            : k == "left"      ? Key::Left
            : k == "right"     ? Key::Right
            : k == "home"      ? Key::Home
            : k == "end"       ? Key::End
            : k == "a" && ctrl ? Key::SelectAll
                               : Key::None;
  if (key == Key::None) return false;
  p_->window.inject_key(key, shift, ctrl);
  return true;
}

bool Game::inject_mouse(const std::string& name, glm::vec2 px) {
  InputEvent::Type t = name == "down"   ? InputEvent::Type::PointerDown
                       : name == "up"   ? InputEvent::Type::PointerUp
                       : name == "move" ? InputEvent::Type::PointerMove
                                        : InputEvent::Type::Close;
  if (t == InputEvent::Type::Close) return false;
  p_->window.inject_mouse(t, px);
  return true;
}

std::string Game::focus_name() const {
  return p_->focus && p_->focus->live() ? p_->focus->object().name() : std::string();
}

bool Game::inject_pad_button(const std::string& name) { return p_->window.inject_pad_button(name); }
bool Game::connect_virtual_pad(bool in) {
  return in ? p_->window.attach_virtual_pad() : p_->window.detach_virtual_pad();
}
int Game::pads() const { return p_->window.pads(); }
bool Game::inject_pad_axis(const std::string& name, float value) { return p_->window.inject_pad_axis(name, value); }

void Game::request_window_size(int w, int h) { p_->window.request_size(w, h); }

glm::ivec2 Game::window_pixels() const { return {p_->window.pixel_width(), p_->window.pixel_height()}; }

uint64_t Game::drawn_camera() const { return p_->list.cameras.empty() ? 0 : p_->list.cameras.front().id; }

void Game::set_paused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  p_->services->app_paused(paused);
  if (p_->app) p_->app->pause(paused);
}

// ---- 3. events and input ----

void Game::pointer(bool down, glm::vec2 px, int touch) {
  Parts& p = *p_;
  pointer_ = px;
  const int id = touch < 0 ? PointerRouter::kMouse : touch;
  // An overlay card or dialog takes the pointer; a pointer that went down in the world
  // before it opened still ends there, without a click.
  const bool overlay = p.services->pointer(down, px);
  if (!p.app) return;
  World& w = p.app->world();
  if (down) {
    p.focus = {};  // the pointer takes over from the keyboard
    if (overlay) return;
    const bool typing = p.pointers.press(w, id, px);
    p.selecting = {};
    if (typing && id == PointerRouter::kMouse)
      for (TextInput* t : w.find_components<TextInput>())
        if (t->focused && t->live() && t->composing.empty()) {
          // A click in the field puts the caret there; a drag from it selects.
          t->move_to(caret_at(*t, px.x), false);
          p.selecting = ref_to(t);
        }
    p.window.text_input(typing, p.ui.caret());
  } else {
    if (id == PointerRouter::kMouse) p.selecting = {};
    p.pointers.release(w, id, px, !overlay);
  }
}

// The character boundary nearest a pointer's x in a field, as the painter lays out its text.
size_t Game::caret_at(const TextInput& t, float x) {
  ui::Box b;
  const std::string& s = t.text();
  if (!ui::screen_rect(t.object(), b) || t.size.y <= 0) return s.size();
  const float k = b.size().y / t.size.y;
  const int px = static_cast<int>(std::lround(std::min(28.0f, t.size.y * 0.5f) * k));
  const float x0 = b.lo.x + 14 * k;
  size_t best = 0;
  float best_d = std::abs(x - x0);
  for (size_t i = 1; i <= s.size(); ++i) {
    if (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
    const float d = std::abs(x - (x0 + static_cast<float>(p_->text.measure(s.substr(0, i), px))));
    if (d < best_d) best = i, best_d = d;
  }
  return best;
}

void Game::pointer_move(glm::vec2 px, int touch) {
  if (touch < 0) pointer_ = px;
  if (p_->app) p_->pointers.move(p_->app->world(), touch < 0 ? PointerRouter::kMouse : touch, px);
  if (TextInput* t = touch < 0 ? p_->selecting.get() : nullptr)
    if (t->focused && t->live()) t->move_to(caret_at(*t, px.x), true);
}

void Game::handle_events() {
  Parts& p = *p_;
  if (g_signal.load()) quit_ = true;
  // Text input (and the IME) is on while a text field has the focus, however it got it.
  bool typing = false;
  if (p.app)
    for (TextInput* t : p.app->world().find_components<TextInput>())
      if (t->focused && t->live()) typing = true;
  typing_ = typing;
  p.window.text_input(typing, p.ui.caret());
  for (const InputEvent& e : p.window.poll()) {
    World* w = p.app ? &p.app->world() : nullptr;
    switch (e.type) {
      case InputEvent::Type::Close: quit_ = true; break;
      case InputEvent::Type::PointerDown: pointer(true, e.pos); break;
      case InputEvent::Type::PointerUp: pointer(false, e.pos); break;
      case InputEvent::Type::PointerMove: pointer_move(e.pos); break;
      case InputEvent::Type::TouchDown: pointer(true, e.pos, e.id); break;
      case InputEvent::Type::TouchMove: pointer_move(e.pos, e.id); break;
      case InputEvent::Type::TouchUp: pointer(false, e.pos, e.id); break;
      case InputEvent::Type::FocusLost:
        focused_ = false;
        set_paused(true);
        break;
      case InputEvent::Type::FocusGained:
        focused_ = true;
        if (!minimised_) set_paused(false);
        break;
      case InputEvent::Type::Minimised:
        minimised_ = true;
        p.audio.hold(true);
        set_paused(true);
        break;
      case InputEvent::Type::Restored:
        minimised_ = false;
        p.audio.hold(false);
        set_paused(false);
        break;
      case InputEvent::Type::Key:
        if (e.key == Key::F11) {
          p.window.toggle_fullscreen();
          p.services->put_setting("fullscreen", p.window.fullscreen() ? "true" : "false");
        } else if (Button* photo = e.key == Key::F12 && w ? photo_button(*w) : nullptr) {
          // The game's own capture path: its photo button.
          photo->click();
        } else if (e.key == Key::F12) {
          std::string name = "screenshots/" + format_compact(clock_.now()) + ".png";
          screenshot_next(p.services->data_dir() + "/" + name);
          p.services->notice(p.services->say("screenshot_saved") + name, 4);
        } else if (e.key == Key::Escape) {
          escape_key();
        } else if (w && !typing && (e.key == Key::Tab || e.key == Key::BackTab)) {
          p.focus = ref_to(menu_keys::next_focus(*w, p.focus.get(), e.key == Key::BackTab));
        } else if (w && !typing && (e.key == Key::Enter || e.key == Key::Space) && p.focus && p.focus->live()) {
          Button* b = p.focus.get();
          b->press(true);
          b->press(false);
          b->click();
        } else if (w) {
          for (TextInput* t : w->find_components<TextInput>()) {
            if (!t->focused || !t->live() || !t->composing.empty()) continue;  // the input method has the keys
            switch (e.key) {
              case Key::Backspace: e.ctrl ? t->erase_word() : t->erase_last(); break;
              case Key::Delete: t->erase_next(); break;
              case Key::Left: e.ctrl ? t->move_word(-1, e.shift) : t->move(-1, e.shift); break;
              case Key::Right: e.ctrl ? t->move_word(1, e.shift) : t->move(1, e.shift); break;
              case Key::Home: t->home(e.shift); break;
              case Key::End: t->end(e.shift); break;
              case Key::SelectAll: t->select_all(); break;
              case Key::Paste: t->insert(p.window.clipboard()); break;
              default: break;
            }
            if (e.key == Key::Enter) {
              t->focused = false;
              p.window.text_input(false);
            }
          }
        }
        break;
      case InputEvent::Type::Text:
        if (w)
          for (TextInput* t : w->find_components<TextInput>())
            if (t->focused && t->live()) {
              t->composing.clear();
              t->insert(e.text);
            }
        break;
      case InputEvent::Type::PadButton: pad_button(e.text); break;
      case InputEvent::Type::PadAxis:
        if (e.text == "leftx") p.pad.left.x = dead(e.pos.x);
        if (e.text == "lefty") p.pad.left.y = -dead(e.pos.x);
        if (e.text == "rightx") p.pad.right.x = dead(e.pos.x);
        if (e.text == "righty") p.pad.right.y = -dead(e.pos.x);
        break;
      case InputEvent::Type::TextEdit:
        // IME composition: shown in the field until the input method commits it.
        if (w)
          for (TextInput* t : w->find_components<TextInput>())
            if (t->focused && t->live()) t->composing = e.text;
        break;
      default: break;
    }
  }
}

void Game::escape_key() {
  Parts& p = *p_;
  World* w = p.app ? &p.app->world() : nullptr;
  // Esc closes an overlay; it never quits. The game's menu takes it once it exists.
  if (p.services->escape() || !w) return;
  bool field = false;
  for (TextInput* t : w->find_components<TextInput>())
    if (t->focused) field = true, t->focused = false;
  // The window in front closes through its own close button; with none
  // open, Esc leaves viewing mode or opens the menu.
  if (!field && !menu_keys::escape(*w)) p.services->notice(p.services->say("quit_hint"), 3);
  p.window.text_input(false);
}

void Game::pad_button(const std::string& name) {
  Parts& p = *p_;
  if (!p.app) return;
  World& w = p.app->world();
  if (name == "dpdown" || name == "dpright" || name == "dpup" || name == "dpleft") {
    p.focus = ref_to(menu_keys::next_focus(w, p.focus.get(), name == "dpup" || name == "dpleft"));
    p.pad.pointer_on = false;
  } else if (name == "a") {
    if (p.focus && p.focus->live()) {
      Button* b = p.focus.get();
      b->press(true);
      b->press(false);
      b->click();
    } else if (p.pad.pointer_on && p.pad.tap_left < 0) {
      // A tap where the pad pointer is: down now, up a few frames later, as a finger's.
      pointer(true, p.pad.pointer, kPadTap);
      p.pad.tap_left = 0.1f;
    }
  } else if (name == "b") {
    escape_key();
  } else if (name == "start") {
    // The menu, from anywhere it can open; a window already open stays as it is.
    if (!menu_keys::front_window(w)) escape_key();
  }
}

void Game::pad_sticks(float dt) {
  Parts& p = *p_;
  Parts::Pad& pad = p.pad;
  if (!p.app) return;
  // Without a pad, and nothing of one still held, there is no need to look at the
  // windows every frame.
  if (p.window.pads() == 0 && !pad.steering && !pad.dragging && pad.tap_left < 0) return;
  World& w = p.app->world();
  const glm::vec2 size(p.window.pixel_width(), p.window.pixel_height());
  if (pad.tap_left >= 0 && (pad.tap_left -= dt) < 0) pointer(false, pad.pointer, kPadTap);
  const std::string& scene = w.scene_name();
  const bool window_open = menu_keys::front_window(w) != nullptr;
  const bool water = scene == "main_s" && !window_open;
  const bool feeding = scene == "esa" && !window_open;
  // The left stick.
  if (feeding) {
    // As a finger held on the screen: the shark swims toward it.
    const bool on = glm::length(pad.left) > 0;
    const glm::vec2 at = size * 0.5f + pad.left * size * 0.4f;
    if (on && !pad.steering)
      pointer(true, at, kPadSteer);
    else if (on)
      pointer_move(at, kPadSteer);
    else if (pad.steering)
      pointer(false, at, kPadSteer);
    pad.steering = on;
  } else {
    if (pad.steering) pointer(false, size * 0.5f, kPadSteer);
    pad.steering = false;
    if (water && glm::length(pad.left) > 0) {
      if (!pad.pointer_on) pad.pointer = size * 0.5f;
      pad.pointer_on = true;
      p.focus = {};
      pad.pointer = glm::clamp(pad.pointer + pad.left * (size.y * 0.9f) * dt, glm::vec2(0), size - 1.0f);
    } else if (!water) {
      pad.pointer_on = false;
      // The focus ring, one step per push of the stick, as Tab does.
      const float m = std::max(std::abs(pad.left.x), std::abs(pad.left.y));
      if (m > 0.6f && pad.left_rest) {
        const bool back = std::abs(pad.left.y) >= std::abs(pad.left.x) ? pad.left.y > 0 : pad.left.x < 0;
        p.focus = ref_to(menu_keys::next_focus(w, p.focus.get(), back));
        pad.left_rest = false;
      } else if (m < 0.3f) {
        pad.left_rest = true;
      }
    }
  }
  // The right stick drags the aquarium's view as a finger on the water would. The
  // finger stays down a little longer than a tap lasts, so a short push is no tap.
  const bool drag = water && glm::length(pad.right) > 0;
  if (drag && !pad.dragging) {
    pad.drag = size * 0.5f;
    pad.drag_held = 0;
    pointer(true, pad.drag, kPadDrag);
    pad.dragging = true;
  }
  if (pad.dragging) {
    pad.drag_held += dt;
    if (drag) {
      pad.drag = glm::clamp(pad.drag + pad.right * (size.y * 0.8f) * dt, glm::vec2(0), size - 1.0f);
      pointer_move(pad.drag, kPadDrag);
    } else if (pad.drag_held > 0.5f) {
      pointer(false, pad.drag, kPadDrag);
      pad.dragging = false;
    }
  }
}

// ---- 4. one frame ----

void Game::render() {
  Parts& p = *p_;
  if (minimised_) return;  // nobody would see it; a screenshot waits for the next drawn frame
  if (p.app) {
    World& world = p.app->world();
    if (world.scene_name() != p.scene) {
      p.scene = world.scene_name();
      p.view.forget();
    }
    // A focus whose button went away or is behind a window is dropped.
    if (p.focus) {
      const std::vector<Button*> order = menu_keys::focus_order(world);
      if (std::find(order.begin(), order.end(), p.focus.get()) == order.end()) p.focus = {};
    }
    p.view.set_focus(p.focus.get());
    p.view.build(world, last_dt_, pointer_, p.list);
  } else {
    p.list = {};
  }
  // The game's own capture, or F12 and the script's screenshot: this frame, before the swap.
  std::string capture;
  const bool capture_due = p.services->take_capture_request(&capture);
  // A script skips the drawing of most frames; the list above is built all the same.
  // A text field in use keeps drawing, as the input method follows its caret.
  drawing_ = !scripted_ || draw_next_ || capture_due || !shot_path_.empty() || typing_ || frames_ % kDrawEvery == 0;
  draw_next_ = false;
  if (drawing_) paint(capture_due ? &capture : nullptr);
}

void Game::paint(const std::string* capture) {
  Parts& p = *p_;
  int w = p.window.pixel_width(), h = p.window.pixel_height();
  p.renderer.set_lean(p.scale.lean());
  p.renderer.draw(p.list, w, h, p.scale.scale(), p.text);
  auto ui_start = Clock::now();
  p.ui.begin(w, h, p.list.time);
  p.ui.draw(p.list.ui, p.text);
  if (p.pad.pointer_on && p.app && p.app->world().scene_name() == "main_s") {
    // The pad pointer: a soft gold ring with a bright centre.
    const glm::vec4 gold(1.0f, 0.835f, 0.31f, 0.0f), dot(1.0f, 0.95f, 0.8f, 0.9f);
    const float r = std::max(14.0f, h / 40.0f);
    p.ui.box(p.pad.pointer, glm::vec2(r), r, gold, gold, glm::vec4(glm::vec3(gold), 0.95f), 3.0f, 1);
    p.ui.box(p.pad.pointer, glm::vec2(r * 0.2f), r * 0.2f, dot, dot, dot, 0, 1);
  }
  p.services->draw(p.ui, p.text, w, h);
  p.ui.end();
  p.text.end_frame();
  if (timing_) {
    glFinish();
    ui_ms_ = ms_since(ui_start);
  }
  if (capture) write_framebuffer_png(*capture, w, h);
  if (!shot_path_.empty()) {
    write_framebuffer_png(shot_path_, w, h);
    shot_path_.clear();
  }
}

void Game::paint_skipped_frame() {
  if (drawing_ || minimised_) return;
  paint(nullptr);
  drawing_ = true;
}

void Game::set_scripted(bool on) {
  scripted_ = on;
  if (on) {
    clock_.hold();
    frames_ = 0;
  } else {
    clock_.release();
  }
}

bool Game::compare_still_layer(int* off, bool* kept) {
  Parts& p = *p_;
  if (!p.app || minimised_ || p.list.cameras.size() != 1) return false;
  const int w = p.window.pixel_width(), h = p.window.pixel_height();
  auto grab = [&] { return read_window(w, h); };
  // A view turned a little: the layer must be drawn anew for it (once the view has
  // held for a frame), then for the real one again, and kept by the draw after that.
  DrawList turned = p.list;
  turned.cameras[0].rotation = glm::angleAxis(glm::radians(3.0f), glm::vec3(0, 1, 0)) * turned.cameras[0].rotation;
  *off = 0;
  *kept = true;
  for (const DrawList* list : {&turned, &p.list}) {
    p.renderer.set_still_layer(true);
    for (int k = 0; k < 3; ++k) p.renderer.draw(*list, w, h, 1.0f, p.text);
    *kept = *kept && !p.renderer.stats().still_redrawn;
    const std::vector<uint8_t> layered = grab();
    // Part by part, every face drawn: what the layer and back-face culling must match.
    p.renderer.set_still_layer(false);
    p.renderer.set_culling(false);
    p.renderer.draw(*list, w, h, 1.0f, p.text);
    p.renderer.set_culling(true);
    *off = std::max(*off, pixels_off(layered, grab()));
  }
  p.renderer.set_still_layer(p.options.still_layer);
  return true;
}

bool Game::compare_ui_layer(int* off, bool* kept) {
  Parts& p = *p_;
  if (minimised_ || p.list.ui.empty()) return false;
  const int w = p.window.pixel_width(), h = p.window.pixel_height();
  auto grab = [&] { return read_window(w, h); };
  p.ui.set_layer(p.options.still_layer);
  for (int k = 0; k < 2; ++k) paint(nullptr);
  const int before = p.ui.layer_redraws();
  paint(nullptr);
  *kept = p.ui.layer_redraws() == before;
  const std::vector<uint8_t> layered = grab();
  p.ui.set_layer(false);
  paint(nullptr);
  const std::vector<uint8_t> direct = grab();
  p.ui.set_layer(p.options.still_layer);
  *off = pixels_off(layered, direct);
  return true;
}

void Game::apply_settings() {
  Parts& p = *p_;
  const int changes = p.services->settings_changes();
  if (changes == p.settings_seen) return;
  const bool first = p.settings_seen < 0;
  p.settings_seen = changes;
  const Settings& s = p.services->settings();
  p.view.set_text_scale(static_cast<float>(s.text_size()) / 100.0f);
  p.view.set_calm(s.reduce_motion());
  p.audio.set_volumes(static_cast<float>(s.music_volume()) / 100.0f, static_cast<float>(s.effects_volume()) / 100.0f);
  // At start the window already opened as the options or the settings said; later
  // only a change of this setting moves it, not a change of another one.
  if (!first && s.fullscreen() != p.fullscreen_applied && s.fullscreen() != p.window.fullscreen())
    p.window.toggle_fullscreen();
  p.fullscreen_applied = s.fullscreen();
}

void Game::frame(float dt) {
  Parts& p = *p_;
  const auto start = Clock::now();
  apply_settings();
  handle_events();
  if (g_signal.load()) quit_ = true;
  last_dt_ = dt;
  drawing_ = true;  // unless render() skips it
  pad_sticks(dt);
  p.services->update(dt);
  if (p.app) {
    World& w = p.app->world();
    w.set_screen_size(p.window.pixel_width(), p.window.pixel_height());
    p.app->frame(dt);  // the world renders at its render point through the hook
    // Saving started to fail: the store has logged it; the player sees it once.
    if (std::string m = p.store->take_save_problem(); !m.empty()) p.services->notice(m, 12);
    if (p.app) p.audio.sync(p.app->world());
  } else {
    render();
  }
  if (!minimised_ && drawing_ && p.scale.automatic()) {
    // The controller weighs the frame's own work: drawing finished, and the swap
    // unless it waits for the display.
    glFinish();
    const auto drawn = Clock::now();
    p.window.swap();
    const double ms =
        std::chrono::duration<double, std::milli>((p.window.vsync() ? drawn : Clock::now()) - start).count();
    const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
    if (hidden_frame_)
      p.scale.restart_window();
    else
      p.scale.add_frame(now, ms);
  } else if (!minimised_ && drawing_) {
    p.window.swap();
  }
  hidden_frame_ = minimised_;
  ++frames_;
  // The frame's game time has passed: a held clock moves now, as the system's would have.
  clock_.advance(dt);
  if (first_game_frame_ms_ < 0) {
    first_game_frame_ms_ = ms_since(g_start);
    // Sound opens after the first frame is up, so the window shows at once.
    if (!p.audio_tried) {
      p.audio_tried = true;
      if (p.audio.open() && minimised_) p.audio.hold(true);
    }
  }
}

// ---- 5. loops ----

int Game::run_interactive() {
  Parts& p = *p_;
  const double hz = std::clamp(p.window.refresh_hz(), 30.0, 240.0);
  auto last = Clock::now();
  while (!quit_) {
    auto start = Clock::now();
    float dt = std::chrono::duration<float>(start - last).count();
    last = start;
    dt = std::clamp(dt, 0.0001f, 0.1f);
    frame(dt);
    if (minimised_) {
      // Hidden: nothing is drawn, and the game steps once a second, which is all its
      // clocks need; any event (a restore, a click, a quit) wakes it at once.
      const double spent = ms_since(start);
      if (spent < 1000.0 && !quit_) p.window.wait_event(static_cast<int>(1000.0 - spent));
      continue;
    }
    // A frame cap when vsync does not pace us; slower while in the background.
    double budget = 1000.0 / (focused_ ? hz : 30.0);
    double spent = ms_since(start);
    if (spent < budget - 0.5)
      std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(budget - spent - 0.3));
  }
  leave();
  return 0;
}

void Game::blank_frame() {
  handle_events();
  glViewport(0, 0, p_->window.pixel_width(), p_->window.pixel_height());
  glClearColor(0.043f, 0.239f, 0.431f, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  p_->window.swap();
}

void Game::bench(int n, bool blank) {
  struct Passes {
    double opaque, water, particles, upscale, ui;
  };
  std::vector<double> total, floor;
  std::vector<Passes> passes;
  // CPU time of the whole process (the software rasteriser's threads too) per kind of
  // frame: on a busy machine it moves much less than the wall time does.
  auto cpu_ms = [] {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
  };
  double game_cpu = 0, blank_cpu = 0;
  total.reserve(static_cast<size_t>(n));
  // An automatic scale first settles: until it has held for five seconds (at most 40).
  if (p_->scale.automatic()) {
    const auto t0 = Clock::now();
    auto held = Clock::now();
    // The notch, not the scale: the lean notch keeps the scale at half.
    float last = p_->scale.level();
    while (!quit_ && ms_since(held) < 5000 && ms_since(t0) < 40000) {
      frame(1.0f / 60.0f);
      if (p_->scale.level() != last) {
        last = p_->scale.level();
        held = Clock::now();
      }
    }
  }
  int still_redraws = 0;
  const int ui_redraws = p_->ui.layer_redraws();
  // In turns of a few frames each, so a change in the machine's load falls on both
  // kinds. One extra frame in each turn times its passes: waiting for the GPU between
  // passes slows a frame, so those frames stay out of the totals.
  const int turn = 10;
  for (int i = 0; i < n && !quit_; i += turn) {
    const int end = std::min(n, i + turn);
    double c0 = cpu_ms();
    for (int k = i; k < end && !quit_; ++k) {
      auto start = Clock::now();
      frame(1.0f / 60.0f);
      glFinish();
      total.push_back(ms_since(start));
      if (p_->renderer.stats().still_redrawn) ++still_redraws;
    }
    game_cpu += cpu_ms() - c0;
    timing_ = true;
    p_->renderer.set_timing(true);
    frame(1.0f / 60.0f);
    glFinish();
    timing_ = false;
    p_->renderer.set_timing(false);
    const RenderStats& st = p_->renderer.stats();
    passes.push_back({st.opaque_ms, st.water_ms, st.particles_ms, st.upscale_ms, ui_ms_});
    c0 = cpu_ms();
    for (int k = i; blank && k < end && !quit_; ++k) {
      auto start = Clock::now();
      blank_frame();
      glFinish();
      floor.push_back(ms_since(start));
    }
    blank_cpu += cpu_ms() - c0;
  }
  if (total.empty()) total.push_back(0);
  auto median_of = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  std::vector<double> s = total;
  std::sort(s.begin(), s.end());
  auto at = [&](double q) { return s[std::min(s.size() - 1, static_cast<size_t>(q * (s.size() - 1) + 0.5))]; };
  auto pass = [&](double Passes::*m) {
    std::vector<double> v;
    for (const Passes& g : passes) v.push_back(g.*m);
    return median_of(v);
  };
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("frames %zu median_ms %.2f p99_ms %.2f max_ms %.2f peak_rss_mb %.1f\n", s.size(), at(0.5), at(0.99),
              s.back(), ru.ru_maxrss / 1024.0);
  std::printf("passes_ms opaque %.2f water %.2f particles %.2f upscale %.2f ui %.2f draw_calls %d triangles %d\n",
              pass(&Passes::opaque), pass(&Passes::water), pass(&Passes::particles), pass(&Passes::upscale),
              pass(&Passes::ui), p_->renderer.stats().draw_calls, p_->renderer.stats().triangles);
  if (blank) {
    const double b = median_of(floor);
    std::printf("blank_median_ms %.2f ratio %.2f\n", b, b > 0 ? at(0.5) / b : 0.0);
    const double gc = game_cpu / std::max<size_t>(1, total.size()), bc = blank_cpu / std::max<size_t>(1, floor.size());
    std::printf("cpu_ms_per_frame aquarium %.2f blank %.2f cpu_ratio %.2f\n", gc, bc, bc > 0 ? gc / bc : 0.0);
    std::printf("render_scale %.2f %s detail %s budget_ms %.2f still_redraws %d ui_redraws %d\n", p_->scale.scale(),
                p_->scale.automatic() ? "auto" : "fixed", p_->scale.lean() ? "lean" : "full", p_->scale.budget_ms(),
                still_redraws, p_->ui.layer_redraws() - ui_redraws);
    const double rss = rss_mb();
    std::printf(
        "memory_mb blank %.1f now %.1f own %.1f own_anonymous %.1f first_frame_ms %.0f first_game_frame_ms %.0f\n",
        blank_rss_mb_, rss, rss - blank_rss_mb_, anon_mb() - blank_anon_mb_, first_frame_ms_, first_game_frame_ms_);
  }
  std::fflush(stdout);
}

}  // namespace q::desk
