#pragma once
// What the two life clocks share.
//
// They count whole seconds from a span's parts, days x 86400 + hours x
// 3600 + minutes x 60 + seconds, in 32-bit integers that wrap as the saved game's
// arithmetic always has (a span of more than 68 years wraps instead of failing).
#include <cstdint>
#include <optional>
#include <string>

#include "platform/clock/clock.h"
#include "platform/core/log.h"

namespace q {

inline int span_seconds32(TimeSpan ts) {
  auto u = [](std::int64_t v) { return static_cast<std::uint32_t>(v); };
  std::uint32_t s = u(ts.days()) * 86400u + u(ts.hours()) * 3600u + u(ts.minutes()) * 60u + u(ts.seconds());
  return static_cast<std::int32_t>(s);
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
