#pragma once
// One-line tagged log messages for bad data and notable events.
// Programmer mistakes assert instead; bad input logs here and carries on.
#include <functional>
#include <string_view>

namespace q {

// Writes "[tag] message" as one line to the current sink (stderr by default).
void log_line(std::string_view tag, std::string_view message);

// Replaces the sink; returns the previous one. An empty function restores stderr.
using LogSink = std::function<void(std::string_view tag, std::string_view message)>;
LogSink set_log_sink(LogSink sink);

}  // namespace q
