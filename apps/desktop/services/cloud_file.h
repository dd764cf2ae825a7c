#pragma once
// The local object store's file, cloud.json in the data folder: one JSON object whose
// members are classes, each an array of records (objects of any values).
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

// The records of query.class_name in the file's text, ordered and cut as the query
// asks; a value that is not a string is kept as its JSON text. Text that is not a
// JSON object is an error (`file` names it in `why`). No file system, no log.
CloudAnswer cloud_answer(std::string_view text, const CloudQueryRequest& query, const std::string& file);

}  // namespace q::desk
