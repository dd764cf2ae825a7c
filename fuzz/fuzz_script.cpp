// The runner's script reader and every command it runs, on a fresh in-memory game.
// Scripts that would play for more than a few seconds are skipped: their length is
// the player's wish, not a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "runner.h"

namespace {

// Seconds a duration token asks for ("250ms", "3m", "2h", "4d"), or a frame count.
double seconds_of(const std::string& tok) {
  char* end = nullptr;
  const double v = std::strtod(tok.c_str(), &end);
  const std::string unit = end ? end : "";
  if (unit == "ms") return v / 1000;
  if (unit == "m") return v * 60;
  if (unit == "h") return v * 3600;
  if (unit == "d") return v * 86400;
  return v;  // "s", or a bare count of frames
}

bool short_enough(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::string line;
  double total = 0;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string cmd, tok;
    words >> cmd;
    if (cmd != "wait" && cmd != "frames" && cmd != "hold" && cmd != "drag" && cmd != "tap") continue;
    while (words >> tok) {
      const double s = seconds_of(tok);
      if (!(s < 1e6)) return false;  // NaN and huge values
      if (cmd == "frames" || tok.find_first_not_of("0123456789.") != std::string::npos || cmd == "wait")
        total += cmd == "frames" ? s / 60 : s;
    }
  }
  return total <= 20;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  q::set_log_sink([](std::string_view, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 2048) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!short_enough(text)) return 0;
  std::istringstream script{std::string(text)};
  std::ostringstream out, err;
  q::RunnerOptions options;
  q::run_script(options, script, out, err);
  return 0;
}
