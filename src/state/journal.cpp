#include "state/journal.h"

#include "platform/clock/clock.h"
#include "platform/core/world.h"
#include "platform/store/store.h"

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
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    if (it->kind == kDeath) return true;
    if (it->kind == kRevival) return false;
  }
  return false;
}

void sample(World& world, double length, int fullness, std::int64_t& last) {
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

}  // namespace q::journal
