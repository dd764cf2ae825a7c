// Every row of the button dispatcher's click table, on a rig of plain windows over
// the title scene: for each row, the states its condition refuses do nothing at all,
// and an accepted click has exactly the row's effects: locks, sound, windows and
// their timing, service calls, scene changes, and what it asks of other components.
// Rows that no content button carries today are here too.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "clocks/tes_timer3.h"
#include "clocks/tes_timer4.h"
#include "game/app.h"
#include "platform/anim/animator.h"
#include "platform/clock/clock.h"
#include "platform/services/fakes.h"
#include "platform/store/store.h"
#include "platform/ui/ui.h"
#include "shop/VideoAdPlacement.h"
#include "shop/push_ui.h"
#include "state/aquarium_control.h"
#include "state/score.h"
#include "support/log_capture.h"
#include "support/manager_fake.h"

namespace q {
namespace {

// Stands for a component of another area that the dispatcher reaches by method name.
struct Probe : Component {
  // Goes up when the type from probe_type has its one method called on this component, so a test
  // can tell that the dispatcher called by name, and how often.
  int calls = 0;
};
// Builds the type a Probe is registered under, with a method table holding just the given name.
// The map is static and owns the types through unique_ptr, so the pointer handed out stays good
// while entries are added and outlives the many rigs, which share one type per method name.
const TypeInfo* probe_type(const std::string& method) {
  static std::map<std::string, std::unique_ptr<TypeInfo>> types;
  auto& t = types[method];
  if (!t) {
    t = std::make_unique<TypeInfo>();
    t->name = "probe_" + method;
    // The cast is unchecked: it holds because build attaches this type to Probe objects. Giving
    // the type to another kind of component would make the call write into the wrong object.
    t->methods.push_back({method, [](Component& c) { ++static_cast<Probe&>(c).calls; }, {}});
  }
  return t.get();
}

// The fields of push_ui that point at windows and panels; each gets its own window.
const std::pair<const char*, Ref<Object> push_ui::*> kWindows[] = {
    {"c_push1", &push_ui::c_push1},
    {"c_push2", &push_ui::c_push2},
    {"c_push3", &push_ui::c_push3},
    {"c_push4", &push_ui::c_push4},
    {"config", &push_ui::config},
    {"ui_top", &push_ui::ui_top},
    {"cap", &push_ui::cap},
    {"kurage_dashi", &push_ui::kurage_dashi},
    {"k1_panel", &push_ui::k1_panel},
    {"k_o_pane", &push_ui::k_o_pane},
    {"kura_tarinai", &push_ui::kura_tarinai},
    {"kura_kounyu", &push_ui::kura_kounyu},
    {"name_in", &push_ui::name_in},
    {"hint_panel", &push_ui::hint_panel},
    {"rank_w", &push_ui::rank_w},
    {"esa_ui", &push_ui::esa_ui},
    {"pool_f_r", &push_ui::pool_f_r},
    {"pool_f_l", &push_ui::pool_f_l},
    {"obj_t", &push_ui::obj_t},
    {"obj_t2", &push_ui::obj_t2},
};
// Components the dispatcher calls by name: the field and the method it calls.
const std::pair<const char*, Ref<Object> push_ui::*> kProbes[] = {{"open_r", &push_ui::store_o},
                                                                  {"name_henkou", &push_ui::k_name},
                                                                  {"n_meirei", &push_ui::sumi}};

// A whole game on fakes at the title, with one dispatcher button wired to the rig.
struct Rig {
  // The store, clock and services are declared before app on purpose. Members are destroyed in
  // reverse order, so the game goes first, while the fakes whose addresses it was given still
  // exist.
  MemoryStore store;
  FakeClock clock{DateTime::from_civil(2026, 1, 1, 9, 0, 0)};
  FakeServices services;
  std::unique_ptr<GameApp> app;
  // These pointers, like those below, do not own their objects, which live in the world. They are
  // good until a scene load clears the rig's objects away, so nothing may use them after such a
  // load.
  std::map<std::string, Object*> w;     // windows by the field that points at them
  std::map<std::string, Probe*> probe;  // by the method they stand for
  ManagerFake* h = nullptr;
  push_ui* u = nullptr;
  // Both clocks stay null until add_clocks runs, so a row whose effects look at t3 or t4 has to
  // call it from its arrange.
  tes_timer3* t3 = nullptr;
  tes_timer4* t4 = nullptr;

  World& world() { return app->world(); }
  score& rec() { return *world().find("score")->get<score>(); }
  void run(double seconds) {
    // Turns seconds into whole frames at 60 a second, and the added half rounds to the nearest:
    // 0.05 gives 3.5, cut to 3 frames, and 0.25 gives 15.5, cut to 15. Without it, a product that
    // lands just under a whole number would lose a frame.
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) {
      services.pump();
      app->frame(1.0f / 60.0f);
      clock.advance(TimeSpan::from_ticks(kTicksPerSecond / 60));
    }
  }
  size_t calls(const char* op) const { return services.log.count(op); }
  int count(const char* name) {
    int n = 0;
    // Skips objects already marked for destruction and compares whole names, so a spawned copy has
    // to be asked for with its suffix, as in "open_se(Clone)".
    for (Object* o : world().objects())
      if (!o->doomed() && o->name() == name) ++n;
    return n;
  }
  // The life clocks, as the aquarium has them.
  void add_clocks() {
    // Fullness is set before the clocks are added, so their first frame already finds it at 100.
    rec().state().manpuku_dosu = 100;
    t3 = world().create("fullness_clock").add<tes_timer3>();
    t4 = world().create("taicyou").add<tes_timer4>();
  }

  // Call this once on a rig that then stays where it is, because the game keeps addresses of its
  // members. The order matters: the fakes are set up before launch, the score record is there once
  // the game has launched, and the manager has to exist before the button can refer to it.
  void build(const std::string& button) {
    services.ads.load_outcome = FakeAdBanner::Outcome::pending;
    services.fade.immediate = false;  // a fade is recorded; the rig stays
    WorldLinks p{&store, &clock, &services.services};
    app = std::make_unique<GameApp>(GameAppConfig{}, p);
    ASSERT_TRUE(app->launch());
    h = world().create("manager").add<ManagerFake>();
    // The button object carries the row's own name, and it is the object the tests send the click
    // to.
    Object& b = world().create(button);
    b.add<Button>();
    u = b.add<push_ui>();
    u->open_se = TemplateRef{"open_se"};
    u->close_se = TemplateRef{"close_se"};
    u->haichi = ref_to<AquariumControl>(h);
    for (const auto& [field, member] : kWindows) {
      // The prefix keeps a window's name apart from the button's: the row for the button "config"
      // also has a window for the field config, which becomes "w_config".
      Object& o = world().create("w_" + std::string(field));
      o.add<Panel>();
      // The tests read the current state by name, so "close" must be among the states for the
      // closing checks to work.
      o.add<Animator>()->states = {"open", "close"};
      // Windows start hidden. The arrange function below then switches on those a row needs to
      // find open.
      o.set_active(false);
      w[field] = &o;
      u->*member = o.ref();
    }
    for (const auto& [method, member] : kProbes) {
      Object& o = world().create("p_" + std::string(method));
      // The explicit type is what lets a call by method name reach the probe; the returned pointer
      // is kept so that the count can be read later.
      probe[method] = static_cast<Probe*>(o.add(std::make_unique<Probe>(), probe_type(method)));
      u->*member = o.ref();
    }
  }
  // Uses at() and not [], so a window name misspelt in a row throws and fails the test, where []
  // would quietly add a null pointer.
  bool shown(const char* window) { return w.at(window)->active(); }
  std::string state(const char* window) { return w.at(window)->get<Animator>()->current_state(); }
};

// For keep, the value after the click is compared with the one the row started from; set and clear
// ask for a fixed value whatever it was before.
enum class Lock { keep, set, clear };
// The value any leaves both sounds unchecked, while none asks that neither of the two is spawned.
enum class Sound { none, open, close, any };

// The state a click finds: the locks, the tutorial step, and anything else.
struct Before {
  bool rock = false, rock2 = false;
  int tutorial = 100;
  // Runs last, after the rig's first frames, so it sees the clock as the click will. In the first
  // start2 row midleDateTime is therefore exactly 600 seconds back, and at 10,000,000 ticks a
  // second startDateTime_m moves on by 6,000,000,000: from 639000000000000000 to
  // 639000006000000000.
  std::function<void(Rig&)> more;
};

// One click and all it should do. Fields left out are checks too in most cases: the default locks
// must keep their values, the default sound is silence, and an empty list of calls means no
// service was used. Set a default aside only where the row really has that effect.
struct Row {
  const char* name;
  Before before;                // a state the row accepts
  // A row that leaves this empty takes no part in the test of refused states. Each state here gets
  // a rig of its own, and one differing detail per state keeps it clear which part of the
  // condition refuses.
  std::vector<Before> refused;  // states its condition refuses
  Lock rock = Lock::keep, rock2 = Lock::keep;
  Sound sound = Sound::none;
  // Compared as a whole with what was logged since the click, so an extra call, a lacking one or a
  // changed order fails the row.
  std::vector<const char*> calls;                   // service operations, in order
  // A row with this set ends its checks after one more frame, so the later timed checks, and the
  // later function, do not run for it.
  const char* load = nullptr;                       // scene loaded without a fade
  // The fade itself is logged as a service operation, so a row that sets this also has to list
  // "fade.load" among its calls.
  const char* fade = nullptr;                       // scene faded to
  std::vector<const char*> flags;                   // record flags that become true
  std::vector<std::pair<const char*, bool>> shows;  // windows switched at once
  const char* closes = nullptr;                     // window whose animator plays "close"
  // Left false together with closes, it asks for the opposite: the window must still be active at
  // 0.55 s.
  bool hides = false;                               // ... and that is hidden 0.5 s later
  // Empty when the first name is null, which is what the braces give; the checks test just that
  // first name before using both.
  std::pair<const char*, const char*> swap{};       // E closes, S shows at 0.3 s, E hides at 0.4 s
  // Runs once the rig is built and the tutorial step is set, which makes it the place for stored
  // values and components that must be there when the first frame runs.
  std::function<void(Rig&)> arrange;                // before the rig's first frame
  std::function<void(Rig&)> now;                    // further effects, just after the click
  std::function<void(Rig&)> later;                  // further effects, 0.65 s after
};

// Sets both locks. With step 0 as well, the state is as far from the defaults as these helpers go,
// and a row that accepts it shows that its condition does not depend on free locks or a finished
// tutorial.
Before locked(int tutorial = 100) { return {true, true, tutorial, {}}; }
Before rock(bool on = true) { return {on, false, 100, {}}; }
Before rock2() { return {false, true, 100, {}}; }
Before step(int tutorial) { return {false, false, tutorial, {}}; }
Before with(std::function<void(Rig&)> more) { return {false, false, 100, std::move(more)}; }

void expect_url(Rig& r, const std::string& key) {
  // The null check has to be fatal, since the next line reads through the pointer. It leaves just
  // this helper, and the calling test goes on with its other checks.
  ASSERT_NE(r.services.log.last("browser.open"), nullptr);
  EXPECT_EQ(r.services.log.last("browser.open")->arg("url"), "https://links.test/" + key);
}

// Each row names only what it has; GCC 12 warns about the fields a designated
// initializer leaves to their defaults.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
const std::vector<Row>& rows() {
  // Built on the first call and shared by both tests. The functions in it capture nothing and get
  // the rig as an argument, so one table serves any number of rigs.
  static const std::vector<Row> table = {
      {.name = "start",
       .before = rock(false),
       .refused = {rock()},
       .rock = Lock::set,
       .sound = Sound::open,
       .load = "load"},
      {.name = "start2",
       .before = with([](Rig& r) {
         r.store.set_string("startDateTime_m", "639000000000000000");
         r.store.set_string("midleDateTime", to_tick_string(r.clock.now() - TimeSpan::from_seconds(600)));
       }),
       .refused = {rock(), step(7)},
       .rock = Lock::set,
       .calls = {"ads.banner_request"},
       .load = "load2",
       .now =
           [](Rig& r) {
             // Ten minutes in the feeding scene do not count against fullness.
             EXPECT_EQ(r.store.get_string("startDateTime_m"), "639000006000000000");
           }},
      {.name = "start2",
       .before = step(8),
       .rock = Lock::set,
       .load = "load2",
       .arrange = [](Rig& r) { r.store.set_string("startDateTime_m", "639000000000000000"); },
       .now = [](Rig& r) { EXPECT_EQ(r.store.get_string("startDateTime_m"), "639000000000000000"); }},
      {.name = "s_modori_bg",
       .before = rock2(),
       .refused = {rock(), step(8)},
       .rock2 = Lock::clear,
       .sound = Sound::open,
       .load = "load"},
      {.name = "s_modori", .before = rock2(), .refused = {rock(), step(8)}, .sound = Sound::open, .load = "load"},
      {.name = "s_modori2", .before = locked(0), .sound = Sound::open, .load = "load"},
      {.name = "config",
       .before = with([](Rig& r) { r.h->start_cam = true; }),
       .refused = {step(8), rock()},
       .sound = Sound::open,
       .shows = {{"config", true}, {"c_push1", true}, {"c_push2", false}, {"c_push3", false}},
       .now = [](Rig& r) { EXPECT_FALSE(r.h->start_cam); }},
      {.name = "config",
       .before = {true, false, 100, [](Rig& r) { r.h->esa_tyu = true; }},
       .refused = {{true, false, 8, [](Rig& r) { r.h->esa_tyu = true; }}},
       .sound = Sound::open,
       .shows = {{"config", true}, {"c_push1", true}, {"esa_ui", false}},
       .now = [](Rig& r) { EXPECT_FALSE(r.h->esa_tyu); }},
      {.name = "store_w",
       .before = with([](Rig& r) { r.h->start_cam = true; }),
       .refused = {rock(), step(7), rock2()},
       .rock = Lock::set,
       .sound = Sound::open,
       .shows = {{"c_push1", true},
                 {"c_push2", true},
                 {"c_push3", false},
                 {"c_push4", true},
                 {"config", true},
                 {"pool_f_r", true},
                 {"pool_f_l", false},
                 {"obj_t", true},
                 {"obj_t2", false}},
       .arrange = [](Rig& r) { r.add_clocks(); },
       .now =
           [](Rig& r) {
             EXPECT_FALSE(r.h->start_cam);
             // Goes together with the retun_store row, which starts from 2 here and expects the
             // way back to return it to 0.
             EXPECT_EQ(r.t4->ones, 2);
             EXPECT_EQ(r.probe["open_r"]->calls, 1);
             EXPECT_EQ(to_int(r.rec().state().tutorial), 100);
             // The counterpart of the next row: at step 100 the pointer is left alone, and at step
             // 8 the same button closes it once.
             EXPECT_EQ(r.h->shop_pointer_closed, 0);
           }},
      // At step 8 the shop button also ends the tutorial and starts growth again.
      {.name = "store_w",
       .before = {false, false, 8, [](Rig& r) { r.rec().state().taicyou_h = 5000; }},
       .rock = Lock::set,
       .sound = Sound::open,
       .calls = {"ads.banner_request"},
       .shows = {{"config", true}, {"obj_t", true}},
       .arrange = [](Rig& r) { r.add_clocks(); },
       .now =
           [](Rig& r) {
             EXPECT_EQ(to_int(r.rec().state().tutorial), 100);
             // The step is checked both in the live record and in the store, because a change made
             // to the record alone would be lost on the next start.
             EXPECT_EQ(r.store.get_int("tutorial"), 100);
             EXPECT_EQ(r.rec().state().saisyo, 1);
             EXPECT_TRUE(r.rec().state().taicyo_hyouji);
             EXPECT_TRUE(r.t3->umiok);
             // The row puts 5000 here beforehand, so the 300 can only be the result of the reset.
             EXPECT_EQ(r.rec().state().taicyou_h, 300.0f);
             EXPECT_EQ(r.rec().state().taicyou, 0.0f);
             EXPECT_EQ(r.h->shop_pointer_closed, 1);
           }},
      {.name = "ipai",
       .before = locked(0),
       .rock2 = Lock::clear,
       .sound = Sound::close,
       .closes = "config",
       .hides = true},
      {.name = "hukatu",
       .before = {true, true, 100, [](Rig& r) { r.rec().state().taicyou_h = 5000; }},
       .rock = Lock::clear,
       .rock2 = Lock::clear,
       .sound = Sound::close,
       .closes = "config",
       .hides = true,
       .arrange =
           [](Rig& r) {
             // Both stored levels start above zero, so the zeros read back after the click show a
             // real change and not a value that was there from the start.
             r.store.set_int("j_lv", 2);
             r.store.set_int("old_j_lv", 2);
             r.add_clocks();
           },
       .now =
           [](Rig& r) {
             EXPECT_EQ(r.rec().state().manpuku_dosu, 50);  // the clock's next frame makes it 100
             EXPECT_EQ(r.rec().state().taicyou_h, 300.0f);
             EXPECT_EQ(r.rec().state().j_lv, 0);
             EXPECT_EQ(r.rec().state().old_j_lv, 0);
             EXPECT_EQ(r.store.get_int("j_lv"), 0);
             EXPECT_EQ(r.store.get_int("old_j_lv"), 0);
             // Here the manager is asked through a call, which the fake counts, while rows such as
             // amount and retun look for the start_cam flag being set.
             EXPECT_EQ(r.h->cam_starts, 1);
             EXPECT_EQ(r.h->sharks, 1);
           }},
      {.name = "amount",
       .before = locked(),
       .rock = Lock::clear,
       .rock2 = Lock::clear,
       .sound = Sound::close,
       .closes = "config",
       .hides = true,
       .now = [](Rig& r) { EXPECT_TRUE(r.h->start_cam); }},
      {.name = "tezema",
       .before = {true, true, 100, [](Rig& r) { r.h->tezema_f = 3; }},
       .rock = Lock::clear,
       .rock2 = Lock::clear,
       .sound = Sound::close,
       .closes = "config",
       .hides = true,
       .now =
           [](Rig& r) {
             EXPECT_EQ(r.h->cam_starts, 1);
             EXPECT_EQ(r.h->tezema_f, 0);
           }},
      // Closed, but left active.
      {.name = "retun_kou", .before = locked(0), .rock = Lock::clear, .sound = Sound::close, .closes = "config"},
      {.name = "retun_store",
       .before = {true, false, 100, [](Rig& r) { r.t4->ones = 2; }},
       .refused = {step(8), rock2()},
       .rock = Lock::clear,
       .sound = Sound::close,
       .closes = "config",
       .hides = true,
       .arrange = [](Rig& r) { r.add_clocks(); },
       .now =
           [](Rig& r) {
             EXPECT_TRUE(r.h->start_cam);
             // The row's state set this to 2, the value the shop button leaves behind, so 0 shows
             // that closing the shop undoes it.
             EXPECT_EQ(r.t4->ones, 0);
           }},
      {.name = "retun",
       .before = locked(),
       .refused = {step(8)},
       .rock = Lock::clear,
       .sound = Sound::close,
       .closes = "config",
       .hides = true,
       .now = [](Rig& r) { EXPECT_TRUE(r.h->start_cam); }},
      {.name = "bg_retun",
       .before = locked(),
       .refused = {step(8)},
       .rock = Lock::clear,
       .rock2 = Lock::clear,
       .sound = Sound::close,
       .closes = "config",
       .hides = true},
      {.name = "retun2",
       .before = rock(),
       .refused = {rock2(), step(8)},
       .rock = Lock::clear,
       .sound = Sound::close,
       .closes = "config",
       .hides = true},
      {.name = "retun3",
       .before = locked(0),
       .rock2 = Lock::clear,
       .sound = Sound::close,
       .closes = "k_o_pane",
       .hides = true},
      {.name = "ok_poi",
       .before = {true, true, 0, [](Rig& r) { r.h->tezema_f = 3; }},
       .rock = Lock::clear,
       .rock2 = Lock::clear,
       .sound = Sound::close,
       .closes = "k_o_pane",
       .hides = true,
       .now =
           [](Rig& r) {
             EXPECT_EQ(r.h->cam_starts, 1);
             // Read this with the next row: the same click with tezema_f at 3 raises the level
             // once, and at 1 it does not.
             EXPECT_EQ(r.h->level_ups, 1);
           }},
      {.name = "ok_poi",
       .before = {true, true, 100, [](Rig& r) { r.h->tezema_f = 1; }},
       .rock = Lock::clear,
       .rock2 = Lock::clear,
       .sound = Sound::close,
       .closes = "k_o_pane",
       .hides = true,
       .now = [](Rig& r) { EXPECT_EQ(r.h->level_ups, 0); }},
      {.name = "k_retun1",
       .before = locked(),
       .refused = {step(8)},
       .sound = Sound::close,
       .shows = {{"c_push2", false}, {"c_push1", true}, {"c_push3", false}}},
      {.name = "k_retun2",
       .before = rock(),
       .refused = {rock2(), step(8)},
       .sound = Sound::close,
       .swap = {"k1_panel", "kurage_dashi"}},
      {.name = "bgkou_3",
       .before = {true, false, 0, {}},
       .refused = {rock2(), with([](Rig& r) { r.u->kou = true; })},
       .rock2 = Lock::set,
       .sound = Sound::open,
       .shows = {{"k1_panel", true}}},
      {.name = "shop",
       .before = rock(),
       .refused = {step(8), rock2(), with([](Rig& r) { r.u->retray_f = true; })},
       .rock = Lock::clear,
       .sound = Sound::open,
       .calls = {"fade.load"},
       .fade = "shop_main",
       .now = [](Rig& r) { EXPECT_TRUE(r.u->retray_f); }},
      {.name = "more",
       .before = rock(),
       .refused = {step(8), rock2()},
       .rock = Lock::clear,
       .sound = Sound::open,
       .calls = {"browser.open"},
       .flags = {"tap_action"},
       .now = [](Rig& r) { expect_url(r, "link_developer"); }},
      {.name = "tolvane",
       .before = locked(0),
       .calls = {"browser.open"},
       .flags = {"tap_action"},
       .now = [](Rig& r) { expect_url(r, "link_developer"); }},
      {.name = "more_game",
       .before = rock(),
       .refused = {step(8), rock2()},
       .calls = {"ads2.interstitial_show"},
       .flags = {"reward_inter", "tap_action", "koukoku", "inter"}},
      {.name = "koukoku",
       .before = locked(),
       .refused = {step(8)},
       .calls = {"video.show"},
       .flags = {"tap_action", "koukoku"},
       .arrange = [](Rig& r) { r.world().create("VideoAdPlacement").add<VideoAdPlacement>(); }},
      {.name = "hint", .before = locked(), .refused = {step(8)}, .swap = {"config", "hint_panel"}},
      {.name = "privacy",
       .before = {false, true, 0, {}},
       .refused = {rock()},
       .calls = {"browser.open"},
       .now = [](Rig& r) { expect_url(r, "link_privacy"); }},
      {.name = "kansyou",
       .before = locked(),
       .refused = {step(8)},
       .sound = Sound::open,
       .shows = {{"ui_top", false}, {"cap", true}},
       .closes = "config",
       .hides = true},
      {.name = "kou_ok",
       .before = locked(0),
       .sound = Sound::open,
       .shows = {{"kurage_dashi", true}},
       .closes = "k_o_pane",
       .hides = true},
      {.name = "main_kura",
       .before = rock(),
       .refused = {{true, false, 8, {}}},
       .rock = Lock::clear,
       .sound = Sound::open,
       .calls = {"fade.load"},
       .fade = "shop_kurage"},
      {.name = "main_kura", .before = step(8), .sound = Sound::open, .calls = {"fade.load"}, .fade = "shop_kurage"},
      {.name = "main_kura2",
       .before = rock(),
       .refused = {{true, false, 8, {}}},
       .rock = Lock::clear,
       .sound = Sound::open,
       .calls = {"fade.load"},
       .fade = "shop_kurage2"},
      {.name = "kura3n",
       .before = rock2(),
       .refused = {rock(), step(8), with([](Rig& r) { r.rec().state().kurage_pn[2] = 1; }),
                   with([](Rig& r) { r.rec().state().kurage_pn[2] = 2; })},
       .rock = Lock::set,
       .sound = Sound::open,
       .shows = {{"k1_panel", true}}},
      // Closed, but left active.
      {.name = "kura_n",
       .before = locked(0),
       .rock = Lock::clear,
       .rock2 = Lock::clear,
       .sound = Sound::close,
       .closes = "k_o_pane"},
      // Starts the purchase of jellyfish 3 at its own price.
      {.name = "kura3_yn",
       .before = {true, true, 0, [](Rig& r) { r.rec().state().score_point = 10000; }},
       .sound = Sound::open,
       .swap = {"k_o_pane", "kura_kounyu"},
       .now =
           [](Rig& r) {
             // The row starts with 10000 points and ends with none, so the price taken is exactly
             // 10000.
             EXPECT_EQ(r.rec().state().score_point, 0);
             // The array counts from zero and the stored key from one: jellyfish 3 is kurage_pn[2]
             // in the record and "kurage3_1_pn" in the store.
             EXPECT_EQ(r.rec().state().kurage_pn[2], 1);
             EXPECT_EQ(r.store.get_int("kurage3_1_pn"), 1);
             EXPECT_EQ(r.probe["n_meirei"]->calls, 1);
           }},
      {.name = "ok_name", .before = locked(0), .sound = Sound::open, .swap = {"k_o_pane", "kura_kounyu"}},
      {.name = "ok_name2",
       .before = {true, false, 0, {}},
       .rock = Lock::clear,
       .sound = Sound::open,
       .shows = {{"c_push2", false}, {"c_push1", true}, {"c_push3", false}},
       .arrange =
           [](Rig& r) {
             // The field is made in arrange, since it belongs to the rig's world and the
             // dispatcher must hold a reference to it before the click reads the name.
             TextInput* field = r.world().create("field").add<TextInput>();
             field->set_text("Mochi");
             r.u->name_input = ref_to(field);
           },
       .now =
           [](Rig& r) {
             EXPECT_EQ(r.store.get_string("k_name1_1"), "Mochi");
             EXPECT_EQ(r.probe["name_henkou"]->calls, 1);
           }},
      {.name = "kura_name_y", .before = locked(0), .sound = Sound::open, .swap = {"k_o_pane", "name_in"}},
      {.name = "kura_name_n", .before = locked(0), .sound = Sound::open, .swap = {"k_o_pane", "kura_kounyu"}},
      {.name = "main_bg",
       .before = rock(),
       .refused = {step(8)},
       .rock = Lock::clear,
       .sound = Sound::open,
       .calls = {"fade.load"},
       .fade = "shop_bg"},
      {.name = "kurage_i",
       .before = {},
       .refused = {step(8), rock2()},
       .rock = Lock::set,
       .sound = Sound::open,
       .swap = {"config", "kurage_dashi"}},
      {.name = "nakama",
       .before = {},
       .refused = {step(8), rock2()},
       .rock = Lock::set,
       .sound = Sound::open,
       .swap = {"config", "kurage_dashi"}},
      {.name = "bg_i",
       .before = {},
       .refused = {step(8), rock2()},
       .rock = Lock::set,
       .sound = Sound::open,
       .swap = {"config", "kurage_dashi"}},
      {.name = "ongaku",
       .before = {},
       .refused = {step(8), rock2()},
       .rock = Lock::set,
       .sound = Sound::open,
       .shows = {{"c_push2", true}, {"c_push1", false}}},
      {.name = "k_modo", .before = locked(0), .swap = {"kurage_dashi", "config"}},
      {.name = "k_1", .before = locked(0), .sound = Sound::open, .swap = {"k_o_pane", "k1_panel"}},
      {.name = "k_10", .before = locked(0), .sound = Sound::open, .swap = {"k_o_pane", "k1_panel"}},
      {.name = "sai_no",
       .before = locked(0),
       .rock = Lock::clear,
       .sound = Sound::close,
       .closes = "k_o_pane",
       .hides = true},
      // The more-games row: the sound and the other flags of each are the build's own.
      {.name = "more_app1",
       .before = locked(0),
       .sound = Sound::any,
       .calls = {"browser.open"},
       .flags = {"tap_action"},
       .now = [](Rig& r) { expect_url(r, "link_store_1"); }},
      {.name = "more_app10",
       .before = locked(0),
       .sound = Sound::any,
       .calls = {"browser.open"},
       .flags = {"tap_action"},
       .now = [](Rig& r) { expect_url(r, "link_store_10"); }},
      {.name = "review",
       .before = {false, true, 0, {}},
       .refused = {rock()},
       .sound = Sound::open,
       .calls = {"browser.open"},
       .flags = {"koukoku", "tap_action"},
       .now = [](Rig& r) { expect_url(r, "link_review"); }},
      {.name = "o_games",
       .before = {false, true, 0, {}},
       .refused = {rock()},
       .sound = Sound::open,
       .calls = {"ads2.interstitial_show"}},
      {.name = "retray",
       .before = rock(),
       .refused = {rock2(), with([](Rig& r) { r.u->retray_f = true; }), step(5), step(8)},
       .rock = Lock::clear,
       .rock2 = Lock::set,
       .sound = Sound::open,
       .calls = {"ads.banner_destroy", "fade.load"},
       .fade = "esa",
       .now =
           [](Rig& r) {
             // The flag stays set after the click, and the row's second refused state shows that a
             // click finding it set is turned away, so a second press cannot start another fade.
             EXPECT_TRUE(r.u->retray_f);
             EXPECT_TRUE(r.h->start_cam);
           }},
      // At step 6 the banner stays.
      {.name = "retray",
       .before = step(6),
       .rock2 = Lock::set,
       .sound = Sound::open,
       .calls = {"fade.load"},
       .fade = "esa"},
      {.name = "n_botton",
       .before = locked(0),
       .refused = {with([](Rig& r) { r.rec().state().n_f = naming_window(1); })},
       .shows = {{"rank_w", true}},
       .now = [](Rig& r) { EXPECT_EQ(to_int(r.rec().state().n_f), 1); }},
      {.name = "ok_play",
       .before = {true, true, 0, [](Rig& r) { r.rec().state().n_f = naming_window(1); }},
       .sound = Sound::open,
       .closes = "rank_w",
       .now = [](Rig& r) { EXPECT_EQ(to_int(r.rec().state().n_f), 0); },
       .later =
           [](Rig& r) {
             // This begins 39 frames after the click. Eighteen more make 57, or 0.95 s, and the
             // six below make 63, or 1.05 s, so the window must be hidden between the two. That is
             // later than the 0.5 s of other rows, which is why this one does not set hides.
             r.run(0.3);  // 0.95 s
             EXPECT_TRUE(r.shown("rank_w"));
             r.run(0.1);  // 1.05 s
             EXPECT_FALSE(r.shown("rank_w"));
           }},
  };
  return table;
}
#pragma GCC diagnostic pop

// Builds the rig for a row, with the windows as the row expects to find them.
void arrange(Rig& r, const Row& row, const Before& b) {
  // The order below is what makes a row's state hold at the click: build, the tutorial step, the
  // row's own arrange, three frames for components to start, then windows, locks and last the
  // state's extra changes.
  r.build(row.name);
  r.rec().state().tutorial = tutorial_step(b.tutorial);  // the clocks' first frame sees the step already
  if (row.arrange) row.arrange(r);
  r.run(0.05);
  // Each listed window starts the opposite way from what the row expects, so a click that leaves
  // it alone cannot pass by luck.
  for (const auto& [win, on] : row.shows) r.w.at(win)->set_active(!on);
  if (row.closes) r.w.at(row.closes)->set_active(true);
  if (row.swap.first) {
    r.w.at(row.swap.first)->set_active(true);
    r.w.at(row.swap.second)->set_active(false);
  }
  // The locks are set after those frames, and the step once more, so that whatever the starting
  // components did to them is overwritten.
  r.rec().state().b_rock = b.rock;
  r.rec().state().b_rock2 = b.rock2;
  r.rec().state().tutorial = tutorial_step(b.tutorial);
  if (b.more) b.more(r);
}

bool flag(Rig& r, const char* name) {
  // Looks the field up by name in the record's type. An unknown name reads as false, so a misspelt
  // flag in a row shows up when the test expects it to be true after the click.
  const FieldInfo* f = r.rec().type()->field(name);
  return f && f->get(r.rec()) == Json(true);
}

// The flags a snapshot watches. These four cover those the rows list; a new flag in a row belongs
// here as well, or the refused states would not notice it changing.
const char* const kFlags[] = {"tap_action", "koukoku", "inter", "reward_inter"};

// Everything a click could change, to show that a refused one changes nothing.
struct Snapshot {
  bool rock, rock2, retray_f, kou, esa_tyu, start_cam;
  int tutorial, n_f, tezema_f, manager_calls, store_changes, sounds, points;
  size_t calls;
  std::vector<bool> flags;
  std::map<std::string, std::pair<bool, std::string>> windows;
  std::string scene;
  // The default comparison goes through all members, the vector and the map included. A new member
  // joins in without more work here, but snapshot has to fill it, or it stays at its empty value
  // on both sides.
  bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(Rig& r) {
  Snapshot s{};
  s.rock = r.rec().state().b_rock;
  s.rock2 = r.rec().state().b_rock2;
  s.retray_f = r.u->retray_f;
  s.kou = r.u->kou;
  s.esa_tyu = r.h->esa_tyu;
  s.start_cam = r.h->start_cam;
  s.tutorial = to_int(r.rec().state().tutorial);
  s.n_f = to_int(r.rec().state().n_f);
  s.tezema_f = r.h->tezema_f;
  // The fake manager's counters and the probes' counts go into one sum, as a refused click must
  // reach neither and it does not matter here which one moved.
  s.manager_calls = r.h->level_ups + r.h->sharks + r.h->cam_starts + r.h->shop_pointer_closed;
  for (auto& [m, p] : r.probe) s.manager_calls += p->calls;
  s.store_changes = r.store.changes();
  s.sounds = r.count("open_se(Clone)") + r.count("close_se(Clone)");
  s.points = r.rec().state().score_point;
  // The mark is a position in the service log, so it differs as soon as another call has been
  // recorded.
  s.calls = r.services.log.mark();
  for (const char* f : kFlags) s.flags.push_back(flag(r, f));
  // Takes the window's own active flag together with its animator state, so a window that starts
  // closing is noticed even while it is still active.
  for (auto& [name, o] : r.w) s.windows[name] = {o->active_self(), o->get<Animator>()->current_state()};
  s.scene = r.world().scene_name();
  return s;
}

// Compares the whole snapshot twice, just after the click and 39 frames later, so a delayed effect
// is caught as well. This needs a rig at rest: anything the clocks or other components changed by
// themselves in that time would count as a change by the click.
TEST(ClickRows, RefusedStatesDoNothingAtAll) {
  for (const Row& row : rows()) {
    for (size_t i = 0; i < row.refused.size(); ++i) {
      SCOPED_TRACE(std::string(row.name) + ", refused state " + std::to_string(i + 1));
      Rig r;
      arrange(r, row, row.refused[i]);
      const Snapshot before = snapshot(r);
      r.world().send_click(r.u->object());
      EXPECT_TRUE(snapshot(r) == before) << "changed at once";
      r.run(0.65);
      const Snapshot after = snapshot(r);
      EXPECT_TRUE(after == before) << "changed within 0.65 s";
      // The comparison above says merely that something differs. These repeat the parts whose
      // values help to find out what.
      EXPECT_EQ(after.store_changes, before.store_changes);
      EXPECT_EQ(after.calls, before.calls);
      EXPECT_EQ(after.windows, before.windows);
    }
  }
}

// Checks a row along its timeline on a fresh rig: first all that must be true before another frame
// runs, then the windows at chosen moments up to 0.65 s. The moments fall between the expected
// changes, so a change that comes a frame early or late does not matter.
TEST(ClickRows, AcceptedClicksHaveTheirRowsEffects) {
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.name);
    Rig r;
    arrange(r, row, row.before);
    // A flag that was already true would prove nothing, so the row stops here if its starting
    // state has one set.
    for (const char* f : row.flags) ASSERT_FALSE(flag(r, f)) << f;
    // Taken after the rig is arranged, so the service calls made by launching and by the first
    // frames do not count as the click's.
    const size_t mark = r.services.log.mark();
    const std::string scene = r.world().scene_name();
    // Opened just before the click, so that the exact comparison for main_bg finds the lines of
    // this click and none from the set-up.
    test::LogCapture log;
    r.world().send_click(r.u->object());

    // With keep and a lock that was true, true is expected again; with clear, the second
    // comparison gives false; with set, it gives true.
    auto lock = [](Lock l, bool before, bool now) { EXPECT_EQ(now, l == Lock::keep ? before : l == Lock::set); };
    lock(row.rock, row.before.rock, r.rec().state().b_rock);
    lock(row.rock2, row.before.rock2, r.rec().state().b_rock2);
    if (row.sound != Sound::any) {
      // Both sounds are counted for each row, so an open sound in place of the close sound fails
      // twice, and a sound played two times fails as well.
      EXPECT_EQ(r.count("open_se(Clone)"), row.sound == Sound::open ? 1 : 0) << "open sound";
      EXPECT_EQ(r.count("close_se(Clone)"), row.sound == Sound::close ? 1 : 0) << "close sound";
    }
    std::vector<std::string> made, want(row.calls.begin(), row.calls.end());
    for (const ServiceCall& c : r.services.log.since(mark)) made.push_back(c.operation);
    EXPECT_EQ(made, want);
    if (row.fade) {
      ASSERT_NE(r.services.log.last("fade.load"), nullptr);
      // The rig's fade records the request without carrying it out, so the scene and the length
      // are read from the log, where arguments are text.
      EXPECT_EQ(r.services.log.last("fade.load")->arg("scene"), row.fade);
      EXPECT_EQ(r.services.log.last("fade.load")->arg("seconds"), "0.3");
    }
    for (const char* f : row.flags) EXPECT_TRUE(flag(r, f)) << f;
    for (const auto& [win, on] : row.shows) EXPECT_EQ(r.shown(win), on) << win;
    if (row.closes) {
      EXPECT_EQ(r.state(row.closes), "close") << row.closes;
    }
    if (row.swap.first) {
      // The window that leaves starts its animation at once; whether it is still visible, and when
      // the other one appears, is checked further down.
      EXPECT_EQ(r.state(row.swap.first), "close") << row.swap.first;
    }
    // Runs before another frame, so it sees what the click itself wrote and not what the clocks
    // make of it later.
    if (row.now) row.now(r);
    if (std::string(row.name) == "main_bg") {
      EXPECT_EQ(log.lines, std::vector<std::string>{"push_ui: shop_bg"});
    }

    if (row.load) {
      // The load takes effect on the next frame, so one is enough. After it the rig's pointers
      // lead to objects of the old scene, which is why the loop moves on.
      r.run(1.0 / 60);
      EXPECT_EQ(r.world().scene_name(), row.load);
      continue;  // the rig went with the old scene
    }
    r.run(0.25);
    if (row.swap.first) {
      // At 15 frames the new window, due at 0.3 s or frame 18, must still be hidden, and the old
      // one must still be there.
      EXPECT_FALSE(r.shown(row.swap.second)) << "0.25 s";
      EXPECT_TRUE(r.shown(row.swap.first)) << "0.25 s";
    }
    r.run(0.1);  // 0.35 s
    if (row.swap.first) {
      // At 21 frames both are active: the new one came at frame 18 and the old one goes at frame
      // 24, so they overlap for about a tenth of a second.
      EXPECT_TRUE(r.shown(row.swap.second)) << "0.35 s";
      EXPECT_TRUE(r.shown(row.swap.first)) << "0.35 s";
    }
    r.run(0.1);  // 0.45 s
    if (row.swap.first) {
      EXPECT_FALSE(r.shown(row.swap.first)) << "0.45 s";
    }
    if (row.closes) {
      // At 27 frames a closing window has not reached its 0.5 s, or frame 30, so it must be active
      // whether the row hides it or not.
      EXPECT_TRUE(r.shown(row.closes)) << "0.45 s";
    }
    r.run(0.1);  // 0.55 s
    if (row.closes) {
      // At 33 frames the rows part: with hides the window is gone, and without it the window has
      // to remain active although its animator is in "close".
      EXPECT_EQ(r.shown(row.closes), !row.hides) << "0.55 s";
    }
    // The same windows as right after the click, to show that no delayed step switches one of them
    // back.
    for (const auto& [win, on] : row.shows) EXPECT_EQ(r.shown(win), on) << win << " at 0.55 s";
    r.run(0.1);  // 0.65 s
    // Holds for rows with a fade too, because the recorded fade does not change the scene.
    EXPECT_EQ(r.world().scene_name(), scene);
    if (row.later) row.later(r);
  }
}

}  // namespace
}  // namespace q
