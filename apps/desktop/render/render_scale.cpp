#include "render/render_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace q::desk {

namespace {
// Frames of a second that fit in this share of the budget leave room to go up.
constexpr double kRoom = 0.7;
// Going down aims for this share, so the next second is not on the edge again.
constexpr double kAim = 0.8;
constexpr int kRoomSeconds = 3;
constexpr double kFirstBar = 20.0, kLongestBar = 320.0;
constexpr int kFewestFrames = 8;
constexpr double kStall = 3.0;  // times the median

float notch(float s) {
  return std::clamp(std::round(s / RenderScale::kStep) * RenderScale::kStep, RenderScale::kLean, RenderScale::kMax);
}
}  // namespace

std::optional<float> RenderScale::parse(const std::string& text, std::string* fault) {
  if (text.empty() || text == "auto") return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end || !std::isfinite(v) || v < kMin - 1e-6 || v > kMax + 1e-6) {
    if (fault) *fault = "render scale \"" + text + "\" is neither \"auto\" nor a number from 0.5 to 1.0; using auto";
    return std::nullopt;
  }
  return static_cast<float>(v);
}

void RenderScale::set_fixed(float s) {
  auto_ = false;
  level_ = std::clamp(s, kMin, kMax);
}

void RenderScale::set_auto(double budget_ms) {
  auto_ = true;
  budget_ms_ = budget_ms > 0 ? budget_ms : 1000.0 / 60.0;
  level_ = kMax;
  restart_window();
  room_streak_ = 0;
  settle_ = false;
  failed_at_ = 2.0f;
  raised_from_ = 0;
  barred_until_ = 0;
  bar_s_ = kFirstBar;
}

bool RenderScale::add_frame(double now_s, double ms) {
  if (!auto_) return false;
  if (window_start_ < 0) {
    window_start_ = now_s;
    return false;
  }
  window_.push_back(ms);
  if (now_s - window_start_ < 1.0) return false;
  const bool changed = window_.size() >= kFewestFrames && evaluate(now_s);
  window_.clear();
  window_start_ = now_s;
  return changed;
}

bool RenderScale::evaluate(double now) {
  std::vector<double> v = window_;
  // A frame over three times the second's median is a stall (a scene loading, a
  // shader compiled on first use, the machine busy elsewhere for a moment), not what
  // drawing costs: a smaller picture would not shorten it, so it is left out.
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  const double stall = kStall * v[v.size() / 2];
  v.erase(std::remove_if(v.begin(), v.end(), [&](double ms) { return ms > stall; }), v.end());
  const size_t k = std::min(v.size() - 1, static_cast<size_t>(std::ceil(0.95 * v.size())) - 1);
  std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
  const double p95 = v[k];
  if (settle_) {
    settle_ = false;
    return false;
  }
  const float raised_from = raised_from_;
  raised_from_ = 0;
  if (p95 > budget_ms_) {
    room_streak_ = 0;
    if (level_ <= kLean + 1e-3f) return false;
    // Bar this notch; one that fails again soon after its bar ended is barred twice as long.
    const bool again = std::abs(level_ - failed_at_) < 1e-3f && now < barred_until_ + bar_s_;
    bar_s_ = again ? std::min(kLongestBar, bar_s_ * 2) : kFirstBar;
    failed_at_ = level_;
    barred_until_ = now + bar_s_;
    // Back to where a step up came from; otherwise as far as the pixels need (the
    // lean notch counts as one more step of the scale).
    const float want = level_ * static_cast<float>(std::sqrt(kAim * budget_ms_ / p95));
    level_ = raised_from > 0 ? raised_from : std::min(notch(want), notch(level_ - kStep));
    settle_ = true;
    return true;
  }
  if (p95 > kRoom * budget_ms_ || level_ >= kMax) {
    room_streak_ = 0;
    return false;
  }
  if (++room_streak_ < kRoomSeconds) return false;
  const float up = notch(level_ + kStep);
  // Only when the bigger picture is expected to fit too, and was not just too slow.
  const double expect = p95 * (up / level_) * (up / level_);
  if ((up >= failed_at_ - 1e-3f && now < barred_until_) || expect > kAim * budget_ms_) return false;
  room_streak_ = 0;
  raised_from_ = level_;
  level_ = up;
  settle_ = true;
  return true;
}

}  // namespace q::desk
