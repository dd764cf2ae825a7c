/*
 * Sends tagged lines to the installed sink, or to stderr while none is set.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <string>

namespace q {
namespace {
LogSink& sink() {
  static LogSink s;
  return s;
}
}  // namespace

void log_line(std::string_view tag, std::string_view message) {
  if (sink()) {
    sink()(tag, message);
    return;
  }
  std::string line;
  // The 4 extra characters are the two brackets, the space and the newline.
  line.reserve(tag.size() + message.size() + 4);
  line.append("[").append(tag).append("] ").append(message).append("\n");
  std::fputs(line.c_str(), stderr);
}

LogSink set_log_sink(LogSink s) {
  LogSink old = std::move(sink());
  sink() = std::move(s);
  return old;
}

}  // namespace q
