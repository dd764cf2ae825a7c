#pragma once
// Collects log lines while alive, so tests stay quiet and can check what was said.
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace q::test {

class LogCapture {
 public:
  LogCapture()
      : old_(set_log_sink([this](std::string_view tag, std::string_view msg) {
          lines.push_back(std::string(tag) + ": " + std::string(msg));
        })) {}
  ~LogCapture() { set_log_sink(std::move(old_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::vector<std::string> lines;

 private:
  LogSink old_;
};

}  // namespace q::test
