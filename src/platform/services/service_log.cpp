/*
 * Turns call arguments into text as they are built and keeps the calls in one growing list. The
 * call_arg overloads settle each value's spelling up front, so comparing, looking up and printing
 * work on plain strings. record appends to calls_; count, last and since read that same list,
 * since from a position taken earlier with mark().
 */
#include "platform/services/service_log.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace q {
namespace {

// With no precision given, to_chars writes the fewest digits that read back to the same T,
// whatever the locale. T must stay the caller's type: 0.3f gives 0.3, but widened to double it
// would give 0.30000001192092896.
template <typename T>
std::string shortest(T value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return "0";  // -0 reads as 0
  // The longest result for a double has 24 characters, such as -2.2250738585072014e-308, so res.ec
  // needs no check.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

bool needs_quotes(std::string_view v) {
  if (v.empty()) return true;
  // Unsigned, because a signed char would make UTF-8 bytes from 0x80 up negative, and they would
  // be quoted like control characters.
  for (unsigned char c : v) {
    if (c <= 0x20 || c == 0x7f || c == '"' || c == '=' || c == '\\') return true;
  }
  return false;
}

void append_quoted(std::string& out, std::string_view v) {
  out += '"';
  for (unsigned char c : v) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02x", c);
          out += hex;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

}  // namespace

std::string format_float(float value) { return shortest(value); }
std::string format_double(double value) { return shortest(value); }

ServiceArg call_arg(std::string name, std::string_view value) { return {std::move(name), std::string(value)}; }
// Without this overload a string literal would convert to bool rather than to string_view. A null
// pointer reads as empty text.
ServiceArg call_arg(std::string name, const char* value) {
  return {std::move(name), value ? std::string(value) : std::string()};
}
ServiceArg call_arg(std::string name, std::int64_t value) { return {std::move(name), std::to_string(value)}; }
ServiceArg call_arg(std::string name, int value) { return {std::move(name), std::to_string(value)}; }
ServiceArg call_arg(std::string name, bool value) { return {std::move(name), value ? "true" : "false"}; }
ServiceArg call_arg(std::string name, float value) { return {std::move(name), shortest(value)}; }
ServiceArg call_arg(std::string name, double value) { return {std::move(name), shortest(value)}; }
ServiceArg call_arg(std::string name, Color value) {
  return {std::move(name),
          shortest(value.r) + "," + shortest(value.g) + "," + shortest(value.b) + "," + shortest(value.a)};
}

// The first of several equal names wins; has_arg tells an empty value from a missing one.
std::string ServiceCall::arg(std::string_view name) const {
  for (const ServiceArg& a : args) {
    if (a.name == name) return a.value;
  }
  return {};
}

bool ServiceCall::has_arg(std::string_view name) const {
  for (const ServiceArg& a : args) {
    if (a.name == name) return true;
  }
  return false;
}

std::string ServiceCall::to_string() const {
  std::string out = operation;
  for (const ServiceArg& a : args) {
    out += ' ';
    out += a.name;
    out += '=';
    if (needs_quotes(a.value)) {
      append_quoted(out, a.value);
    } else {
      out += a.value;
    }
  }
  return out;
}

void ServiceLog::record(std::string operation, std::vector<ServiceArg> args) {
  calls_.push_back({std::move(operation), std::move(args)});
}

std::size_t ServiceLog::count(std::string_view operation) const {
  std::size_t n = 0;
  for (const ServiceCall& c : calls_) {
    if (c.operation == operation) ++n;
  }
  return n;
}

const ServiceCall* ServiceLog::last(std::string_view operation) const {
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
    if (it->operation == operation) return &*it;
  }
  return nullptr;
}

std::span<const ServiceCall> ServiceLog::since(std::size_t mark) const {
  // subspan needs an offset within the list, so a mark past the end is cut back and gives an empty
  // span.
  if (mark > calls_.size()) mark = calls_.size();
  return std::span<const ServiceCall>(calls_).subspan(mark);
}

}  // namespace q
