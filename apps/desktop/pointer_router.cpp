/*
 * Turns presses, moves and releases from the window into world touches and button clicks. press
 * opens a touch through capture_ and notes the button under the pointer in pressed_; move passes
 * on touches that press opened, or hovers; release closes the touch, drops the note and may click.
 * A move or release whose pointer opened no touch leaves capture_ alone.
 */
#include "pointer_router.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace q::desk {

bool PointerRouter::has_finger(int finger) const {
  return std::find(fingers_.begin(), fingers_.end(), finger) != fingers_.end();
}

Ref<Button>* PointerRouter::pressed_by(int pointer) {
  for (auto& [id, button] : pressed_)
    if (id == pointer) return &button;
  return nullptr;
}

bool PointerRouter::press(World& world, int pointer, glm::vec2 px) {
  if (pointer == kMouse) {
    if (mouse_touch_) return false;
    // With a finger down the finger is the world's pointer; the mouse only works the UI.
    if (fingers_.empty()) {
      mouse_touch_ = true;
      capture_.begin(world, kMouseTouch, px);
    }
  } else {
    if (has_finger(pointer)) return false;
    fingers_.push_back(pointer);
    capture_.begin(world, touch_id(pointer), px);
  }
  Object* el = ui::element_at(world, px);
  TextInput* field = el ? el->get<TextInput>() : nullptr;
  for (TextInput* t : world.find_components<TextInput>()) t->focused = t == field;
  if (Button* b = ui::hit_test(world, px)) {
    b->press(true);
    // The note is made even when no touch was opened, as for a mouse press while a finger is down,
    // so the release can still click.
    if (Ref<Button>* had = pressed_by(pointer))
      *had = ref_to(b);
    else
      pressed_.emplace_back(pointer, ref_to(b));
  }
  return field != nullptr;
}

void PointerRouter::move(World& world, int pointer, glm::vec2 px) {
  if (pointer != kMouse) {
    if (has_finger(pointer)) capture_.move(world, touch_id(pointer), px);
  } else if (mouse_touch_) {
    capture_.move(world, kMouseTouch, px);
  } else if (fingers_.empty()) {
    world.input().pointer_move(px);  // hovering
  }
}

void PointerRouter::release(World& world, int pointer, glm::vec2 px, bool click) {
  if (pointer == kMouse) {
    if (mouse_touch_) capture_.end(world, kMouseTouch, px, !click);
    mouse_touch_ = false;
  } else if (has_finger(pointer)) {
    capture_.end(world, touch_id(pointer), px, !click);
    std::erase(fingers_, pointer);
  }
  Ref<Button>* had = pressed_by(pointer);
  if (!had) return;
  // Read out first: the erase below moves or destroys the entry that had points at.
  Button* b = had->get();
  std::erase_if(pressed_, [&](const auto& p) { return p.first == pointer; });
  // Null when the button went away while it was held.
  if (!b) return;
  b->press(false);
  if (click && ui::hit_test(world, px) == b) b->click();
}

void PointerRouter::reset() {
  mouse_touch_ = false;
  fingers_.clear();
  pressed_.clear();
  capture_.clear();
}

}  // namespace q::desk
