#pragma once
// The mouse and the fingers, into the world. A touch that begins over the UI (a window,
// a panel, a button, or anywhere while a modal window is up) belongs to the UI alone;
// every other press, move and release reaches the world's input, where the manager
// reads taps on the water and the camera rig its drags. The aquarium's camera drag
// area, a full-screen clear button behind every control, is no part of that UI. The mouse plays touch 0 while no finger
// is down, so a mouse drag is a one-finger drag (the camera rig turns and rises with it), and since Input's first touch
// drives the pointer, a click is a tap. Fingers get ids from 1 so they never meet the mouse's. Alongside, each press
// goes to the topmost button under it, and the release clicks that button if it is still under the pointer.
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/ref.h"
#include "platform/ui/ui.h"

namespace q {
class Button;
class World;
}  // namespace q

namespace q::desk {

class PointerRouter {
 public:
  static constexpr int kMouse = -1;      // the pointer id of the mouse
  static constexpr int kMouseTouch = 0;  // the touch the mouse plays in the world

  // A press; `pointer` is kMouse or a finger's id from the window. True when a text
  // field took the focus (a press elsewhere drops it).
  bool press(World& world, int pointer, glm::vec2 px);
  void move(World& world, int pointer, glm::vec2 px);
  // A release; `click` false when something else took it (an overlay opened meanwhile):
  // the touch ends cancelled and no button is clicked.
  void release(World& world, int pointer, glm::vec2 px, bool click = true);
  // Forgets every pointer (the app ended; its world is gone).
  void reset();

  bool mouse_down() const { return mouse_touch_; }
  int fingers_down() const { return static_cast<int>(fingers_.size()); }

 private:
  static int touch_id(int finger) { return (finger & 0x3fffffff) + 1; }
  bool has_finger(int finger) const;
  Ref<Button>* pressed_by(int pointer);

  bool mouse_touch_ = false;  // the mouse is down as the world's touch 0
  std::vector<int> fingers_;
  std::vector<std::pair<int, Ref<Button>>> pressed_;  // pointer id, the button it pressed
  ui::PointerCapture capture_;                        // touches the UI took
};

}  // namespace q::desk
