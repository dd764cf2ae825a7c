/*
 * Opens an SDL window with an OpenGL 3.3 core context and translates SDL's events into the game's
 * own InputEvents. open() has to succeed before the window is used; after that poll() drains SDL's
 * queue and, on the way, keeps the stored sizes and the table of open controllers current. Pointer
 * positions leave here in drawable pixels from the bottom-left, while SDL's mouse counts window
 * points from the top-left, so several methods convert between the two. The inject methods feed
 * SDL's queue or a virtual controller, so their input passes through the same translation in
 * poll() as a player's.
 */
#include "window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace q::desk {

namespace {
InputEvent ev_of(InputEvent::Type t) {
  InputEvent e;
  e.type = t;
  return e;
}
}  // namespace

// Releases in the reverse order of creation: controllers before their subsystem, the context
// before its window, the window before video. Each step has its own check, so an open() that
// failed halfway is cleaned up here as well.
Window::~Window() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::open(const WindowOptions& o, std::string* why) {
  // The window class matches the desktop file, so docks group the window with its icon.
  SDL_SetHint("SDL_VIDEO_X11_WMCLASS", "quellory");
  SDL_SetHint("SDL_VIDEO_WAYLAND_WMCLASS", "quellory");
  SDL_SetHint(SDL_HINT_APP_NAME, "Quellory");
  // Asks an X11 window manager not to switch compositing off for this window.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // Keeps touch and mouse from imitating each other, so a tap arrives as touch events alone and
  // not as a click besides.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *why = std::string("no display: ") + SDL_GetError();
    return false;
  }
  // Game controllers, plugged in now or later (each arrives as a device-added event);
  // without them the game plays on the mouse and keys.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    log_line("pad", std::string("no game controllers: ") + SDL_GetError());
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  SDL_Window* w = SDL_CreateWindow("Quellory", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                   flags);
  if (!w) {
    *why = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  // Stored before the context is tried, so that the destructor frees the window if that step
  // fails.
  window_ = w;
  // The interface is laid out for 800x600 and up.
  SDL_SetWindowMinimumSize(w, 800, 600);
  SDL_GLContext ctx = SDL_GL_CreateContext(w);
  if (!ctx) {
    *why = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  context_ = ctx;
  SDL_GL_MakeCurrent(w, ctx);
  // Records whether vsync was granted, not merely asked for: a driver may refuse the swap
  // interval, and then this is false.
  vsync_ = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!o.vsync) SDL_GL_SetSwapInterval(0);
  fullscreen_ = o.fullscreen;
  // SDL can begin with text input on where there is no on-screen keyboard; text events are wanted
  // only after text_input() turns them on.
  SDL_StopTextInput();
  update_size();
  return true;
}

// On a high-density display the two sizes differ: a window of 800x600 points may have a drawable
// of 1600x1200 pixels. Both are read together so that the scale derived from them is consistent.
void Window::update_size() {
  auto* w = static_cast<SDL_Window*>(window_);
  SDL_GL_GetDrawableSize(w, &pw_, &ph_);
  SDL_GetWindowSize(w, &ww_, &wh_);
}

std::vector<InputEvent> Window::poll() {
  std::vector<InputEvent> out;
  // Pixels per window point on each axis; 1.0 stands in while a size is still zero, which avoids a
  // division by zero.
  float sx = ww_ > 0 ? static_cast<float>(pw_) / ww_ : 1.0f, sy = wh_ > 0 ? static_cast<float>(ph_) / wh_ : 1.0f;
  // With 800x600 points over 1600x1200 pixels, the point (100, 50) becomes (200, 1200 - 100) =
  // (200, 1100). The scales are captured by reference, so events that follow a resize in the same
  // drain use the new ones.
  auto px = [&](int x, int y) { return glm::vec2(x * sx, ph_ - y * sy); };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // The type given here is only a starting value: each case that pushes `ev` sets its own type
    // first.
    InputEvent ev = ev_of(InputEvent::Type::Close);
    switch (e.type) {
      case SDL_QUIT: out.push_back(ev_of(InputEvent::Type::Close)); break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST: out.push_back(ev_of(InputEvent::Type::FocusLost)); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: out.push_back(ev_of(InputEvent::Type::FocusGained)); break;
          // A hidden window is as good as minimised: nobody sees it.
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN: out.push_back(ev_of(InputEvent::Type::Minimised)); break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN: out.push_back(ev_of(InputEvent::Type::Restored)); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The sizes and scales are renewed before Resized is queued, so whoever handles it
            // finds the new size and later pointer events are converted with it.
            update_size();
            sx = ww_ > 0 ? static_cast<float>(pw_) / ww_ : 1.0f;
            sy = wh_ > 0 ? static_cast<float>(ph_) / wh_ : 1.0f;
            out.push_back(ev_of(InputEvent::Type::Resized));
            break;
          case SDL_WINDOWEVENT_CLOSE: out.push_back(ev_of(InputEvent::Type::Close)); break;
          default: break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Drops mouse events that SDL made out of touches, since the finger cases below report
        // those, and every button but the left.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        ev.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
        ev.pos = px(e.button.x, e.button.y);
        out.push_back(ev);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        ev.type = InputEvent::Type::PointerMove;
        ev.pos = px(e.motion.x, e.motion.y);
        out.push_back(ev);
        break;
      case SDL_MOUSEWHEEL:
        ev.type = InputEvent::Type::Wheel;
        // For a wheel event `pos` carries the scroll amounts on the two axes, not a place in the
        // window, so it is neither scaled nor flipped.
        ev.pos = {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)};
        out.push_back(ev);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        ev.type = e.type == SDL_FINGERDOWN ? InputEvent::Type::TouchDown
                  : e.type == SDL_FINGERUP ? InputEvent::Type::TouchUp
                                           : InputEvent::Type::TouchMove;
        // SDL gives finger positions as fractions of the window from the top-left, so they are
        // multiplied by the pixel size directly: y = 0.25 in a height of 1200 becomes 0.75 * 1200
        // = 900.
        ev.pos = {e.tfinger.x * pw_, (1.0f - e.tfinger.y) * ph_};
        // SDL's finger id has 64 bits; the mask keeps the low 31, so the id fits an int and is
        // never negative.
        ev.id = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
        out.push_back(ev);
        break;
      case SDL_KEYDOWN: {
        ev.type = InputEvent::Type::Key;
        SDL_Keycode k = e.key.keysym.sym;
        bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
        // The first match wins, and a key outside this table ends as Key::None and is not
        // reported; typed characters come through SDL_TEXTINPUT instead. Key repeats are not
        // filtered, so a held key gives further events.
        ev.key = k == SDLK_ESCAPE                           ? Key::Escape
                 : k == SDLK_F11                            ? Key::F11
                 : k == SDLK_F12                            ? Key::F12
                 : k == SDLK_BACKSPACE                      ? Key::Backspace
                 : (k == SDLK_RETURN || k == SDLK_KP_ENTER) ? Key::Enter
                 : k == SDLK_LEFT                           ? Key::Left
                 : k == SDLK_RIGHT                          ? Key::Right
                 : k == SDLK_HOME                           ? Key::Home
                 : k == SDLK_END                            ? Key::End
                 : k == SDLK_DELETE                         ? Key::Delete
                 : (ctrl && k == SDLK_v)                    ? Key::Paste
                 : (ctrl && k == SDLK_a)                    ? Key::SelectAll
                 : k == SDLK_TAB   ? ((e.key.keysym.mod & KMOD_SHIFT) ? Key::BackTab : Key::Tab)
                 : k == SDLK_SPACE ? Key::Space
                                   : Key::None;
        // Alt+Return is reported as F11, overriding the Enter chosen above. The keypad's Enter is
        // not part of this and stays Enter.
        if (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)) ev.key = Key::F11;
        ev.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        ev.ctrl = ctrl;
        if (ev.key != Key::None) out.push_back(ev);
        break;
      }
      case SDL_CONTROLLERDEVICEADDED: pad_added(e.cdevice.which); break;
      case SDL_CONTROLLERDEVICEREMOVED: pad_removed(e.cdevice.which); break;
      case SDL_CONTROLLERBUTTONDOWN:
        // Buttons travel by SDL's own names, the same ones inject_pad_button() accepts; a button
        // SDL has no name for is skipped. Only presses are reported, as releases have no case
        // here.
        if (const char* n = SDL_GameControllerGetStringForButton(
                static_cast<SDL_GameControllerButton>(e.cbutton.button))) {
          ev.type = InputEvent::Type::PadButton;
          ev.text = n;
          out.push_back(ev);
        }
        break;
      case SDL_CONTROLLERAXISMOTION:
        if (const char* n = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis))) {
          ev.type = InputEvent::Type::PadAxis;
          ev.text = n;
          // The raw range is lopsided, -32768 to 32767, so full negative deflection divides to
          // slightly less than -1 and needs the clamp. `pos.x` holds the value and `pos.y` is left
          // alone.
          ev.pos.x = std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f);
          out.push_back(ev);
        }
        break;
      case SDL_TEXTINPUT:
        ev.type = InputEvent::Type::Text;
        ev.text = e.text.text;
        out.push_back(ev);
        break;
      // Text an input method is still composing: it can change again before the final version
      // arrives as Text.
      case SDL_TEXTEDITING:
        ev.type = InputEvent::Type::TextEdit;
        ev.text = e.edit.text;
        out.push_back(ev);
        break;
      default: break;
    }
  }
  return out;
}

// `device` is an index that can shift as controllers come and go, while a removal event names the
// instance id. The table is therefore keyed by instance id, which stays the same for as long as
// the controller is connected.
void Window::pad_added(int device) {
  if (!SDL_IsGameController(device)) return;
  SDL_GameController* pad = SDL_GameControllerOpen(device);
  if (!pad) return;
  const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  // Opening a controller twice returns the same object with its reference count raised, so closing
  // it here gives back only the extra reference and the stored pointer remains open.
  if (pads_.count(id)) {
    SDL_GameControllerClose(pad);
    return;
  }
  pads_[id] = pad;
  // Remembered so that virtual_pad() can pick this one out among the real controllers.
  if (SDL_JoystickIsVirtual(device)) virtual_instance_ = id;
  const char* name = SDL_GameControllerName(pad);
  log_line("pad", std::string("game controller connected: ") + (name ? name : "unnamed"));
}

// An id not in the table is ignored, which covers devices that pad_added() turned down.
void Window::pad_removed(int instance) {
  auto it = pads_.find(instance);
  if (it == pads_.end()) return;
  SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
  pads_.erase(it);
  log_line("pad", "game controller disconnected");
}

// Allows one virtual controller at a time. Attaching only makes the device: it enters `pads_` when
// poll() handles the added event, and until then virtual_pad() returns null and injected input
// goes straight to the event queue.
bool Window::attach_virtual_pad() {
  if (virtual_index_ >= 0 || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return false;
  SDL_VirtualJoystickDesc d{};
  d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  d.naxes = SDL_CONTROLLER_AXIS_MAX;
  d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  d.name = "Virtual pad";
  virtual_index_ = SDL_JoystickAttachVirtualEx(&d);
  return virtual_index_ >= 0;
}

bool Window::detach_virtual_pad() {
  if (virtual_index_ < 0) return false;
  const bool ok = SDL_JoystickDetachVirtual(virtual_index_) == 0;
  // Cleared at once, so virtual_pad() stops handing out the joystick even before poll() has
  // handled the removal and closed the controller.
  virtual_index_ = -1;
  return ok;
}

// The joystick belongs to the open controller, so the caller must not close it, nor keep it past
// the poll() that handles its removal.
void* Window::virtual_pad() const {
  auto it = virtual_index_ < 0 ? pads_.end() : pads_.find(virtual_instance_);
  return it == pads_.end() ? nullptr : SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(it->second));
}

bool Window::inject_pad_button(const std::string& name) {
  const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
  if (b == SDL_CONTROLLER_BUTTON_INVALID) return false;
  // A virtual pad that is plugged in plays it as a device would.
  // Each state is read by its own update, so the press and the release both arrive.
  if (auto* j = static_cast<SDL_Joystick*>(virtual_pad())) {
    SDL_JoystickSetVirtualButton(j, b, SDL_PRESSED);
    SDL_JoystickUpdate();
    SDL_JoystickSetVirtualButton(j, b, SDL_RELEASED);
    SDL_JoystickUpdate();
    return true;
  }
  // With no virtual controller, the press and release are queued as ready-made events. They name
  // no particular device, which is enough because poll() does not look at the device of a button
  // event.
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = static_cast<Uint8>(b);
  e.cbutton.state = SDL_PRESSED;
  SDL_PushEvent(&e);
  e.type = SDL_CONTROLLERBUTTONUP;
  e.cbutton.state = SDL_RELEASED;
  SDL_PushEvent(&e);
  return true;
}

// Takes -1 to 1 and rejects anything beyond, so the scaled value fits the 16-bit axis: 0.5 gives
// 16383.5, rounded to 16384, and -1 gives -32767. Returns false for an unknown axis name too.
bool Window::inject_pad_axis(const std::string& name, float value) {
  const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(name.c_str());
  if (a == SDL_CONTROLLER_AXIS_INVALID || value < -1 || value > 1) return false;
  if (auto* j = static_cast<SDL_Joystick*>(virtual_pad())) {
    SDL_JoystickSetVirtualAxis(j, a, static_cast<Sint16>(std::lround(value * 32767.0f)));
    SDL_JoystickUpdate();
    return true;
  }
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = static_cast<Uint8>(a);
  e.caxis.value = static_cast<Sint16>(std::lround(value * 32767.0f));
  SDL_PushEvent(&e);
  return true;
}

// Sleeps until an event arrives or the time is up. The null pointer leaves the event in the queue
// for the next poll(); zero or a negative time only checks and returns at once.
void Window::wait_event(int ms) { SDL_WaitEventTimeout(nullptr, ms > 0 ? ms : 0); }

void Window::swap() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

// Uses the desktop's own resolution, so the display mode does not change. The sizes are read again
// here so that the caller need not wait for the size event; if the window system settles on
// another size later, poll() picks that up.
void Window::toggle_fullscreen() {
  auto* w = static_cast<SDL_Window*>(window_);
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(w, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  update_size();
}

// `caret` is x, y, width and height in drawable pixels from the bottom-left, and tells the input
// method where to put its window. Calls that change nothing return early, so this can be repeated
// freely; while input is off, a caret that moves does not count as a change.
void Window::text_input(bool on, glm::vec4 caret) {
  if (on == text_on_ && (!on || caret == caret_)) return;
  caret_ = caret;
  if (on) {
    // Points per pixel, the inverse of the scale in poll(). The rectangle wants its top edge: in a
    // height of 1200, a caret at y = 100 that is 40 high, at a scale of 0.5, has its top at (1200
    // - 100 - 40) * 0.5 = 530.
    float s = pw_ > 0 ? static_cast<float>(ww_) / pw_ : 1.0f;
    SDL_Rect r{static_cast<int>(caret.x * s), static_cast<int>((ph_ - caret.y - caret.w) * s),
               static_cast<int>(caret.z * s), static_cast<int>(caret.w * s)};
    SDL_SetTextInputRect(&r);
    // Input already running is not started again; a caret that moves only updates the rectangle.
    if (!text_on_) SDL_StartTextInput();
  } else if (text_on_) {
    SDL_StopTextInput();
  }
  text_on_ = on;
}

// Queues the window event that poll() translates back into `type`. The window itself is not
// minimised, closed or refocused, and a type without a case here queues nothing.
void Window::inject(InputEvent::Type type) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window_));
  switch (type) {
    case InputEvent::Type::Minimised: e.window.event = SDL_WINDOWEVENT_MINIMIZED; break;
    case InputEvent::Type::Restored: e.window.event = SDL_WINDOWEVENT_RESTORED; break;
    case InputEvent::Type::FocusLost: e.window.event = SDL_WINDOWEVENT_FOCUS_LOST; break;
    case InputEvent::Type::FocusGained: e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED; break;
    case InputEvent::Type::Close: e.window.event = SDL_WINDOWEVENT_CLOSE; break;
    default: return;
  }
  SDL_PushEvent(&e);
}

// The reverse of the key table in poll(), which works out the Key again from key code and
// modifiers. BackTab and SelectAll therefore add the Shift or Ctrl they depend on even when the
// flags are false. Keys without a case, such as F11, F12 and Paste, queue nothing.
void Window::inject_key(Key key, bool shift, bool ctrl) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window_));
  e.key.state = SDL_PRESSED;
  e.key.keysym.mod = static_cast<Uint16>((shift ? KMOD_LSHIFT : 0) | (ctrl ? KMOD_LCTRL : 0));
  switch (key) {
    case Key::Escape: e.key.keysym.sym = SDLK_ESCAPE; break;
    case Key::Tab: e.key.keysym.sym = SDLK_TAB; break;
    case Key::BackTab:
      e.key.keysym.sym = SDLK_TAB;
      e.key.keysym.mod |= KMOD_LSHIFT;
      break;
    case Key::Enter: e.key.keysym.sym = SDLK_RETURN; break;
    case Key::Space: e.key.keysym.sym = SDLK_SPACE; break;
    case Key::Backspace: e.key.keysym.sym = SDLK_BACKSPACE; break;
    case Key::Delete: e.key.keysym.sym = SDLK_DELETE; break;
    case Key::Left: e.key.keysym.sym = SDLK_LEFT; break;
    case Key::Right: e.key.keysym.sym = SDLK_RIGHT; break;
    case Key::Home: e.key.keysym.sym = SDLK_HOME; break;
    case Key::End: e.key.keysym.sym = SDLK_END; break;
    case Key::SelectAll:
      e.key.keysym.sym = SDLK_a;
      e.key.keysym.mod |= KMOD_LCTRL;
      break;
    default: return;
  }
  SDL_PushEvent(&e);
}

void Window::inject_mouse(InputEvent::Type type, glm::vec2 at) {
  SDL_Event e{};
  const Uint32 id = SDL_GetWindowID(static_cast<SDL_Window*>(window_));
  // From pixels with the origin at the bottom-left to window points from the top-left.
  const float sx = ww_ > 0 ? static_cast<float>(pw_) / ww_ : 1.0f, sy = wh_ > 0 ? static_cast<float>(ph_) / wh_ : 1.0f;
  // Undoes the conversion in poll(): with 1600x1200 pixels over 800x600 points, (200, 1100)
  // becomes (100, 50). Rounding goes to the nearest whole point, so a pixel between two points
  // comes back slightly moved.
  const int x = static_cast<int>(std::lround(at.x / sx)), y = static_cast<int>(std::lround((ph_ - at.y) / sy));
  switch (type) {
    case InputEvent::Type::PointerDown:
    case InputEvent::Type::PointerUp:
      e.type = type == InputEvent::Type::PointerDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.windowID = id;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == InputEvent::Type::PointerDown ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x;
      e.button.y = y;
      break;
    case InputEvent::Type::PointerMove:
      e.type = SDL_MOUSEMOTION;
      e.motion.windowID = id;
      e.motion.x = x;
      e.motion.y = y;
      break;
    default: return;
  }
  SDL_PushEvent(&e);
}

// Leaves fullscreen first, because a size set during fullscreen would not show until the window
// returns to normal. The minimum set in open() still holds, so a smaller request ends at 800x600.
// The stored sizes follow when poll() handles the size event.
void Window::request_size(int w, int h) {
  auto* win = static_cast<SDL_Window*>(window_);
  if (fullscreen_) {
    SDL_SetWindowFullscreen(win, 0);
    fullscreen_ = false;
  }
  SDL_SetWindowSize(win, w, h);
}

std::string Window::clipboard() const {
  char* c = SDL_GetClipboardText();
  std::string s = c ? c : "";
  // SDL hands over a buffer of its own allocation, so it goes back through SDL_free() once the
  // text has been copied.
  SDL_free(c);
  return s;
}

double Window::refresh_hz() const {
  SDL_DisplayMode m;
  int idx = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(window_));
  // SDL reports a rate of 0 when the display does not state one; that and a failed query both fall
  // through to 60, so the result is always above zero.
  if (idx >= 0 && SDL_GetCurrentDisplayMode(idx, &m) == 0 && m.refresh_rate > 0) return m.refresh_rate;
  return 60.0;
}

}  // namespace q::desk
