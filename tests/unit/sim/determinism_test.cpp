// Same script and seed, same bytes, in visits that leave the title scene; another seed
// moves the shark elsewhere; and a golden hash of each visit's dumps catches a change
// nobody meant.
//
// When a visit's golden hash fails after a change that is meant to alter play (a new
// rule, new content), copy the hash from the failure message into the table below.
// The message also names a file holding the new output, to diff with the old one
// (`quellory-sim --seed 7 tests/unit/sim/visits/NAME.sim` prints it too).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "runner.h"

namespace {

struct Visit {
  const char* name;   // tests/unit/sim/visits/NAME.sim
  const char* shark;  // the shark's object in the first dump that shows one
  uint64_t golden;    // FNV-1a of the whole output at seed 7
};

const Visit kVisits[] = {
    {"aquarium", "k_02(Clone)", 0x2bde6006e24a60db},
    {"feeding", "esa_k_01(Clone)", 0xdcd5054222478788},
    {"shop", "k_02(Clone)", 0x5f9ce662a981adfc},
};

void PrintTo(const Visit& v, std::ostream* os) { *os << v.name; }

uint64_t fnv1a(const std::string& s) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string hex(uint64_t v) {
  char buf[19];
  std::snprintf(buf, sizeof buf, "0x%016llx", static_cast<unsigned long long>(v));
  return buf;
}

struct VisitRun {
  int status;
  std::string out, err;
};

VisitRun play_visit(const std::string& name, unsigned long long seed) {
  std::ifstream in(std::filesystem::path(QUELLORY_TEST_DIR) / "unit/sim/visits" / (name + ".sim"));
  EXPECT_TRUE(in) << "no visit script " << name;
  q::RunnerOptions opt;
  opt.seed = seed;
  std::ostringstream out, err;
  int status = q::run_script(opt, in, out, err);
  return {status, out.str(), err.str()};
}

// The world position of an object in the first dump of a run that shows it; null
// when none does.
nlohmann::json first_position(const std::string& out, const std::string& object) {
  for (size_t start = 0; start < out.size();) {
    // Each dump is one JSON object whose closing brace stands alone on its line.
    size_t end = out.find("\n}\n", start);
    end = end == std::string::npos ? out.size() : end + 3;
    const nlohmann::json dump = nlohmann::json::parse(out.substr(start, end - start));
    for (const auto& o : dump.at("objects"))
      if (o.at("name") == object) return o.at("position");
    start = end;
  }
  return {};
}

// One test per visit, so the visits run side by side.
class Determinism : public testing::TestWithParam<Visit> {};

TEST_P(Determinism, VisitRepeatsByteForByteAndDependsOnTheSeed) {
  const Visit& v = GetParam();
  const VisitRun a = play_visit(v.name, 7), b = play_visit(v.name, 7), c = play_visit(v.name, 8);
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(c.status, 0) << c.err;
  EXPECT_EQ(a.out, b.out);

  const nlohmann::json at7 = first_position(a.out, v.shark), at8 = first_position(c.out, v.shark);
  ASSERT_FALSE(at7.is_null()) << v.shark << " is in no dump";
  ASSERT_FALSE(at8.is_null()) << v.shark << " is in no dump";
  EXPECT_NE(at7, at8) << "seeds 7 and 8 leave the shark at the same place";

  const uint64_t h = fnv1a(a.out);
  if (h != v.golden) {
    const auto path = std::filesystem::path(testing::TempDir()) / ("visit_" + std::string(v.name) + ".json");
    std::ofstream(path) << a.out;
    ADD_FAILURE() << "the " << v.name << " visit plays differently: its output hashes to " << hex(h)
                  << ", the table holds " << hex(v.golden) << ". If that is meant, put " << hex(h) << " in kVisits of "
                  << __FILE__ << ". The new output is in " << path.string();
  }
}

INSTANTIATE_TEST_SUITE_P(Visits, Determinism, testing::ValuesIn(kVisits),
                         [](const testing::TestParamInfo<Visit>& i) { return std::string(i.param.name); });

}  // namespace
