#pragma once
// What the two life clocks share.
//
// They count whole seconds from a span's parts, days x 86400 + hours x
// 3600 + minutes x 60 + seconds, as a 32-bit int. A span beyond its range (about 68
// years, a clock set far off) holds at the end of the range instead of wrapping to
// the other sign, which would bring a shark left a century back to life.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/clock/clock.h"
#include "platform/core/log.h"

namespace q {

inline int span_seconds32(TimeSpan ts) {
  const std::int64_t s = ts.days() * 86400 + ts.hours() * 3600 + ts.minutes() * 60 + ts.seconds();
  return static_cast<int>(std::clamp<std::int64_t>(s, INT32_MIN, INT32_MAX));
}

// A clock's stored start: `text` is parsed as a tick count. The game only ever stores
// one, so anything else logs one line (tagged with the clock's name) and gives no
// start, and the caller starts the clock again from now.
inline std::optional<DateTime> stored_start(const std::string& text, const char* clock) {
  if (auto start = parse_tick_string(text)) return start;
  log_line(clock, "stored start \"" + text + "\" is not a tick count; the " + clock + " clock restarts now");
  return std::nullopt;
}

}  // namespace q
