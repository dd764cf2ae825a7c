// The game-state record.
//   1. the numbered families and the state itself
//   2. creation step: constants, load or first run, single instance
//   3. saving
//   4. first frame, pause, resume, quit
//   5. ad events and small delayed calls
//   6. registration
#include "state/score.h"

#include <algorithm>
#include <limits>
#include <variant>

#include "platform/core/log.h"
#include "platform/services/services.h"
#include "platform/store/store.h"
#include "state/ad_display.h"
#include "state/ad_reward.h"
#include "state/journal.h"
#include "state/notification_scheduler.h"
#include "state/save_keys.h"
#include "state/scene_names.h"

namespace q {

// ---- 1. the numbered families and the state itself ----

namespace {
// Slot 0 is item 1, so the 20000 in slot 4 is the price of jellyfish 5. The creation step copies
// kItems entries from this table and the next, so both must be at least that long.
constexpr int kKurageValues[] = {1000, 5000, 10000, 15000, 20000, 25000, 30000, 50000, 70000, 80000, 200000, 300000};
constexpr int kPoolValues[] = {0, 2000, 5000, 10000, 15000, 20000, 40000, 50000, 60000, 80000, 200000, 300000};
}  // namespace

// Number 1 is slot 0; 0 or kItems + 1 gives null. Writing through the pointer changes only memory,
// and the caller stores the key. Don't hold it across the creation step, which may free the
// GameState it points into.
int* score::kurage_pn(int n) { return n >= 1 && n <= GameState::kItems ? &state().kurage_pn[n - 1] : nullptr; }
int* score::pool_p(int n) { return n >= 1 && n <= GameState::kItems ? &state().pool_p[n - 1] : nullptr; }
int* score::bg(int n) { return n >= 1 && n <= GameState::kBackdrops ? &state().bg[n - 1] : nullptr; }
int score::k_nprice(int n) const { return n >= 1 && n <= GameState::kItems ? state().k_nprice[n - 1] : 0; }
int score::p_nprice(int n) const { return n >= 1 && n <= GameState::kItems ? state().p_nprice[n - 1] : 0; }

void show_kurage_in_use(const score* s, const std::array<Ref<Object>*, 12>& po) {
  for (Ref<Object>* p : po)
    if (*p) (*p)->set_active(false);
  if (!s) return;
  // The search ends at the first kind whose value is 2, even if its model is missing, so a later
  // kind never stands in for it. Slots 3 and 7 both at 2 show only po[3].
  for (size_t i = 0; i < po.size(); ++i)
    if (s->state().kurage_pn[i] == 2) {
      if (*po[i]) (*po[i])->set_active(true);
      return;
    }
}

GameState& score::own_state() const {
  if (!own_) own_ = std::make_unique<GameState>();
  return *own_;
}

// ---- 2. creation step ----

// Where a saved value lives in the state; its type is the save's type.
using SavedPlace = std::variant<int*, TutorialStep*, float*, std::string*, DateTime*>;

struct score::SavedValue {
  std::string key;
  // A function instead of an address, because one table serves every record and each may work on a
  // different GameState.
  SavedPlace (*place)(GameState&, int);  // the value, given the index of an item family
  int index = 0;
  bool loaded = true;  // read back by a later run's creation step
};

namespace {
template <auto Member>
SavedPlace plain(GameState& g, int) {
  // The member's declared type picks the alternative of SavedPlace, and with it the store call
  // used for loading and saving.
  return &(g.*Member);
}
template <auto Family>
SavedPlace item(GameState& g, int i) {
  return &(g.*Family)[i];
}
}  // namespace

// In the order a first run writes them.
const std::vector<score::SavedValue>& score::saved_values() {
  // Built once, on first use. A new saved value needs a row here to be written on a first run and
  // loaded later, and one in key::known() for an imported save to bring it.
  static const std::vector<SavedValue> all = [] {
    std::vector<SavedValue> v = {{std::string(key::k_name1_1), plain<&GameState::k_name1_1>},
                                 {std::string(key::name_f), plain<&GameState::name_f>},
                                 {std::string(key::old_taicyou), plain<&GameState::old_taicyou>},
                                 {std::string(key::taicyou_h), plain<&GameState::taicyou_h>},
                                 {std::string(key::j_lv), plain<&GameState::j_lv>},
                                 {std::string(key::old_j_lv), plain<&GameState::old_j_lv>},
                                 {std::string(key::manpuku_dosu), plain<&GameState::manpuku_dosu>},
                                 {std::string(key::tutorial), plain<&GameState::tutorial>}};
    for (int n = 1; n <= GameState::kBackdrops; ++n) v.push_back({key::bg(n), item<&GameState::bg>, n - 1});
    v.push_back({std::string(key::bgm_no), plain<&GameState::bgm_no>});
    v.push_back({std::string(key::sui1_bg), plain<&GameState::sui1_bg>});
    v.push_back({std::string(key::timmer_on), plain<&GameState::timmer_on>});
    v.push_back({std::string(key::st_start01), plain<&GameState::st_start01>, 0, false});  // read first, on its own
    v.push_back({std::string(key::score_point), plain<&GameState::score_point>});
    for (int n = 1; n <= GameState::kItems; ++n) v.push_back({key::kurage_pn(n), item<&GameState::kurage_pn>, n - 1});
    for (int n = 1; n <= GameState::kItems; ++n) v.push_back({key::pool_p(n), item<&GameState::pool_p>, n - 1});
    v.push_back({std::string(key::sound_sw), plain<&GameState::sound_sw>});
    v.push_back(
        {std::string(key::k_startDateTime), plain<&GameState::k_startDateTime>, 0, false});  // the growth clock's
    return v;
  }();
  return all;
}

// Binds state_ before anything else, since every later step writes through it. Constants come
// before the save is read, because the first run takes old_taicyou from one of them, and the
// record is provided last, once its state is filled.
void score::on_create() {
  // 0. The state to work on. The first record of a world fills the world's GameState
  // with its own values so far (the defaults, or what was set on it before this step);
  // a world given none gets the record's own. A later copy does all the steps below on
  // a scratch state of its own and then removes itself.
  if (score* first = of(world()); first && first != this) {
    state_ = &own_state();
  } else if (GameState* given = world().provided<GameState>()) {
    *given = own_ ? *own_ : GameState{};
    // Frees the early values once copied, so references taken from state() before this step end
    // here.
    own_.reset();
    state_ = given;
  } else {
    state_ = &own_state();
    world().provide(*state_);
    provides_own_ = true;
  }
  GameState& g = *state_;

  // 1. Constants, every run.
  g.def_t = 1;
  g.taicyou_esa_h = 0.15f;
  g.taicyou_esa_sagaku = 0.10000001f;
  g.manpuku_time = 259200;
  g.s_tuch = 3;
  g.taicyou_h_b = 300;
  g.s_time = 1;
  g.taicyou_h_max = 10000;
  g.taicyou_h_max2 = 20000;
  g.taicyou_h_m1 = 2200;
  g.taicyou_lv2 = 2500;
  g.taicyou_esa_s = 0.05f;
  g.taicyou_s = 0.3f;
  g.taicyou_s_b = 0.3f;
  g.taicyou_max = 604800;
  g.taicyou_max2 = 2419200;
  g.taicyou_saidai = 0.5f;
  g.taicyou_lv3 = 5000;
  g.taicyou_lv4 = 7500;
  g.o_bairitu = 0.05f;
  // The one saved value in this block: a saved game overwrites this 0, while a first run stores
  // it.
  g.manpuku_dosu = 0;

  // 2. Pending notifications go: the player is here.
  NotificationScheduler_ = ref_to(object().get<NotificationScheduler>());
  // Asks the service directly, so pending reminders are cancelled even when this object carries no
  // NotificationScheduler.
  world().services().notifications->cancel_all();

  // 3. Prices.
  for (int i = 0; i < GameState::kItems; ++i) {
    g.k_nprice[i] = kKurageValues[i];
    g.p_nprice[i] = kPoolValues[i];
  }
  g.genki_line = 50;

  // 4. The record serves every later scene.
  object().keep_across_scenes();

  PrefStore& store = world().store();
  // A key that was never written reads 0, and a first run stores 1, so any value other than 0
  // means a saved game.
  g.st_start01 = store.get_int(key::st_start01);
  if (g.st_start01 != 0) {
    // 6. A saved game.
    for (const SavedValue& v : saved_values()) {
      // The loop has no branch for DateTime, so a row of that type must have loaded false.
      if (!v.loaded) continue;
      const SavedPlace at = v.place(g, v.index);
      if (auto p = std::get_if<int*>(&at)) **p = store.get_int(v.key);
      if (auto p = std::get_if<TutorialStep*>(&at)) **p = tutorial_step(store.get_int(v.key));
      if (auto p = std::get_if<float*>(&at)) **p = store.get_float(v.key);
      if (auto p = std::get_if<std::string*>(&at)) **p = store.get_string(v.key);
    }
  } else {
    // 7. First run: defaults, written at once.
    g.taicyou = 0;
    g.st_start01 = 1;
    g.pool_p[0] = 2;
    g.old_taicyou = g.taicyou_h_b;
    g.k_name1_1 = kura_n("名無しのジンベイザメ", "Nameless Whale shark");
    g.k_startDateTime = world().clock().now();
    WriteGroup group(store);  // a first run cut short leaves no half-made save
    for (const SavedValue& v : saved_values()) {
      const SavedPlace at = v.place(g, v.index);
      if (auto p = std::get_if<int*>(&at)) store.set_int(v.key, **p);
      if (auto p = std::get_if<TutorialStep*>(&at)) store.set_int(v.key, to_int(**p));
      if (auto p = std::get_if<float*>(&at)) store.set_float(v.key, **p);
      if (auto p = std::get_if<std::string*>(&at)) store.set_string(v.key, **p);
      if (auto p = std::get_if<DateTime*>(&at)) store.set_string(v.key, to_tick_string(**p));
    }
    // The write group is still open here, so the arrival row is part of the same change as the
    // first save.
    journal::note(world(), journal::kArrival);
  }

  // 8. One record only: a later copy removes itself (its object stays, empty).
  if (score* first = of(world()); first && first != this) {
    world().destroy(this);
    return;
  }
  world().provide(*this);
  object().keep_across_scenes();
}

void score::on_destroy() {
  world().withdraw(*this);
  // own_ is freed only with the record's members, so it is still valid here. A later copy has
  // provides_own_ false and leaves the world's GameState alone.
  if (provides_own_) world().withdraw(*own_);
}

// ---- 3. saving ----

void score::add_points(int n) {
  // Points stop at the ends of an int rather than wrap round to a negative total.
  GameState& g = state();
  // Summed in a wider type so the overflow can be seen: 2147483600 + 100 gives 2147483700, which
  // is stored as 2147483647. A negative n takes points away.
  const long long sum = static_cast<long long>(g.score_point) + n;
  g.score_point = static_cast<int>(
      std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  world().store().set_int(key::score_point, g.score_point);
}

void score::save_level(int n) {
  state().j_lv = n;
  WriteGroup group(world().store());  // the level and its row in the history together
  // Compares with the stored level, as the state already holds n, and so must come before the
  // write below. Stored 2 and n 3 adds a row; n equal or lower, such as the 0 of revive, adds
  // none.
  if (n > world().store().get_int(key::j_lv)) journal::note(world(), journal::kLevel, n);
  world().store().set_int(key::j_lv, state().j_lv);
}

void score::save_built_level() {
  GameState& g = state();
  g.old_j_lv = g.j_lv;
  world().store().set_int(key::old_j_lv, g.old_j_lv);
}

void score::save_fullness(int percent) {
  state().manpuku_dosu = percent;
  world().store().set_int(key::manpuku_dosu, state().manpuku_dosu);
}

void score::save_body_length() { world().store().set_float(key::taicyou_h, state().taicyou_h); }

void score::reach_tutorial_step(TutorialStep step) {
  // The finish is the one step written to the store here. Others stay in memory, and the next run
  // loads the step stored last.
  if (step == TutorialStep::finished) {
    finish_tutorial();
    return;
  }
  state().tutorial = step;
}

void score::reload_timer_flag() { state().timmer_on = world().store().get_int(key::timmer_on); }

void score::toggle_sound() {
  GameState& g = state();
  g.sound_sw = g.sound_sw == 1 ? 0 : 1;
  world().store().set_int(key::sound_sw, g.sound_sw);
}

void score::save_music(int track) {
  state().bgm_no = track;
  world().store().set_int(key::bgm_no, track);
}

// Marks the growth time as known, so the next pause or quit stores 0 as old_taicyou too. The base
// length is set in memory only; its key keeps the old length until save_body_length.
void score::restart_growth() {
  GameState& g = state();
  g.taicyou = 0;
  g.taicyou_known = true;
  set_feeding_scale(g.taicyou_esa_s);
  world().store().set_float(key::taicyou, 0);
  g.taicyou_h = g.taicyou_h_b;
  g.tama_scl = 1;
}

void score::revive() {
  WriteGroup group(world().store());
  // Level first: save_built_level copies j_lv, and would otherwise record the level from before
  // the death as built.
  save_level(0);
  save_built_level();
  journal::note(world(), journal::kRevival);
}

void score::finish_tutorial() {
  state().tutorial = TutorialStep::finished;
  world().store().set_int(key::tutorial, to_int(state().tutorial));
}

// ---- 4. first frame, pause, resume, quit ----

bool score::japanese() const { return world().services().language->is_japanese(); }

std::string score::kura_n(const std::string& jpn, const std::string& eng) const { return japanese() ? jpn : eng; }

// True means any language but Japanese. The flag does not follow a language change by itself, so
// on_pause calls this before choosing texts.
void score::loca() { state().gengo = !japanese(); }

void score::on_start() {
  AdDisplayScript_ = ref_to(object().get<AdDisplayScript>());
  AdNetwork2& ads2 = *world().services().ads2;
  ads2.start();
  ads2.preload_interstitial();
  ads2.load_rewarded();
  // Events are addressed by object name, and their handler is onAdEventReceived, so this object
  // must keep the name in name::record.
  ads2.set_receiver(std::string(name::record));
  // Steps short of the finish are not saved by this record, so a later run that loads not_begun
  // again sets its points back to 0 here as well.
  if (!tutorial_at(TutorialStep::not_begun)) return;
  // First play.
  GameState& g = state();
  g.score_point = 0;
  world().store().set_int(key::score_point, 0);
  g.taicyo_hyouji = true;
  g.manpuku_dosu = 60;
  g.tama_scl = 1;
}

void score::save_growth_time_and_date() {
  GameState& g = state();
  WriteGroup group(world().store());
  // Until grew_for or restart_growth has run, taicyou is not this run's growth time, and storing
  // it would overwrite the value kept from the last run. The date is written either way.
  if (g.taicyou_known) {
    g.old_taicyou = g.taicyou;
    world().store().set_float(key::old_taicyou, g.old_taicyou);
  }
  g.k_startDateTime = world().clock().now();
  world().store().set_string(key::k_startDateTime, to_tick_string(g.k_startDateTime));
}

void score::on_quit() { save_growth_time_and_date(); }

// A pause saves first and then decides whether to schedule reminders; a resume cancels them and
// may show an interstitial. The flags inter and tap_action tell the game's own ads and links from
// real pauses and resumes, and each is used up by the event it explains.
void score::on_pause(bool pauseStatus) {
  GameState& g = state();
  if (pauseStatus) {
    // Ahead of every early return, so the date, and the growth time if known, are stored whatever
    // caused the pause.
    save_growth_time_and_date();
    if (g.inter) {  // this pause is the interstitial's own
      g.inter = false;
      return;
    }
    if (g.koukoku || tutorial_at(TutorialStep::not_begun)) return;
    loca();
    NotificationScheduler* ns = NotificationScheduler_.get();
    if (!ns) return;
    // The texts go in before the two calls below, since schedule copies them at once.
    ns->tit = g.gengo ? g.met_e : g.met_j;
    ns->bun = g.gengo ? g.me_e : g.me_j;
    ns->bun2 = g.gengo ? g.me_e2 : g.me_j2;
    ns->ScheduleCustom();
    ns->ScheduleCustom2();
    return;
  }
  // Stands before the tap_action return, so every resume releases the photo lock.
  if (g.cap) g.cap = false;
  if (g.tap_action) {  // the game itself opened an outside screen
    g.tap_action = false;
    return;
  }
  // The date is left alone, so k_startDateTime still holds the moment of the pause.
  if (g.taicyou_known) {
    g.old_taicyou = g.taicyou;
    world().store().set_float(key::old_taicyou, g.old_taicyou);
  }
  NotificationScheduler_ = ref_to(object().get<NotificationScheduler>());
  if (NotificationScheduler_) NotificationScheduler_->CancelAll();
  // Every second real resume shows an interstitial. From 0, the first resume only sets 1, the next
  // shows the ad and goes back to 0.
  if (g.inter_kaisu == 1) {
    g.inter_kaisu = 0;
    // Set before the ad opens, so the pause it causes is recognised. If none comes, inter_f clears
    // the flag after two seconds, and a later real pause is not mistaken for the ad's.
    g.inter = true;
    invoke("inter_f", 2.0f);
    g.koukoku = true;
    world().services().ads2->show_interstitial();
  } else if (g.inter_kaisu == 0) {
    g.inter_kaisu = 1;
  }
}

// ---- 5. ad events and small delayed calls ----

void score::onAdEventReceived(const std::string& ev) {
  // Searches inside the event text, so extra data around the name does no harm. The first matching
  // branch ends the handling, and an unknown event changes nothing.
  auto has = [&](const char* s) { return ev.find(s) != std::string::npos; };
  if (has("REWARDAPPROVEDINFO") || has("LOADEDREWARDED") || has("LOADREWARDEDFAILED")) return;
  if (has("HIDDENREWARDED")) {
    // Left before its end: the bonus asked for lapses, or the next interstitial the
    // game shows would pay it out unearned.
    state().reward_inter = false;
    world().services().ads2->load_rewarded();
    return;
  }
  if (has("DISPLAYEDINTER")) {
    // An ordinary interstitial, such as the one on_pause shows, pays nothing;
    // leave_for_rewarded_interstitial is what sets this flag.
    if (!state().reward_inter) return;
    if (AdReward* r = world().provided<AdReward>()) r->grant_ad_reward();
    return;
  }
  if (has("LOADEDINTER") || has("LOADINTERFAILED")) return;
  if (has("HIDDENINTER")) world().services().ads2->preload_interstitial();
}

void score::inter_f() { state().inter = false; }

void score::kurage_col_e() {
  state().kurage_col = true;
  // Invoked by name, so kurage_col_f must stay registered in describe; it clears the flag one
  // second later.
  invoke("kurage_col_f", 1.0f);
}

void score::kurage_col_f() { state().kurage_col = false; }

void score::cansel_bust() { cancel_invoke("bust_f2"); }

void score::bust_f2() {}

// ---- 6. registration ----

namespace {
// A registered field that reads and writes a value of the record's state.
template <auto Member>
void through(TypeBuilder<score>& t, std::string name) {
  using M = std::remove_reference_t<decltype(std::declval<GameState&>().*Member)>;
  // Both ways call state() at each access, so the field keeps working after the creation step
  // moves the record to another GameState. The setter neither checks nor saves, unlike verbs such
  // as save_music.
  t.field(
      std::move(name), [](const score& s) { return s.state().*Member; },
      [](score& s, M v) { s.state().*Member = std::move(v); });
}
// The same for item i of a numbered family.
template <auto Family>
void through(TypeBuilder<score>& t, std::string name, int i) {
  t.field(
      std::move(name), [i](const score& s) { return (s.state().*Family)[i]; },
      [i](score& s, int v) { (s.state().*Family)[i] = v; });
}

}  // namespace

void score::describe(TypeBuilder<score>& t) {
  // The names and their order are what content, dumps and the runner know.
  through<&GameState::score_point>(t, "score_point");
  through<&GameState::st_start01>(t, "st_start01");
  // Padded to two digits: i 0 gives k_01nprice and i 9 gives k_10nprice.
  for (int i = 0; i < 12; ++i) through<&GameState::k_nprice>(t, numbered(i < 9 ? "k_0" : "k_", i + 1, "nprice"), i);
  for (int i = 0; i < 12; ++i) through<&GameState::kurage_pn>(t, key::kurage_pn(i + 1), i);
  for (int i = 0; i < 12; ++i) through<&GameState::p_nprice>(t, numbered(i < 9 ? "p_0" : "p_", i + 1, "nprice"), i);
  for (int i = 0; i < 12; ++i) through<&GameState::pool_p>(t, key::pool_p(i + 1), i);
  through<&GameState::k_name1_1>(t, "k_name1_1");
  through<&GameState::b_rock>(t, "b_rock");
  through<&GameState::b_rock2>(t, "b_rock2");
  through<&GameState::taicyo_hyouji>(t, "taicyo_hyouji");
  through<&GameState::sound_sw>(t, "sound_sw");
  through<&GameState::s_tuch>(t, "s_tuch");
  through<&GameState::manpuku_time>(t, "manpuku_time");
  through<&GameState::manpuku_dosu>(t, "manpuku_dosu");
  through<&GameState::taicyou>(t, "taicyou");
  through<&GameState::old_taicyou>(t, "old_taicyou");
  through<&GameState::taicyou_h>(t, "taicyou_h");
  through<&GameState::taicyou_h_max>(t, "taicyou_h_max");
  through<&GameState::taicyou_h_max2>(t, "taicyou_h_max2");
  through<&GameState::taicyou_h_m1>(t, "taicyou_h_m1");
  through<&GameState::taicyou_lv2>(t, "taicyou_lv2");
  through<&GameState::taicyou_lv2_2>(t, "taicyou_lv2_2");
  through<&GameState::taicyou_lv3>(t, "taicyou_lv3");
  through<&GameState::taicyou_lv3_2>(t, "taicyou_lv3_2");
  through<&GameState::taicyou_lv4>(t, "taicyou_lv4");
  through<&GameState::taicyou_lv4_2>(t, "taicyou_lv4_2");
  through<&GameState::taicyou_s>(t, "taicyou_s");
  through<&GameState::taicyou_s_b>(t, "taicyou_s_b");
  through<&GameState::taicyou_max>(t, "taicyou_max");
  through<&GameState::taicyou_max2>(t, "taicyou_max2");
  through<&GameState::tama_scl>(t, "tama_scl");
  t.readonly("k_startDateTime", [](const score& s) { return to_tick_string(s.state().k_startDateTime); });
  through<&GameState::second>(t, "second");
  through<&GameState::datetimeString>(t, "datetimeString");
  through<&GameState::timmer_on>(t, "timmer_on");
  for (int i = 0; i < 9; ++i) through<&GameState::bg>(t, key::bg(i + 1), i);
  through<&GameState::sui1_bg>(t, "sui1_bg");
  t.field(
      "tutorial", [](const score& s) { return to_int(s.state().tutorial); },
      [](score& s, int v) { s.state().tutorial = tutorial_step(v); });
  through<&GameState::def_t>(t, "def_t");
  through<&GameState::cap>(t, "cap");
  through<&GameState::kurage_col>(t, "kurage_col");
  t.readonly("AdDisplayScript", [](const score& s) { return s.AdDisplayScript_ ? "score" : ""; });
  through<&GameState::tap_action>(t, "tap_action");
  through<&GameState::inter_kaisu>(t, "inter_kaisu");
  through<&GameState::faze>(t, "faze");
  t.readonly("NotificationScheduler", [](const score& s) { return s.NotificationScheduler_ ? "score" : ""; });
  through<&GameState::koukoku>(t, "koukoku");
  through<&GameState::inter>(t, "inter");
  through<&GameState::gengo>(t, "gengo");
  through<&GameState::met_j>(t, "met_j");
  through<&GameState::me_j>(t, "me_j");
  through<&GameState::me_j2>(t, "me_j2");
  through<&GameState::met_e>(t, "met_e");
  through<&GameState::me_e>(t, "me_e");
  through<&GameState::me_e2>(t, "me_e2");
  through<&GameState::bgm_no>(t, "bgm_no");
  through<&GameState::s_time>(t, "s_time");
  through<&GameState::name_f>(t, "name_f");
  t.field(
      "n_f", [](const score& s) { return to_int(s.state().n_f); },
      [](score& s, int v) { s.state().n_f = naming_window(v); });
  through<&GameState::retun_t>(t, "retun_t");
  through<&GameState::taicyou_saidai>(t, "taicyou_saidai");
  through<&GameState::j_lv>(t, "j_lv");
  through<&GameState::old_j_lv>(t, "old_j_lv");
  through<&GameState::taicyou_h_b>(t, "taicyou_h_b");
  through<&GameState::taicyou_p>(t, "taicyou_p");
  through<&GameState::o_bairitu>(t, "o_bairitu");
  through<&GameState::genki_line>(t, "genki_line");
  through<&GameState::taicyou_esa>(t, "taicyou_esa");
  through<&GameState::taicyou_esa_s>(t, "taicyou_esa_s");
  through<&GameState::taicyou_esa_h>(t, "taicyou_esa_h");
  through<&GameState::taicyou_esa_sagaku>(t, "taicyou_esa_sagaku");
  through<&GameState::saisyo>(t, "saisyo");
  through<&GameState::reward_inter>(t, "reward_inter");
  through<&GameState::esa_modori>(t, "esa_modori");
  through<&GameState::taicyou_known>(t, "taicyou_known");
  // invoke and cancel_invoke use these names as strings, so a rename here must be matched at those
  // calls.
  t.method("kurage_col_e", &score::kurage_col_e)
      .method("kurage_col_f", &score::kurage_col_f)
      .method("inter_f", &score::inter_f)
      .method("cansel_bust", &score::cansel_bust)
      .method("bust_f2", &score::bust_f2)
      .method("loca", &score::loca)
      .method("onAdEventReceived", &score::onAdEventReceived);
}

}  // namespace q
