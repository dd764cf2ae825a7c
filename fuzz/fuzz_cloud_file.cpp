// The local object store's file from outside: any text as cloud.json, asked for by a
// query whose order, field and limit come from the input's first bytes. The answer is
// an error or records of that class, at most `limit`, largest first.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/cloud_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  q::CloudQueryRequest query;
  query.class_name = "Score";
  query.descending_by = (data[0] & 1) ? "score" : "";
  query.limit = data[1] % 8;  // 0: no limit
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  const q::desk::CloudAnswer a = q::desk::cloud_answer(text, query, "cloud.json");
  if (a.error != !a.why.empty()) std::abort();
  if (a.error && !a.records.empty()) std::abort();
  if (query.limit > 0 && static_cast<int>(a.records.size()) > query.limit) std::abort();
  auto key = [&](const q::CloudRecord& r) {
    auto it = r.find("score");
    return it == r.end() ? -1e300 : std::strtod(it->second.c_str(), nullptr);
  };
  if (!query.descending_by.empty())
    for (std::size_t i = 1; i < a.records.size(); ++i)
      if (key(a.records[i - 1]) < key(a.records[i])) std::abort();
  return 0;
}
