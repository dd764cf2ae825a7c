// The desktop pieces that need no display: the model library, the sound synthesis,
// the settings file, the house-ad stand-in and the local cloud store, how the scene
// view poses models from their animator and picks its camera, and how the mouse and
// fingers reach the world.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <thread>

#include "../unit/support/log_capture.h"
#include "audio/audio_synth.h"
#include "cameras/CameraAxis.h"
#include "game/register.h"
#include "game_loop.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/media/camera.h"
#include "platform/media/particles.h"
#include "platform/media/render.h"
#include "platform/ui/graphemes.h"
#include "platform/ui/ui.h"
#include "pointer_router.h"
#include "render/draw_list.h"
#include "render/models.h"
#include "render/render_scale.h"
#include "render/renderer.h"
#include "render/scene_view.h"
#include "render/text.h"
#include "render/wrap.h"
#include "services/cloud_file.h"
#include "services/desktop_services.h"
#include "services/settings.h"
#include "services/texts.h"
#include "services/user_timers.h"

namespace q::desk {
namespace {

namespace fs = std::filesystem;

// A script's wall clock: held, it moves only by the frames' game time, a minute of
// 1/60 s frames being a minute to the tick, shifts still apply, and released it goes
// on from where it stood.
TEST(ScriptClock, HeldItMovesWithFramesOnlyAndReleasedItGoesOn) {
  ShiftedClock clock;
  clock.hold();
  const DateTime start = clock.now();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(clock.now(), start) << "the system's time moved a held clock";
  for (int i = 0; i < 3600; ++i) clock.advance(1.0f / 60.0f);
  EXPECT_EQ(clock.now() - start, TimeSpan::from_seconds(60));
  clock.shift(TimeSpan::from_seconds(-86400));
  EXPECT_EQ(clock.now() - start, TimeSpan::from_seconds(60 - 86400));
  const DateTime held = clock.now();
  clock.release();
  const TimeSpan after = clock.now() - held;
  EXPECT_GE(after.total_seconds(), 0.0);
  EXPECT_LT(after.total_seconds(), 1.0) << "released, the clock jumped";
  clock.advance(3600);
  EXPECT_LT((clock.now() - held).total_seconds(), 1.0) << "a free clock follows the system's time only";
}

// A fresh folder for one test, removed with everything in it when the test ends.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& name)
      : path_(fs::temp_directory_path() / ("quellory-desktop-test-" + name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& p) const { return path_ / p; }

 private:
  fs::path path_;
};

// Sets (or, given nothing, unsets) an environment variable for one test and puts
// back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// ---- models ----

TEST(Models, EveryPublishedNameBuildsFiniteGeometry) {
  ModelLibrary lib;
  lib.build_all();
  for (const std::string& name : ModelLibrary::names()) {
    const Model* m = lib.find(name);
    ASSERT_NE(m, nullptr) << name;
    size_t tris = 0;
    for (const Part& p : m->parts) {
      tris += p.mesh.i.size() / 3;
      for (uint32_t i : p.mesh.i) ASSERT_LT(i, p.mesh.v.size()) << name;
      for (const Vertex& v : p.mesh.v) {
        ASSERT_TRUE(std::isfinite(v.pos.x) && std::isfinite(v.pos.y) && std::isfinite(v.pos.z)) << name;
        ASSERT_TRUE(std::isfinite(v.nrm.x) && std::isfinite(v.col.w)) << name;
      }
    }
    EXPECT_GT(tris, 0u) << name;
  }
  EXPECT_EQ(lib.find("no_such_model"), nullptr);
}

// Twelve of a kind must not be recolours of one mesh: shapes or colours differ pairwise.
TEST(Models, FamiliesDifferFromEachOther) {
  ModelLibrary lib;
  lib.build_all();
  for (const char* family : {"pool_", "jellyfish_"}) {
    std::set<std::pair<size_t, int>> seen;
    for (int k = 1; k <= 12; ++k) {
      const Model* m = lib.find(family + std::to_string(k));
      size_t verts = 0;
      glm::vec3 col(0);
      for (const Part& p : m->parts)
        for (const Vertex& v : p.mesh.v) {
          ++verts;
          col += glm::vec3(v.col);
        }
      col /= static_cast<float>(std::max<size_t>(verts, 1));
      int colour_key = static_cast<int>(col.x * 20) * 400 + static_cast<int>(col.y * 20) * 20 +
                       static_cast<int>(col.z * 20);
      EXPECT_TRUE(seen.insert({verts, colour_key}).second) << family << k << " looks like an earlier one";
    }
  }
}

// Pools sunk in a floor (y = 0.35 around a hole of radius 5.6) must not lie flat in
// it, where the two would flicker; and no place may push ground up into a pool,
// whose floor is at y = -3 inside radius 5.
TEST(Models, PoolsAndPlacesKeepClearOfEachOther) {
  ModelLibrary lib;
  lib.build_all();
  auto radius = [](const glm::vec3& p) { return glm::length(glm::vec2(p.x, p.z)); };
  for (int k = 1; k <= 12; ++k) {
    const Model* m = lib.find("pool_" + std::to_string(k));
    ASSERT_NE(m, nullptr);
    for (const Part& part : m->parts)
      for (size_t t = 0; t + 2 < part.mesh.i.size(); t += 3) {
        bool flat_in_floor = true;
        for (size_t c = 0; c < 3; ++c) {
          const glm::vec3& p = part.mesh.v[part.mesh.i[t + c]].pos;
          flat_in_floor = flat_in_floor && radius(p) > 5.6f && std::abs(p.y - 0.35f) < 0.03f;
        }
        ASSERT_FALSE(flat_in_floor) << "pool_" << k << " lies in the floor";
      }
  }
  for (int k = 1; k <= 4; ++k) {
    const Model* m = lib.find("place_" + std::to_string(k));
    ASSERT_NE(m, nullptr);
    for (const Part& part : m->parts)
      for (const Vertex& v : part.mesh.v)
        if (radius(v.pos) < 5.0f) {
          ASSERT_LT(v.pos.y, -3.05f) << "place_" << k << " rises into the pool";
        }
  }
}

// ---- text ----

// A stand-in font: Latin characters and spaces 10 px, Japanese ones 20 px.
int fake_width(const std::string& s) {
  int w = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80)
      w += 10;
    else if (c >= 0xc0)
      w += 20;
  }
  return w;
}

TEST(TextWrap, BreaksEnglishBetweenWordsJapaneseBetweenCharacters) {
  struct Case {
    std::string text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      // The break lands on the space after "a": the space goes, "a" stays with its line.
      {"moves into a bigger home.", 120, {"moves into a", "bigger home."}},
      // Every space inside a line survives, doubled ones too.
      {"one two  three four", 140, {"one two  three", "four"}},
      // A word longer than a line is split between its characters.
      {"a tremendously long", 80, {"a", "tremendo", "usly", "long"}},
      {"first line\nsecond", 200, {"first line", "second"}},
      // Japanese breaks between any two characters...
      {"ジンベエザメが大きくなりました", 100, {"ジンベエザ", "メが大きく", "なりました"}},
      // ...but a closing mark or small kana never starts a line, and an opening
      // bracket never ends one.
      {"大きくなって、新しい家へ。", 140, {"大きくなって、", "新しい家へ。"}},
      {"あいうえおかき「ジンベエ」", 160, {"あいうえおかき", "「ジンベエ」"}},
      {"ちょっとまって", 80, {"ちょっと", "まって"}},
      // Latin words inside Japanese stay whole.
      {"ランキングTOP10です", 120, {"ランキング", "TOP10です"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wrap_lines(c.text, c.width, fake_width), c.lines) << c.text;
  }
}

TEST(TextWrap, LinesFitAndOnlyBreakingSpacesAreDropped) {
  const std::string text = "Your whale shark has grown, and moves into a bigger home. Feed it well!";
  for (int width = 60; width <= 400; width += 10) {
    std::vector<std::string> lines = wrap_lines(text, width, fake_width);
    std::string joined;
    for (const std::string& l : lines) {
      EXPECT_LE(fake_width(l), width) << width << ": " << l;
      EXPECT_FALSE(l.empty() || l.front() == ' ' || l.back() == ' ') << width << ": [" << l << "]";
      joined += (joined.empty() ? "" : " ") + l;
    }
    EXPECT_EQ(joined, text) << width;
  }
}

// A list's names are drawn at one size: the one at which its longest name fits its box.
TEST(TextWrap, NamesOfAListShareTheSizeTheLongestFits) {
  const std::vector<std::string> names{"ももいろクラゲ", "のっぽクラゲ", "しまミントクラゲ", "レモンつぶクラゲ"};
  const int box_w = 152, box_h = 30;
  // The stand-in font at px pixels: Japanese characters px wide, lines 1.2 px apart.
  const auto height_at = [&](const std::string& text) {
    return [&, text](int px) {
      const auto width = [px](const std::string& s) { return fake_width(s) * px / 20; };
      return static_cast<int>(wrap_lines(text, box_w, width).size()) * px * 6 / 5;
    };
  };
  std::vector<std::string> groups;
  std::vector<int> own;
  for (const std::string& n : names) {
    groups.push_back("jelly_names");
    own.push_back(fit_px(22, box_h, height_at(n)));
  }
  groups.push_back("");  // a text of no group keeps its own size
  own.push_back(22);
  ASSERT_NE(*std::min_element(own.begin(), own.end() - 1), *std::max_element(own.begin(), own.end() - 1))
      << "the case should have names that fit at different sizes";
  const std::vector<int> px = shared_px(groups, own);
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(px[i], *std::min_element(own.begin(), own.end() - 1)) << names[i];
    EXPECT_LE(height_at(names[i])(px[i]), box_h + px[i] * 0.3f) << names[i];
  }
  EXPECT_EQ(px.back(), 22);
  // Groups do not mix.
  EXPECT_EQ(shared_px({"a", "b", "a", "b"}, {20, 14, 18, 16}), (std::vector<int>{18, 14, 18, 14}));
}

// ---- sound ----

// Cutting a text to what a label holds, with the game's real fonts (no window needed).
class TextFit : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!text.init()) GTEST_SKIP() << "no font with Japanese here";
  }
  // Lines of a fitted text, each checked to fit `width`.
  std::vector<std::string> lines_within(const std::string& fitted, int width) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
      size_t nl = fitted.find('\n', start);
      out.push_back(fitted.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
      EXPECT_LE(text.measure(out.back(), 24), width) << out.back();
      if (nl == std::string::npos) return out;
      start = nl + 1;
    }
  }
  TextCache text;
};

TEST_F(TextFit, ALongTextIsCutToTheLinesThatFitAndEndsInAnEllipsis) {
  const std::string flag = "\U0001F1EF\U0001F1F5";
  std::string name;
  while (name.size() < 2'000'000) name += "Mochi " + flag + " the whale shark ";
  const std::string dots = "…";
  for (bool wrap : {true, false}) {
    for (int lines : {1, 3}) {
      const std::string fitted = text.fit(name, 24, 360, lines, wrap);
      const std::vector<std::string> got = lines_within(fitted, 360);
      EXPECT_LE(static_cast<int>(got.size()), lines) << wrap;
      EXPECT_EQ(got.back().substr(got.back().size() - dots.size()), dots) << wrap;
      // What stands before the dots begins the text (the breaks were spaces), and the
      // cut falls between whole characters: never in half a flag.
      std::string kept = fitted.substr(0, fitted.size() - dots.size());
      std::replace(kept.begin(), kept.end(), '\n', ' ');
      EXPECT_EQ(name.compare(0, kept.size(), kept), 0) << kept;
      const std::vector<size_t> bounds = grapheme_bounds(name.substr(0, kept.size() + 16));
      EXPECT_TRUE(std::find(bounds.begin(), bounds.end(), kept.size()) != bounds.end()) << kept;
    }
  }
  // What fits is left exactly as it is.
  for (const std::string& s : {std::string("Mochi ") + flag, std::string("ジンベイザメ\nのじんちゃん"), std::string()})
    EXPECT_EQ(text.fit(s, 24, 360, 3, true), s);
}

// Emoji have a font of their own, so they show instead of empty boxes.
TEST_F(TextFit, EmojiComeFromAnEmojiFont) {
  EXPECT_FALSE(text.emoji_font_path().empty()) << "no emoji font (make deps installs fonts-symbola)";
}

TEST(Sound, ClipsHaveTheirLengthAreAudibleAndEndQuietly) {
  for (const char* name : {"tap", "open", "close", "heart", "done", "coin", "gulp", "splash", "custom"}) {
    nlohmann::json settings = {{"length", 0.4}, {"wave", "triangle"}, {"pitch", 500}};
    std::vector<int16_t> s = synth_clip(name, settings);
    ASSERT_EQ(s.size(), static_cast<size_t>(0.4 * kAudioRate) * 2) << name;
    int peak = 0;
    for (int16_t x : s) peak = std::max(peak, std::abs(static_cast<int>(x)));
    EXPECT_GT(peak, 2000) << name << " is nearly silent";
    EXPECT_LT(peak, 32767) << name << " clips";
    EXPECT_LT(std::abs(s[s.size() - 1]), 200) << name << " ends on a click";
  }
  // Damaged settings still give a sound of a sane length.
  EXPECT_EQ(synth_clip("odd", {{"length", "long"}}).size(), static_cast<size_t>(0.4 * kAudioRate) * 2);
}

TEST(Sound, MusicLoopsAreLongAndSeamless) {
  MusicGen gen;
  EXPECT_EQ(music_track_of("bgm_3"), 3);
  EXPECT_EQ(music_track_of("bgm_9"), 0);
  EXPECT_EQ(music_track_of("tap"), 0);
  for (int t = 1; t <= 4; ++t) EXPECT_GE(gen.loop_seconds(t), 60.0) << "track " << t;
  // Play track 4 past its loop point: the step between samples there is no bigger
  // than the music's ordinary steps, so the loop has no click.
  gen.start(4);
  const int loop = static_cast<int>(gen.loop_seconds(4) * kAudioRate);
  std::vector<int16_t> buf(4096 * 2);
  int done = 0, prev = 0, max_step = 0, loop_step = 0, peak = 0;
  while (done < loop + kAudioRate / 2) {
    gen.render(buf.data(), 4096);
    for (int i = 0; i < 4096; ++i, ++done) {
      int x = buf[2 * i];
      int step = std::abs(x - prev);
      prev = x;
      peak = std::max(peak, std::abs(x));
      if (done > kAudioRate) max_step = std::max(max_step, step);
      if (std::abs(done - loop) < kAudioRate / 20) loop_step = std::max(loop_step, step);
    }
  }
  EXPECT_GT(peak, 1000);
  EXPECT_LE(loop_step, max_step);
}

// ---- settings ----

TEST(Settings, MissingFileGetsDefaultsDamagedFileIsIgnored) {
  ScratchDir dir("settings");
  ScopedEnv config("XDG_CONFIG_HOME", dir.path().string());
  test::LogCapture log;
  Settings s = Settings::load();
  EXPECT_TRUE(fs::exists(dir / "quellory/settings.json"));
  EXPECT_EQ(s.get("link_web_page"), Settings::defaults()["link_web_page"]);

  std::ofstream(dir / "quellory/settings.json")
      << R"({"link_web_page": "https://a.example/", "ad_banner_unit": 987654321})";
  log.lines.clear();
  s = Settings::load();
  EXPECT_EQ(s.get("link_web_page"), "https://a.example/");
  EXPECT_EQ(s.get("ad_banner_unit"), Settings::defaults()["ad_banner_unit"]);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].find("987654321"), std::string::npos) << "a setting's value was logged";

  std::ofstream(dir / "quellory/settings.json") << "{ not json";
  log.lines.clear();
  s = Settings::load();
  EXPECT_EQ(s.get("link_web_page"), Settings::defaults()["link_web_page"]);
  EXPECT_EQ(log.lines.size(), 1u);
}

// Flipping a switch after a damaged file was found writes the defaults, never over
// the damaged file; keys of another version survive the flip as they were.
TEST(Settings, ADamagedFileIsKeptAsideAndUnknownKeysSurviveAChange) {
  ScratchDir dir("settings-kept");
  ScopedEnv config("XDG_CONFIG_HOME", dir.path().string());
  const fs::path file = dir / "quellory/settings.json";
  fs::create_directories(file.parent_path());
  auto read = [](const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  auto damaged = [&] {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(file.parent_path()))
      if (e.path().filename().string().rfind("settings.json.damaged-", 0) == 0) found.push_back(e.path());
    return found;
  };

  const std::string broken = R"({"reminders": "off", "link_review": "https://mine.example/)";
  std::ofstream(file) << broken;
  test::LogCapture log;
  Settings s = Settings::load();
  ASSERT_EQ(damaged().size(), 1u);
  EXPECT_EQ(read(damaged()[0]), broken);
  EXPECT_NE(s.notice.find("kept as " + damaged()[0].string()), std::string::npos) << s.notice;
  EXPECT_EQ(log.lines.size(), 1u);
  s.values["reminders"] = "off";
  s.save();
  EXPECT_EQ(read(damaged()[0]), broken);
  EXPECT_EQ(Settings::load().get("reminders"), "off");
  EXPECT_EQ(Settings::load().notice, "");  // said once
  EXPECT_EQ(damaged().size(), 1u);

  std::ofstream(file, std::ios::trunc)
      << R"({"reminders": "on", "volume": 0.5, "window": {"w": 900, "h": 700}, "note": "mine"})";
  s = Settings::load();
  s.values["reminders"] = "off";
  s.save();
  const auto j = nlohmann::json::parse(read(file));
  EXPECT_EQ(j.value("reminders", ""), "off");
  EXPECT_EQ(j.value("note", ""), "mine");
  EXPECT_EQ(j["volume"], 0.5);
  EXPECT_EQ(j["window"], nlohmann::json({{"w", 900}, {"h", 700}}));
}

// A relative XDG_CONFIG_HOME counts as unset, and without a usable HOME the account's
// home is taken: never a folder relative to where the game was started.
TEST(Settings, TheConfigFolderNeverFollowsTheWorkingFolder) {
  const passwd* pw = ::getpwuid(::getuid());
  ASSERT_TRUE(pw && pw->pw_dir);
  const std::string account = std::string(pw->pw_dir) + "/.config/quellory";
  struct Case {
    std::optional<std::string> xdg, home;
    std::string want;
  } cases[] = {{"/x/cfg", "/h", "/x/cfg/quellory"},
               {"cfg", "/h", "/h/.config/quellory"},
               {"", "/h", "/h/.config/quellory"},
               {std::nullopt, std::nullopt, account},
               {"cfg", "", account},
               {std::nullopt, "rel", account}};
  for (const Case& c : cases) {
    ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg), home("HOME", c.home);
    EXPECT_EQ(config_dir(), c.want) << c.xdg.value_or("(unset)") << ", " << c.home.value_or("(unset)");
  }
}

// Reminders are on unless the player wrote one of the usual words for off.
TEST(Settings, RemindersOnUnlessTurnedOff) {
  EXPECT_TRUE(Settings{}.reminders_on());
  for (auto [value, on] : std::vector<std::pair<const char*, bool>>{{"on", true},
                                                                    {"yes", true},
                                                                    {"", true},
                                                                    {"off", false},
                                                                    {"OFF", false},
                                                                    {"false", false},
                                                                    {"no", false},
                                                                    {"0", false}}) {
    Settings s;
    s.values["reminders"] = value;
    EXPECT_EQ(s.reminders_on(), on) << '"' << value << '"';
  }
}

// A unit cube, each face with its own four corners (as seams make them), wound
// counter-clockwise seen from outside; `skip` leaves one face out.
Mesh cube(int skip = -1) {
  Mesh m;
  const glm::vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (int f = 0; f < 6; ++f) {
    if (f == skip) continue;
    const glm::vec3 a = n[f], u = glm::vec3(a.y, a.z, a.x), v = glm::cross(a, u);
    const uint32_t b = m.base();
    for (glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
      Vertex x{};
      x.pos = a + u * c.x + v * c.y;
      x.nrm = a;
      m.v.push_back(x);
    }
    m.tri(b, b + 1, b + 2);
    m.tri(b, b + 2, b + 3);
  }
  return m;
}

// Only a closed mesh may drop its back faces, and which faces are its back depends
// on its winding.
TEST(Models, ClosedMeshesAreToldFromOpenOnes) {
  Mesh flipped = cube();
  flipped.flip();
  Mesh doubled = cube();  // every face twice: each edge run four times
  doubled.append(cube());
  Mesh sheet = cube();
  sheet.i.resize(6);
  struct Case {
    const char* name;
    const Mesh& mesh;
    int winding;
  };
  const Mesh whole = cube(), holed = cube(2);
  for (const Case& c : std::vector<Case>{{"cube", whole, 1},
                                         {"flipped cube", flipped, -1},
                                         {"cube with a hole", holed, 0},
                                         {"one face", sheet, 0},
                                         {"cube twice", doubled, 0}})
    EXPECT_EQ(closed_winding(c.mesh), c.winding) << c.name;
  // The water surface is a sheet seen from both sides: it keeps every face.
  ModelLibrary lib;
  lib.build_all();
  for (const char* name : {"water_surface_above", "water_surface_below"})
    for (const Part& p : lib.all().at(name).parts) EXPECT_EQ(closed_winding(p.mesh), 0) << name;
}

// ---- render scale ----

TEST(RenderScale, AutoOrANumberFromHalfToOne) {
  struct Case {
    const char* text;
    std::optional<float> fixed;
    bool fault;
  };
  for (const Case& c : std::vector<Case>{{"auto", std::nullopt, false},
                                         {"", std::nullopt, false},
                                         {"0.75", 0.75f, false},
                                         {"1", 1.0f, false},
                                         {"0.5", 0.5f, false},
                                         {"0.4", std::nullopt, true},
                                         {"1.5", std::nullopt, true},
                                         {"fast", std::nullopt, true},
                                         {"0.7x", std::nullopt, true},
                                         {"nan", std::nullopt, true}}) {
    std::string fault;
    EXPECT_EQ(RenderScale::parse(c.text, &fault), c.fixed) << c.text;
    EXPECT_EQ(!fault.empty(), c.fault) << c.text;
  }
  // The settings file may give the scale as a number; other settings stay strings.
  std::map<std::string, std::string> values;
  std::vector<std::string> notes;
  Settings::parse(R"({"render_scale": 0.75, "reminders": 0})", "settings.json", values, &notes);
  EXPECT_EQ(RenderScale::parse(values["render_scale"], nullptr), 0.75f);
  EXPECT_EQ(values.count("reminders"), 0u);
  EXPECT_EQ(Settings::defaults()["render_scale"], "auto");
}

// Frames whose work is a fixed part plus a part that goes with the pixels drawn,
// fed to the controller at 60 frames a second for `seconds`; the scale changes.
struct Drawn {
  std::vector<float> scales;  // after each change
  double t = 0;
};
void play(RenderScale& rs, Drawn& d, double seconds, const std::function<double(double scale, double t)>& cost) {
  for (double end = d.t + seconds; d.t < end; d.t += 1.0 / 60.0)
    if (rs.add_frame(d.t, cost(rs.scale(), d.t))) d.scales.push_back(rs.scale());
}
void play(RenderScale& rs, Drawn& d, double seconds, double fixed_ms, double pixels_ms) {
  play(rs, d, seconds, [&](double s, double) { return fixed_ms + pixels_ms * s * s; });
}

TEST(RenderScale, StepsDownWhenOverBudgetAndBackUpSlowlyWithRoom) {
  RenderScale rs;
  rs.set_auto(1000.0 / 60.0);
  Drawn d;
  // 2 ms fixed and 30 ms of pixels at full size: far over a 16.7 ms budget.
  play(rs, d, 10, 2, 30);
  ASSERT_FALSE(d.scales.empty());
  EXPECT_LT(d.scales.front(), 0.9f) << "a big overrun takes a big step at once";
  const float settled = rs.scale();
  EXPECT_GE(settled, RenderScale::kMin);
  EXPECT_LE(2 + 30 * settled * settled, 1000.0 / 60.0) << "the frame fits at the scale it settled on";
  // The machine gets quiet: the scale climbs back one notch at a time, seconds apart.
  const size_t before = d.scales.size();
  play(rs, d, 120, 1, 8);
  EXPECT_EQ(rs.scale(), 1.0f);
  for (size_t i = before + 1; i < d.scales.size(); ++i)
    EXPECT_NEAR(d.scales[i] - d.scales[i - 1], RenderScale::kStep, 1e-4) << "up by one notch";
  EXPECT_GE(120.0 / (d.scales.size() - before), 3.0) << "no more than a notch every few seconds";
  // However slow the machine, never below half.
  play(rs, d, 20, 40, 200);
  EXPECT_EQ(rs.scale(), RenderScale::kMin);
  EXPECT_TRUE(rs.lean());
}

TEST(RenderScale, WhereHalfDoesNotFitSeeThroughPartsGoLeanAndThatIsGivenBackFirst) {
  RenderScale rs;
  rs.set_auto(1000.0 / 60.0);
  Drawn d;
  std::vector<bool> leans;  // after each change
  // As play() above, with lean frames 15 % cheaper.
  auto run = [&](double seconds, double fixed_ms, double pixels_ms) {
    for (double end = d.t + seconds; d.t < end; d.t += 1.0 / 60.0)
      if (rs.add_frame(d.t, (fixed_ms + pixels_ms * rs.scale() * rs.scale()) * (rs.lean() ? 0.85 : 1.0))) {
        d.scales.push_back(rs.scale());
        leans.push_back(rs.lean());
      }
  };
  // Half fits: full detail.
  run(20, 2, 50);
  EXPECT_EQ(rs.scale(), RenderScale::kMin);
  EXPECT_FALSE(rs.lean());
  // Even half is over: lean, and no further.
  run(20, 10, 40);
  EXPECT_EQ(rs.scale(), RenderScale::kMin);
  EXPECT_TRUE(rs.lean());
  // Quiet again: full detail comes back before any bigger scale.
  const size_t before = d.scales.size();
  run(120, 1, 8);
  ASSERT_GT(d.scales.size(), before + 1);
  EXPECT_FALSE(leans[before]);
  EXPECT_EQ(d.scales[before], RenderScale::kMin) << "detail first, then resolution";
  EXPECT_EQ(rs.scale(), 1.0f);
  EXPECT_FALSE(rs.lean());
  // A fixed scale is always drawn at full detail.
  rs.set_fixed(0.5f);
  run(10, 40, 200);
  EXPECT_FALSE(rs.lean());
}

TEST(RenderScale, StallsAreNotWhatDrawingCosts) {
  // Shaders compiled on first use, a scene loading: a few long frames a second.
  RenderScale rs;
  rs.set_auto(1000.0 / 60.0);
  Drawn d;
  play(rs, d, 10, [](double, double t) { return std::fmod(t, 1.0) < 0.1 ? 80.0 : 9.0; });
  EXPECT_TRUE(d.scales.empty()) << "stepped down to " << rs.scale()
                                << " for stalls a smaller picture would not shorten";
  // A machine that is slow all the time is not stalling.
  play(rs, d, 10, 2, 30);
  EXPECT_LT(rs.scale(), 1.0f);
}

TEST(RenderScale, SettlesInsteadOfSwingingBetweenTwoNotches) {
  // Above 0.8 the frame jumps (say, the picture no longer fits a cache): from 0.8 the
  // next notch looks affordable, and is not.
  auto cost = [](double s, double t) { return 2 + 12 * s * s + (s > 0.82 ? 10 : 0) + 0.5 * std::sin(t * 7.3); };
  RenderScale rs;
  rs.set_auto(1000.0 / 60.0);
  Drawn d;
  play(rs, d, 60, cost);
  const size_t first_minute = d.scales.size();
  play(rs, d, 600, cost);
  EXPECT_LE(d.scales.size() - first_minute, 10u) << "the scale kept changing over ten minutes";
  EXPECT_NEAR(rs.scale(), 0.8f, 1e-4);
}

TEST(RenderScale, FixedNeverMovesAndAPauseStartsTheSecondOver) {
  RenderScale rs;
  rs.set_fixed(0.75f);
  Drawn d;
  play(rs, d, 10, 30, 30);
  EXPECT_TRUE(d.scales.empty());
  EXPECT_EQ(rs.scale(), 0.75f);
  // One long frame after a hidden spell is not held against the drawing.
  rs.set_auto(1000.0 / 60.0);
  play(rs, d, 5, 1, 5);
  rs.restart_window();
  rs.add_frame(d.t + 30, 900);
  d.t += 30;
  play(rs, d, 0.99, 1, 5);
  EXPECT_EQ(rs.scale(), 1.0f);
}

// Each choice of the settings page: changed in the game it holds at once and after a
// restart; a value that is not one of its choices reads as the default, with one line;
// a key the game does not know stays in the file.
TEST(Settings, ChoicesApplyAtOnceSurviveARestartAndFallBackWhenBad) {
  struct Row {
    const char* key;
    const char* chosen;
    const char* bad;
    std::function<std::string(const Settings&)> read;
  };
  const auto num = [](int v) { return std::to_string(v); };
  const auto yes = [](bool v) { return std::string(v ? "true" : "false"); };
  const std::vector<Row> rows = {
      {"text_size", "150", "140", [&](const Settings& s) { return num(s.text_size()); }},
      {"reduce_motion", "true", "maybe", [&](const Settings& s) { return yes(s.reduce_motion()); }},
      {"show_numbers", "true", "1", [&](const Settings& s) { return yes(s.show_numbers()); }},
      {"language", "Japanese", "Klingon", [](const Settings& s) { return s.language(); }},
      {"music_volume", "25", "101", [&](const Settings& s) { return num(s.music_volume()); }},
      {"effects_volume", "0", "-5", [&](const Settings& s) { return num(s.effects_volume()); }},
      {"fullscreen", "true", "", [&](const Settings& s) { return yes(s.fullscreen()); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    ScratchDir dir("settings_choices");
    ScopedEnv config("XDG_CONFIG_HOME", dir.path().string());
    test::LogCapture log;
    fs::create_directories(dir / "quellory");
    std::ofstream(dir / "quellory/settings.json") << R"({"my_own_note": "keep me"})";
    const std::string fallback = Settings::defaults().at(r.key);
    {
      DesktopServices ds(Settings::load(), dir.path().string(), "English");
      EXPECT_EQ(r.read(ds.settings()), fallback);
      const int before = ds.settings_changes();
      ds.services().settings->put(r.key, r.chosen);
      EXPECT_EQ(r.read(ds.settings()), r.chosen);
      EXPECT_GT(ds.settings_changes(), before) << "the window would not apply the change";
      if (std::string(r.key) == "language") {
        EXPECT_TRUE(ds.services().language->is_japanese());
      }
    }
    Settings again = Settings::load();
    EXPECT_EQ(r.read(again), r.chosen) << "lost across a restart";
    EXPECT_EQ(again.get("my_own_note"), "keep me");

    std::ofstream(dir / "quellory/settings.json") << "{\"" << r.key << "\": \"" << r.bad << "\"}";
    log.lines.clear();
    Settings bad = Settings::load();
    EXPECT_EQ(r.read(bad), fallback);
    EXPECT_EQ(bad.get(r.key), fallback);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(r.key), std::string::npos) << log.lines[0];
  }
}

// ---- services ----

TEST(Texts, TheShippedFileHasEveryTextInBothLanguages) {
  DesktopTexts t;
  std::string why;
  ASSERT_TRUE(t.load(std::string(QUELLORY_CONTENT_DIR) + "/text/desktop.json", &why)) << why;
  for (const std::string& k : DesktopTexts::keys()) EXPECT_NE(t.get(k, true), t.get(k, false)) << k;
  EXPECT_EQ(t.get("close", false), "Close");
  EXPECT_EQ(t.get("close", true), "閉じる");
}

TEST(Texts, AMissingOrIncompleteFileIsReportedAndShowsKeys) {
  ScratchDir dir("texts");
  DesktopTexts none;
  std::string why;
  EXPECT_FALSE(none.load((dir / "absent.json").string(), &why));
  EXPECT_EQ(none.get("close", false), "close");
  struct Case {
    const char* body;
    const char* says;
  } cases[] = {{"[1, 2]", "not a JSON object"}, {R"({"close": {"en": "Close"}})", "close"}};
  for (const Case& c : cases) {
    std::ofstream(dir / "t.json") << c.body;
    DesktopTexts t;
    why.clear();
    EXPECT_FALSE(t.load((dir / "t.json").string(), &why)) << c.body;
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
    EXPECT_EQ(t.get("banner", true), "banner");
  }
}

TEST(Services, HouseAdsAnswerLaterWithTheNetworksEvents) {
  ScratchDir dir("ads");
  DesktopServices ds(Settings{}, dir.path().string(), "English");
  Services& s = ds.services();
  std::vector<std::string> events;
  s.ads2->set_event_sink([&](const std::string& to, const std::string& ev) { events.push_back(to + ":" + ev); });
  s.ads2->set_receiver("score");
  s.ads2->preload_interstitial();
  EXPECT_TRUE(events.empty()) << "answered inside the call";
  ds.update(0.016f);
  EXPECT_EQ(events, std::vector<std::string>{"score:LOADEDINTER"});
  s.ads2->show_interstitial();
  ds.update(0.016f);
  EXPECT_TRUE(ds.modal());
  EXPECT_FALSE(ds.escape() && !ds.modal()) << "the card closed before 2 s";
  for (int i = 0; i < 130; ++i) ds.update(0.016f);
  EXPECT_TRUE(ds.escape());
  ds.update(0.016f);
  EXPECT_FALSE(ds.modal());
  EXPECT_EQ(events.back(), "score:HIDDENINTER");

  int loaded = 0, closed = 0;
  AdBanner::Events be;
  be.interstitial_loaded = [&] { ++loaded; };
  be.interstitial_closed = [&] { ++closed; };
  s.ads->set_events(be);
  s.ads->load_interstitial({});
  EXPECT_FALSE(s.ads->interstitial_loaded());
  ds.update(0.016f);
  EXPECT_EQ(loaded, 1);
  s.ads->show_interstitial();
  for (int i = 0; i < 130; ++i) ds.update(0.016f);
  ds.escape();
  ds.update(0.016f);
  EXPECT_EQ(closed, 1);
}

// With a reward waiting, the second network's card takes a rewarded ad's time: the
// reward's "DISPLAYEDINTER" only once the countdown has run out; closed before that,
// "HIDDENREWARDED" alone, and the card is there again for the next press.
TEST(Services, TheRewardCardCountsDownBeforeTheReward) {
  ScratchDir dir("reward");
  for (const bool close_early : {false, true}) {
    DesktopServices ds(Settings{}, dir.path().string(), "English");
    bool pending = true;
    ds.set_reward_pending([&] { return pending; });
    Services& s = ds.services();
    std::vector<std::string> events;
    s.ads2->set_event_sink([&](const std::string&, const std::string& ev) { events.push_back(ev); });
    s.ads2->set_receiver("score");
    s.ads2->preload_interstitial();
    ds.update(0.1f);
    events.clear();
    s.ads2->show_interstitial();
    auto run = [&](float seconds) {
      for (float t = 0; t < seconds - 1e-4f; t += 0.1f) ds.update(0.1f);
    };
    run(close_early ? 3.0f : 14.8f);
    EXPECT_TRUE(ds.modal());
    EXPECT_TRUE(events.empty()) << events.front();
    s.ads2->show_interstitial();  // a second press while the card is up
    if (close_early) {
      EXPECT_TRUE(ds.escape());
      run(20);
      EXPECT_EQ(events, std::vector<std::string>{"HIDDENREWARDED"}) << "closed early";
      s.ads2->show_interstitial();
      EXPECT_TRUE(ds.modal()) << "no card for the next press";
      continue;
    }
    run(0.4f);
    EXPECT_EQ(events, std::vector<std::string>{"DISPLAYEDINTER"});
    run(10);
    EXPECT_EQ(events.size(), 1u) << "reported twice";
    EXPECT_TRUE(ds.escape());
    ds.update(0.1f);
    EXPECT_FALSE(ds.modal());
    EXPECT_EQ(events.back(), "HIDDENINTER");
  }
}

// No link ships: the defaults set none, and the placeholder links earlier builds
// wrote into settings files read as unset; a link the release sets is kept.
TEST(Settings, LinksAreUnsetUnlessTheReleaseSetsThem) {
  for (const auto& [key, value] : Settings::defaults())
    if (key.rfind("link_", 0) == 0) {
      EXPECT_EQ(Settings{}.get(key), "") << key;
    }
  Settings s;
  s.values["link_privacy"] = "https://example.org/privacy";
  s.values["link_review"] = "https://quellory.example/review";
  EXPECT_EQ(s.get("link_privacy"), "");
  EXPECT_EQ(s.get("link_review"), "https://quellory.example/review");
}

// The countdown is a setting of the build, never under 5 s.
TEST(Settings, RewardCardSecondsHaveAFloor) {
  for (auto [value, seconds] : std::vector<std::pair<const char*, float>>{
           {"15", 15}, {"30", 30}, {"5", 5}, {"2", 5}, {"-1", 5}, {"", 15}, {"soon", 15}, {"nan", 15}}) {
    Settings s;
    s.values["reward_card_seconds"] = value;
    EXPECT_EQ(s.reward_card_seconds(), seconds) << '"' << value << '"';
  }
  EXPECT_EQ(Settings{}.reward_card_seconds(), 15);
}

TEST(Services, CloudQueryReadsTheLocalStoreInOrder) {
  ScratchDir dir("cloud");
  std::ofstream(dir / "cloud.json") << R"({"Score": [{"name": "a", "score": 5}, {"name": "b", "score": 50},
                                                     {"name": "c", "score": "20"}], "Other": [{"x": 1}]})";
  DesktopServices ds(Settings{}, dir.path().string(), "English");
  std::vector<CloudRecord> got;
  bool answered = false, error = true;
  ds.services().cloud->find({"Score", "score", 2}, [&](const std::vector<CloudRecord>& r, bool e) {
    got = r;
    error = e;
    answered = true;
  });
  // The file is read off the main thread; the answer comes from a later update. The
  // bound only keeps a lost answer from hanging the test.
  auto until = [&ds](const bool& flag) {
    for (int i = 0; i < 30000 && !flag; ++i) {
      ds.update(0.016f);
      if (!flag) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  EXPECT_FALSE(answered);
  until(answered);
  ASSERT_TRUE(answered);
  EXPECT_FALSE(error);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0]["name"], "b");
  EXPECT_EQ(got[1]["name"], "c");

  std::ofstream(dir / "cloud.json") << "[broken";
  test::LogCapture log;
  answered = false;
  ds.services().cloud->find({"Score", "score", 0}, [&](const std::vector<CloudRecord>& r, bool e) {
    got = r;
    error = e;
    answered = true;
  });
  until(answered);
  EXPECT_TRUE(got.empty());
  EXPECT_TRUE(error);
  EXPECT_EQ(log.lines.size(), 1u);
}

// Nesting is counted outside strings only; 64 levels are read, 65 are refused.
TEST(Services, CloudFileRefusesOnlyDeepNesting) {
  auto nested = [](int levels) {
    return R"({"Score": [{"score": 1, "deep": )" + std::string(static_cast<size_t>(levels - 3), '[') +
           std::string(static_cast<size_t>(levels - 3), ']') + "}]}";
  };
  struct Case {
    std::string text;
    bool error;
  } cases[] = {{nested(64), false},
               {nested(65), true},
               {R"({"Score": [{"score": 1, "note": "[[[[{{{{ \"[[[[" }]})", false},
               {R"({"Score": [{"score": 1}])", true},
               {"[]", true}};
  for (const Case& c : cases) {
    const CloudAnswer a = cloud_answer(c.text, {"Score", "score", 0}, "cloud.json");
    EXPECT_EQ(a.error, c.error) << c.text.substr(0, 60);
    EXPECT_EQ(a.records.size(), c.error ? 0u : 1u) << c.text.substr(0, 60);
  }
}

// Only a regular file within the size limit is read; a pipe in its place is an error
// at once rather than a reader waiting for a writer that never comes.
TEST(Services, CloudFileReadsOnlyARegularFileWithinItsLimit) {
  ScratchDir dir("cloud-read");
  const std::string body = R"({"Score": [{"score": 1}, {"score": 2}]})";
  std::ofstream(dir / "cloud.json") << body;
  EXPECT_EQ(read_cloud_file((dir / "cloud.json").string(), {"Score", "score", 0}, body.size()).records.size(), 2u);
  const CloudAnswer big = read_cloud_file((dir / "cloud.json").string(), {"Score", "score", 0}, body.size() - 1);
  EXPECT_TRUE(big.error);
  EXPECT_TRUE(big.records.empty());
  const CloudAnswer none = read_cloud_file((dir / "absent.json").string(), {"Score", "score", 0});
  EXPECT_FALSE(none.error);
  EXPECT_TRUE(read_cloud_file(dir.path().string(), {"Score", "score", 0}).error) << "a folder";
}

TEST(Services, ACloudFileThatIsAPipeAnswersAnErrorAndNeverHoldsUpQuitting) {
  ScratchDir dir("cloud-pipe");
  const std::string fifo = (dir / "cloud.json").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  bool answered = false, error = false;
  {
    DesktopServices ds(Settings{}, dir.path().string(), "English");
    ds.services().cloud->find({"Score", "score", 0}, [&](const std::vector<CloudRecord>&, bool e) {
      answered = true;
      error = e;
    });
    for (int i = 0; i < 3000 && !answered; ++i) {
      ds.update(0.016f);
      if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A reader stuck waiting for a writer would hold the end of this block forever:
    // open the other end, so a failing run ends instead of hanging.
    if (!answered) {
      const int w = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (w >= 0) ::close(w);
    }
  }
  EXPECT_TRUE(answered);
  EXPECT_TRUE(error);
}

// ---- links and programs ----

TEST(Links, OnlyWebLinksWithAHostAreOpened) {
  struct Case {
    const char* url;
    bool opened;
  } cases[] = {{"https://example.org/quellory", true},
               {"http://a.example", true},
               {"HTTPS://A.EXAMPLE/x?y=1", true},
               {"httpdocs/../../x.desktop", false},
               {"http:/a.example", false},
               {"https://", false},
               {"https:///etc/passwd", false},
               {"http://-a.example", false},
               {"https://a.example/two words", false},
               {"file:///etc/passwd", false},
               {"ftp://a.example", false},
               {"javascript:alert(1)", false},
               {"", false}};
  for (const Case& c : cases) EXPECT_EQ(is_web_link(c.url), c.opened) << '"' << c.url << '"';
}

// xdg-open and systemctl come from the absolute PATH entries only: a relative entry
// names whatever folder the game was started in.
TEST(Links, ProgramsAreNotTakenFromRelativePathEntries) {
  ScratchDir dir("programs");
  const fs::path log = dir / "calls";
  fs::create_directories(dir / "bin");
  for (const char* name : {"xdg-open", "systemctl"}) {
    const fs::path p = dir / "bin" / name;
    std::ofstream(p) << "#!/bin/sh\necho \"" << name << " $*\" >> '" << log.string() << "'\n";
    fs::permissions(p, fs::perms::owner_all);
  }
  const fs::path was = fs::current_path();
  fs::current_path(dir.path());
  auto calls = [&] {
    std::ifstream in(log);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  {
    DesktopServices ds(Settings{}, dir.path().string(), "English");
    // First only the relative entry, then the same folder by its absolute path: once
    // the second call shows, the first would have shown too.
    {
      ScopedEnv path("PATH", "bin:" + (dir / "none").string());
      ds.services().browser->open("https://a.example/relative");
      UserTimers relative;
      relative.cancel_all();
      relative.finish();
    }
    ScopedEnv path("PATH", (dir / "bin").string());
    ds.services().browser->open("https://a.example/absolute");
    for (int i = 0; i < 5000 && calls().find("absolute") == std::string::npos; ++i) {
      ds.update(0.016f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    UserTimers absolute;
    absolute.cancel_all();
    absolute.finish();
  }
  fs::current_path(was);
  EXPECT_EQ(calls(), "xdg-open https://a.example/absolute\nsystemctl --user stop quellory-reminder-*\n");
}

// ---- posing ----

TEST(SceneView, AnimatorStatesPoseTheShark) {
  register_all_components();
  World world;
  Object& o = world.create("shark");
  auto* r = o.add<q::Renderer>();
  r->model = "whale_shark_grown";
  auto* a = o.add<Animator>();
  a->states = {"swim", "jin_s_fw_genkinai", "yoro", "shibou"};
  a->poses.entries = {{"jin_s_fw_genkinai", AnimPose::droop}, {"yoro", AnimPose::wobble}, {"shibou", AnimPose::dead}};
  world.frame(0.02f);

  struct Case {
    const char* state;
    float Pose::*field;
  };
  const Case cases[] = {{"jin_s_fw_genkinai", &Pose::droop}, {"yoro", &Pose::wobble}, {"shibou", &Pose::roll}};
  for (const Case& c : cases) {
    SceneView view;
    DrawList list;
    a->play("swim");
    for (int i = 0; i < 30; ++i) view.build(world, 0.02f, {0, 0}, list);
    float before = list.items.at(0).pose.*c.field;
    a->play(c.state);
    world.frame(0.02f);
    for (int i = 0; i < 60; ++i) view.build(world, 0.02f, {0, 0}, list);
    EXPECT_GT(list.items.at(0).pose.*c.field, before + 0.3f) << c.state;
  }

  // Moving faster quickens the wave.
  auto phase_gain = [&](float speed) {
    SceneView view;
    DrawList list;
    a->play("swim");
    o.set_position({0, 0, 0});
    view.build(world, 0.02f, {0, 0}, list);
    for (int i = 0; i < 50; ++i) {
      o.set_position(o.position() + Vec3(0, 0, speed * 0.02f));
      view.build(world, 0.02f, {0, 0}, list);
    }
    float p0 = list.items[0].pose.phase;
    for (int i = 0; i < 50; ++i) {
      o.set_position(o.position() + Vec3(0, 0, speed * 0.02f));
      view.build(world, 0.02f, {0, 0}, list);
    }
    return list.items[0].pose.phase - p0;
  };
  EXPECT_GT(phase_gain(1.0f), phase_gain(0.0f) * 1.5f);
}

// The picture follows the pose content declares for a state or a bool, never the
// name: the same listless-sounding state drawn with no pose, declared "droop", then
// declared "wobble" instead; a bool's pose only while it is on.
TEST(SceneView, TheDeclaredPoseNotTheNameChoosesThePicture) {
  register_all_components();
  World world;
  Object& o = world.create("shark");
  o.add<q::Renderer>()->model = "whale_shark_grown";
  auto* a = o.add<Animator>();
  a->states = {"swim", "genkinai"};
  a->parameters = {"gulp"};
  world.frame(0.02f);
  struct NoRefs : BindContext {
    Object* find_object(std::string_view) const override { return nullptr; }
    bool has_template(std::string_view) const override { return false; }
  } refs;
  const TypeInfo* type = registry().of<Animator>();
  ASSERT_NE(type, nullptr);

  struct Case {
    const char* poses;
    const char* parameter_poses;
    bool gulp;
    bool droop, wobble, mouth;  // which show
  };
  const Case cases[] = {
      {"{}", "{}", true, false, false, false},
      {R"({"genkinai": "droop"})", "{}", false, true, false, false},
      {R"({"genkinai": "wobble"})", "{}", false, false, true, false},
      {"{}", R"({"gulp": "mouth"})", true, false, false, true},
      {"{}", R"({"gulp": "mouth"})", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.poses) + " " + c.parameter_poses + (c.gulp ? " gulp" : ""));
    ASSERT_EQ(type->field("poses")->set(*a, Json::parse(c.poses), refs), "");
    ASSERT_EQ(type->field("parameter_poses")->set(*a, Json::parse(c.parameter_poses), refs), "");
    SceneView view;
    DrawList list;
    a->play("swim");
    a->set_bool("gulp", false);
    for (int i = 0; i < 30; ++i) view.build(world, 0.02f, {0, 0}, list);
    a->play("genkinai");
    a->set_bool("gulp", c.gulp);
    world.frame(0.02f);
    for (int i = 0; i < 60; ++i) view.build(world, 0.02f, {0, 0}, list);
    const Pose& p = list.items.at(0).pose;
    EXPECT_EQ(p.droop > 0.3f, c.droop) << p.droop;
    EXPECT_EQ(p.wobble > 0.3f, c.wobble) << p.wobble;
    EXPECT_EQ(p.mouth > 0.3f, c.mouth) << p.mouth;
  }
}

// The settings page's less motion and text size, as the view draws them: fewer
// particles, no startled shake while the shark still swims, and larger text.
TEST(SceneView, LessMotionAndTextSize) {
  register_all_components();
  World world;
  Object& shark = world.create("shark");
  shark.add<q::Renderer>()->model = "whale_shark_grown";
  auto* a = shark.add<Animator>();
  a->states = {"swim", "yoro"};
  a->poses.entries = {{"yoro", AnimPose::wobble}};
  Object& fx = world.create("bubbles");
  auto* ps = fx.add<ParticleSystem>();
  ps->effect = "bubbles";
  ps->look = ParticleLook::bubbles;
  ps->looping = true;
  Object& canvas = world.create("Canvas");
  canvas.add<Canvas>();
  world.create("caption", &canvas).add<Label>()->text = "Fullness";
  world.frame(0.02f);

  struct Seen {
    size_t particles;
    float wobble, phase, font_px;
  };
  auto look = [&](bool calm, float text) {
    SceneView view;
    view.set_calm(calm);
    view.set_text_scale(text);
    DrawList list;
    a->play("swim");
    world.frame(1.0f);
    view.build(world, 0.02f, {0, 0}, list);
    a->play("yoro");
    world.frame(0.02f);
    for (int i = 0; i < 30; ++i) view.build(world, 0.02f, {0, 0}, list);
    float font = 0;
    for (const UiRect& r : list.ui)
      if (r.kind == UiRect::Kind::Text) font = r.font_px;
    return Seen{list.particles.size(), list.items.at(0).pose.wobble, list.items.at(0).pose.phase, font};
  };
  const Seen lively = look(false, 1.0f), calm = look(true, 1.5f);
  EXPECT_GT(lively.wobble, 0.3f);
  EXPECT_LT(calm.wobble, 0.01f) << "the shark still shakes";
  EXPECT_GT(calm.phase, 0.1f) << "the shark stopped swimming";
  EXPECT_GT(calm.particles, 0u);
  EXPECT_LT(calm.particles, lively.particles);
  EXPECT_FLOAT_EQ(calm.font_px, lively.font_px * 1.5f);
}

TEST(SceneView, DrawsThroughTheTopCamera) {
  register_all_components();
  World world;
  Object& far = world.create("Main Camera");
  far.set_tag("MainCamera");
  far.add<Camera>();
  Object& near = world.create("Main Camera2");
  near.add<Camera>()->depth = 1;
  near.set_active(false);
  SceneView view;
  DrawList list;
  view.build(world, 0.02f, {0, 0}, list);
  ASSERT_EQ(list.cameras.size(), 1u);
  EXPECT_EQ(list.cameras[0].id, far.serial());
  near.set_active(true);  // the near view
  view.build(world, 0.02f, {0, 0}, list);
  ASSERT_EQ(list.cameras.size(), 1u);
  EXPECT_EQ(list.cameras[0].id, near.serial());
  EXPECT_EQ(list.cameras[0].position, glm::vec3(near.position()));
}

// ---- the pointer ----

class ClickCount : public Component {
 public:
  int clicks = 0;
  void on_click() override { ++clicks; }
  static void describe(TypeBuilder<ClickCount>&) {}
};

// The aquarium's layout in small: a camera rig turned by drags, a full-screen clear
// drag area behind a button.
class PointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    register_all_components();
    registry().add<ClickCount>("test_click_count");
    rig = &world.create("camera_rig");
    rig->add<CameraAxis>();
    Object& canvas = world.create("Canvas");
    canvas.add<Canvas>();
    Object& area = world.create("camera_dor", &canvas);
    drag_area = area.add<Button>();
    drag_area->size = {1280, 720};
    drag_area->color = Color{0, 0, 0, 0};
    area_clicks = area.add<ClickCount>();
    Object& b = world.create("com_m", &canvas);
    b.set_local_position({520, -296, 0});
    button = b.add<Button>();
    button->size = {190, 68};
    button_clicks = b.add<ClickCount>();
  }
  // Screen pixels of the button's centre (origin bottom-left).
  glm::vec2 on_button() const { return {640 + 520, 360 - 296}; }

  World world;  // 1280 x 720
  PointerRouter router;
  Object* rig = nullptr;
  Button* drag_area = nullptr;
  Button* button = nullptr;
  ClickCount* area_clicks = nullptr;
  ClickCount* button_clicks = nullptr;
};

TEST_F(PointerTest, MouseDragIsAOneFingerDragThatTurnsAndRaisesTheView) {
  router.press(world, PointerRouter::kMouse, {600, 300});
  EXPECT_TRUE(world.input().pointer_down());
  ASSERT_EQ(world.input().touches().size(), 1u);
  EXPECT_EQ(world.input().touches()[0].id, PointerRouter::kMouseTouch);
  EXPECT_TRUE(drag_area->pressed());
  world.frame(1 / 60.0f);
  for (int i = 1; i <= 10; ++i) {
    router.move(world, PointerRouter::kMouse, glm::vec2(600 + 10 * i, 300 - 4 * i));
    world.frame(1 / 60.0f);
  }
  EXPECT_NEAR(to_euler(rig->rotation()).y, 100 * 0.1f, 0.01f);  // RotateSpeed degrees a pixel
  EXPECT_NEAR(rig->position().y, 40 * 0.01f, 1e-4f);            // dragging down raises it
  EXPECT_EQ(world.input().pointer_position(), Vec2(700, 260));
  router.release(world, PointerRouter::kMouse, {700, 260});
  EXPECT_TRUE(world.input().pointer_up());
  EXPECT_FALSE(drag_area->pressed());
  EXPECT_EQ(area_clicks->clicks, 1);  // released over the drag area: its click
  world.frame(1 / 60.0f);
  EXPECT_TRUE(world.input().touches().empty());
}

TEST_F(PointerTest, AClickOnAButtonClicksOnlyItAndNeverReachesTheWorld) {
  router.press(world, PointerRouter::kMouse, on_button());
  EXPECT_TRUE(button->pressed());
  EXPECT_FALSE(drag_area->pressed());
  EXPECT_FALSE(world.input().pointer_down());  // the button's, not the water's
  EXPECT_TRUE(world.input().touches().empty());
  world.frame(1 / 60.0f);
  router.release(world, PointerRouter::kMouse, on_button());
  EXPECT_FALSE(world.input().pointer_up());
  EXPECT_EQ(button_clicks->clicks, 1);
  EXPECT_EQ(area_clicks->clicks, 0);
  world.frame(1 / 60.0f);

  // Pressed on the button, released off it: no click, and still nothing for the world.
  router.press(world, PointerRouter::kMouse, on_button());
  router.release(world, PointerRouter::kMouse, {100, 100});
  EXPECT_FALSE(world.input().pointer_up());
  world.frame(1 / 60.0f);
  EXPECT_EQ(button_clicks->clicks, 1);
  EXPECT_FALSE(button->pressed());

  // Pressed on the water, released into an overlay: the touch ends cancelled.
  router.press(world, PointerRouter::kMouse, {600, 300});
  world.frame(1 / 60.0f);
  router.release(world, PointerRouter::kMouse, {600, 300}, false);
  ASSERT_EQ(world.input().touches().size(), 1u);
  EXPECT_EQ(world.input().touches()[0].phase, TouchPhase::Canceled);
  EXPECT_EQ(area_clicks->clicks, 0);
}

// A window's panel is the window's: a drag that begins on it never turns the view,
// wherever it goes, and while a modal window is up the water gets nothing at all.
// A drag that began on the water goes on turning the view over the window.
TEST_F(PointerTest, TouchesThatBeginOnAWindowBelongToIt) {
  Object& canvas = *world.find("Canvas");
  Object& win = world.create("window", &canvas);
  Panel* panel = win.add<Panel>();
  panel->size = {400, 300};
  const glm::vec2 on_window{640, 360}, off_window{200, 600};
  auto drag = [&](int pointer, glm::vec2 from) {
    router.press(world, pointer, from);
    world.frame(1 / 60.0f);
    for (int i = 1; i <= 10; ++i) {
      router.move(world, pointer, from + glm::vec2(10 * i, 0));
      world.frame(1 / 60.0f);
    }
    router.release(world, pointer, from + glm::vec2(100, 0));
    world.frame(1 / 60.0f);
    return to_euler(rig->rotation()).y;
  };
  for (int pointer : {PointerRouter::kMouse, 3}) {
    EXPECT_NEAR(drag(pointer, on_window), 0.0f, 1e-4f) << pointer;
    EXPECT_TRUE(world.input().touches().empty());
  }
  EXPECT_NEAR(drag(PointerRouter::kMouse, on_window - glm::vec2(300, 0)), 10.0f, 0.01f);  // began on the water

  panel->modal = true;
  EXPECT_NEAR(drag(PointerRouter::kMouse, off_window), 10.0f, 0.01f);
  EXPECT_TRUE(button->interactable);
  router.press(world, PointerRouter::kMouse, on_button());
  router.release(world, PointerRouter::kMouse, on_button());
  EXPECT_EQ(button_clicks->clicks, 0) << "a button behind the window took the click";
  panel->color.a = 0;  // a clear modal panel still holds the screen
  EXPECT_NEAR(drag(PointerRouter::kMouse, off_window), 10.0f, 0.01f);
  win.set_active(false);
  EXPECT_NEAR(drag(PointerRouter::kMouse, off_window), 20.0f, 0.01f);
}

TEST_F(PointerTest, FingersNeverShareTheMouseTouch) {
  // A finger whose id is 0 while the mouse is down: two touches, so no drag turns the rig.
  router.press(world, PointerRouter::kMouse, {600, 300});
  router.press(world, 0, {300, 300});
  ASSERT_EQ(world.input().touches().size(), 2u);
  EXPECT_NE(world.input().touches()[1].id, PointerRouter::kMouseTouch);
  world.frame(1 / 60.0f);
  router.move(world, 0, {400, 300});
  router.move(world, PointerRouter::kMouse, {700, 300});
  world.frame(1 / 60.0f);
  EXPECT_NEAR(to_euler(rig->rotation()).y, 0.0f, 1e-4f);
  router.release(world, PointerRouter::kMouse, {700, 300});
  router.release(world, 0, {400, 300});
  world.frame(1 / 60.0f);
  EXPECT_TRUE(world.input().touches().empty());

  // With a finger down, the finger is the pointer; the mouse only works the buttons.
  router.press(world, 5, {300, 300});
  router.press(world, PointerRouter::kMouse, on_button());
  EXPECT_EQ(world.input().touches().size(), 1u);
  EXPECT_EQ(world.input().pointer_position(), Vec2(300, 300));
  router.release(world, PointerRouter::kMouse, on_button());
  EXPECT_EQ(button_clicks->clicks, 1);
  EXPECT_TRUE(world.input().pointer_held());
}

}  // namespace
}  // namespace q::desk
