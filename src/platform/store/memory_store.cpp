/*
 * Keeps typed values by key in memory and thins out old history rows. The setters store through
 * put, which raises changes_ for a new key or a different type or value; SqliteStore compares the
 * count around a set to decide whether the file needs a write. The getters never convert, so a
 * missing key and a value of another type both read as zero or empty.
 */
#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <utility>

#include "platform/store/store.h"

namespace q {
namespace {

// Floats compare by their bits: -0.0 differs from 0.0, and a NaN equals itself, so
// "unchanged" means exactly "the file would get the same bytes".
template <class V>
bool same_value(const V& a, const V& b) {
  // Types are settled first: int 1 and float 1.0 differ, and std::get below would throw on a
  // mismatch.
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

}  // namespace

int MemoryStore::get_int(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : 0;
}

float MemoryStore::get_float(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0.0f;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : 0.0f;
}

std::string MemoryStore::get_string(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return {};
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string();
}

bool MemoryStore::has(std::string_view key) const { return values_.find(key) != values_.end(); }

std::vector<PrefEntry> MemoryStore::entries() const {
  std::vector<PrefEntry> out;
  out.reserve(values_.size());
  for (const auto& [key, value] : values_) {
    PrefEntry e;
    e.key = key;
    if (const int* i = std::get_if<int>(&value)) {
      e.type = PrefEntry::Type::Int;
      e.i = *i;
    } else if (const float* f = std::get_if<float>(&value)) {
      e.type = PrefEntry::Type::Float;
      e.f = *f;
    } else {
      e.type = PrefEntry::Type::String;
      e.s = std::get<std::string>(value);
    }
    out.push_back(std::move(e));
  }
  return out;
}

void MemoryStore::put(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else if (same_value(it->second, value)) {
    return;
  } else {
    it->second = std::move(value);
  }
  ++changes_;
}

void MemoryStore::set_int(std::string_view key, int value) { put(key, Value(value)); }
void MemoryStore::set_float(std::string_view key, float value) { put(key, Value(value)); }

void MemoryStore::set_string(std::string_view key, std::string_view value) {
  // Compare before building a std::string, so an unchanged write allocates nothing.
  auto it = values_.find(key);
  if (it != values_.end()) {
    const std::string* s = std::get_if<std::string>(&it->second);
    if (s && *s == value) return;
  }
  put(key, Value(std::string(value)));
}

namespace {
constexpr std::int64_t kTicksPerDay = 864'000'000'000LL;
constexpr std::int64_t kTicksPerYear = 365 * kTicksPerDay;
}  // namespace

// Rows from the last 365 days stay as they are; older ones shrink to one per day and kind, the
// last in input order. Folding the result again with the same now removes nothing.
std::vector<JournalRow> fold_journal(std::vector<JournalRow> rows, std::int64_t now) {
  const std::int64_t cutoff = now - kTicksPerYear;
  std::vector<JournalRow> out;
  out.reserve(rows.size());
  // For each old day and kind, where its row sits in `out`.
  std::map<std::pair<std::int64_t, std::string>, std::size_t> kept;
  for (JournalRow& r : rows) {
    if (r.at >= cutoff) {
      out.push_back(std::move(r));
      continue;
    }
    // The key holds its own copy of the kind, so moving the row out afterwards leaves it intact.
    const auto key = std::make_pair(r.at / kTicksPerDay, r.kind);
    const auto it = kept.find(key);
    if (it == kept.end()) {
      kept.emplace(key, out.size());
      out.push_back(std::move(r));
    } else {
      out[it->second] = std::move(r);  // the day's last stands for the day
    }
  }
  // A replacing row takes the slot of the day's first, which can break time order: A at 9, B at 10
  // and A at 11 leave A 11 before B 10. Sorting mends that, and rows with equal times keep their
  // order.
  std::stable_sort(out.begin(), out.end(), [](const JournalRow& a, const JournalRow& b) { return a.at < b.at; });
  return out;
}

}  // namespace q
