/*
 * Converts between tick counts, calendar fields and text, and reads the system clock. Every
 * calendar conversion passes through a whole-day count: fields become days since 1970, are shifted
 * by kEpochDays to days since year 1, then scaled to ticks, and the date getters walk the same
 * path backwards. Fields are checked by valid_civil before from_valid_civil does the unchecked
 * arithmetic. Bad text comes back as nullopt, while bad arguments to the factories assert and,
 * with asserts off, fall back to a value in range.
 */
#include "platform/clock/clock.h"

#include <cassert>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

namespace q {
namespace {

// Days from 1970-01-01 to 0001-01-01 on the proleptic Gregorian calendar.
constexpr std::int64_t kEpochDays = 719'162;

// Civil date <-> days since 1970-01-01 (Howard Hinnant's algorithms).
constexpr std::int64_t days_from_civil(std::int64_t y, int m, int d) {
  // Years are counted from 1 March, which puts the leap day at the very end of a year; January and
  // February therefore belong to the year before.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first to round down: y = -1
  // gives era -1, not 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // March to July have 31, 30, 31, 30, 31 days, 153 in all, and the pattern repeats, so this
  // formula gives the days before a month. January is month 10: (153 * 10 + 2) / 5 = 306.
  const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 the era is 4 and doe is 135080, so 4 * 146097 + 135080 - 719468 = 0.
  return era * 146'097 + doe - 719'468;
}

struct Civil {
  int year, month, day;
};

// The inverse of days_from_civil: it finds the 400-year era, the year within it, then the month
// and day, still with years starting in March.
constexpr Civil civil_from_days(std::int64_t z) {
  z += 719'468;
  const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
  const std::int64_t doe = z - era * 146'097;
  // Takes the leap days out before dividing by 365. Day 135080 gives (135080 - 92 + 3) / 365 =
  // 369. The last term keeps day 146096, the final day of an era, in year 399 instead of 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February move back to the following calendar year, so March-based year 1969 with
  // month 1 becomes 1970.
  return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

constexpr bool is_leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1..12, since it indexes the table directly; valid_civil tests the month before
// calling this.
constexpr int days_in_month(int y, int m) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && is_leap(y) ? 29 : kDays[m - 1];
}

bool valid_civil(int y, int mo, int d, int h, int mi, int s, int ms) {
  return y >= 1 && y <= 9999 && mo >= 1 && mo <= 12 && d >= 1 && d <= days_in_month(y, mo) && h >= 0 && h < 24 &&
         mi >= 0 && mi < 60 && s >= 0 && s < 60 && ms >= 0 && ms < 1000;
}

// The fields must have passed valid_civil; nothing is checked here.
DateTime from_valid_civil(int y, int mo, int d, int h, int mi, int s, int ms) {
  const std::int64_t days = days_from_civil(y, mo, d) + kEpochDays;
  return DateTime::from_ticks(days * kTicksPerDay + h * kTicksPerHour + mi * kTicksPerMinute + s * kTicksPerSecond +
                              ms * kTicksPerMillisecond);
}

// Ticks are never negative, so the division rounds down to whole days. Tick 0 gives day -719162,
// which is 0001-01-01.
Civil civil_of(DateTime dt) { return civil_from_days(dt.ticks() / kTicksPerDay - kEpochDays); }

std::int64_t clamp_ticks(std::int64_t t) { return t < 0 ? 0 : (t > DateTime::kMaxTicks ? DateTime::kMaxTicks : t); }

// Reads exactly n digits at text[pos]; -1 when any is not a digit.
int digits_at(std::string_view text, std::size_t pos, std::size_t n) {
  // The caller must make sure that pos + n lies within the text.
  int v = 0;
  for (std::size_t i = pos; i < pos + n; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    v = v * 10 + (text[i] - '0');
  }
  return v;
}

// Appends a non-negative value as exactly `width` digits, zero-padded.
void put_digits(std::string& out, int value, int width) {
  char buf[8];
  // Fills from the right, so 7 at width 2 becomes "07". Digits beyond the width are dropped, and
  // the width may be at most 8, the size of the buffer.
  for (int i = width - 1; i >= 0; --i, value /= 10) buf[i] = static_cast<char>('0' + value % 10);
  out.append(buf, static_cast<std::size_t>(width));
}

bool is_ascii_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

TimeSpan TimeSpan::from_seconds(double seconds) {
  // NaN has to leave first: it compares false with both limits below and would reach the cast,
  // which is undefined for it.
  if (std::isnan(seconds)) return TimeSpan();
  const double t = std::round(seconds * static_cast<double>(kTicksPerSecond));
  // 2^63 is exactly representable; anything at or past it would overflow the cast.
  constexpr double kLimit = 9223372036854775808.0;
  if (t >= kLimit) return TimeSpan(std::numeric_limits<std::int64_t>::max());
  // -2^63 itself fits in int64, so only values below it saturate, whereas the upper test includes
  // its limit.
  if (t < -kLimit) return TimeSpan(std::numeric_limits<std::int64_t>::min());
  return TimeSpan(static_cast<std::int64_t>(t));
}

DateTime DateTime::from_ticks(std::int64_t ticks) {
  assert(ticks >= 0 && ticks <= kMaxTicks && "ticks outside 0001..9999");
  // With asserts compiled out, the clamp is what keeps ticks_ within 0..kMaxTicks, which the
  // getters and operator+ rely on.
  return DateTime(clamp_ticks(ticks));
}

DateTime DateTime::from_civil(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  const bool ok = valid_civil(year, month, day, hour, minute, second, millisecond);
  assert(ok && "not a calendar date-time");
  if (!ok) return DateTime();
  return from_valid_civil(year, month, day, hour, minute, second, millisecond);
}

int DateTime::year() const { return civil_of(*this).year; }
int DateTime::month() const { return civil_of(*this).month; }
int DateTime::day() const { return civil_of(*this).day; }
// Tick 0 is a midnight and each day has the same number of ticks, so time fields need only
// division and remainder, without the calendar.
int DateTime::hour() const { return static_cast<int>(ticks_ / kTicksPerHour % 24); }
int DateTime::minute() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
int DateTime::second() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
int DateTime::millisecond() const { return static_cast<int>(ticks_ / kTicksPerMillisecond % 1000); }

DateTime DateTime::operator+(TimeSpan span) const {
  // Both sides are bounded well inside int64 except a huge span; check before adding.
  const std::int64_t s = span.ticks();
  // Compares with the room left instead of the sum, because ticks_ + s could overflow int64.
  if (s > 0 && s > kMaxTicks - ticks_) return max();
  if (s < 0 && s < -ticks_) return min();
  return DateTime(ticks_ + s);
}

DateTime DateTime::operator-(TimeSpan span) const {
  // The most negative int64 has no positive counterpart, so negating it would overflow.
  // Subtracting that span lands past the last date from any start, hence max().
  if (span.ticks() == std::numeric_limits<std::int64_t>::min()) return max();
  return *this + (-span);
}

std::optional<DateTime> parse_iso(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SS
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  // The length check above makes these fixed positions readable.
  const int y = digits_at(text, 0, 4), mo = digits_at(text, 5, 2), d = digits_at(text, 8, 2);
  const int h = digits_at(text, 11, 2), mi = digits_at(text, 14, 2), s = digits_at(text, 17, 2);
  if (!valid_civil(y, mo, d, h, mi, s, 0)) return std::nullopt;  // -1 from a non-digit fails too
  return from_valid_civil(y, mo, d, h, mi, s, 0);
}

std::string format_iso(DateTime dt) {
  const Civil c = civil_of(dt);
  std::string out;
  out.reserve(19);
  put_digits(out, c.year, 4);
  out += '-';
  put_digits(out, c.month, 2);
  out += '-';
  put_digits(out, c.day, 2);
  out += 'T';
  put_digits(out, dt.hour(), 2);
  out += ':';
  put_digits(out, dt.minute(), 2);
  out += ':';
  put_digits(out, dt.second(), 2);
  return out;
}

// The fixed widths make text order match time order: 2026-01-01 09:00:00.000 gives
// "20260101090000000".
std::string format_compact(DateTime dt) {
  const Civil c = civil_of(dt);
  std::string out;
  out.reserve(17);
  put_digits(out, c.year, 4);
  put_digits(out, c.month, 2);
  put_digits(out, c.day, 2);
  put_digits(out, dt.hour(), 2);
  put_digits(out, dt.minute(), 2);
  put_digits(out, dt.second(), 2);
  put_digits(out, dt.millisecond(), 3);
  return out;
}

std::string to_tick_string(DateTime dt) { return std::to_string(dt.ticks()); }

std::optional<DateTime> parse_tick_string(std::string_view text) {
  while (!text.empty() && is_ascii_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_ascii_space(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // from_chars would take a second sign; insist on digits only.
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // Parse the magnitude as unsigned so "-9223372036854775808" is read, then rejected as
  // out of range like any other negative.
  std::uint64_t magnitude = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  // A number too large for 64 unsigned bits is reported through ec.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    return std::nullopt;
  }
  const auto ticks = static_cast<std::int64_t>(magnitude);
  // "-0" is accepted and means tick 0.
  if (negative && ticks != 0) return std::nullopt;  // before year 1
  // Out-of-range input must be refused here, because from_ticks would assert on it.
  if (ticks > DateTime::kMaxTicks) return std::nullopt;
  return DateTime::from_ticks(ticks);
}

DateTime SystemClock::now() const {
  using namespace std::chrono;
  const auto since_epoch = system_clock::now().time_since_epoch();
  // Rounds down, not toward zero, so the remainder is 0 or more even for times before 1970.
  const auto whole = floor<seconds>(since_epoch);
  const std::int64_t sub_ticks =
      duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(since_epoch - whole).count();
  const std::time_t t = static_cast<std::time_t>(whole.count());
  std::tm lt{};
  if (localtime_r(&t, &lt) == nullptr) {
    // No local time zone to be had: fall back to UTC rather than fail.
    const std::int64_t ticks = (kEpochDays * 86'400 + whole.count()) * kTicksPerSecond + sub_ticks;
    return DateTime::from_ticks(clamp_ticks(ticks));
  }
  // A leap second (tm_sec 60) is folded into the second before it.
  const int sec = lt.tm_sec > 59 ? 59 : lt.tm_sec;
  const int year = lt.tm_year + 1900;
  if (!valid_civil(year, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min, sec, 0)) {
    // A valid year comes with valid fields, so a failure here means the year is outside 1..9999,
    // and the nearer end is returned.
    return year < 1 ? DateTime::min() : DateTime::max();
  }
  // localtime_r works in whole seconds, so the fraction is added back afterwards; operator+ keeps
  // the sum in range.
  return from_valid_civil(year, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min, sec, 0) +
         TimeSpan::from_ticks(sub_ticks);
}

}  // namespace q
