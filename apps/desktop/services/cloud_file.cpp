#include "services/cloud_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace q::desk {

namespace {
// Deeper than any record needs; a value nested far deeper would exhaust the stack
// when it is written back out as text.
constexpr int kMaxDepth = 64;

// Whether arrays and objects nest deeper than `limit` anywhere in the text, brackets
// inside strings aside. One pass: the parser's own per-value callback costs time in
// the size of the array around each record, which is quadratic for a long class.
bool nested_deeper_than(std::string_view text, int limit) {
  int depth = 0;
  bool in_string = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

CloudAnswer damaged(const std::string& file, const std::string& what) {
  CloudAnswer a;
  a.error = true;
  a.why = file + " " + what + "; the ranking shows nothing";
  return a;
}
}  // namespace

CloudAnswer cloud_answer(std::string_view text, const CloudQueryRequest& query, const std::string& file) {
  CloudAnswer a;
  if (nested_deeper_than(text, kMaxDepth)) return damaged(file, "is damaged");
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return damaged(file, "is damaged");
  if (auto it = j.find(query.class_name); it != j.end() && it->is_array()) {
    a.records.reserve(it->size());
    for (auto& rec : *it) {
      if (!rec.is_object()) continue;
      CloudRecord r;
      for (auto& [k, v] : rec.items()) r[k] = v.is_string() ? v.get<std::string>() : v.dump();
      a.records.push_back(std::move(r));
    }
  }
  if (!query.descending_by.empty()) {
    // Each record's key once, not once per comparison.
    std::vector<std::pair<double, size_t>> keys;
    keys.reserve(a.records.size());
    for (size_t i = 0; i < a.records.size(); ++i) {
      auto it = a.records[i].find(query.descending_by);
      keys.emplace_back(it == a.records[i].end() ? -1e300 : std::strtod(it->second.c_str(), nullptr), i);
    }
    std::stable_sort(keys.begin(), keys.end(), [](auto& x, auto& y) { return x.first > y.first; });
    std::vector<CloudRecord> sorted;
    sorted.reserve(keys.size());
    for (auto& [key, i] : keys) sorted.push_back(std::move(a.records[i]));
    a.records = std::move(sorted);
  }
  if (query.limit > 0 && static_cast<int>(a.records.size()) > query.limit)
    a.records.resize(static_cast<size_t>(query.limit));
  return a;
}

CloudAnswer read_cloud_file(const std::string& path, const CloudQueryRequest& query, std::size_t limit) {
  // Non-blocking, so a pipe put in its place is found out instead of waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? CloudAnswer{} : damaged(path, "cannot be read");
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return damaged(path, "is not a regular file");
  }
  std::string text;
  text.resize(std::min<std::size_t>(static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)), limit) + 1);
  std::size_t got = 0;
  bool failed = false;
  while (got < text.size()) {
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed = true;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
    // A file that grew since fstat: read on, up to one byte past the limit.
    if (got == text.size() && text.size() <= limit) text.resize(std::min(limit + 1, text.size() * 2));
  }
  ::close(fd);
  if (failed) return damaged(path, "cannot be read");
  if (got > limit) return damaged(path, "is too large (over " + std::to_string(limit) + " bytes)");
  text.resize(got);
  return cloud_answer(text, query, path);
}

}  // namespace q::desk
