// The button dispatcher on a small rig of hand-made windows over the title scene:
// refused clicks, the panel swap's timing, visits that work once, the clock shift of
// the way back from feeding, links, the naming button and the background marks.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/media/audio.h"
#include "platform/ui/ui.h"
#include "shop/VideoAdPlacement.h"
#include "shop/push_ui.h"
#include "shop/push_ui2.h"
#include "state/score.h"
#include "support/game_fixture.h"
#include "support/log_capture.h"
#include "support/manager_fake.h"

namespace q {
namespace {

using test::GameFixture;

// The manager's face as the dispatcher sees it, recording what it is asked.
struct Menus : GameFixture {
  // Tutorial step 100 with b_rock clear is the base state, and tests lay their own steps and locks
  // over it. launch() has to come first, because rec() dereferences the "score" object it finds in
  // the world without a check.
  void SetUp() override {
    GameFixture::SetUp();
    launch();
    rec().state().tutorial = tutorial_step(100);
    rec().state().b_rock = false;
  }
  // Looked up afresh on each call and not kept, so a test that quits and launches again reads the
  // record of the current run.
  score& rec() { return *world().find("score")->get<score>(); }

  // A window: a panel that closes through its animator's "close" state.
  Object& window(const std::string& name, bool active = false) {
    // The window gets real open and close states so that a test can tell the two stages of closing
    // apart: the animator enters "close" first, and the object goes inactive later.
    Object& o = world().create(name);
    o.add<Panel>();
    Animator* a = o.add<Animator>();
    a->states = {"open", "close"};
    o.set_active(active);
    return o;
  }
  // A button of the dispatcher, with the game's sounds.
  push_ui& button(const std::string& name, Object* parent = nullptr) {
    Object& o = world().create(name, parent);
    o.add<Button>();
    push_ui* u = o.add<push_ui>();
    u->open_se = TemplateRef{"open_se"};
    u->close_se = TemplateRef{"close_se"};
    return *u;
  }
  // The ranking window with its open button and its own close button, a frame on.
  struct Ranking {
    // These refer to objects the world owns, so the struct can be handed around freely but must
    // not be used after the window or its buttons are destroyed.
    Object& window;
    push_ui& open;
    push_ui& close;
  };
  Ranking ranking() {
    Object& rank = window("rank_w_t");
    push_ui& open = button("n_botton");
    // The close button is a child of the window, as in the game's layout, while the open button
    // stands outside it and can be clicked with the window hidden. Both point at the same window
    // through rank_w.
    push_ui& close = button("ok_play", &rank);
    open.rank_w = rank.ref();
    close.rank_w = rank.ref();
    run(0.05);
    return {rank, open, close};
  }
  void click(push_ui& u) { world().send_click(u.object()); }
  int sounds() {
    int n = 0;
    // Spawned sounds carry the template's name with "(Clone)" added. An object already marked for
    // destruction can still be in the list, so doomed ones are left out of the count.
    for (Object* o : world().objects())
      if (!o->doomed() && (o->name() == "open_se(Clone)" || o->name() == "close_se(Clone)")) ++n;
    return n;
  }
};

// A refused click changes nothing: no lock, no window, no sound, no service call,
// no scene change.
TEST_F(Menus, RefusedClicksDoNothingAtAll) {
  struct Case {
    const char* name;
    std::function<void(Menus&, push_ui&)> setup;
  };
  const Case cases[] = {
      {"start", [](Menus& m, push_ui&) { m.rec().state().b_rock = true; }},
      {"start2", [](Menus& m, push_ui&) { m.rec().state().tutorial = tutorial_step(6); }},
      {"config", [](Menus& m, push_ui&) { m.rec().state().b_rock = true; }},  // no feeding menu open
      {"config", [](Menus& m, push_ui&) { m.rec().state().tutorial = tutorial_step(5); }},
      {"store_w", [](Menus& m, push_ui&) { m.rec().state().tutorial = tutorial_step(7); }},
      {"store_w", [](Menus& m, push_ui&) { m.rec().state().b_rock2 = true; }},
      {"retray", [](Menus& m, push_ui&) { m.rec().state().tutorial = tutorial_step(5); }},
      {"retray", [](Menus& m, push_ui&) { m.rec().state().b_rock2 = true; }},
      {"retray", [](Menus&, push_ui& u) { u.retray_f = true; }},
      {"shop", [](Menus&, push_ui& u) { u.retray_f = true; }},
      {"retun", [](Menus& m, push_ui&) { m.rec().state().tutorial = tutorial_step(8); }},
      {"retun_store", [](Menus& m, push_ui&) { m.rec().state().b_rock2 = true; }},
      {"kura3n", [](Menus& m, push_ui&) { m.rec().state().kurage_pn[2] = 2; }},
      {"bgkou_4", [](Menus&, push_ui& u) { u.kou = true; }},
      {"n_botton", [](Menus& m, push_ui&) { m.rec().state().n_f = naming_window(1); }},
      {"privacy", [](Menus& m, push_ui&) { m.rec().state().b_rock = true; }},
      {"more_game", [](Menus& m, push_ui&) { m.rec().state().b_rock2 = true; }},
      {"kurage_i", [](Menus& m, push_ui&) { m.rec().state().b_rock2 = true; }},
      {"ongaku", [](Menus& m, push_ui&) { m.rec().state().tutorial = tutorial_step(9); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One window stands in for each panel field a button might open, and all start hidden. A click
    // that gets through to one of them then shows up in the single active() check below.
    Object& menu = window("menu_w");
    Object& panel = window("panel_w");
    Object& rank = window("rank_w_t");
    push_ui& u = button(c.name);
    u.config = menu.ref();
    u.c_push1 = menu.ref();
    u.k1_panel = panel.ref();
    u.kurage_dashi = panel.ref();
    u.rank_w = rank.ref();
    run(0.05);
    // The setup runs after the first frames because a button fills in some of its own fields at
    // start-up, such as kou from the record. A value set earlier could be overwritten before the
    // click.
    c.setup(*this, u);
    // Read after the setup, which may itself have set a lock or a step. The click is held to
    // "unchanged", not to fixed values.
    const bool rock = rec().state().b_rock, rock2 = rec().state().b_rock2;
    const int tutorial = to_int(rec().state().tutorial), n_f = to_int(rec().state().n_f);
    const size_t calls = services.log.mark();
    const int noise = sounds();
    click(u);
    // Long enough for delayed effects: a panel swap opens its new window by about 0.32 s and hides
    // the old one by 0.42 s, so checking right after the click would miss both.
    run(0.6);
    EXPECT_EQ(rec().state().b_rock, rock);
    EXPECT_EQ(rec().state().b_rock2, rock2);
    EXPECT_EQ(to_int(rec().state().tutorial), tutorial);
    EXPECT_EQ(to_int(rec().state().n_f), n_f);
    EXPECT_FALSE(menu.active() || panel.active() || rank.active());
    EXPECT_EQ(sounds(), noise);
    EXPECT_EQ(services.log.mark(), calls);
    EXPECT_EQ(world().scene_name(), "title");
    // The next row creates windows with the same names, so this row's objects are removed and a
    // few frames run before it starts.
    for (Object* o : {&menu, &panel, &rank, &u.object()}) world().destroy(o);
    run(0.05);
  }
}

// With the feeding menu open the menu button works even though the lock is set, and
// puts the feeding controls away.
TEST_F(Menus, MenuButtonUnderTheLockOnlyFromTheFeedingMenu) {
  ManagerFake* h = world().create("manager").add<ManagerFake>();
  Object& menu = window("menu_w");
  Object& page = world().create("page", &menu);
  Object& feeding = world().create("feeding_ui");
  push_ui& u = button("config");
  u.config = menu.ref();
  u.c_push1 = page.ref();
  u.esa_ui = feeding.ref();
  u.haichi = ref_to<AquariumControl>(h);
  run(0.05);
  rec().state().b_rock = true;
  // This click and the next differ in esa_tyu alone. The lock and the button stay the same, so the
  // flag must be what lets the second one through.
  click(u);
  EXPECT_FALSE(menu.active());
  h->esa_tyu = true;
  click(u);
  EXPECT_TRUE(menu.active());
  EXPECT_TRUE(page.active());
  EXPECT_FALSE(h->esa_tyu);
  EXPECT_FALSE(feeding.active());
  EXPECT_FALSE(h->start_cam);
}

// With tezema_f at 3, one click on the notice's button asks the manager for one level-up and one
// camera start and frees both locks at once. Hiding the notice takes longer, since its close
// animation runs first, so that is checked after 0.55 s.
TEST_F(Menus, RewardNoticeClosedOpensTheOwedLevelUp) {
  ManagerFake* h = world().create("manager").add<ManagerFake>();
  Object& notice = window("notice_w", true);
  push_ui& ok = button("ok_poi", &notice);
  ok.k_o_pane = notice.ref();
  ok.haichi = ref_to<AquariumControl>(h);
  run(0.05);
  rec().state().b_rock = rec().state().b_rock2 = true;
  h->tezema_f = 3;
  click(ok);
  EXPECT_EQ(h->level_ups, 1);
  EXPECT_EQ(h->cam_starts, 1);
  EXPECT_FALSE(rec().state().b_rock || rec().state().b_rock2);
  run(0.55);
  EXPECT_FALSE(notice.active());
}

TEST_F(Menus, ASwapOpensAfterAThirdOfASecondAndClosesAfterFourTenths) {
  Object& menu = window("menu_w", true);
  Object& items = window("items_w");
  push_ui& u = button("kurage_i");
  u.config = menu.ref();
  u.kurage_dashi = items.ref();
  run(0.05);
  click(u);
  // The lock is taken in the click itself, before either window changes, so it already covers the
  // wait until the new window appears.
  EXPECT_TRUE(rec().state().b_rock);
  EXPECT_EQ(menu.get<Animator>()->current_state(), "close");
  // The three checks fall at 0.25 s, 0.25 + 0.07 = 0.32 s and 0.32 + 0.1 = 0.42 s. They pin the
  // opening between the first two and the closing between the last two, with both windows shown
  // for a moment in between.
  run(0.25);
  EXPECT_FALSE(items.active());
  EXPECT_TRUE(menu.active());
  run(0.07);  // 0.32 s
  EXPECT_TRUE(items.active());
  EXPECT_TRUE(menu.active());
  run(0.1);  // 0.42 s
  EXPECT_FALSE(menu.active());
  EXPECT_TRUE(items.active());
}

// "shop" and "retray" each start one scene change per visit.
TEST_F(Menus, ShopAndFeedingWorkOncePerVisit) {
  // Without an immediate fade the click records its load but the buttons stay in place, so the
  // same one can be clicked again.
  services.fade.immediate = false;
  push_ui& feed = button("retray");
  run(0.05);
  click(feed);
  EXPECT_TRUE(rec().state().b_rock2);
  EXPECT_EQ(calls("fade.load"), 1u);
  EXPECT_EQ(calls("ads.banner_destroy"), 1u);
  // With the lock cleared by hand, the button's own retray_f is what must refuse the second click.
  rec().state().b_rock2 = false;
  click(feed);
  EXPECT_EQ(calls("fade.load"), 1u);

  push_ui& shop = button("shop");
  run(0.05);
  click(shop);
  click(shop);
  // The count goes from 1 to 2: one load came from the feeding button and one from the two clicks
  // here. The flag belongs to each button, so the used feeding button does not block this one.
  EXPECT_EQ(calls("fade.load"), 2u);
  EXPECT_EQ(services.log.last("fade.load")->arg("scene"), "shop_main");
  EXPECT_EQ(services.log.last("fade.load")->arg("seconds"), "0.3");
}

// Buttons that load a scene at once: their click sound is carried into the next
// scene, plays to its end there and then goes.
TEST_F(Menus, ClickSoundOfASceneLoadPlaysToItsEnd) {
  for (const char* name : {"start", "s_modori", "s_modori2", "s_modori_bg"}) {
    SCOPED_TRACE(name);
    // The button before left the game in the "load" scene, so each name gets a fresh run, and the
    // state from SetUp has to be applied again.
    quit();
    launch();
    rec().state().tutorial = tutorial_step(100);
    rec().state().b_rock = false;
    push_ui& u = button(name);
    run(0.05);
    click(u);
    run(0.1);
    EXPECT_EQ(world().scene_name(), "load");
    Object* se = world().find("open_se(Clone)");
    ASSERT_NE(se, nullptr);
    ASSERT_NE(se->get<AudioSource>(), nullptr);
    EXPECT_TRUE(se->get<AudioSource>()->is_playing());
    // By now 0.6 s have passed since the click, and the carried sound must have removed itself in
    // the new scene.
    run(0.5);
    EXPECT_EQ(sounds(), 0);
  }
}

// Step 6 is a special case: feeding opens as it does after the tutorial, but without the
// ads.banner_destroy call that the same click makes at step 100. At step 5 the click is refused
// altogether.
TEST_F(Menus, FeedingAtTutorialStepSixLeavesTheBanner) {
  services.fade.immediate = false;
  rec().state().tutorial = tutorial_step(6);
  push_ui& feed = button("retray");
  run(0.05);
  click(feed);
  EXPECT_EQ(calls("fade.load"), 1u);
  EXPECT_EQ(services.log.last("fade.load")->arg("scene"), "esa");
  EXPECT_EQ(calls("ads.banner_destroy"), 0u);
}

// Back from feeding, the fullness clock's start moves later by the time spent there.
TEST_F(Menus, BackFromFeedingShiftsTheFullnessClockByTheTimeAway) {
  const DateTime start = DateTime::from_civil(2025, 12, 31, 9, 0, 0);
  store.set_string("startDateTime_m", to_tick_string(start));
  // The player left ten minutes ago, so a start of 9:00:00 must become 9:10:00. No time is run
  // between this line and the click, which keeps the difference at exactly 600 seconds.
  store.set_string("midleDateTime", to_tick_string(clock.now() - TimeSpan::from_seconds(600)));
  push_ui& back = button("start2");
  click(back);
  EXPECT_EQ(store.get_string("startDateTime_m"), to_tick_string(start + TimeSpan::from_seconds(600)));
  EXPECT_TRUE(rec().state().b_rock);
  EXPECT_EQ(calls("ads.banner_request"), 2u);  // one at launch, one here
}

// Both times are needed for the shift. If either is missing or is no tick count, like "soon", the
// stored start must stay exactly as it was, and one line in the log says so.
TEST_F(Menus, BackFromFeedingWithoutStoredTimesKeepsTheStart) {
  struct Case {
    const char* start;
    const char* middle;
  };
  const Case cases[] = {{"639000000000000000", ""}, {"", "639000000000000000"}, {"639000000000000000", "soon"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " / " + c.middle);
    // An accepted click on this button sets b_rock, so it is cleared before each row.
    rec().state().b_rock = false;
    store.set_string("startDateTime_m", c.start);
    store.set_string("midleDateTime", c.middle);
    push_ui& back = button("start2");
    test::LogCapture log;
    click(back);
    EXPECT_EQ(store.get_string("startDateTime_m"), c.start);
    EXPECT_EQ(log.lines.size(), 1u);
    world().destroy(&back.object());
  }
}

// Both stored times are valid here, so an unchanged start shows that the tutorial step holds back
// the shift, not a failed parse. The single banner request is the one made at launch.
TEST_F(Menus, BeforeTheTutorialEndsBackFromFeedingOnlyLoads) {
  rec().state().tutorial = tutorial_step(8);
  store.set_string("startDateTime_m", "639000000000000000");
  store.set_string("midleDateTime", "638999999000000000");
  push_ui& back = button("start2");
  click(back);
  EXPECT_EQ(store.get_string("startDateTime_m"), "639000000000000000");
  EXPECT_EQ(calls("ads.banner_request"), 1u);
  run(0.05);
  EXPECT_EQ(world().scene_name(), "load2");
}

TEST_F(Menus, LinkButtonsOpenTheConfiguredLink) {
  services.settings.set("link_privacy", "https://privacy.example/q");
  struct Case {
    const char* button;
    const char* url;
  };
  // The number at the end of a "more_app" button picks the link_store key. The row with 10 makes
  // sure that a number of two digits is read whole.
  const Case cases[] = {{"privacy", "https://privacy.example/q"},
                        {"more", "https://links.test/link_developer"},
                        {"review", "https://links.test/link_review"},
                        {"more_app3", "https://links.test/link_store_3"},
                        {"more_app10", "https://links.test/link_store_10"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    const size_t before = calls("browser.open");
    push_ui& u = button(c.button);
    click(u);
    EXPECT_EQ(calls("browser.open"), before + 1);
    EXPECT_EQ(services.log.last("browser.open")->arg("url"), c.url);
  }
  EXPECT_TRUE(rec().state().tap_action);
  EXPECT_TRUE(rec().state().koukoku);

  // A link the settings leave empty opens nothing and says so once; the browser
  // service hears of it with no link, so the player is told there is no page.
  services.settings.set("link_review", "");
  test::LogCapture log;
  push_ui& u = button("review");
  const size_t before = calls("browser.open");
  click(u);
  EXPECT_EQ(calls("browser.open"), before + 1);
  EXPECT_EQ(services.log.last("browser.open")->arg("url"), "");
  EXPECT_EQ(log.lines.size(), 1u);
}

// A link button whose link is unset is not shown, and the rest of its row closes up
// around the row's middle; other rows and a fully linked row stay as they are.
TEST_F(Menus, LinkButtonsWithoutALinkAreHiddenAndTheirRowClosesUp) {
  struct Case {
    std::vector<const char*> unset;
    std::vector<std::pair<const char*, float>> shown;  // name, x
  };
  // Neighbours stand 150 apart around 0. With two links unset, three buttons remain and take -150,
  // 0 and 150; with three unset, two remain and take -75 and 75. "more_game" and "o_games" depend
  // on none of these keys, so they stay in every row.
  const Case cases[] = {
      {{}, {{"more", -300}, {"review", -150}, {"privacy", 0}, {"more_game", 150}, {"o_games", 300}}},
      {{"link_review", "link_privacy"}, {{"more", -150}, {"more_game", 0}, {"o_games", 150}}},
      {{"link_developer", "link_review", "link_privacy"}, {{"more_game", -75}, {"o_games", 75}}},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Settings last from one row to the next, so all three links are filled in before this row's
    // are emptied.
    for (const char* k : {"link_developer", "link_review", "link_privacy"})
      services.settings.set(k, "https://a.example/");
    for (const char* k : c.unset) services.settings.set(k, "");
    Object& group = world().create("c_push1_" + std::to_string(n++));
    for (auto [name, x] : std::vector<std::pair<const char*, float>>{
             {"more", -300}, {"review", -150}, {"privacy", 0}, {"more_game", 150}, {"o_games", 300}})
      button(name, &group).object().set_local_position({x, -85, 0});
    // This one stands at y 40, not -85, so it belongs to another row. It is created last, which is
    // why the final check finds it with back().
    button("hint", &group).object().set_local_position({-285, 40, 0});
    world().frame(1 / 60.0f);
    std::vector<std::pair<std::string, float>> shown;
    for (Object* o : group.children())
      if (o->active_self() && o->local_position().y == -85) shown.emplace_back(o->name(), o->local_position().x);
    // Turned into strings so that names are compared by their text and not by pointer. Comparing
    // whole vectors also checks the order of the row.
    std::vector<std::pair<std::string, float>> want(c.shown.begin(), c.shown.end());
    EXPECT_EQ(shown, want) << c.unset.size() << " unset";
    EXPECT_EQ(group.children().back()->local_position().x, -285) << "another row moved";
  }
}

// Without a placement the click still sets the koukoku flag, but it shows no video and logs one
// line. Once a placement exists, a new button of the same name shows one.
TEST_F(Menus, VideoButtonWithoutAPlacementShowsNothing) {
  test::LogCapture log;
  push_ui& u = button("koukoku");
  run(0.05);
  click(u);
  EXPECT_EQ(calls("video.show"), 0u);
  EXPECT_TRUE(rec().state().koukoku);
  EXPECT_EQ(log.lines.size(), 1u);

  Object& placement = world().create("VideoAdPlacement");
  placement.add<VideoAdPlacement>();
  push_ui& v = button("koukoku");
  run(0.05);
  click(v);
  EXPECT_EQ(calls("video.show"), 1u);
}

// The n_f state changes at once on both clicks, while the window stays active for its closing
// animation. The checks at 0.9 s and 1.05 s put the hiding at about one second.
TEST_F(Menus, RankingOpensOnceAndClosesASecondAfterPlay) {
  auto [rank, open, close] = ranking();
  click(open);
  EXPECT_TRUE(rank.active());
  EXPECT_EQ(to_int(rec().state().n_f), 1);
  click(close);
  EXPECT_EQ(to_int(rec().state().n_f), 0);
  EXPECT_EQ(rank.get<Animator>()->current_state(), "close");
  run(0.9);
  EXPECT_TRUE(rank.active());
  run(0.15);
  EXPECT_FALSE(rank.active());
}

// Opened again while it closes, the window stays open and shown, and the button keeps
// working after that.
TEST_F(Menus, RankingReopenedWhileClosingStaysOpen) {
  auto [rank, open, close] = ranking();
  click(open);
  click(close);
  run(0.3);
  click(open);
  // The reopening comes 0.3 s into the close, so the first close would have hidden the window 0.7
  // s later. Running 1.5 s goes well past that point and shows that the old close no longer takes
  // effect.
  run(1.5);
  EXPECT_TRUE(rank.active());
  EXPECT_EQ(to_int(rec().state().n_f), 1);
  EXPECT_NE(rank.get<Animator>()->current_state(), "close");
  // A full close and another opening follow, to show that the interrupted close left nothing
  // behind that blocks the button.
  click(close);
  run(1.1);
  EXPECT_FALSE(rank.active());
  click(open);
  EXPECT_TRUE(rank.active());
}

TEST_F(Menus, NamingButtonOpensTheNamingPageAndTheNameIsStored) {
  Object& menu = window("menu_w", true);
  Object& page1 = world().create("page1", &menu);
  Object& naming = world().create("naming", &menu);
  naming.set_active(false);
  Object& field = world().create("field", &naming);
  TextInput* input = field.add<TextInput>();
  Object& nb = world().create("namae", &page1);
  nb.add<Button>();
  push_ui2* opener = nb.add<push_ui2>();
  // The two buttons are wired as opposites: the opener shows the naming page and hides page1, and
  // "ok_name2" shows page1 and hides the naming page. Swapping the references on either one would
  // strand the player on a page.
  opener->kura_name = naming.ref();
  opener->com = page1.ref();
  push_ui& ok = button("ok_name2", &naming);
  ok.name_input = ref_to(input);
  ok.c_push1 = page1.ref();
  ok.c_push2 = naming.ref();
  run(0.05);

  // b_rock2 refuses the opener, so the first click must leave the naming page hidden. The accepted
  // click then takes b_rock, which is held until the name is confirmed.
  rec().state().b_rock2 = true;
  world().send_click(nb);
  EXPECT_FALSE(naming.active());
  rec().state().b_rock2 = false;
  world().send_click(nb);
  EXPECT_TRUE(naming.active());
  EXPECT_FALSE(page1.active());
  EXPECT_TRUE(rec().state().b_rock);

  input->set_text("Mochi");
  click(ok);
  EXPECT_EQ(store.get_string("k_name1_1"), "Mochi");
  EXPECT_FALSE(naming.active());
  EXPECT_TRUE(page1.active());
  EXPECT_FALSE(rec().state().b_rock);
}

// A call by name that nothing answers (a renamed method, the wrong object) is said,
// naming the object and the method; one that is answered says nothing.
TEST_F(Menus, ACallByNameNobodyAnswersIsLogged) {
  Object& plain = world().create("name_plate");
  push_ui& ok = button("ok_name2");
  run(0.05);
  {
    // Each block has its own capture, so the one line expected in each is counted apart from the
    // other.
    test::LogCapture log;
    ok.k_name = plain.ref();  // nothing there registers "name_henkou"
    click(ok);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "push_ui: nothing on \"name_plate\" answers \"name_henkou\"");
  }
  {
    test::LogCapture log;
    EXPECT_FALSE(world().send_message(plain, "onAdEventReceived", "x"));
    // The second call is answered by the score object and adds no line, so the single line
    // captured belongs to the first call. Its "world:" prefix sets it apart from the "push_ui:"
    // line a button writes.
    EXPECT_TRUE(world().send_message(*world().find("score"), "onAdEventReceived", "x"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "world: nothing on \"name_plate\" answers \"onAdEventReceived\"");
  }
}

TEST_F(Menus, BackgroundButtonsShowPriceOrBoughtMark) {
  store.set_int("bg4", 1);
  // The record's array counts from 0, so background 4 is bg[3] here and "bg4" in the store.
  rec().state().bg[3] = 1;
  struct Case {
    const char* name;
    bool price, bought, kou;
  };
  // Background 4 is bought, so its price goes, its mark shows and kou is set, which makes the
  // button refuse clicks. Background 5 shows the reverse. "kura4n" is no background button, so
  // both objects stay active as they were created.
  const Case cases[] = {{"bgkou_4", false, true, true}, {"bgkou_5", true, false, false}, {"kura4n", true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object& price = world().create("price");
    Object& mark = world().create("mark");
    push_ui& u = button(c.name);
    u.kakaku = price.ref();
    u.kakaku_n = mark.ref();
    run(0.05);
    EXPECT_EQ(price.active(), c.price);
    EXPECT_EQ(mark.active(), c.bought);
    EXPECT_EQ(u.kou, c.kou);
  }
}

}  // namespace
}  // namespace q
