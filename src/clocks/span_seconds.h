#pragma once
// The life clocks count whole seconds from a span's parts, days x 86400 + hours x
// 3600 + minutes x 60 + seconds, in 32-bit integers that wrap as the saved game's
// arithmetic always has (a span of more than 68 years wraps instead of failing).
#include <cstdint>

#include "platform/clock/clock.h"

namespace q {

inline int span_seconds32(TimeSpan ts) {
  auto u = [](std::int64_t v) { return static_cast<std::uint32_t>(v); };
  std::uint32_t s = u(ts.days()) * 86400u + u(ts.hours()) * 3600u + u(ts.minutes()) * 60u + u(ts.seconds());
  return static_cast<std::int32_t>(s);
}

}  // namespace q
