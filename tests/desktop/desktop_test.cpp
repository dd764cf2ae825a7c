// The desktop pieces that need no display: the model library, the sound synthesis,
// the settings file, the house-ad stand-in and the local cloud store, how the scene
// view poses models from their animator and picks its camera, and how the mouse and
// fingers reach the world.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <thread>

#include "audio/audio_synth.h"
#include "cameras/CameraAxis.h"
#include "services/desktop_services.h"
#include "render/draw_list.h"
#include "game/register.h"
#include "render/models.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/media/camera.h"
#include "platform/media/particles.h"
#include "platform/media/render.h"
#include "platform/ui/ui.h"
#include "pointer_router.h"
#include "render/scene_view.h"
#include "services/settings.h"
#include "services/texts.h"
#include "render/wrap.h"
#include "../unit/support/log_capture.h"

namespace q::desk {
namespace {

namespace fs = std::filesystem;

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

// Sets an environment variable for one test and puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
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
      int colour_key = static_cast<int>(col.x * 20) * 400 + static_cast<int>(col.y * 20) * 20 + static_cast<int>(col.z * 20);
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
    if (c < 0x80) w += 10;
    else if (c >= 0xc0) w += 20;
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

// ---- sound ----

TEST(Sound, ClipsHaveTheirLengthAreAudibleAndEndQuietly) {
  for (const char* name : {"tap", "open", "close", "heart", "coin", "gulp", "splash", "custom"}) {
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

  std::ofstream(dir / "quellory/settings.json") << R"({"link_web_page": "https://a.example/", "ad_banner_unit": 987654321})";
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

// Reminders are on unless the player wrote one of the usual words for off.
TEST(Settings, RemindersOnUnlessTurnedOff) {
  EXPECT_TRUE(Settings{}.reminders_on());
  for (auto [value, on] : std::vector<std::pair<const char*, bool>>{
           {"on", true}, {"yes", true}, {"", true}, {"off", false}, {"OFF", false}, {"false", false}, {"no", false}, {"0", false}}) {
    Settings s;
    s.values["reminders"] = value;
    EXPECT_EQ(s.reminders_on(), on) << '"' << value << '"';
  }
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
      if (std::string(r.key) == "language") EXPECT_TRUE(ds.services().language->is_japanese());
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

// ---- posing ----

TEST(SceneView, AnimatorStatesPoseTheShark) {
  register_all_components();
  World world;
  Object& o = world.create("shark");
  auto* r = o.add<q::Renderer>();
  r->model = "whale_shark_grown";
  auto* a = o.add<Animator>();
  a->states = {"swim", "jin_s_fw_genkinai", "yoro", "shibou"};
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

// The settings page's less motion and text size, as the view draws them: fewer
// particles, no startled shake while the shark still swims, and larger text.
TEST(SceneView, LessMotionAndTextSize) {
  register_all_components();
  World world;
  Object& shark = world.create("shark");
  shark.add<q::Renderer>()->model = "whale_shark_grown";
  auto* a = shark.add<Animator>();
  a->states = {"swim", "yoro"};
  Object& fx = world.create("bubbles");
  auto* ps = fx.add<ParticleSystem>();
  ps->effect = "bubbles";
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
  EXPECT_NEAR(rig->position().y, 40 * 0.01f, 1e-4f);             // dragging down raises it
  EXPECT_EQ(world.input().pointer_position(), Vec2(700, 260));
  router.release(world, PointerRouter::kMouse, {700, 260});
  EXPECT_TRUE(world.input().pointer_up());
  EXPECT_FALSE(drag_area->pressed());
  EXPECT_EQ(area_clicks->clicks, 1);  // released over the drag area: its click
  world.frame(1 / 60.0f);
  EXPECT_TRUE(world.input().touches().empty());
}

TEST_F(PointerTest, AClickOnAButtonClicksOnlyItAndStillReachesTheWorld) {
  router.press(world, PointerRouter::kMouse, on_button());
  EXPECT_TRUE(button->pressed());
  EXPECT_FALSE(drag_area->pressed());
  EXPECT_TRUE(world.input().pointer_down());  // the manager sees the press too
  world.frame(1 / 60.0f);
  router.release(world, PointerRouter::kMouse, on_button());
  EXPECT_TRUE(world.input().pointer_up());
  EXPECT_EQ(world.input().pointer_position(), Vec2(on_button()));
  EXPECT_EQ(button_clicks->clicks, 1);
  EXPECT_EQ(area_clicks->clicks, 0);
  world.frame(1 / 60.0f);

  // Pressed on the button, released off it: no click. Released into an overlay: the
  // touch ends cancelled and nothing is clicked.
  router.press(world, PointerRouter::kMouse, on_button());
  router.release(world, PointerRouter::kMouse, {100, 100});
  world.frame(1 / 60.0f);
  router.press(world, PointerRouter::kMouse, on_button());
  world.frame(1 / 60.0f);
  router.release(world, PointerRouter::kMouse, on_button(), false);
  ASSERT_EQ(world.input().touches().size(), 1u);
  EXPECT_EQ(world.input().touches()[0].phase, TouchPhase::Canceled);
  EXPECT_EQ(button_clicks->clicks, 1);
  EXPECT_FALSE(button->pressed());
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
