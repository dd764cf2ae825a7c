/*
 * Pins calendar dates, time spans, tick strings and clocks to exact numbers. A tick is 100 ns,
 * counted from midnight on 0001-01-01, so every date and span here is one 64-bit integer. The
 * first two tests tie from_civil and the field getters to raw tick counts; the later ones then use
 * from_civil as their yardstick. The rest probe the edges: saturation at both ends of the range,
 * strict parsing that yields nullopt, and rounding toward zero for negative spans.
 */
#include "platform/clock/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <string>
#include <string_view>

using namespace std::string_view_literals;

namespace q {
namespace {

struct CivilCase {
  int y, mo, d, h, mi, s, ms;
  std::int64_t ticks;
};

// Tick values worked out by hand from day counts (621355968000000000 ticks to 1970).
TEST(DateTime, CivilFieldsMatchHandComputedTicks) {
  // The expected ticks are literals, so they don't depend on the code under test. For example,
  // 2026-01-01 09:00 is 20,454 days after 1970: 621,355,968,000,000,000 + 20,454 x 864,000,000,000
  // + 9 x 36,000,000,000. The 1600, 1900 and 2100 rows sit next to the end of February in century
  // years, where the leap rules differ.
  const CivilCase cases[] = {
      {1, 1, 1, 0, 0, 0, 0, 0},
      {1970, 1, 1, 0, 0, 0, 0, 621'355'968'000'000'000},
      {2026, 1, 1, 9, 0, 0, 0, 639'028'548'000'000'000},
      {2000, 2, 29, 12, 34, 56, 789, 630'874'244'967'890'000},
      {1600, 3, 1, 0, 0, 0, 0, 504'646'848'000'000'000},
      {1900, 3, 1, 0, 0, 0, 0, 599'317'056'000'000'000},
      {2100, 2, 28, 23, 59, 59, 0, 662'431'391'990'000'000},
      {9999, 12, 31, 23, 59, 59, 999, 3'155'378'975'999'990'000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.mo) + "-" + std::to_string(c.d));
    const DateTime dt = DateTime::from_civil(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
    EXPECT_EQ(dt.ticks(), c.ticks);
    // Built from the literal, not from dt, so an error in from_civil can't be cancelled by a
    // matching one in the getters.
    const DateTime back = DateTime::from_ticks(c.ticks);
    EXPECT_EQ(back.year(), c.y);
    EXPECT_EQ(back.month(), c.mo);
    EXPECT_EQ(back.day(), c.d);
    EXPECT_EQ(back.hour(), c.h);
    EXPECT_EQ(back.minute(), c.mi);
    EXPECT_EQ(back.second(), c.s);
    EXPECT_EQ(back.millisecond(), c.ms);
  }
  EXPECT_EQ(DateTime::min().ticks(), 0);
  // The maximum is the last tick of year 9999, not its last millisecond: a millisecond is 10,000
  // ticks, which leaves 9,999 after .999.
  EXPECT_EQ((DateTime::max() - DateTime::from_civil(9999, 12, 31, 23, 59, 59, 999)).ticks(), 9999);
}

// Walks every day of years 1..9999 with its own calendar and checks both directions,
// so every leap-year rule (4, 100, 400) is crossed many times.
TEST(DateTime, CivilRoundTripEveryDay) {
  auto leap = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
  const int month_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::int64_t day_index = 0;
  int failures = 0;
  // The failure cap is tested once a year, so the year in which it is reached still runs to its
  // end. It keeps a systematic error from printing millions of lines.
  for (int y = 1; y <= 9999 && failures < 5; ++y) {
    for (int m = 1; m <= 12; ++m) {
      const int n = month_days[m - 1] + (m == 2 && leap(y) ? 1 : 0);
      for (int d = 1; d <= n; ++d, ++day_index) {
        const DateTime dt = DateTime::from_civil(y, m, d, 0, 0, 0);
        // Reading back at noon makes the getters drop a time of day, while from_civil is checked
        // at midnight.
        const DateTime noon = DateTime::from_ticks(day_index * kTicksPerDay + 12 * kTicksPerHour);
        if (dt.ticks() != day_index * kTicksPerDay || noon.year() != y || noon.month() != m || noon.day() != d) {
          ADD_FAILURE() << y << "-" << m << "-" << d << " ticks " << dt.ticks() << " reads back " << noon.year() << "-"
                        << noon.month() << "-" << noon.day();
          ++failures;
        }
      }
    }
  }
  // 9999 x 365 days plus 2,424 leap days. It also fails when the walk stopped early.
  EXPECT_EQ(day_index, 3'652'059);  // days in 0001..9999
}

TEST(DateTime, ArithmeticAndSaturation) {
  const DateTime a = DateTime::from_civil(2024, 2, 28, 23, 0, 0);
  const TimeSpan two_hours = TimeSpan::from_seconds(7200);
  const DateTime b = a + two_hours;
  EXPECT_EQ(b, DateTime::from_civil(2024, 2, 29, 1, 0, 0));
  EXPECT_EQ(b - two_hours, a);
  EXPECT_EQ(b - a, two_hours);
  EXPECT_EQ(a - b, -two_hours);
  EXPECT_LT(a, b);

  // Sums that leave the range must stop at min or max instead of wrapping. The int64 minimum is
  // the hard case: it has no positive counterpart, so subtracting it can't be done by plain
  // negation.
  const auto huge = TimeSpan::from_ticks(std::numeric_limits<std::int64_t>::max());
  const auto most_negative = TimeSpan::from_ticks(std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(a + huge, DateTime::max());
  EXPECT_EQ(a - huge, DateTime::min());
  EXPECT_EQ(a + most_negative, DateTime::min());
  EXPECT_EQ(a - most_negative, DateTime::max());
  EXPECT_EQ(DateTime::max() + TimeSpan::from_ticks(1), DateTime::max());
  EXPECT_EQ(DateTime::min() - TimeSpan::from_ticks(1), DateTime::min());
}

TEST(DateTime, ParseIso) {
  EXPECT_EQ(parse_iso("2026-01-01T09:00:00"), DateTime::from_civil(2026, 1, 1, 9, 0, 0));
  EXPECT_EQ(parse_iso("2024-02-29T23:59:59"), DateTime::from_civil(2024, 2, 29, 23, 59, 59));
  EXPECT_EQ(parse_iso("0001-01-01T00:00:00"), DateTime::min());
  EXPECT_EQ(format_iso(*parse_iso("2000-02-29T12:34:56")), "2000-02-29T12:34:56");
  // Several of these have the right 19 characters, such as the one-digit month and the leading
  // plus, so a length check alone would let them through; each position has to hold the right kind
  // of character.
  const char* bad[] = {
      "",
      "2026-01-01",
      "2026-01-01 09:00:00",   // space instead of T
      "2026-01-01T09:00:00Z",  // trailing zone
      "2026-1-01T09:00:000",   // one-digit month
      "2023-02-29T00:00:00",   // not a leap year
      "1900-02-29T00:00:00",   // century, not a leap year
      "2026-04-31T00:00:00",
      "2026-13-01T00:00:00",
      "2026-00-10T00:00:00",
      "2026-01-00T00:00:00",
      "2026-01-01T24:00:00",
      "2026-01-01T23:60:00",
      "2026-01-01T23:59:60",
      "0000-01-01T00:00:00",
      "+026-01-01T00:00:00",
      "2026-0a-01T00:00:00",
  };
  for (const char* s : bad) EXPECT_EQ(parse_iso(s), std::nullopt) << s;
}

TEST(DateTime, FormatCompact) {
  // Every field is zero-padded, 42 ms becoming "042", which keeps the length at 17 and makes names
  // sort by time.
  EXPECT_EQ(format_compact(DateTime::from_civil(2026, 1, 1, 9, 5, 7, 42)), "20260101090507042");
  EXPECT_EQ(format_compact(DateTime::from_civil(1999, 12, 31, 23, 59, 58, 999)), "19991231235958999");
  EXPECT_EQ(format_compact(DateTime::from_civil(2026, 7, 4, 15, 0, 0)).size(), 17u);
  EXPECT_EQ(format_compact(DateTime::from_civil(2026, 7, 4, 15, 0, 0)).substr(8, 2), "15");
}

// For every span: the parts share its sign, stay in range, and add up to the whole seconds.
TEST(TimeSpan, PartsTruncateTowardZero) {
  constexpr std::int64_t s = kTicksPerSecond;
  const std::int64_t spans[] = {
      0,
      1,
      -1,
      s - 1,
      -(s - 1),
      s,
      -s,
      59 * s + s / 2,
      -(59 * s + s / 2),
      (86'400 + 3'600 + 60 + 1) * s + s / 2,     // 1d 01:01:01.5
      -((86'400 + 3'600 + 60 + 1) * s + s / 2),  // its negative
      86'400 * s - 1,                            // a tick short of a day
      -(86'400 * s - 1),
      3 * 86'400 * s,  // the three days of the fullness clock
      -(3 * 86'400 * s),
      DateTime::kMaxTicks,
      -DateTime::kMaxTicks,
      std::numeric_limits<std::int64_t>::max(),
      std::numeric_limits<std::int64_t>::min(),
  };
  for (std::int64_t t : spans) {
    SCOPED_TRACE(t);
    const TimeSpan sp = TimeSpan::from_ticks(t);
    // C++ division truncates toward zero, so t / s is the reference for both signs: 1d 01:01:01.5
    // gives 90,061 and its negative gives -90,061, not -90,062.
    EXPECT_EQ(sp.days() * 86'400 + sp.hours() * 3'600 + sp.minutes() * 60 + sp.seconds(), t / s);
    EXPECT_EQ(sp.whole_seconds(), t / s);
    EXPECT_GT(sp.hours(), -24);
    EXPECT_LT(sp.hours(), 24);
    EXPECT_GT(sp.minutes(), -60);
    EXPECT_LT(sp.minutes(), 60);
    EXPECT_GT(sp.seconds(), -60);
    EXPECT_LT(sp.seconds(), 60);
    EXPECT_GT(sp.milliseconds(), -1000);
    EXPECT_LT(sp.milliseconds(), 1000);
    // Catches flooring, which would read one tick below zero as minus one day plus 23 hours. Zero
    // parts fit either sign.
    for (std::int64_t part : {sp.days(), sp.hours(), sp.minutes(), sp.seconds(), sp.milliseconds()}) {
      EXPECT_FALSE((t > 0 && part < 0) || (t < 0 && part > 0)) << part;
    }
  }
  const TimeSpan neg = TimeSpan::from_seconds(-(86'400 + 2 * 3'600 + 3 * 60 + 4.5));
  EXPECT_EQ(neg.days(), -1);
  EXPECT_EQ(neg.hours(), -2);
  EXPECT_EQ(neg.minutes(), -3);
  EXPECT_EQ(neg.seconds(), -4);
  EXPECT_EQ(neg.milliseconds(), -500);
  EXPECT_EQ(neg.whole_seconds(), -93'784);
  EXPECT_DOUBLE_EQ(neg.total_seconds(), -93'784.5);
}

TEST(TimeSpan, FromSeconds) {
  EXPECT_EQ(TimeSpan::from_seconds(1.5).ticks(), 15'000'000);
  EXPECT_EQ(TimeSpan::from_seconds(-0.25).ticks(), -2'500'000);
  EXPECT_EQ(TimeSpan::from_seconds(259200.0).whole_seconds(), 259'200);
  EXPECT_EQ(TimeSpan::from_seconds(1e-8).ticks(), 0);  // under half a tick
  // NaN and values beyond int64 need handling before the conversion, since casting them to an
  // integer is undefined in C++. NaN becomes zero; the others clamp to the nearer limit.
  EXPECT_EQ(TimeSpan::from_seconds(std::nan("")).ticks(), 0);
  EXPECT_EQ(TimeSpan::from_seconds(1e300).ticks(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(TimeSpan::from_seconds(-1e300).ticks(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(TimeSpan::from_seconds(INFINITY).ticks(), std::numeric_limits<std::int64_t>::max());
}

TEST(TickString, RoundTrip) {
  // The last value lies 10,007 ticks past midnight, so a string that kept only milliseconds would
  // lose the 7.
  const DateTime values[] = {DateTime::min(), DateTime::max(), DateTime::from_civil(2026, 1, 1, 9, 0, 0),
                             DateTime::from_civil(2024, 2, 29, 0, 0, 0, 1) + TimeSpan::from_ticks(7)};
  for (DateTime dt : values) EXPECT_EQ(parse_tick_string(to_tick_string(dt)), dt) << dt.ticks();
  EXPECT_EQ(to_tick_string(DateTime::from_civil(2026, 1, 1, 9, 0, 0)), "639028548000000000");

  EXPECT_EQ(parse_tick_string("639028548000000000"), DateTime::from_civil(2026, 1, 1, 9, 0, 0));
  EXPECT_EQ(parse_tick_string(" \t42\n"), DateTime::from_ticks(42));
  EXPECT_EQ(parse_tick_string("+42"), DateTime::from_ticks(42));
  // A minus sign is accepted as long as the value isn't below zero.
  EXPECT_EQ(parse_tick_string("-0"), DateTime::min());
  // Longer than any int64, yet valid: overflow must be judged by value, not by digit count.
  EXPECT_EQ(parse_tick_string("0000000000000000000000042"), DateTime::from_ticks(42));
}

TEST(TickString, BadStringsAreRejected) {
  // string_view keeps the bytes after the embedded NUL; as a plain C string that entry would end
  // early and read as a valid "12". The last entry is two literals joined by the compiler, because
  // a hex escape would otherwise swallow the digits that follow it.
  const std::string_view bad[] = {
      "",
      "   ",
      "abc",
      "12x",
      "x12",
      "1e5",
      "0x10",
      "1.5",
      "1 2",
      "-",
      "+",
      "--5",
      "+-5",
      "-+5",
      "-1",                       // before year 1
      "-9223372036854775808",     // int64 min, still before year 1
      "9223372036854775808",      // int64 max + 1
      "99999999999999999999999",  // far past int64
      "3155378976000000000",      // one tick past 9999-12-31
      "9223372036854775807",      // fits int64, past 9999
      "12\0"sv,                   // embedded NUL
      "\xd9\xa1\xd9\xa2",         // digits of another script
      "\xc2\xa0"
      "12",  // non-ASCII space
  };
  for (std::string_view s : bad) EXPECT_EQ(parse_tick_string(s), std::nullopt) << "'" << s << "'";
}

TEST(Clocks, FakeClockMovesOnlyWhenTold) {
  FakeClock clock(DateTime::from_civil(2026, 1, 1, 9, 0, 0));
  // Reads go through the base reference, so they show that code holding only a WallClock sees each
  // change made to the fake.
  const WallClock& wall = clock;
  EXPECT_EQ(wall.now(), DateTime::from_civil(2026, 1, 1, 9, 0, 0));
  clock.advance(TimeSpan::from_seconds(3 * 86'400 + 0.5));
  EXPECT_EQ(wall.now(), DateTime::from_civil(2026, 1, 4, 9, 0, 0, 500));
  // The fake may also be set backwards; one second then carries over the end of the year.
  clock.set(DateTime::from_civil(2025, 12, 31, 23, 59, 59));
  clock.advance(TimeSpan::from_seconds(1));
  EXPECT_EQ(wall.now(), DateTime::from_civil(2026, 1, 1, 0, 0, 0));
}

TEST(Clocks, SystemClockIsLocalNow) {
  // Taken before the clock is read and cut to whole seconds, so the difference can't be negative
  // in normal running.
  const std::time_t before = std::time(nullptr);
  const DateTime now = SystemClock().now();
  std::tm lt{};
  localtime_r(&before, &lt);
  // tm_year counts from 1900 and tm_mon from 0. tm_sec may be 60 in a leap second, which has no
  // place in a 0 to 59 field, so it is held at 59.
  const DateTime expected = DateTime::from_civil(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min,
                                                 lt.tm_sec > 59 ? 59 : lt.tm_sec);
  const TimeSpan diff = now - expected;
  // Allows just under three seconds, room for the dropped fraction and a slow machine, yet far too
  // little to hide a time-zone offset.
  EXPECT_GE(diff.ticks(), 0);
  EXPECT_LT(diff.whole_seconds(), 3);
}

}  // namespace
}  // namespace q
