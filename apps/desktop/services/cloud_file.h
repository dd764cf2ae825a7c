#pragma once
// The local object store's file, cloud.json in the data folder: one JSON object whose
// members are classes, each an array of records (objects of any values).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/services.h"

namespace q::desk {

struct CloudAnswer {
  std::vector<CloudRecord> records;
  bool error = false;
  std::string why;  // one line for the log, when the file is damaged
};

// The most of the file that is read: far more records than a ranking needs, and
// little enough to hold while they are sorted.
inline constexpr std::size_t kCloudFileLimit = std::size_t{8} << 20;

// The records of query.class_name in the file's text, ordered and cut as the query
// asks; a value that is not a string is kept as its JSON text. Text that is not a
// JSON object, or nests deeper than 64 levels, is an error (`file` names it in `why`).
// Linear in the text's length. No file system, no log.
CloudAnswer cloud_answer(std::string_view text, const CloudQueryRequest& query, const std::string& file);

// cloud_answer over the file at `path`: no file is no records and no error; anything
// but a regular file (a pipe would never end), a file over `limit` bytes or one that
// cannot be read is an error. Never waits for a writer. No log.
CloudAnswer read_cloud_file(const std::string& path, const CloudQueryRequest& query,
                            std::size_t limit = kCloudFileLimit);

}  // namespace q::desk
