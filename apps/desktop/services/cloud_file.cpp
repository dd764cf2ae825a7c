#include "services/cloud_file.h"

#include <algorithm>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace q::desk {

namespace {
// Deeper than any record needs; a value nested far deeper would exhaust the stack
// when it is written back out as text.
constexpr int kMaxDepth = 64;
}  // namespace

CloudAnswer cloud_answer(std::string_view text, const CloudQueryRequest& query, const std::string& file) {
  CloudAnswer a;
  bool too_deep = false;
  auto j = nlohmann::json::parse(
      text,
      [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        too_deep = too_deep || depth > kMaxDepth;
        return !too_deep;
      },
      false);
  if (!j.is_object() || too_deep) {
    a.why = file + " is damaged; the ranking shows nothing";
    a.error = true;
    return a;
  }
  if (auto it = j.find(query.class_name); it != j.end() && it->is_array()) {
    for (auto& rec : *it) {
      if (!rec.is_object()) continue;
      CloudRecord r;
      for (auto& [k, v] : rec.items()) r[k] = v.is_string() ? v.get<std::string>() : v.dump();
      a.records.push_back(std::move(r));
    }
  }
  if (!query.descending_by.empty()) {
    auto key = [&](const CloudRecord& r) {
      auto it = r.find(query.descending_by);
      return it == r.end() ? -1e300 : std::strtod(it->second.c_str(), nullptr);
    };
    std::stable_sort(a.records.begin(), a.records.end(), [&](auto& x, auto& y) { return key(x) > key(y); });
  }
  if (query.limit > 0 && static_cast<int>(a.records.size()) > query.limit) a.records.resize(static_cast<size_t>(query.limit));
  return a;
}

}  // namespace q::desk
