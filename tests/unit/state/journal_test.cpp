// The history as CSV: one header line, ISO local dates, texts quoted where a comma,
// quote or line break would split them, and never read as a spreadsheet formula.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/store/store.h"
#include "state/journal.h"

namespace q {
namespace {

struct Case {
  const char* what;
  JournalRow row;
  const char* line;
};

const std::int64_t kAt = DateTime::from_civil(2026, 1, 5, 21, 4, 9).ticks();

const Case kCases[] = {
    {"a meal", {kAt, "meal", 70.0, ""}, "2026-01-05T21:04:09,meal,70,"},
    {"a length kept as a float",
     {kAt, "length", static_cast<double>(2514.885f), ""},
     "2026-01-05T21:04:09,length,2514.885,"},
    {"a name with a comma and quotes",
     {kAt, "name", 0.0, "Ruri, \"the big one\""},
     "2026-01-05T21:04:09,name,0,\"Ruri, \"\"the big one\"\"\""},
    {"a name on two lines", {kAt, "name", 0.0, "Ru\nri"}, "2026-01-05T21:04:09,name,0,\"Ru\nri\""},
    {"a name a spreadsheet would run",
     {kAt, "name", 0.0, "=HYPERLINK(\"x\")"},
     "2026-01-05T21:04:09,name,0,\"'=HYPERLINK(\"\"x\"\")\""},
    {"a name starting with a minus", {kAt, "name", 0.0, "-1"}, "2026-01-05T21:04:09,name,0,'-1"},
    {"a value that is no number",
     {kAt, "meal", std::numeric_limits<double>::quiet_NaN(), ""},
     "2026-01-05T21:04:09,meal,,"},
    {"a date out of range", {-5, "meal", 1.0, ""}, ",meal,1,"},
};

TEST(JournalCsv, OneHeaderLineThenARowALine) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(journal::to_csv({c.row}), std::string("date,kind,value,detail\r\n") + c.line + "\r\n");
  }
  EXPECT_EQ(journal::to_csv({}), "date,kind,value,detail\r\n");
}

}  // namespace
}  // namespace q
