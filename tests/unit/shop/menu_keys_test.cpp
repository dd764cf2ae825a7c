// The keyboard on windows: Esc through the front window's own close button, Tab order.
#include <gtest/gtest.h>

#include <algorithm>

#include "clocks/tes_timer4.h"
#include "platform/anim/animator.h"
#include "shop/menu_keys.h"
#include "shop/push_ui.h"
#include "state/score.h"
#include "support/game_fixture.h"

namespace q {
namespace {

struct Keys : test::GameFixture {
  Object* canvas = nullptr;
  void SetUp() override {
    GameFixture::SetUp();
    launch();
    rec().state().tutorial = tutorial_step(100);
    rec().state().b_rock = false;
    // Only the rig's own buttons: the title screen's canvas steps aside.
    for (Canvas* c : world().find_components<Canvas>()) c->object().set_active(false);
    canvas = &world().create("keys_canvas");
    canvas->add<Canvas>();
  }
  score& rec() { return *world().find("score")->get<score>(); }
  Object& window(const std::string& name) {
    Object& o = world().create(name, canvas);
    o.add<Panel>();
    o.add<Animator>()->states = {"open", "close"};
    o.set_active(false);
    return o;
  }
  Button& button(const std::string& name, Object* parent, Object* config = nullptr) {
    Object& o = world().create(name, parent ? parent : canvas);
    Button* b = o.add<Button>();
    push_ui* u = o.add<push_ui>();
    if (config) u->config = config->ref();
    return *b;
  }
};

TEST_F(Keys, EscClosesTheFrontWindowThroughItsButtonElseOpensTheMenu) {
  Object& menu = window("menu_w");
  Object& page = world().create("page", &menu);
  button("kurage_i", &page, &menu);
  button("retun", &page, &menu);
  Object& popup = window("popup_w");
  button("amount", &popup, &popup);
  button("config", nullptr, &menu);
  run(0.05);

  // Nothing open: the menu button opens the menu.
  EXPECT_TRUE(menu_keys::escape(world()));
  EXPECT_TRUE(menu.active());
  // The popup drawn above the menu goes first, and clears the locks as its click does.
  popup.set_active(true);
  rec().state().b_rock = rec().state().b_rock2 = true;
  EXPECT_EQ(menu_keys::front_window(world()), &popup);
  EXPECT_TRUE(menu_keys::escape(world()));
  EXPECT_FALSE(rec().state().b_rock || rec().state().b_rock2);
  // While it closes, the menu below is in front.
  EXPECT_EQ(menu_keys::front_window(world()), &menu);
  EXPECT_TRUE(menu_keys::escape(world()));
  EXPECT_EQ(menu.get<Animator>()->current_state(), "close");
  run(0.6);
  EXPECT_FALSE(menu.active() || popup.active());

  // A window with no close button (a tutorial prompt) keeps Esc to itself.
  Object& prompt = window("prompt_w");
  world().create("ok", &prompt).add<Button>();
  prompt.set_active(true);
  EXPECT_FALSE(menu_keys::escape(world()));
  EXPECT_FALSE(menu.active());
}

TEST_F(Keys, TabGoesRoundTheButtonsOfTheFrontWindowOnly) {
  Object& drag = world().create("drag", canvas);
  drag.add<Button>()->size = {1280, 720};
  Button& menu_button = button("config", nullptr);
  Button& shop = button("store_w", nullptr);
  Object& menu = window("menu_w");
  Button& a = button("kurage_i", &menu);
  Button& b = button("retun", &menu);
  Button& off = button("hint", &menu);
  off.interactable = false;
  // One above the other, as a window lays out its buttons.
  a.object().set_local_position({0, 100, 0});
  off.object().set_local_position({0, -100, 0});
  run(0.05);

  EXPECT_EQ(menu_keys::focus_order(world()), (std::vector<Button*>{&menu_button, &shop}));
  EXPECT_EQ(menu_keys::next_focus(world(), nullptr, false), &menu_button);
  EXPECT_EQ(menu_keys::next_focus(world(), &shop, false), &menu_button);
  EXPECT_EQ(menu_keys::next_focus(world(), &menu_button, true), &shop);

  menu.set_active(true);
  EXPECT_EQ(menu_keys::focus_order(world()), (std::vector<Button*>{&a, &b}));
  EXPECT_EQ(menu_keys::next_focus(world(), &shop, false), &a);
  EXPECT_EQ(menu_keys::next_focus(world(), &a, false), &b);
}

}  // namespace
}  // namespace q

namespace q {
namespace {

// The real aquarium with the shop window open over the menu's first page.
struct ShopKeys : test::GameFixture {
  void SetUp() override {
    GameFixture::SetUp();
    for (auto [k, v] : {std::pair{"st_start01", 1},
                        {"tutorial", 100},
                        {"manpuku_dosu", 90},
                        {"pool_p1", 2},
                        {"j_lv", 3},
                        {"old_j_lv", 3},
                        {"tuto_lock_t4", 1},
                        {"t_timer_on_m", 1},
                        {"t_timer_on_c", 1}})
      store.set_int(k, v);
    store.set_float("taicyou_h", 20000);
    store.set_string("startDateTime_m", "639028547400000000");
    store.set_string("startDateTime_c", "638510148000000000");
    launch();
    click("start");
    run(1);
  }
  void click(const char* name) {
    Object* o = world().find(name);
    ASSERT_NE(o, nullptr) << name;
    o->get<Button>()->click();
    run(0.1);
  }
  std::vector<std::string> focus_names() {
    std::vector<std::string> out;
    for (Button* b : menu_keys::focus_order(world())) out.push_back(b->object().name());
    return out;
  }
};

TEST_F(ShopKeys, TabStaysOnTheShopWindowAndOffThePageBeneathIt) {
  ASSERT_EQ(world().scene_name(), "main_s");
  click("store_w");
  const std::vector<std::string> names = focus_names();
  auto has = [&](const char* n) { return std::find(names.begin(), names.end(), n) != names.end(); };
  for (const char* seen : {"pool_f_r", "shop", "retun_store", "o1", "o12"}) EXPECT_TRUE(has(seen)) << seen;
  // The menu's first page lies under the shop window: not one of its buttons.
  for (const char* hidden : {"kurage_i", "nakama", "bg_i", "ongaku", "retun", "more"})
    EXPECT_FALSE(has(hidden)) << hidden;
  // Escape leaves through the shop's own way back, so the growth points come again.
  EXPECT_TRUE(menu_keys::escape(world()));
  run(0.6);
  EXPECT_EQ(world().find_component<tes_timer4>()->ones, 0);
}

}  // namespace
}  // namespace q
