#pragma once
// Pointer and touch state for one frame. The app feeds events between frames; the
// world calls end_frame() after each frame, so "went down this frame" edges and touch
// phases describe what happened since the previous frame, for exactly one frame.
// The first touch also drives the primary pointer, as on a phone.
#include <vector>

#include "platform/math/math.h"

namespace q {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int id = 0;
  Vec2 position{0, 0};  // screen pixels, origin bottom-left
  Vec2 delta{0, 0};     // movement since the last frame
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Primary pointer (mouse button 0 or the first touch).
  bool pointer_down() const { return down_; }  // went down this frame
  bool pointer_up() const { return up_; }      // went up this frame
  bool pointer_held() const { return held_; }
  Vec2 pointer_position() const { return pos_; }
  const std::vector<Touch>& touches() const { return touches_; }

  // ---- fed by the app ----
  void pointer_press(Vec2 at);
  void pointer_release(Vec2 at);
  void pointer_move(Vec2 at);
  void touch_begin(int id, Vec2 at);
  void touch_move(int id, Vec2 at);
  void touch_end(int id, Vec2 at, bool canceled = false);

  // Called by the world after each frame: clears the edges, drops ended touches and
  // turns the others stationary until they move again.
  void end_frame();

 private:
  Touch* find(int id);
  bool down_ = false, up_ = false, held_ = false;
  Vec2 pos_{0, 0};
  std::vector<Touch> touches_;
};

}  // namespace q
