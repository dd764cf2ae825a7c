// The shop: the window's two lists over the record, buying, putting into use and
// taking out of use, the panel purchases, and what the aquarium shows afterwards.
#include <gtest/gtest.h>

#include <algorithm>

#include "aquarium/aquarium_fixture.h"
#include "aquarium/suimen.h"
#include "aquarium/sumi.h"
#include "platform/ui/ui.h"
#include "shop/kounyu.h"
#include "shop/label_m.h"
#include "shop/menu_keys.h"
#include "shop/push_ui.h"
#include "shop/store_o.h"
#include "shop/store_tsugi.h"
#include "support/log_capture.h"

namespace q::test {
namespace {

// The aquarium with the shop window placed on its canvas, as the menu shows it.
class Shop : public ::testing::Test {
 protected:
  void SetUp() override {
    a.grown_save();
    for (const auto& [k, v] : save) a.store.set_int(k, v);
    a.enter();
    a.frames(2);
    a.rec().state().s_time = 0;  // no growth points while the purchases are counted
    window = a.world().spawn(TemplateRef{"w_shop"}, a.world().find("Canvas"));
    ASSERT_NE(window, nullptr);
    a.frames(1);
    jelly()->open_r();
  }
  // Values written to the store before the game starts.
  std::vector<std::pair<std::string, int>> save;

  Object& at(const std::string& path) {
    Object* o = window->child(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  void click(const std::string& path) {
    Object& o = at(path);
    ASSERT_TRUE(o.active()) << path << " is not shown";
    o.get<Button>()->click();
    a.frames(1);
  }
  bool shown(const std::string& path) { return at(path).active(); }
  store_o* jelly() { return at("obj_t").get<store_o>(); }
  store_o* pools() { return at("obj_p").get<store_o>(); }
  int sounds(const char* name) { return a.count(std::string(name) + "(Clone)"); }
  score& rec() { return a.rec(); }
  // The jellyfish beside the shark that is shown, 0 for none.
  int jellyfish_with_shark() {
    k_ai1* k = a.shark()->get<k_ai1>();
    Ref<Object>* po[] = {&k->po1, &k->po2, &k->po3, &k->po4,  &k->po5,  &k->po6,
                         &k->po7, &k->po8, &k->po9, &k->po10, &k->po11, &k->po12};
    int shown_n = 0;
    for (int n = 1; n <= 12; ++n)
      if (*po[n - 1] && (*po[n - 1])->active_self()) {
        EXPECT_EQ(shown_n, 0) << "two jellyfish shown";
        shown_n = n;
      }
    return shown_n;
  }
  int pool_in_aquarium() {
    auto pools = a.world().find_all_with_tag("pool");
    suimen* rig = pools.empty() ? nullptr : pools.back()->get<suimen>();
    if (!rig) return -1;
    int shown_n = 0;
    for (int n = 1; n <= 12; ++n)
      if (*rig->p(n) && (*rig->p(n))->active_self()) shown_n = n;
    return shown_n;
  }
  std::string marks(const std::string& list, char letter, int n) {
    const std::string e = list + "/scroll/" + letter + std::to_string(n) + "/";
    const std::string num = std::to_string(n);
    std::string s;
    s += shown(e + "mikou" + num) ? 'M' : '-';
    s += shown(e + "kou" + num) ? 'K' : '-';
    s += shown(e + "soubi" + num) ? 'S' : '-';
    s += shown(e + "kakaku" + num) ? '$' : '-';
    return s;
  }

  Aquarium a;
  Object* window = nullptr;
};

TEST_F(Shop, BuyingAJellyfishByItsPoints) {
  struct Case {
    int points;
    bool bought;
  } cases[] = {{10000, true}, {250000, true}, {9999, false}};
  for (const Case& c : cases) {
    *rec().kurage_pn(3) = 0;
    a.store.set_int("kurage3_1_pn", 0);
    rec().state().score_point = c.points;
    rec().state().b_rock2 = false;
    jelly()->open_r();
    at("coin_w").set_active(false);
    at("kounyu_o").set_active(false);
    click("obj_t/scroll/o3");
    EXPECT_EQ(jelly()->kou_n, 3);
    EXPECT_TRUE(shown("obj_t/soubi/oo3"));
    EXPECT_TRUE(shown("obj_t/soubi/kou"));
    EXPECT_EQ(at("obj_t/soubi/oo3/kakaku3_2/o_nedan3_2").get<Label>()->text, "10000");
    click("obj_t/soubi/yes_o");
    SCOPED_TRACE(c.points);
    EXPECT_TRUE(rec().state().b_rock2);
    EXPECT_EQ(shown("kounyu_o"), c.bought);
    EXPECT_EQ(shown("coin_w"), !c.bought);
    const int left = c.bought ? c.points - 10000 : c.points;
    EXPECT_EQ(rec().state().score_point, left);
    EXPECT_EQ(*rec().kurage_pn(3), c.bought ? 1 : 0);
    EXPECT_EQ(a.store.get_int("kurage3_1_pn"), c.bought ? 1 : 0);
    EXPECT_EQ(jelly()->kou_n, c.bought ? 103 : 3);
    if (c.bought) {
      EXPECT_EQ(a.store.get_int("score_point"), left);
    }
    EXPECT_EQ(jellyfish_with_shark(), 0);
  }
  // Refused: "no_coin" closes the panel and frees the switch buttons; so does Esc.
  click("coin_w/no_coin");
  EXPECT_FALSE(shown("coin_w"));
  EXPECT_FALSE(rec().state().b_rock2);
  click("obj_t/soubi/yes_o");
  ASSERT_TRUE(shown("coin_w"));
  EXPECT_TRUE(menu_keys::escape(a.world()));
  a.frames(1);
  EXPECT_FALSE(shown("coin_w"));
  EXPECT_FALSE(rec().state().b_rock2);
  EXPECT_TRUE(menu_keys::escape(a.world()));  // then the detail window, back to the list
  a.frames(1);
  EXPECT_TRUE(shown("obj_t/scroll"));
}

// Jellyfish 8 and 9 name their key in the log when they are bought, and only then.
TEST_F(Shop, OnlyAPurchaseOfJellyfishEightOrNineIsLogged) {
  struct Case {
    int n;
    bool enough;
    bool logged;
  } cases[] = {{8, false, false}, {8, true, true}, {9, false, false}, {9, true, true}, {5, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + (c.enough ? " bought" : " short"));
    rec().state().score_point = rec().k_nprice(c.n) - (c.enough ? 0 : 1);
    rec().state().b_rock2 = false;
    jelly()->open_r();
    at("coin_w").set_active(false);
    at("kounyu_o").set_active(false);
    click("obj_t/scroll/o" + std::to_string(c.n));
    LogCapture log;
    click("obj_t/soubi/yes_o");
    const std::string line = "n_kounyu: kurage" + std::to_string(c.n) + "_1_pn";
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), line), c.logged ? 1 : 0);
    EXPECT_EQ(*rec().kurage_pn(c.n), c.enough ? 1 : 0);
  }
}

TEST_F(Shop, AfterBuyingTheNextStepPutsIntoUseOrKeepsTheOld) {
  // "soubi_no" keeps the old one in use; pressing "yes_o" again then puts the new one
  // into use instead of buying it twice.
  rec().state().score_point = 20000;
  *rec().kurage_pn(2) = 2;
  jelly()->open_r();
  click("obj_t/scroll/o5");
  click("obj_t/soubi/yes_o");
  ASSERT_TRUE(shown("kounyu_o"));
  click("kounyu_o/soubi_no");
  EXPECT_FALSE(shown("kounyu_o"));
  EXPECT_FALSE(rec().state().b_rock2);
  EXPECT_EQ(*rec().kurage_pn(5), 1);
  EXPECT_EQ(*rec().kurage_pn(2), 2);
  EXPECT_EQ(marks("obj_t", 'o', 5), "-K--");
  EXPECT_TRUE(shown("obj_t/scroll"));  // back on the list

  // A selection that no longer matches the record never charges twice.
  rec().state().score_point = 20000;
  jelly()->kou_n = 5;
  jelly()->w_kirikae(true);
  click("obj_t/soubi/yes_o");
  EXPECT_EQ(rec().state().score_point, 20000);
  EXPECT_FALSE(shown("kounyu_o"));
  rec().state().score_point = 0;
  EXPECT_EQ(*rec().kurage_pn(5), 1);
  EXPECT_TRUE(shown("obj_t/scroll"));

  click("obj_t/scroll/o5");
  EXPECT_EQ(jelly()->kou_n, 105);
  EXPECT_TRUE(shown("obj_t/soubi/sou"));
  click("obj_t/soubi/yes_o");
  EXPECT_EQ(rec().state().score_point, 0);
  EXPECT_EQ(*rec().kurage_pn(5), 2);
  EXPECT_EQ(*rec().kurage_pn(2), 1);
  EXPECT_EQ(a.store.get_int("kurage5_1_pn"), 2);
  EXPECT_EQ(a.store.get_int("kurage2_1_pn"), 1);
  EXPECT_EQ(marks("obj_t", 'o', 5), "--S-");
  EXPECT_EQ(marks("obj_t", 'o', 2), "-K--");
  EXPECT_EQ(jellyfish_with_shark(), 5);

  // Bought and put into use at once with "soubi_yes".
  rec().state().score_point = 1000;
  click("obj_t/scroll/o1");
  click("obj_t/soubi/yes_o");
  click("kounyu_o/soubi_yes");
  EXPECT_FALSE(rec().state().b_rock2);
  EXPECT_EQ(*rec().kurage_pn(1), 2);
  EXPECT_EQ(*rec().kurage_pn(5), 1);
  EXPECT_EQ(jellyfish_with_shark(), 1);
}

TEST_F(Shop, TakingTheJellyfishOutOfUseLeavesNone) {
  *rec().kurage_pn(4) = 2;
  a.shark()->get<k_ai1>()->obj_seisa();
  ASSERT_EQ(jellyfish_with_shark(), 4);
  jelly()->open_r();
  click("obj_t/scroll/o4");
  EXPECT_EQ(jelly()->kou_n, 204);
  EXPECT_TRUE(shown("obj_t/soubi"));
  EXPECT_TRUE(shown("obj_t/soubi/sou2"));
  click("obj_t/soubi/yes_o");
  EXPECT_EQ(*rec().kurage_pn(4), 1);
  EXPECT_EQ(a.store.get_int("kurage4_1_pn"), 1);
  EXPECT_EQ(marks("obj_t", 'o', 4), "-K--");
  EXPECT_EQ(jellyfish_with_shark(), 0);
}

TEST_F(Shop, ASaveWithTwoInUseEndsWithOne) {
  *rec().kurage_pn(3) = 2;
  *rec().kurage_pn(9) = 2;
  *rec().kurage_pn(6) = 1;
  jelly()->open_r();
  EXPECT_EQ(marks("obj_t", 'o', 3), "--S-");
  EXPECT_EQ(marks("obj_t", 'o', 9), "--S-");
  click("obj_t/scroll/o6");
  click("obj_t/soubi/yes_o");
  int in_use = 0;
  for (int n = 1; n <= 12; ++n) in_use += *rec().kurage_pn(n) == 2;
  EXPECT_EQ(in_use, 1);
  EXPECT_EQ(*rec().kurage_pn(6), 2);
  EXPECT_EQ(a.store.get_int("kurage9_1_pn"), 1);
}

TEST_F(Shop, ListMarksFollowEveryState) {
  const int states[] = {0, 1, 2, 7};
  const char* expected[] = {"M--$", "-K--", "--S-"};
  for (int st : states) {
    for (int n = 1; n <= 12; ++n) *rec().kurage_pn(n) = 0;
    jelly()->open_r();
    *rec().kurage_pn(7) = st;
    jelly()->open_r();
    // An unknown state leaves the marks as they were (here: not bought).
    EXPECT_EQ(marks("obj_t", 'o', 7), st <= 2 ? expected[st] : "M--$") << st;
    rec().state().score_point = 0;
    click("obj_t/scroll/o7");
    if (st <= 2) {
      EXPECT_EQ(jelly()->kou_n, (st == 0 ? 0 : st * 100) + 7) << st;
    }
    if (st > 2) {
      EXPECT_EQ(jelly()->kou_n, 207) << "kept from the tap before";
    }
    click("obj_t/soubi/no_o");
  }
  // Prices from the record, in both labels; a fresh game's pools: 1 in use, others for sale.
  EXPECT_EQ(at("obj_t/scroll/o12/kakaku12/o_nedan12").get<Label>()->text, "300000");
  at("obj_t").set_active(false);
  at("obj_p").set_active(true);
  pools()->open_r();
  EXPECT_EQ(marks("obj_p", 'p', 1), "--S-");
  for (int n = 2; n <= 12; ++n) EXPECT_EQ(marks("obj_p", 'p', n), "M--$") << n;
  EXPECT_EQ(at("obj_p/scroll/p2/kakaku2/o_nedan2").get<Label>()->text, "2000");
}

TEST_F(Shop, APoolInUseOpensNothing) {
  click("pool_f_r");
  ASSERT_TRUE(shown("obj_p"));
  EXPECT_FALSE(shown("obj_t"));
  EXPECT_TRUE(shown("pool_f_l"));
  for (const char* entry : {"p1", "p6"}) {
    *rec().pool_p(1) = 0;
    *rec().pool_p(6) = 0;
    *rec().pool_p(entry[1] - '0') = 2;
    pools()->open_r();
    a.frames(40);  // earlier sounds finish
    const int quiet = sounds("open_se");
    click(std::string("obj_p/scroll/") + entry);
    EXPECT_FALSE(shown("obj_p/soubi")) << entry;
    EXPECT_EQ(sounds("open_se"), quiet) << entry;
    EXPECT_EQ(pools()->kou_p, 0) << entry;
  }
}

TEST_F(Shop, BuyingAPoolMovesTheSharkThere) {
  ASSERT_EQ(pool_in_aquarium(), 1);
  rec().state().score_point = 10000;
  click("pool_f_r");
  click("obj_p/scroll/p4");
  EXPECT_EQ(pools()->kou_p, 4);
  click("obj_p/soubi/yes_p");
  EXPECT_EQ(rec().state().score_point, 0);
  EXPECT_EQ(*rec().pool_p(4), 1);
  ASSERT_TRUE(shown("kounyu_p"));
  // The switch buttons wait while the panel is open.
  click("pool_f_l");
  EXPECT_TRUE(shown("obj_p"));
  click("kounyu_p/seti_yes");
  EXPECT_EQ(*rec().pool_p(4), 2);
  EXPECT_EQ(*rec().pool_p(1), 1);
  EXPECT_EQ(a.store.get_int("pool_p4"), 2);
  EXPECT_EQ(a.store.get_int("pool_p1"), 1);
  EXPECT_EQ(pool_in_aquarium(), 4);
  EXPECT_EQ(marks("obj_p", 'p', 4), "--S-");
  // Pool 1, bought, goes back in with "yes_p".
  click("obj_p/scroll/p1");
  EXPECT_EQ(pools()->kou_p, 101);
  click("obj_p/soubi/yes_p");
  EXPECT_EQ(*rec().pool_p(1), 2);
  EXPECT_EQ(*rec().pool_p(4), 1);
  EXPECT_EQ(pool_in_aquarium(), 1);
}

// The item panels of the shop scenes, built small: a jellyfish button with its marks,
// the panel with the buy button, the not-enough and purchase-done panels.
TEST_F(Shop, PanelPurchasesOnlyBuy) {
  World& w = a.world();
  Object& row = w.create("kura3n");
  Object& price = w.create("price", &row);
  Object& bought = w.create("bought", &row);
  sumi* marks_of_button = row.add<sumi>();
  marks_of_button->nedan = price.ref();
  marks_of_button->sumi_g = bought.ref();
  Object& pane = w.create("k_panel");
  Object& short_of = w.create("tarinai");
  Object& done = w.create("kounyu");
  short_of.set_active(false);
  done.set_active(false);
  Object& yes = w.create("kura3_yn", &pane);
  push_ui* p = yes.add<push_ui>();
  p->k_o_pane = pane.ref();
  p->kura_tarinai = short_of.ref();
  p->kura_kounyu = done.ref();
  p->sumi = row.ref();
  a.frames(1);

  rec().state().score_point = 9999;
  p->start_sequence(p->kurage_kounyu2(rec().state().k_nprice[2], 3));
  a.run(0.5);
  EXPECT_TRUE(short_of.active_self());
  EXPECT_FALSE(pane.active_self());
  EXPECT_EQ(rec().state().score_point, 9999);
  EXPECT_EQ(*rec().kurage_pn(3), 0);

  pane.set_active(true);
  short_of.set_active(false);
  rec().state().score_point = 10000;
  p->start_sequence(p->kurage_kounyu2(rec().state().k_nprice[2], 3));
  a.run(0.5);
  EXPECT_TRUE(done.active_self());
  EXPECT_EQ(rec().state().score_point, 0);
  EXPECT_EQ(*rec().kurage_pn(3), 1);
  EXPECT_EQ(a.store.get_int("kurage3_1_pn"), 1);
  EXPECT_FALSE(price.active_self());
  EXPECT_TRUE(bought.active_self());
  EXPECT_EQ(jellyfish_with_shark(), 0);

  // A background: bought once, never paid for twice.
  pane.set_active(true);
  rec().state().score_point = 5000;
  p->start_sequence(p->bg_kounyu(3000, 2));
  a.run(0.5);
  p->start_sequence(p->bg_kounyu(3000, 2));
  a.run(0.5);
  EXPECT_EQ(rec().state().bg[1], 1);
  EXPECT_EQ(a.store.get_int("bg2"), 1);
  EXPECT_EQ(rec().state().score_point, 2000);
}

// The panel labels and the window's list show the prices of the game: the first
// eight jellyfish only, and from the record, so a price the record changes shows.
TEST_F(Shop, PriceLabelsShowTheJellyfishPrices) {
  rec().state().k_nprice[2] = 12345;
  jelly()->open_r();
  struct Case {
    int n;
    const char* label;  // "-" for untouched
    const char* list;
  } cases[] = {
      {1, "1000", "1000"}, {3, "12345", "12345"}, {8, "50000", "50000"}, {9, "-", "70000"}, {12, "-", "300000"},
  };
  for (const Case& c : cases) {
    const std::string n = std::to_string(c.n);
    Object& o = a.world().create("kakaku" + n + "n");
    Label* l = o.add<Label>();
    l->text = "-";
    o.add<label_m>();
    a.frames(1);
    EXPECT_EQ(l->text, c.label) << c.n;
    EXPECT_EQ(at("obj_t/scroll/o" + n + "/kakaku" + n + "/o_nedan" + n).get<Label>()->text, c.list) << c.n;
  }
}

// With nothing for sale affordable, each list's hint names its cheapest item for sale
// and how points are earned; once one is affordable it shows the list's own hint.
TEST_F(Shop, HintNamesTheCheapestWhenNothingIsAffordable) {
  for (int n = 1; n <= 12; ++n) *rec().kurage_pn(n) = 0, *rec().pool_p(n) = n == 1 ? 2 : 0;
  const auto hint = [&](const std::string& list, const char* lang) {
    return at(list + "/scroll/hint/" + lang).get<Label>()->text;
  };
  rec().state().score_point = 0;
  at("obj_t/scroll/hint/ja").set_active(true);  // as a Japanese game shows it
  a.frames(1);
  EXPECT_EQ(hint("obj_t", "en"), "Next: Pink Bell, 1000 points.\nA full shark that eats earns points.");
  EXPECT_EQ(hint("obj_t", "ja"),
            "次は「ももいろクラゲ」、1000ポイント。\nおなかいっぱいのジンベイザメが食べるとポイントがたまります。");
  // Bought things are not offered; the price is the record's.
  *rec().kurage_pn(1) = 1;
  rec().state().score_point = rec().k_nprice(2) - 1;
  a.frames(1);
  EXPECT_EQ(hint("obj_t", "en"),
            "Next: Tall Blue, " + std::to_string(rec().k_nprice(2)) + " points.\nA full shark that eats earns points.");
  rec().state().score_point = rec().k_nprice(2);
  a.frames(1);
  EXPECT_EQ(hint("obj_t", "en"), "A jellyfish in use swims beside your shark");
  // The pool list reads the pools: pool 1 is in use, pool 2 is next.
  rec().state().score_point = 0;
  click("pool_f_r");
  EXPECT_EQ(hint("obj_p", "en"), "Next: Wooden Tub, " + std::to_string(rec().p_nprice(2)) +
                                     " points.\nA full shark that eats earns points.");
}

// The Japanese names of one list are drawn at one size: they share a size group,
// and the two lists do not.
TEST_F(Shop, CardNamesOfEachListShareOneSize) {
  std::string groups[2];
  for (int list = 0; list < 2; ++list)
    for (int n = 1; n <= 12; ++n) {
      const std::string card = std::string(list ? "obj_p/scroll/p" : "obj_t/scroll/o") + std::to_string(n);
      const std::string& g = at(card + "/name/ja").get<Label>()->size_group;
      EXPECT_FALSE(g.empty()) << card;
      if (n == 1) groups[list] = g;
      EXPECT_EQ(g, groups[list]) << card;
    }
  EXPECT_NE(groups[0], groups[1]);
}

TEST(ShopHint, TextForPointsAndStates) {
  const std::vector<std::string> names{"A", "B", "C"};
  struct Case {
    int points;
    std::vector<int> states, prices;
    std::string want;
  } cases[] = {
      {0, {0, 0, 0}, {500, 300, 900}, "next B 300"},  // the cheapest, not the first
      {299, {0, 0, 0}, {500, 300, 900}, "next B 300"},
      {300, {0, 0, 0}, {500, 300, 900}, "hint"},  // one affordable
      {0, {2, 1, 0}, {5, 3, 900}, "next C 900"},  // owned and in use are not for sale
      {0, {1, 2, 1}, {5, 3, 9}, "hint"},          // everything bought
      {0, {}, {}, "hint"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(store_tsugi::text_for(c.points, c.states, c.prices, names, "hint", "next {name} {price}"), c.want)
        << c.points;
}

// The purchase helper on its own: the store is written as the record changes.
TEST(ShopRules, PurchaseAndUseKeepTheRecordAndStoreTogether) {
  Aquarium a;
  a.grown_save();
  a.enter();
  score& s = a.rec();
  World& w = a.world();
  s.state().score_point = 500;
  EXPECT_EQ(kounyu::buy(w, s, kounyu::Kind::pool, 13, 0), kounyu::Result::no_such_item);
  EXPECT_EQ(kounyu::buy(w, s, kounyu::Kind::pool, 1, 0), kounyu::Result::already_owned);
  EXPECT_EQ(kounyu::buy(w, s, kounyu::Kind::jellyfish, 2, 501), kounyu::Result::too_few_points);
  EXPECT_FALSE(a.store.has("kurage2_1_pn") && a.store.get_int("kurage2_1_pn") != 0);
  EXPECT_EQ(kounyu::buy(w, s, kounyu::Kind::jellyfish, 2, 500), kounyu::Result::bought);
  EXPECT_EQ(a.store.get_int("score_point"), 0);
  EXPECT_FALSE(kounyu::put_into_use(w, s, kounyu::Kind::jellyfish, 3));  // not owned
  EXPECT_TRUE(kounyu::put_into_use(w, s, kounyu::Kind::jellyfish, 2));
  EXPECT_EQ(a.store.get_int("kurage2_1_pn"), 2);
  EXPECT_FALSE(kounyu::put_into_use(w, s, kounyu::Kind::background, 1));
}

}  // namespace
}  // namespace q::test
