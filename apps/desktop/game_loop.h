#pragma once
// The desktop game: one window, the world of a GameApp, and the frame loop that
// feeds it input, steps it, draws it and plays its sound. A script driver (the
// --script player) steps the same loop frame by frame.
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/clock/clock.h"

namespace q {
class GameApp;
class PrefStore;
class TextInput;
}  // namespace q

namespace q::desk {

struct GameOptions {
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool fullscreen_given = false;  // else the settings' "fullscreen" decides
  std::string data_dir;           // the save is data_dir/save.sqlite3
  std::string language;           // empty: from the locale
  std::string content_dir;        // empty: the build's content folder
  std::string render_scale;       // "auto" or 0.5..1.0; empty: from the settings
  bool still_layer = true;
  uint64_t seed = 0;  // the world's random seed; 0: from the clock
};

// The wall clock: the system's, moved by whatever a script shifted it by. While a
// script drives the game it is held and moves only with the frames' game time, as it
// would at a steady 60 frames a second, however fast the frames really run.
class ShiftedClock final : public WallClock {
 public:
  DateTime now() const override { return (held_ ? held_now() : sys_.now()) + shift_; }
  void shift(TimeSpan d) { shift_ = shift_ + d; }
  // Held from now on; release() goes back to the system's time, shifted so that the
  // clock goes on from where the held one stands.
  void hold() {
    if (held_) return;
    held_from_ = sys_.now();
    held_units_ = 0;
    held_ = true;
  }
  void release() {
    if (!held_) return;
    shift_ = shift_ + (held_now() - sys_.now());
    held_ = false;
  }
  // A frame's game time; only a held clock moves by it.
  void advance(float seconds) {
    if (held_ && seconds > 0) held_units_ += std::llround(seconds * static_cast<double>(kUnitsPerSecond));
  }
  bool held() const { return held_; }

 private:
  // Held time counts in 1/60000 s, so a 1/60 s frame (not exact as a float) adds
  // exactly 1000 and a minute of frames is a minute to the tick, as in the runner.
  static constexpr std::int64_t kUnitsPerSecond = 60000;
  DateTime held_now() const {
    return held_from_ + TimeSpan::from_ticks(held_units_ * (kTicksPerSecond / 20000) / (kUnitsPerSecond / 20000));
  }

  SystemClock sys_;
  TimeSpan shift_;
  DateTime held_from_;
  std::int64_t held_units_ = 0;
  bool held_ = false;
};

class Game {
 public:
  Game();
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Opens the window, builds the art, opens the save; false with *why set.
  bool open(const GameOptions& options, std::string* why);
  // Creates the app and loads the first scene.
  bool launch(std::string* why);
  // Quit handlers (when asked), then the app ends; the window and the save stay.
  void end_app(bool quit_handlers);
  // The player closed the window or the process was told to end: the pause
  // handlers first, then the quit handlers, then the app ends.
  void leave();
  GameApp* app();
  PrefStore& store();
  ShiftedClock& clock() { return clock_; }

  // One frame: events, services, the world, drawing, sound. `dt` is the frame's
  // game time (the real frame time clamped, or a script's fixed step).
  void frame(float dt);
  // The settings page's choices, applied when they changed (and on the first frame).
  void apply_settings();
  // Runs frames at the display's pace until the player quits; returns the exit status.
  int run_interactive();
  // Runs n frames as fast as they go and prints the timing line, with the time of
  // each render pass. With `blank`, n frames that only clear and swap run in turns
  // with them, and their time and the ratio are printed too.
  void bench(int n, bool blank = false);

  // A script's frames: the clock held to game time, and only one frame in kDrawEvery
  // drawn, plus every frame whose picture something reads (a screenshot, the game's
  // capture, a text field's caret). Every frame still builds its draw list, so poses,
  // the camera shown and the pictures taken are those of a run drawing every frame.
  static constexpr int kDrawEvery = 15;
  void set_scripted(bool on);
  // The next frame is drawn whatever the policy says.
  void draw_next() { draw_next_ = true; }
  // Draws the last frame's list if its drawing was skipped. The overlays place their
  // buttons as they draw, so a script does this before a mouse event.
  void paint_skipped_frame();

  bool quit_requested() const { return quit_; }
  // Writes the next drawn frame to a PNG file.
  void screenshot_next(const std::string& path) { shot_path_ = path; }
  class DesktopServices& services();
  // A window event as the desktop would send it: "minimise", "restore", "focus-lost",
  // "focus-gained", "close". False for another name.
  bool inject_window_event(const std::string& name);
  // A left-button mouse event through the real event queue: "down", "up" or "move"
  // at pixel px (origin bottom-left). False for another name.
  bool inject_mouse(const std::string& name, glm::vec2 px);
  // A game controller's button or axis through the real event queue (SDL's names).
  bool inject_pad_button(const std::string& name);
  bool inject_pad_axis(const std::string& name, float value);
  // A virtual game controller plugged in or pulled out; the number of pads the window has open.
  bool connect_virtual_pad(bool in);
  int pads() const;
  // Asks the window for w x h points (scripts); the drawable size in pixels.
  void request_window_size(int w, int h);
  glm::ivec2 window_pixels() const;
  // A key press through the real event queue: "esc", "tab", "shift-tab", "enter" or
  // "space". False for another name.
  bool inject_key(const std::string& name);
  // Draws the last frame's scene at scale 1.0 through a slightly turned camera and
  // then through its own, each three times over the still layer (the third must keep
  // the layer, as nothing moved) and once without it and with every back face
  // drawn; sets how many pixels of the
  // two pictures differ by more than 1/255 in a colour at most, and whether the
  // layer was kept. False when there is no scene on screen to compare.
  bool compare_still_layer(int* off, bool* kept);
  // Paints the last frame three times through the UI layer (the third must keep it,
  // as nothing changed) and once with the UI drawn element by element; sets how
  // many pixels differ by more than 1/255 and whether the layer was kept. False
  // when nothing is on screen.
  bool compare_ui_layer(int* off, bool* kept);
  // The object serial of the camera the last frame was drawn through (0: none).
  uint64_t drawn_camera() const;
  // The name of the object whose button has the focus ring; empty when none has.
  std::string focus_name() const;
  bool paused() const { return paused_; }
  void emit_ad2(const std::string& event);

  // Milliseconds from process start to the first frame on screen (the water colour,
  // shown as soon as the window opens) and to the first frame the game drew.
  double first_frame_ms() const { return first_frame_ms_; }
  double first_game_frame_ms() const { return first_game_frame_ms_; }
  static void note_process_start();
  static void install_signal_handlers();

 private:
  void handle_events();
  void pointer(bool down, glm::vec2 px, int touch = -1);  // touch: the finger, or -1 for the mouse
  void pointer_move(glm::vec2 px, int touch = -1);
  size_t caret_at(const TextInput& t, float x);  // the caret under a pointer's x in a text field
  // Esc, and the pad's B: closes the overlay or window in front, or opens the menu.
  void escape_key();
  // The game controller: its buttons as they arrive, its sticks once a frame.
  void pad_button(const std::string& name);
  void pad_sticks(float dt);
  void render();
  void paint(const std::string* capture);  // the built list onto the screen; the capture path if one is due
  void blank_frame();
  void set_paused(bool p);

  struct Parts;
  std::unique_ptr<Parts> p_;
  ShiftedClock clock_;
  std::string shot_path_;
  bool quit_ = false;
  bool paused_ = false;
  bool minimised_ = false, focused_ = true;
  double first_frame_ms_ = -1, first_game_frame_ms_ = -1;
  double blank_rss_mb_ = 0, blank_anon_mb_ = 0;
  float last_dt_ = 0;
  double ui_ms_ = 0;          // the last frame's UI pass, while the benchmark times passes
  bool hidden_frame_ = true;  // the last frame was not drawn: the next one is not timed
  bool timing_ = false;
  bool scripted_ = false, draw_next_ = false, drawing_ = true, typing_ = false;
  uint64_t frames_ = 0;
  glm::vec2 pointer_{0, 0};
};

}  // namespace q::desk
