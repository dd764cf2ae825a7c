#pragma once
// The desktop game: one window, the world of a GameApp, and the frame loop that
// feeds it input, steps it, draws it and plays its sound. A script driver (the
// --script player) steps the same loop frame by frame.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/clock/clock.h"

namespace q {
class GameApp;
class PrefStore;
}  // namespace q

namespace q::desk {

struct GameOptions {
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool fullscreen_given = false;  // else the settings' "fullscreen" decides
  std::string data_dir;     // the save is data_dir/save.sqlite3
  std::string language;     // empty: from the locale
  std::string content_dir;  // empty: the build's content folder
};

// The wall clock: the system's, moved by whatever a script shifted it by.
class ShiftedClock final : public WallClock {
 public:
  DateTime now() const override { return sys_.now() + shift_; }
  void shift(TimeSpan d) { shift_ = shift_ + d; }

 private:
  SystemClock sys_;
  TimeSpan shift_;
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
  // Esc, and the pad's B: closes the overlay or window in front, or opens the menu.
  void escape_key();
  // The game controller: its buttons as they arrive, its sticks once a frame.
  void pad_button(const std::string& name);
  void pad_sticks(float dt);
  void render();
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
  float last_dt_ = 0;
  double ui_ms_ = 0;  // the last frame's UI pass, while the benchmark times passes
  bool timing_ = false;
  glm::vec2 pointer_{0, 0};
};

}  // namespace q::desk
