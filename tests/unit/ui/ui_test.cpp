#include "platform/ui/ui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "unit/content/content_fixture.h"
#include "platform/core/world.h"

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
  EXPECT_EQ(q::ui::hit_test(world, at(151, 0)), nullptr);    // on the window, beside the button
  EXPECT_EQ(q::ui::hit_test(world, at(-400, 0)), other->get<q::Button>());
  EXPECT_EQ(q::ui::hit_test(world, at(0, 300)), nullptr);    // nothing there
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

TEST_F(HitTest, FollowsScaleAndScreenHeight) {
  window->set_local_scale({2, 2, 1});  // ok now sits at (100, -50) and is 200x80
  EXPECT_EQ(q::ui::hit_test(world, at(195, -50)), ok->get<q::Button>());
  // Twice the reference height: canvas pixels are drawn twice as large around the centre.
  world.set_screen_size(2560, 1440);
  EXPECT_EQ(q::ui::hit_test(world, {1280 - 800, 720}), other->get<q::Button>());
  EXPECT_EQ(q::ui::hit_test(world, {1280 - 400, 720}), nullptr);
}

}  // namespace
