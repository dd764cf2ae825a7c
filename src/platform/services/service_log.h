#pragma once
// The record of every call the game made to an outside service, kept by the
// fakes. The headless runner prints it, so its text must be the same on every
// run: values are turned into strings here, once, by fixed rules.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math.h"

namespace q {

struct ServiceArg {
  std::string name;
  std::string value;
  bool operator==(const ServiceArg&) const = default;
};

// Named constructors that fix how each kind of value reads:
// integers in decimal, bools "true"/"false", floats in their shortest form that
// reads back to the same float ("0.3", "86400", "1e-05"), colours "r,g,b,a".
ServiceArg call_arg(std::string name, std::string_view value);
ServiceArg call_arg(std::string name, const char* value);
ServiceArg call_arg(std::string name, std::int64_t value);
ServiceArg call_arg(std::string name, int value);
ServiceArg call_arg(std::string name, bool value);
ServiceArg call_arg(std::string name, float value);
ServiceArg call_arg(std::string name, double value);
ServiceArg call_arg(std::string name, Color value);

// The same rules on their own, for callers that print values next to the log.
std::string format_float(float value);
std::string format_double(double value);

struct ServiceCall {
  std::string operation;  // e.g. "notifications.schedule"
  std::vector<ServiceArg> args;

  // The value of the named argument, or "" when the call has none of that name.
  std::string arg(std::string_view name) const;
  bool has_arg(std::string_view name) const;
  // One line: the operation, then name=value pairs in order. Values with spaces,
  // quotes, '=' or control characters, and empty values, are quoted and escaped.
  std::string to_string() const;
  bool operator==(const ServiceCall&) const = default;
};

class ServiceLog {
 public:
  void record(std::string operation, std::vector<ServiceArg> args = {});

  std::size_t count(std::string_view operation) const;
  // The newest call of an operation, or null when there is none; valid until the
  // next record.
  const ServiceCall* last(std::string_view operation) const;

  // A mark is a position in the log; since(mark) gives the calls made after it.
  // The runner keeps the mark of its last dump and prints since(mark).
  std::size_t mark() const { return calls_.size(); }
  std::span<const ServiceCall> since(std::size_t mark) const;
  const std::vector<ServiceCall>& all() const { return calls_; }

 private:
  std::vector<ServiceCall> calls_;
};

}  // namespace q
