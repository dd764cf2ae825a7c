/*
 * Folds press, move and release events into the pointer state and touch list that a frame reads.
 * Touches also drive the pointer, but only through the one at the front of the list. Edges and
 * phases last until end_frame() resets them.
 */
#include "platform/core/input.h"

#include <algorithm>

namespace q {

Touch* Input::find(int id) {
  for (auto& t : touches_)
    if (t.id == id) return &t;
  return nullptr;
}

void Input::pointer_press(Vec2 at) {
  pos_ = at;
  if (!held_) down_ = true;
  held_ = true;
}

void Input::pointer_release(Vec2 at) {
  pos_ = at;
  if (held_) up_ = true;
  held_ = false;
}

void Input::pointer_move(Vec2 at) { pos_ = at; }

void Input::touch_begin(int id, Vec2 at) {
  if (find(id)) return;
  touches_.push_back(Touch{id, at, Vec2(0, 0), TouchPhase::Began});
  if (touches_.size() == 1) pointer_press(at);
}

void Input::touch_move(int id, Vec2 at) {
  Touch* t = find(id);
  if (!t) return;
  // Moves add up within a frame: x going 10, 14, 20 leaves a delta of 10.
  t->delta += at - t->position;
  t->position = at;
  // A touch that begins and moves in one frame stays Began, so its start is not missed.
  if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
  if (!touches_.empty() && touches_.front().id == id) pointer_move(at);
}

void Input::touch_end(int id, Vec2 at, bool canceled) {
  Touch* t = find(id);
  if (!t) return;
  t->delta += at - t->position;
  t->position = at;
  t->phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
  if (touches_.front().id == id) pointer_release(at);
}

void Input::end_frame() {
  down_ = up_ = false;
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.delta = Vec2(0, 0);
  }
}

}  // namespace q
