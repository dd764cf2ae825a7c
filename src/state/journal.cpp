/*
 * Appends time-stamped rows to the history in the store, answers questions by scanning those rows,
 * and turns them into CSV. No index or cache stands beside the rows: whether an item was used or
 * the shark is dead is worked out from the history at each call. Only sample carries something
 * between calls, in the caller's `last`.
 */
#include "state/journal.h"

#include "platform/clock/clock.h"
#include "platform/core/world.h"
#include "platform/store/store.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace q::journal {

void note(World& world, std::string_view kind, double value, std::string_view detail) {
  JournalRow row;
  row.at = world.clock().now().ticks();
  row.kind = kind;
  row.value = value;
  row.detail = detail;
  world.store().journal_add(row);
}

bool used_before(World& world, std::string_view item) {
  for (const JournalRow& r : world.store().journal())
    if (r.kind == kFirstUse && r.detail == item) return true;
  return false;
}

bool dead_already(World& world) {
  const std::vector<JournalRow> rows = world.store().journal();
  // Walks from the newest row back, so the first death or revival met decides; a history with
  // neither counts as alive.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    if (it->kind == kDeath) return true;
    if (it->kind == kRevival) return false;
  }
  return false;
}

void sample(World& world, double length, int fullness, std::int64_t& last) {
  // A negative `last` means the save has not been read yet. With no length row it becomes 0, which
  // skips the hour check below, so the first sample is written at once.
  if (last < 0) {
    last = 0;
    for (const JournalRow& r : world.store().journal())
      if (r.kind == kLength) last = r.at;
  }
  const std::int64_t now = world.clock().now().ticks();
  // A clock set back starts the hour again from now rather than never sampling.
  if (last != 0 && now >= last && now - last < kTicksPerHour) return;
  last = now;
  WriteGroup group(world.store());
  note(world, kLength, length);
  note(world, kFullness, fullness);
}

namespace {

std::string cell(std::string_view text) {
  std::string s(text);
  // The apostrophe goes in before the quoting test, so it ends up inside the quotes: =A1,B1
  // becomes "'=A1,B1".
  if (!s.empty() && std::string_view("=+-@\t\r").find(s[0]) != std::string_view::npos) s.insert(0, 1, '\'');
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + '"';
}

std::string number(double v) {
  // Infinity and NaN give an empty cell, as they have no plain number form.
  if (!std::isfinite(v)) return {};
  char buf[32];
  // A length kept as a float reads as the float it was (2514.885, not 2514.885009765625).
  const float f = static_cast<float>(v);
  const auto r = static_cast<double>(f) == v ? std::to_chars(buf, buf + sizeof buf, f)
                                             : std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace

std::string to_csv(const std::vector<JournalRow>& rows) {
  std::string out = "date,kind,value,detail\r\n";
  for (const JournalRow& r : rows) {
    // A time outside the range of DateTime leaves the date empty but keeps the row.
    const std::string date = r.at >= 0 && r.at <= DateTime::kMaxTicks ? format_iso(DateTime::from_ticks(r.at))
                                                                      : std::string();
    out += date + ',' + cell(r.kind) + ',' + number(r.value) + ',' + cell(r.detail) + "\r\n";
  }
  return out;
}

}  // namespace q::journal
