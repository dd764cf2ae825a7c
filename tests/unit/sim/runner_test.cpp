// The runner's script language: errors name their line and stop the run, and a dump
// shows what the world holds.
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
      // A path that names nothing is no value, whatever it is compared with.
      {"launch\nexpect score.no_such_field != 5\n", "line 2: no value at score.no_such_field"},
      {"launch\nexpect pref.never_written != 3\n", "line 2: no value at pref.never_written"},
      {"launch\nexpect nobody.Button.interactable != true\n", "line 2: no value at nobody.Button.interactable"},
      {"launch\nexpect Main Camera.NoSuchComponent.fov != 1\n", "line 2: no value at Main Camera.NoSuchComponent.fov"},
      {"launch\nexpect Main Camera.Camera.no_such_field != 1\n",
       "line 2: no value at Main Camera.Camera.no_such_field"},
      {"launch\nexpect active.nobody == 0\n", "line 2: no value at active.nobody"},
      {"launch\nexpect count.tag:no_such_tag == 0\n", "line 2: no value at count.tag:no_such_tag"},
      {"launch\nexpect start.rect.z0 >= 0\n", "line 2: no value at start.rect.z0"},
      {"launch\nexpect score.typo != none\n", "line 2: expect score.typo != none: does not hold (it is none)"},
      {"launch\nremember score.typo\n", "line 2: no value at score.typo"},
      {"launch\nremember time\nexpect-delta score.typo == 0\n", "line 3: no value at score.typo"},
      // A typo in a wait must not hang the run.
      {"launch\nframes 100000001\n", "line 2: too many frames at once (100000001)"},
      {"launch\nwait 20d\n", "line 2: too many frames at once"},
      {"launch\nwait 1e9d\n", "line 2: too long a wait"},
  };
  for (const auto& c : cases) {
    Result r = play(c.script);
    EXPECT_EQ(r.status, 1) << c.script;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << "\n got: " << r.err;
  }
}

// Whether runs repeat is the determinism table's job (determinism_test.cpp); this is
// what one dump shows: store values, the moved clock, poses and running sequences.
TEST(Runner, DumpShowsStoreClockPosesAndSequences) {
  Result a = play(
      "pref string k_name hello world\nlaunch\nwait 1s\ntap 640 360\nclock +2h\ndump\nrestart\nwait 0.5s\ndump\n");
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_NE(a.out.find("\"k_name\""), std::string::npos);
  EXPECT_NE(a.out.find("hello world"), std::string::npos);
  EXPECT_NE(a.out.find("\"clock\": \"2026-01-01T11:00:01\""), std::string::npos) << a.out;
  // The loading scene: its camera's world pose and the sequence that loads the aquarium.
  Result b = play("launch\nclick start\nframes 2\ndump\n");
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_NE(b.out.find("{\"name\":\"Main Camera\",\"position\":[0.0,0.0,-10.0],\"rotation\":[0.0,0.0,0.0]}"),
            std::string::npos)
      << b.out;
  EXPECT_NE(b.out.find("{\"object\":\"loader\",\"component\":\"loadseane\",\"name\":\"LoadScene\"}"), std::string::npos)
      << b.out;
}

TEST(Runner, OperatorIsTheFirstThatStandsAlone) {
  // The object name holds a '<' that does not stand alone; the path may hold spaces.
  Result r = play("launch\nexpect active.Main Camera == 1\nexpect count.a<b c == none\nexpect count.a<b c == 0\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "line 4: no value at count.a<b c\n");
}

TEST(Runner, NoneIsComparedOnPurpose) {
  // What is there, and what is known but not shown, read as values; only a name
  // nothing carries reads as none.
  Result r = play(
      "launch\nexpect pref.never_written == none\nexpect score.typo == none\nexpect scene != none\n"
      "expect active.Main Camera == 1\nexpect active.Canvas == 1\nexpect count.k_02(Clone) == 0\n"
      "expect count.jesa_w(Clone)_esa04 == 0\nexpect count.tag:MainCamera == 1\nexpect score.score_point != none\n");
  EXPECT_EQ(r.status, 0) << r.err;
  r = play("launch\nexpect scene == none\n");
  EXPECT_NE(r.err.find("line 2: expect scene == none: does not hold (it is \"title\")"), std::string::npos) << r.err;
}

TEST(Runner, RunStopsAtTheFirstBadLine) {
  // The good lines after a bad one are not played: no dump, no second failure.
  Result r = play("launch\nexpect scene == title\nfly away\ndump\nexpect scene == nowhere\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "line 3: unknown command \"fly\" (--help lists them)\n");
  EXPECT_EQ(r.out, "");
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
  EXPECT_NE(r.err.find(
                "line 2: expect-layout: en at (192, 396.8)-(832, 435.2) overlaps title at (192, 432)-(832, 528)"),
            std::string::npos)
      << r.err;
  r = play("launch\nexpect-layout title nowhere\n", opt);
  EXPECT_NE(r.err.find("line 2: expect-layout: no active object nowhere"), std::string::npos) << r.err;
}
