#include "platform/ui/ui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "unit/content/content_fixture.h"

namespace {

// Records the clicks and presses it is sent, tagged with its own name.
class Ear : public q::Component {
 public:
  explicit Ear(std::string n, std::vector<std::string>* heard) : name(std::move(n)), log(heard) {}
  void on_click() override { log->push_back(name + " click"); }
  void on_press(bool down) override { log->push_back(name + (down ? " down" : " up")); }
  std::string name;
  std::vector<std::string>* log;
};

TEST(Button, SendsToEveryComponentOfItsObjectInOrder) {
  q::register_platform_components();
  q::World world;
  std::vector<std::string> heard;
  q::Object& o = world.create("start");
  o.add<Ear>("first", &heard);
  q::Button* b = o.add<q::Button>();
  o.add<Ear>("second", &heard);
  b->press(true);
  EXPECT_TRUE(b->pressed());
  b->press(false);
  b->click();
  EXPECT_THAT(heard, ::testing::ElementsAre("first down", "second down", "first up", "second up", "first click",
                                            "second click"));

  // Nothing reaches an object through a button that cannot be used.
  heard.clear();
  b->interactable = false;
  b->click();
  b->interactable = true;
  b->set_enabled(false);
  b->click();
  b->set_enabled(true);
  o.set_active(false);
  b->click();
  b->press(true);
  EXPECT_TRUE(heard.empty());
}

TEST(Bar, ValueIsAGaugeFromZeroToOne) {
  q::World world;
  q::Bar* bar = world.create("gauge").add<q::Bar>();
  for (auto [in, out] : std::vector<std::pair<float, float>>{{0.37f, 0.37f}, {-1, 0}, {1.5f, 1}, {0, 0}, {1, 1}}) {
    bar->set_size(in);
    EXPECT_FLOAT_EQ(bar->size(), out) << in;
  }
}

TEST(TextInput, KeepsWithinItsLimitByCharacters) {
  q::World world;
  q::Object& o = world.create("name");
  q::Label* shown = o.add<q::Label>();
  q::TextInput* in = o.add<q::TextInput>();
  in->label = q::ref_to(shown);
  struct Case {
    int limit;
    std::string typed, kept;
  };
  for (const Case& c : std::vector<Case>{{0, "whale shark", "whale shark"},
                                         {5, "whale shark", "whale"},
                                         {3, "ジンベエザメ", "ジンベ"},
                                         {2, "aé€😀", "aé"},
                                         {4, "", ""}}) {
    in->character_limit = c.limit;
    in->set_text(c.typed);
    EXPECT_EQ(in->text(), c.kept) << c.typed;
    EXPECT_EQ(shown->text, c.kept);
  }
  in->character_limit = 3;
  in->set_text("ジン");
  in->insert("ベエ");
  EXPECT_EQ(in->text(), "ジンベ");
  in->erase_last();
  in->erase_last();
  EXPECT_EQ(in->text(), "ジ");
}

// A character is what the player sees as one: an accent with its letter, a flag (two
// regional indicators), an emoji with its skin tone or joined by zero-width joiners.
// The limit counts those and cuts only between them; backspace erases one whole.
TEST(TextInput, CountsAndCutsWholeCharactersOfEmojiAndAccents) {
  q::World world;
  q::TextInput* in = world.create("name").add<q::TextInput>();
  const std::string flag_jp = "\U0001F1EF\U0001F1F5", flag_fr = "\U0001F1EB\U0001F1F7";
  const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
  const std::string thumb = "\U0001F44D\U0001F3FD", e_acute = "e\u0301";
  struct Case {
    int limit;
    std::string typed, kept;
  } cases[] = {{3, "ab" + flag_jp + flag_fr, "ab" + flag_jp},
               {2, "a" + family + "b", "a" + family},
               {2, "a" + thumb + "c", "a" + thumb},
               {2, e_acute + e_acute + e_acute, e_acute + e_acute},
               {16, "Mochi " + flag_jp + family + thumb + e_acute + "ジンベイ",
                "Mochi " + flag_jp + family + thumb + e_acute + "ジンベイ"}};
  for (const Case& c : cases) {
    in->character_limit = c.limit;
    in->set_text("");
    in->insert(c.typed);
    EXPECT_EQ(in->text(), c.kept) << c.typed;
  }
  in->character_limit = 16;
  for (const std::string& last : {flag_jp, family, thumb, e_acute}) {
    in->set_text("a" + last);
    in->erase_last();
    EXPECT_EQ(in->text(), "a") << last;
  }
}

// The name field: 16 characters, never 16 bytes; control characters never get in,
// typed or pasted, and everything else stays exactly as typed.
TEST(TextInput, RefusesControlCharactersAndCountsCodePoints) {
  q::World world;
  q::TextInput* in = world.create("name").add<q::TextInput>();
  in->character_limit = 16;
  const std::string sixteen = "ジンベイザメのじんちゃんだよ！！";  // 16 characters, 48 bytes
  struct Case {
    std::string typed, kept;
  };
  for (const Case& c : std::vector<Case>{{sixteen, sixteen},
                                         {sixteen + "ね", sixteen},
                                         {"abcdefghijklmnopq", "abcdefghijklmnop"},
                                         {"a\tb\nc\r", "abc"},
                                         {"\x1b[2Jred\x7f", "[2Jred"},
                                         {"x\u0085y\u009f", "xy"},
                                         {"  Zoë 🐋 ", "  Zoë 🐋 "}}) {
    in->set_text("");
    in->insert(c.typed);
    EXPECT_EQ(in->text(), c.kept) << c.typed;
  }
  // Typing on at the limit adds nothing and never leaves half a character.
  in->set_text(sixteen);
  in->insert("é");
  EXPECT_EQ(in->text(), sixteen);
  // A longer stored name is shown whole; typing adds nothing until it is erased
  // within the limit, one character at a time.
  in->fill("Nameless Whale shark");
  in->insert("!");
  EXPECT_EQ(in->text(), "Nameless Whale shark");
  in->erase_last();
  EXPECT_EQ(in->text(), "Nameless Whale shar");
  for (int i = 0; i < 3; ++i) in->erase_last();
  in->insert("e!!");
  EXPECT_EQ(in->text(), "Nameless Whale s");
}

// Editing keys on the name field: each case starts from its text with the caret at
// the end and applies the keys in order ("type X" types X); "|" marks the caret and
// [ ] the selection in the result.
TEST(TextInput, EditsAtTheCaretAndOverTheSelection) {
  struct Case {
    std::string text;
    std::vector<std::string> keys;
    std::string want;
  } cases[] = {
      {"whale shark", {"ctrl-a"}, "[whale shark|]"},
      {"whale shark", {"ctrl-a", "type Jin"}, "Jin|"},
      {"whale shark", {"ctrl-a", "backspace"}, "|"},
      {"whale shark", {"ctrl-backspace"}, "whale |"},
      {"whale shark  ", {"ctrl-backspace"}, "whale |"},
      {"whale shark", {"ctrl-backspace", "ctrl-backspace"}, "|"},
      {"ジンベエ ザメ", {"ctrl-backspace"}, "ジンベエ |"},
      {"whale shark", {"home", "type A "}, "A |whale shark"},
      {"whale shark", {"home", "delete", "end", "type !"}, "hale shark!|"},
      {"whale shark", {"home", "right", "right", "backspace"}, "w|ale shark"},
      {"whale shark", {"shift-home"}, "[|whale shark]"},
      {"whale shark", {"left", "left", "shift-end", "type RK"}, "whale shaRK|"},
      {"whale shark", {"shift-left", "shift-left", "left"}, "whale sha|rk"},
      {"whale shark", {"home", "ctrl-right", "shift-ctrl-right"}, "whale[ shark|]"},
      {"ジンベエ", {"left", "shift-left", "type ザ"}, "ジンザ|エ"},
      {"whale", {"home", "ctrl-backspace", "backspace"}, "|whale"},
      {"", {"backspace", "delete", "ctrl-backspace", "home", "end"}, "|"},
  };
  q::World world;
  q::TextInput* in = world.create("name").add<q::TextInput>();
  for (const Case& c : cases) {
    in->set_text(c.text);
    for (const std::string& k : c.keys) {
      if (k.rfind("type ", 0) == 0)
        in->insert(k.substr(5));
      else if (k == "ctrl-a")
        in->select_all();
      else if (k == "backspace")
        in->erase_last();
      else if (k == "ctrl-backspace")
        in->erase_word();
      else if (k == "delete")
        in->erase_next();
      else if (k == "home" || k == "shift-home")
        in->home(k[0] == 's');
      else if (k == "end" || k == "shift-end")
        in->end(k[0] == 's');
      else if (k == "left" || k == "shift-left")
        in->move(-1, k[0] == 's');
      else if (k == "right")
        in->move(1, false);
      else if (k == "ctrl-right" || k == "shift-ctrl-right")
        in->move_word(1, k[0] == 's');
      else
        ADD_FAILURE() << "no key " << k;
    }
    const std::string& t = in->text();
    const size_t a = std::min(in->caret(), in->anchor()), b = std::max(in->caret(), in->anchor());
    std::string got;
    for (size_t i = 0; i <= t.size(); ++i) {
      if (in->has_selection() && i == a) got += "[";
      if (i == in->caret()) got += "|";
      if (in->has_selection() && i == b) got += "]";
      if (i < t.size()) got += t[i];
    }
    EXPECT_EQ(got, c.want) << c.text;
  }
  // Typing over a selection keeps to the limit counted without it.
  in->character_limit = 5;
  in->set_text("whale");
  in->move(-2, true);
  in->insert("ves!");
  EXPECT_EQ(in->text(), "whave");
}

class HitTest : public ::testing::Test {
 protected:
  // A canvas with a window panel holding a button, and a second button outside it.
  void SetUp() override {
    q::register_platform_components();
    canvas = &world.create("Canvas");
    canvas->add<q::Canvas>();
    window = &world.create("window", canvas);
    window->set_local_position({100, 50, 0});
    window->add<q::Panel>()->size = {300, 200};
    ok = &world.create("ok", window);
    ok->set_local_position({0, -50, 0});
    ok->add<q::Button>()->size = {100, 40};
    q::Object& text = world.create("text", ok);
    text.add<q::Label>()->size = {400, 400};  // labels never catch the pointer
    other = &world.create("other", canvas);
    other->set_local_position({-400, 0, 0});
    other->add<q::Button>()->size = {100, 100};
  }
  // Canvas pixels to screen pixels on a 1280x720 screen.
  static q::Vec2 at(float x, float y) { return {640 + x, 360 + y}; }

  q::World world;
  q::Object *canvas, *window, *ok, *other;
};

TEST_F(HitTest, FindsTheTopmostButtonUnderThePoint) {
  EXPECT_EQ(q::ui::hit_test(world, at(100, 0)), ok->get<q::Button>());
  EXPECT_EQ(q::ui::hit_test(world, at(149, -19)), ok->get<q::Button>());
  EXPECT_EQ(q::ui::hit_test(world, at(151, 0)), nullptr);  // on the window, beside the button
  EXPECT_EQ(q::ui::hit_test(world, at(-400, 0)), other->get<q::Button>());
  EXPECT_EQ(q::ui::hit_test(world, at(0, 300)), nullptr);  // nothing there
  EXPECT_EQ(q::ui::element_at(world, at(200, 120)), window);
}

TEST_F(HitTest, PanelsAboveCoverAndHiddenOrLockedButtonsAreSkipped) {
  q::Object& cover = world.create("cover", canvas);
  cover.add<q::Panel>()->size = {2000, 2000};
  EXPECT_EQ(q::ui::hit_test(world, at(100, 0)), nullptr);
  cover.set_active(false);
  ok->get<q::Button>()->interactable = false;
  EXPECT_EQ(q::ui::hit_test(world, at(100, 0)), nullptr);
  window->set_active(false);
  EXPECT_EQ(q::ui::element_at(world, at(100, 0)), nullptr);
}

// The UI takes a touch over a drawn box; a clear catcher or a full-screen tint lets it
// through to the water. A modal window takes the whole screen, and what lies before it
// is under its veil: no button there takes a click.
TEST(PointerCapture, TheUiTakesTouchesOverItsBoxesAndEverywhereUnderAModalWindow) {
  q::register_platform_components();
  q::World world;  // 1280 x 720
  auto at = [](float x, float y) { return q::Vec2(640 + x, 360 + y); };
  q::Object& canvas = world.create("Canvas");
  canvas.add<q::Canvas>();
  q::Object& catcher = world.create("catcher", &canvas);  // the aquarium's drag area
  catcher.add<q::Button>()->color = q::Color{0, 0, 0, 0};
  catcher.set_anchor(q::UiAnchor{{0, 0}, {1, 1}, true});
  q::Object& tint = world.create("tint", &canvas);  // the near view's
  tint.add<q::Panel>()->color = q::Color{0, 0, 0, 0.2f};
  tint.set_anchor(q::UiAnchor{{0, 0}, {1, 1}, true});
  q::Object& other = world.create("other", &canvas);
  other.set_local_position({-400, 0, 0});
  other.add<q::Button>()->size = {100, 100};
  world.create("words", &canvas).add<q::Label>()->size = {200, 100};
  q::Object& window = world.create("window", &canvas);
  window.set_local_position({300, 50, 0});
  window.add<q::Panel>()->size = {300, 200};
  q::Object& ok = world.create("ok", &window);
  ok.add<q::Button>()->size = {100, 40};
  struct Case {
    float x, y;
    bool taken;
    const char* where;
  } cases[] = {{300, 50, true, "the window's button"},
               {400, 120, true, "the window's panel"},
               {-400, 0, true, "another button"},
               {0, 300, false, "the water, under the tint"},
               {0, 0, false, "a label over the water"}};
  for (const Case& c : cases) EXPECT_EQ(q::ui::takes_pointer(world, at(c.x, c.y)), c.taken) << c.where;

  window.get<q::Panel>()->modal = true;
  EXPECT_EQ(q::ui::front_modal(world), &window);
  for (const Case& c : cases) EXPECT_TRUE(q::ui::takes_pointer(world, at(c.x, c.y))) << c.where;
  EXPECT_EQ(q::ui::hit_test(world, at(-400, 0)), nullptr) << "a button under the veil";
  EXPECT_EQ(q::ui::hit_test(world, at(300, 50)), ok.get<q::Button>());
  window.set_active(false);
  EXPECT_EQ(q::ui::front_modal(world), nullptr);
  EXPECT_EQ(q::ui::hit_test(world, at(-400, 0)), other.get<q::Button>());
}

// A canvas spawned after the scene's UI with a lower order (the speech bubble over the
// shark) lies under that UI: its windows cover it, and under a modal window's veil it
// takes nothing. With the same order, the later canvas is still on top.
TEST(CanvasOrder, ALowerCanvasLiesUnderTheScenesWindowsAndVeil) {
  q::register_platform_components();
  q::World world;  // 1280 x 720
  auto at = [](float x, float y) { return q::Vec2(640 + x, 360 + y); };
  q::Object& scene = world.create("Canvas");
  scene.add<q::Canvas>();
  q::Object& window = world.create("window", &scene);
  window.add<q::Panel>()->size = {300, 200};
  q::Object& ok = world.create("ok", &window);
  ok.add<q::Button>()->size = {100, 40};
  q::Object& overlay = world.create("overlay");
  q::Canvas* overlay_canvas = overlay.add<q::Canvas>();
  q::Object& bubble = world.create("bubble", &overlay);
  bubble.add<q::Panel>()->size = {600, 84};  // reaches past the window on both sides

  EXPECT_EQ(q::ui::hit_test(world, at(0, 0)), nullptr) << "same order: the later canvas covers the button";
  EXPECT_THAT(q::ui::canvases(world), ::testing::ElementsAre(scene.get<q::Canvas>(), overlay_canvas));

  overlay_canvas->order = -1;
  EXPECT_THAT(q::ui::canvases(world), ::testing::ElementsAre(overlay_canvas, scene.get<q::Canvas>()));
  EXPECT_EQ(q::ui::hit_test(world, at(0, 0)), ok.get<q::Button>());
  EXPECT_EQ(q::ui::element_at(world, at(250, 0)), &bubble) << "beside the window the bubble is still there";

  window.get<q::Panel>()->modal = true;
  EXPECT_EQ(q::ui::element_at(world, at(250, 0)), nullptr) << "the bubble is under the veil";
  EXPECT_EQ(q::ui::hit_test(world, at(0, 0)), ok.get<q::Button>());
  // A window on the lower canvas, though created later, is not the front one.
  q::Object& low_window = world.create("low_window", &overlay);
  low_window.add<q::Panel>()->modal = true;
  EXPECT_EQ(q::ui::front_modal(world), &window);
  overlay_canvas->order = 0;
  EXPECT_EQ(q::ui::front_modal(world), &low_window);
}

TEST_F(HitTest, FollowsScaleAndScreenHeight) {
  window->set_local_scale({2, 2, 1});  // ok now sits at (100, -50) and is 200x80
  EXPECT_EQ(q::ui::hit_test(world, at(195, -50)), ok->get<q::Button>());
  // Twice the reference height: canvas pixels are drawn twice as large around the centre.
  world.set_screen_size(2560, 1440);
  EXPECT_EQ(q::ui::hit_test(world, {1280 - 800, 720}), other->get<q::Button>());
  EXPECT_EQ(q::ui::hit_test(world, {1280 - 400, 720}), nullptr);
}

}  // namespace

// Anchored elements on screens of several aspects: each lands whole where its anchor
// says, in screen pixels, and unanchored content keeps its centre-relative place.
TEST(Layout, AnchorsFollowTheScreensCornersAtEveryAspect) {
  q::register_platform_components();
  q::World world;
  q::Object& canvas = world.create("Canvas");
  canvas.add<q::Canvas>();
  auto element = [&](const char* name, const char* anchor, q::Vec2 offset, q::Vec2 size, q::Object* parent) {
    q::Object& o = world.create(name, parent);
    if (anchor) {
      q::UiAnchor a;
      EXPECT_EQ(q::ui::read_anchor(anchor, a), "") << anchor;
      o.set_anchor(a);
    }
    o.set_local_position({offset.x, offset.y, 0});
    if (size.x > 0) o.add<q::Panel>()->size = size;
    return &o;
  };
  q::Object* gauge = element("gauge", "top_left", {20, -20}, {300, 100}, &canvas);
  q::Object* photo = element("photo", "bottom_right", {-20, 20}, {200, 60}, &canvas);
  q::Object* banner = element("banner", "bottom", {0, 10}, {400, 50}, &canvas);
  q::Object* tint = element("tint", "stretch", {0, 0}, {10, 10}, &canvas);
  q::Object* window = element("window", nullptr, {0, 10}, {600, 400}, &canvas);
  q::Object* close = element("close", "top_right", {-10, -10}, {40, 40}, window);
  q::Object* group = element("group", nullptr, {0, 0}, {0, 0}, &canvas);  // no box: the screen passes through
  q::Object* corner = element("corner", "top_right", {0, 0}, {100, 100}, group);
  q::Object* old = element("old", nullptr, {-500, -300}, {240, 56}, &canvas);

  struct Case {
    int w, h;
    q::Object* o;
    float x0, y0, x1, y1;
  };
  // 1280x720: scale 1; 1024x768: 0.8 (the width decides); 2560x1080: 1.5 (the height decides).
  const std::vector<Case> cases = {
      {1280, 720, gauge, 20, 600, 320, 700},    {1024, 768, gauge, 16, 672, 256, 752},
      {2560, 1080, gauge, 30, 900, 480, 1050},  {1024, 768, photo, 848, 16, 1008, 64},
      {2560, 1080, photo, 2230, 30, 2530, 120}, {1024, 768, banner, 352, 8, 672, 48},
      {1024, 768, tint, 0, 0, 1024, 768},       {2560, 1080, tint, 0, 0, 2560, 1080},
      {1280, 720, window, 340, 170, 940, 570},  {1024, 768, window, 272, 232, 752, 552},
      {1024, 768, close, 712, 512, 744, 544},   {1024, 768, corner, 944, 688, 1024, 768},
      {1280, 720, old, 20, 32, 260, 88},        {800, 600, old, 12.5f, 95, 162.5f, 130},
  };
  for (const Case& c : cases) {
    world.set_screen_size(c.w, c.h);
    q::ui::Box b;
    ASSERT_TRUE(q::ui::screen_rect(*c.o, b));
    EXPECT_NEAR(b.lo.x, c.x0, 0.01) << c.o->name() << " at " << c.w << "x" << c.h;
    EXPECT_NEAR(b.lo.y, c.y0, 0.01) << c.o->name() << " at " << c.w << "x" << c.h;
    EXPECT_NEAR(b.hi.x, c.x1, 0.01) << c.o->name() << " at " << c.w << "x" << c.h;
    EXPECT_NEAR(b.hi.y, c.y1, 0.01) << c.o->name() << " at " << c.w << "x" << c.h;
  }

  // The pointer finds an anchored button where it is drawn, and nothing where it was.
  world.set_screen_size(1024, 768);
  tint->set_active(false);
  photo->add<q::Button>()->size = {200, 60};
  EXPECT_EQ(q::ui::hit_test(world, {1000, 20}), photo->get<q::Button>());
  EXPECT_EQ(q::ui::hit_test(world, {840, 20}), nullptr);  // just beside it
  q::ui::Box none;
  EXPECT_FALSE(q::ui::screen_rect(world.create("loose"), none));  // not on a canvas
}

TEST(Layout, AnchorValuesAreNamesOrFractions) {
  struct Case {
    const char* json;
    q::Vec2 min, max;
    const char* error;  // a part of the message, or null when it reads
  };
  const std::vector<Case> cases = {
      {R"("top_right")", {1, 1}, {1, 1}, nullptr},
      {R"("stretch_bottom")", {0, 0}, {1, 0}, nullptr},
      {R"([0, 0.25, 1, 0.75])", {0, 0.25f}, {1, 0.75f}, nullptr},
      {R"("upper_left")", {}, {}, "expected one of top_left"},
      {R"([0, 0, 1])", {}, {}, "[x0, y0, x1, y1]"},
      {R"([0, 0, 1.5, 1])", {}, {}, "fractions from 0 to 1"},
      {R"([1, 0, 0, 1])", {}, {}, "x0 <= x1"},
      {R"(3)", {}, {}, "expected one of"},
  };
  for (const Case& c : cases) {
    q::UiAnchor a;
    const std::string e = q::ui::read_anchor(q::Json::parse(c.json), a);
    if (c.error) {
      EXPECT_THAT(e, ::testing::HasSubstr(c.error)) << c.json;
      EXPECT_FALSE(a.set) << c.json;
    } else {
      EXPECT_EQ(e, "") << c.json;
      EXPECT_TRUE(a.set);
      EXPECT_EQ(a.min, c.min) << c.json;
      EXPECT_EQ(a.max, c.max) << c.json;
    }
  }
}
