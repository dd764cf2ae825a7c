// The runner's script language: errors name their line and stop the run, and the same
// script always prints the same bytes.
#include <gtest/gtest.h>

#include <sstream>

#include "runner.h"

namespace {

struct Result {
  int status;
  std::string out, err;
};

Result play(const std::string& script, q::RunnerOptions opt = {}) {
  std::istringstream in(script);
  std::ostringstream out, err;
  int status = q::run_script(opt, in, out, err);
  return {status, out.str(), err.str()};
}

TEST(Runner, BadLinesStopWithTheirLineNumber) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"launch\nfly away\n", "line 2: unknown command \"fly\""},
      {"launch\nwait forever\n", "line 2: not a duration"},
      {"wait 1s\n", "line 1: the app is not running"},
      {"launch\n\n# comment\nclick nowhere\n", "line 4: no active object named \"nowhere\""},
      {"launch\nexpect scene == aquarium\n", "line 2: expect scene == aquarium: does not hold (it is \"title\")"},
      {"launch\nexpect time\n", "line 2: usage: expect PATH OP VALUE"},
      {"pref int n 1.5\n", "line 1: not a whole number"},
      {"launch\nexpect scene < 3\n", "line 2: expect scene < 3: text is compared with == or != only"},
      {"launch\nexpect-delta time > 0\n", "line 2: nothing remembered at time"},
      {"launch\nlaunch\n", "line 2: the app is already running"},
  };
  for (const auto& c : cases) {
    Result r = play(c.script);
    EXPECT_EQ(r.status, 1) << c.script;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << "\n got: " << r.err;
  }
}

TEST(Runner, SameScriptSameBytes) {
  const std::string script =
      "pref string k_name hello world\nlaunch\nwait 1s\ntap 640 360\nclock +2h\ndump\nrestart\nwait 0.5s\ndump\n";
  Result a = play(script), b = play(script);
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  EXPECT_NE(a.out.find("\"k_name\""), std::string::npos);
  EXPECT_NE(a.out.find("hello world"), std::string::npos);
  EXPECT_NE(a.out.find("\"clock\": \"2026-01-01T11:00:01\""), std::string::npos) << a.out;
}

TEST(Runner, OperatorIsTheFirstThatStandsAlone) {
  // The object name holds a '<' that does not stand alone; the path may hold spaces.
  Result r = play("launch\nexpect count.a<b c == 0\nexpect active.Main Camera == 1\n");
  EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace

// UI rectangles in screen pixels (origin bottom-left) follow the screen the runner lays
// out for, and the layout check names what overlaps.
TEST(Runner, ReadsUiRectanglesAndChecksLayouts) {
  q::RunnerOptions opt;
  opt.screen_width = 1024;
  opt.screen_height = 768;
  // The start button, 240x72 canvas pixels 120 below the centre, at 0.8 screen pixels each.
  Result r = play(
      "launch\nexpect start.rect.x0 == 416\nexpect start.rect.x1 == 608\nexpect start.rect.y0 == 259.2\n"
      "expect start.rect.y1 == 316.8\nexpect title.rect.x1 == 832\nexpect start.rect.z0 == none\n"
      "expect-layout title start\nexpect-layout\n",
      opt);
  EXPECT_EQ(r.status, 0) << r.err;
  r = play("launch\nexpect-layout start title en\n", opt);
  EXPECT_EQ(r.status, 1);
  // The tagline's English line reaches a little into the title's box.
  EXPECT_NE(r.err.find("line 2: expect-layout: en at (192, 396.8)-(832, 435.2) overlaps title at (192, 432)-(832, 528)"),
            std::string::npos)
      << r.err;
  r = play("launch\nexpect-layout title nowhere\n", opt);
  EXPECT_NE(r.err.find("line 2: expect-layout: no active object nowhere"), std::string::npos) << r.err;
}
