#pragma once
// Wall-clock date-times as ticks, time spans, and the clocks that give "now".
//
// A tick is 100 ns. A DateTime counts ticks since 0001-01-01 00:00:00 in local
// time on the proleptic Gregorian calendar, up to the end of year 9999. The save
// keeps date-times as the decimal string of their ticks (to_tick_string).
// Game time is separate: nothing here moves with frames unless a FakeClock is
// advanced by the caller.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace q {

inline constexpr std::int64_t kTicksPerMillisecond = 10'000;
inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
inline constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

// A signed length of time. The parts (days() .. milliseconds()) all truncate
// toward zero, so they share the sign of the span and
// days*86400 + hours*3600 + minutes*60 + seconds == whole_seconds().
class TimeSpan {
 public:
  constexpr TimeSpan() = default;
  static constexpr TimeSpan from_ticks(std::int64_t ticks) { return TimeSpan(ticks); }
  // Rounds to the nearest tick; NaN gives zero, huge values saturate.
  static TimeSpan from_seconds(double seconds);

  constexpr std::int64_t ticks() const { return ticks_; }
  constexpr std::int64_t days() const { return ticks_ / kTicksPerDay; }
  constexpr std::int64_t hours() const { return ticks_ / kTicksPerHour % 24; }
  constexpr std::int64_t minutes() const { return ticks_ / kTicksPerMinute % 60; }
  constexpr std::int64_t seconds() const { return ticks_ / kTicksPerSecond % 60; }
  constexpr std::int64_t milliseconds() const { return ticks_ / kTicksPerMillisecond % 1000; }
  constexpr std::int64_t whole_seconds() const { return ticks_ / kTicksPerSecond; }
  double total_seconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }

  constexpr auto operator<=>(const TimeSpan&) const = default;
  constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
  constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
  constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }

 private:
  constexpr explicit TimeSpan(std::int64_t t) : ticks_(t) {}
  std::int64_t ticks_ = 0;
};

class DateTime {
 public:
  static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

  constexpr DateTime() = default;
  // Ticks outside [0, kMaxTicks] are a programmer mistake (asserts; clamped otherwise).
  // Untrusted ticks go through parse_tick_string instead.
  static DateTime from_ticks(std::int64_t ticks);
  // Fields out of range (month 13, Feb 30, year 0 ...) are a programmer mistake
  // (asserts; gives min() otherwise). Untrusted text goes through parse_iso.
  static DateTime from_civil(int year, int month, int day, int hour, int minute, int second, int millisecond = 0);
  static constexpr DateTime min() { return DateTime(); }
  static constexpr DateTime max() { return DateTime(kMaxTicks); }

  constexpr std::int64_t ticks() const { return ticks_; }
  int year() const;
  int month() const;  // 1..12
  int day() const;    // 1..31
  int hour() const;
  int minute() const;
  int second() const;
  int millisecond() const;

  constexpr auto operator<=>(const DateTime&) const = default;
  // Results past either end of the date range stop at min() or max().
  DateTime operator+(TimeSpan span) const;
  DateTime operator-(TimeSpan span) const;
  constexpr TimeSpan operator-(DateTime other) const { return TimeSpan::from_ticks(ticks_ - other.ticks_); }

 private:
  constexpr explicit DateTime(std::int64_t t) : ticks_(t) {}
  std::int64_t ticks_ = 0;
};

// "YYYY-MM-DDTHH:MM:SS" exactly, with a real calendar date; anything else is nullopt.
std::optional<DateTime> parse_iso(std::string_view text);
// "YYYY-MM-DDTHH:MM:SS", the inverse of parse_iso (sub-seconds dropped).
std::string format_iso(DateTime dt);
// "yyyyMMddHHmmssfff": 17 digits, 24-hour clock, used for screenshot file names.
std::string format_compact(DateTime dt);

// The save's form of a date-time: the decimal tick count.
std::string to_tick_string(DateTime dt);
// An optional sign and decimal digits that fit in int64, with surrounding ASCII
// whitespace allowed. Anything else, and ticks outside the date range, is nullopt.
std::optional<DateTime> parse_tick_string(std::string_view text);

// Local "now", injected wherever game logic needs the wall clock.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual DateTime now() const = 0;
};

class SystemClock final : public WallClock {
 public:
  DateTime now() const override;
};

// A clock that moves only when told to: tests and the headless runner.
class FakeClock final : public WallClock {
 public:
  explicit FakeClock(DateTime start = DateTime::from_civil(2026, 1, 1, 9, 0, 0)) : now_(start) {}
  DateTime now() const override { return now_; }
  void set(DateTime t) { now_ = t; }
  void advance(TimeSpan span) { now_ = now_ + span; }

 private:
  DateTime now_;
};

}  // namespace q
