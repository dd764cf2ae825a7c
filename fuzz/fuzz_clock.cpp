// The two date readers that take outside text: the stored tick string and the
// runner's --clock / script dates. Whatever they accept must print back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/clock/clock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto t = q::parse_tick_string(text)) {
    if (q::parse_tick_string(q::to_tick_string(*t)) != t) std::abort();
    (void)q::format_iso(*t);
    (void)q::format_compact(*t);
  }
  if (auto t = q::parse_iso(text)) {
    if (q::parse_iso(q::format_iso(*t)) != t) std::abort();
  }
  return 0;
}
