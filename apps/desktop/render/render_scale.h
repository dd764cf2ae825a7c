#pragma once
// How much of the window's resolution the 3D scene renders at, from 1.0 down to 0.5.
// Fixed, or "auto": a slow controller that watches the frame time against a budget
// (one frame of the display's refresh rate). Once a second it takes the 95th
// percentile of that second's frames, leaving out stalls (frames over three times
// the second's median, which no scale would shorten); over budget, it steps down at
// once (far enough for the pixel cost, which goes with the square of the scale, to
// fit, or back to where a step up came from); with room to spare for several seconds
// in a row, it steps up by one notch. A notch that went over budget is not tried again for a
// while, and that while doubles each time it fails again, so the scale settles
// instead of swinging between two notches. Below the lowest scale there is one more
// notch: the scale stays at half and see-through parts are drawn more simply (lean);
// it is the last taken going down and the first left going up.
// No GL here: the frame loop feeds it times and reads the scale.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace q::desk {

class RenderScale {
 public:
  static constexpr float kMin = 0.5f, kMax = 1.0f, kStep = 0.05f;
  static constexpr float kLean = kMin - kStep;  // the notch below the lowest scale

  // "auto" (or empty) gives nullopt; a number from 0.5 to 1.0 gives itself. Anything
  // else is a fault: nullopt, with *fault set to a line that says how to fix it.
  static std::optional<float> parse(const std::string& text, std::string* fault);

  void set_fixed(float scale);
  void set_auto(double budget_ms);
  bool automatic() const { return auto_; }
  float scale() const { return std::max(level_, kMin); }
  bool lean() const { return level_ < kMin - 1e-3f; }
  float level() const { return level_; }  // the notch it stands at: the scale, or kLean
  double budget_ms() const { return budget_ms_; }

  // One frame that took `ms` of work, ending at `now_s` seconds (any steady clock).
  // True when the scale changed.
  bool add_frame(double now_s, double ms);
  // The frame after a hidden spell (or a stall) says nothing about the drawing: the
  // next frame only starts a new second.
  void restart_window() {
    window_.clear();
    window_start_ = -1;
  }

 private:
  bool evaluate(double now_s);

  bool auto_ = true;
  float level_ = 1.0f;  // the scale, or kLean for half and lean
  double budget_ms_ = 1000.0 / 60.0;
  std::vector<double> window_;
  double window_start_ = -1;
  int room_streak_ = 0;
  bool settle_ = false;      // the first second after a change is not judged
  float failed_at_ = 2.0f;   // the last notch that went over budget
  double barred_until_ = 0;  // ... and until when it and those above it are not tried
  double bar_s_ = 0;         // how long that bar lasts
  float raised_from_ = 0;    // the notch of the last step up, while it is on trial
};

}  // namespace q::desk
