#pragma once
// The SDL2 window with its GL 3.3 core context, and its events turned into plain
// input events in framebuffer pixels with the origin at the bottom-left.
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace q::desk {

enum class Key {
  None,
  Escape,
  F11,
  F12,
  Backspace,
  Enter,
  Left,
  Right,
  Home,
  End,
  Delete,
  Paste,
  Tab,
  BackTab,
  Space,
  SelectAll
};

struct InputEvent {
  enum class Type {
    PointerDown,
    PointerUp,
    PointerMove,  // the mouse (left button)
    TouchDown,
    TouchMove,
    TouchUp,
    Wheel,
    Key,
    Text,
    TextEdit,  // keys, committed text, IME composition
    FocusLost,
    FocusGained,
    Minimised,
    Restored,
    Close,
    Resized,
    PadButton,
    PadAxis  // a game controller: text names it as SDL does, pos.x the axis -1..1
  } type = Type::Close;
  glm::vec2 pos{0, 0};  // pixels, origin bottom-left
  int id = 0;           // touch finger
  Key key = Key::None;
  bool shift = false, ctrl = false;  // keys: modifiers held
  std::string text;
};

struct WindowOptions {
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool hidden = false;  // for tests that only need pixels
};

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window and makes its context current; false with *why set.
  bool open(const WindowOptions& options, std::string* why);
  // Everything that happened since the last call.
  std::vector<InputEvent> poll();
  // Sleeps until an event comes or `ms` milliseconds pass, whichever is first.
  void wait_event(int ms);
  void swap();
  void toggle_fullscreen();
  bool fullscreen() const { return fullscreen_; }
  bool vsync() const { return vsync_; }
  // The drawable size in pixels (larger than the window on high-DPI screens).
  int pixel_width() const { return pw_; }
  int pixel_height() const { return ph_; }
  // Text input (IME) on or off, with the caret rectangle in pixels (bottom-left origin).
  void text_input(bool on, glm::vec4 caret = {0, 0, 0, 0});
  std::string clipboard() const;
  // Puts a window event in the queue as the desktop would send it (tests and scripts:
  // with no window manager, minimise and focus events never come by themselves).
  void inject(InputEvent::Type type);
  // Puts a left-button mouse event (PointerDown, PointerUp or PointerMove) at pixel px
  // (origin bottom-left) in the queue, as the mouse would.
  void inject_mouse(InputEvent::Type type, glm::vec2 px);
  // Asks for a window of w x h points, out of full screen; the window manager and the
  // smallest size have the last word, and the change arrives as a Resized event.
  void request_size(int w, int h);
  // A key press through the real event queue: Escape, Tab, BackTab, Enter or Space.
  void inject_key(Key key, bool shift = false, bool ctrl = false);
  // A game controller's button press ("a", "b", "start", "dpup" ...) or axis ("leftx",
  // "lefty", "rightx", "righty"; -1..1, +y down as SDL has it) through the real event
  // queue, as a pad would send it. False for a name SDL does not know.
  bool inject_pad_button(const std::string& name);
  bool inject_pad_axis(const std::string& name, float value);
  // Plugs in (or pulls out) a virtual game controller, which arrives and leaves as a
  // real one does; while it is in, pad buttons and axes are played through it.
  bool attach_virtual_pad();
  bool detach_virtual_pad();
  int pads() const { return static_cast<int>(pads_.size()); }
  double refresh_hz() const;

 private:
  void update_size();
  void pad_added(int device);
  void pad_removed(int instance);
  void* virtual_pad() const;   // SDL_Joystick* of the virtual pad once it is open
  std::map<int, void*> pads_;  // joystick instance id, SDL_GameController*
  int virtual_index_ = -1;     // device index of the virtual pad, -1 when none
  int virtual_instance_ = -1;  // its instance id once it is open
  void* window_ = nullptr;     // SDL_Window*
  void* context_ = nullptr;    // SDL_GLContext
  bool fullscreen_ = false;
  bool vsync_ = false;
  bool text_on_ = false;
  glm::vec4 caret_{0};
  int pw_ = 0, ph_ = 0, ww_ = 0, wh_ = 0;
};

}  // namespace q::desk
