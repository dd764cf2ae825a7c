// The game-state record.
//   1. construction and the numbered families
//   2. creation step: constants, load or first run, single instance
//   3. saving
//   4. first frame, pause, resume, quit
//   5. ad events and small delayed calls
//   6. registration
#include "state/score.h"

#include <algorithm>
#include <limits>
#include <variant>

#include "state/ad_display.h"
#include "platform/core/log.h"
#include "platform/services/services.h"
#include "state/save_keys.h"
#include "platform/store/store.h"
#include "state/notification_scheduler.h"
#include "state/journal.h"
#include "state/scene_names.h"

namespace q {

// ---- 1. construction and the numbered families ----

score::score()
    : met_j("ジンベイザメ"),
      me_j("ジンベイザメが寂しそうです。"),
      me_j2("ジンベイザメがお腹を空かせています。"),
      met_e("Whale shark"),
      me_e("Whale shark seems to be sad."),
      me_e2("Whale shark is hungry.") {}

namespace {
using IntField = int score::*;
constexpr IntField kKurage[] = {&score::kurage1_1_pn, &score::kurage2_1_pn,  &score::kurage3_1_pn,
                                &score::kurage4_1_pn, &score::kurage5_1_pn,  &score::kurage6_1_pn,
                                &score::kurage7_1_pn, &score::kurage8_1_pn,  &score::kurage9_1_pn,
                                &score::kurage10_1_pn, &score::kurage11_1_pn, &score::kurage12_1_pn};
constexpr IntField kPool[] = {&score::pool_p1, &score::pool_p2,  &score::pool_p3,  &score::pool_p4,
                              &score::pool_p5, &score::pool_p6,  &score::pool_p7,  &score::pool_p8,
                              &score::pool_p9, &score::pool_p10, &score::pool_p11, &score::pool_p12};
constexpr IntField kBg[] = {&score::bg1, &score::bg2, &score::bg3, &score::bg4, &score::bg5,
                            &score::bg6, &score::bg7, &score::bg8, &score::bg9};
constexpr IntField kKPrice[] = {&score::k_01nprice, &score::k_02nprice, &score::k_03nprice, &score::k_04nprice,
                                &score::k_05nprice, &score::k_06nprice, &score::k_07nprice, &score::k_08nprice,
                                &score::k_09nprice, &score::k_10nprice, &score::k_11nprice, &score::k_12nprice};
constexpr IntField kPPrice[] = {&score::p_01nprice, &score::p_02nprice, &score::p_03nprice, &score::p_04nprice,
                                &score::p_05nprice, &score::p_06nprice, &score::p_07nprice, &score::p_08nprice,
                                &score::p_09nprice, &score::p_10nprice, &score::p_11nprice, &score::p_12nprice};
constexpr int kKurageValues[] = {1000, 5000, 10000, 15000, 20000, 25000, 30000, 50000, 70000, 80000, 200000, 300000};
constexpr int kPoolValues[] = {0, 2000, 5000, 10000, 15000, 20000, 40000, 50000, 60000, 80000, 200000, 300000};

}  // namespace

int* score::kurage_pn(int n) { return n >= 1 && n <= 12 ? &(this->*kKurage[n - 1]) : nullptr; }
int* score::pool_p(int n) { return n >= 1 && n <= 12 ? &(this->*kPool[n - 1]) : nullptr; }
int* score::bg(int n) { return n >= 1 && n <= 9 ? &(this->*kBg[n - 1]) : nullptr; }
int score::k_nprice(int n) const { return n >= 1 && n <= 12 ? this->*kKPrice[n - 1] : 0; }
int score::p_nprice(int n) const { return n >= 1 && n <= 12 ? this->*kPPrice[n - 1] : 0; }

void show_kurage_in_use(const score* s, const std::array<Ref<Object>*, 12>& po) {
  for (Ref<Object>* p : po)
    if (*p) (*p)->set_active(false);
  if (!s) return;
  for (size_t i = 0; i < po.size(); ++i)
    if (s->*kKurage[i] == 2) {
      if (*po[i]) (*po[i])->set_active(true);
      return;
    }
}

// ---- 2. creation step ----

struct score::SavedValue {
  std::string key;
  std::variant<int score::*, float score::*, std::string score::*, DateTime score::*> member;
  bool loaded = true;  // read back by a later run's creation step
};

// In the order a first run writes them.
const std::vector<score::SavedValue>& score::saved_values() {
  static const std::vector<SavedValue> all = [] {
    std::vector<SavedValue> v = {{std::string(key::k_name1_1), &score::k_name1_1},
                                 {std::string(key::name_f), &score::name_f},
                                 {std::string(key::old_taicyou), &score::old_taicyou},
                                 {std::string(key::taicyou_h), &score::taicyou_h},
                                 {std::string(key::j_lv), &score::j_lv},
                                 {std::string(key::old_j_lv), &score::old_j_lv},
                                 {std::string(key::manpuku_dosu), &score::manpuku_dosu},
                                 {std::string(key::tutorial), &score::tutorial}};
    for (int n = 1; n <= 9; ++n) v.push_back({key::bg(n), kBg[n - 1]});
    v.push_back({std::string(key::bgm_no), &score::bgm_no});
    v.push_back({std::string(key::sui1_bg), &score::sui1_bg});
    v.push_back({std::string(key::timmer_on), &score::timmer_on});
    v.push_back({std::string(key::st_start01), &score::st_start01, false});  // read first, on its own
    v.push_back({std::string(key::score_point), &score::score_point});
    for (int n = 1; n <= 12; ++n) v.push_back({key::kurage_pn(n), kKurage[n - 1]});
    for (int n = 1; n <= 12; ++n) v.push_back({key::pool_p(n), kPool[n - 1]});
    v.push_back({std::string(key::sound_sw), &score::sound_sw});
    v.push_back({std::string(key::k_startDateTime), &score::k_startDateTime, false});  // the growth clock's
    return v;
  }();
  return all;
}

void score::on_create() {
  // 1. Constants, every run.
  def_t = 1;
  taicyou_esa_h = 0.15f;
  taicyou_esa_sagaku = 0.10000001f;
  manpuku_time = 259200;
  s_tuch = 3;
  taicyou_h_b = 300;
  s_time = 1;
  taicyou_h_max = 10000;
  taicyou_h_max2 = 20000;
  taicyou_h_m1 = 2200;
  taicyou_lv2 = 2500;
  taicyou_esa_s = 0.05f;
  taicyou_s = 0.3f;
  taicyou_s_b = 0.3f;
  taicyou_max = 604800;
  taicyou_max2 = 2419200;
  taicyou_saidai = 0.5f;
  taicyou_lv3 = 5000;
  taicyou_lv4 = 7500;
  o_bairitu = 0.05f;
  manpuku_dosu = 0;

  // 2. Pending notifications go: the player is here.
  NotificationScheduler_ = ref_to(object().get<NotificationScheduler>());
  world().services().notifications->cancel_all();

  // 3. Prices.
  for (int i = 0; i < 12; ++i) {
    this->*kKPrice[i] = kKurageValues[i];
    this->*kPPrice[i] = kPoolValues[i];
  }
  genki_line = 50;

  // 4. The record serves every later scene.
  object().keep_across_scenes();

  PrefStore& store = world().store();
  st_start01 = store.get_int(key::st_start01);
  if (st_start01 != 0) {
    // 6. A saved game.
    for (const SavedValue& v : saved_values()) {
      if (!v.loaded) continue;
      if (auto m = std::get_if<int score::*>(&v.member)) this->**m = store.get_int(v.key);
      if (auto m = std::get_if<float score::*>(&v.member)) this->**m = store.get_float(v.key);
      if (auto m = std::get_if<std::string score::*>(&v.member)) this->**m = store.get_string(v.key);
    }
  } else {
    // 7. First run: defaults, written at once.
    taicyou = 0;
    st_start01 = 1;
    pool_p1 = 2;
    old_taicyou = taicyou_h_b;
    k_name1_1 = kura_n("名無しのジンベイザメ", "Nameless Whale shark");
    k_startDateTime = world().clock().now();
    WriteGroup group(store);  // a first run cut short leaves no half-made save
    for (const SavedValue& v : saved_values()) {
      if (auto m = std::get_if<int score::*>(&v.member)) store.set_int(v.key, this->**m);
      if (auto m = std::get_if<float score::*>(&v.member)) store.set_float(v.key, this->**m);
      if (auto m = std::get_if<std::string score::*>(&v.member)) store.set_string(v.key, this->**m);
      if (auto m = std::get_if<DateTime score::*>(&v.member)) store.set_string(v.key, to_tick_string(this->**m));
    }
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

void score::on_destroy() { world().withdraw(*this); }

// ---- 3. saving ----

void score::add_points(int n) {
  // Points stop at the ends of an int rather than wrap round to a negative total.
  const long long sum = static_cast<long long>(score_point) + n;
  score_point = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  world().store().set_int(key::score_point, score_point);
}

void score::save_level(int n) {
  j_lv = n;
  WriteGroup group(world().store());  // the level and its row in the history together
  if (n > world().store().get_int(key::j_lv)) journal::note(world(), journal::kLevel, n);
  world().store().set_int(key::j_lv, j_lv);
}

void score::save_built_level() {
  old_j_lv = j_lv;
  world().store().set_int(key::old_j_lv, old_j_lv);
}

void score::save_fullness(int percent) {
  manpuku_dosu = percent;
  world().store().set_int(key::manpuku_dosu, manpuku_dosu);
}

void score::save_body_length() { world().store().set_float(key::taicyou_h, taicyou_h); }

void score::reach_tutorial_step(TutorialStep step) {
  if (step == TutorialStep::finished) {
    finish_tutorial();
    return;
  }
  tutorial = static_cast<int>(step);
}

void score::reload_timer_flag() { timmer_on = world().store().get_int(key::timmer_on); }

void score::toggle_sound() {
  sound_sw = sound_sw == 1 ? 0 : 1;
  world().store().set_int(key::sound_sw, sound_sw);
}

void score::save_music(int track) {
  bgm_no = track;
  world().store().set_int(key::bgm_no, track);
}

void score::restart_growth() {
  taicyou = 0;
  taicyou_known = true;
  set_feeding_scale(taicyou_esa_s);
  world().store().set_float(key::taicyou, 0);
  taicyou_h = taicyou_h_b;
  tama_scl = 1;
}

void score::revive() {
  WriteGroup group(world().store());
  save_level(0);
  save_built_level();
  journal::note(world(), journal::kRevival);
}

void score::finish_tutorial() {
  tutorial = 100;
  world().store().set_int(key::tutorial, tutorial);
}

// ---- 4. first frame, pause, resume, quit ----

bool score::japanese() const { return world().services().language->is_japanese(); }

std::string score::kura_n(const std::string& jpn, const std::string& eng) const { return japanese() ? jpn : eng; }

void score::loca() { gengo = !japanese(); }

void score::on_start() {
  AdDisplayScript_ = ref_to(object().get<AdDisplayScript>());
  AdNetwork2& ads2 = *world().services().ads2;
  ads2.start();
  ads2.preload_interstitial();
  ads2.load_rewarded();
  ads2.set_receiver(std::string(name::record));
  if (!tutorial_at(TutorialStep::not_begun)) return;
  // First play.
  score_point = 0;
  world().store().set_int(key::score_point, 0);
  taicyo_hyouji = true;
  manpuku_dosu = 60;
  tama_scl = 1;
}

void score::save_growth_time_and_date() {
  WriteGroup group(world().store());  if (taicyou_known) {
    old_taicyou = taicyou;
    world().store().set_float(key::old_taicyou, old_taicyou);
  }
  k_startDateTime = world().clock().now();
  world().store().set_string(key::k_startDateTime, to_tick_string(k_startDateTime));
}

void score::on_quit() { save_growth_time_and_date(); }

void score::on_pause(bool pauseStatus) {
  if (pauseStatus) {
    save_growth_time_and_date();
    if (inter) {  // this pause is the interstitial's own
      inter = false;
      return;
    }
    if (koukoku || tutorial_at(TutorialStep::not_begun)) return;
    loca();
    NotificationScheduler* ns = NotificationScheduler_.get();
    if (!ns) return;
    ns->tit = gengo ? met_e : met_j;
    ns->bun = gengo ? me_e : me_j;
    ns->bun2 = gengo ? me_e2 : me_j2;
    ns->ScheduleCustom();
    ns->ScheduleCustom2();
    return;
  }
  if (cap) cap = false;
  if (tap_action) {  // the game itself opened an outside screen
    tap_action = false;
    return;
  }
  if (taicyou_known) {
    old_taicyou = taicyou;
    world().store().set_float(key::old_taicyou, old_taicyou);
  }
  NotificationScheduler_ = ref_to(object().get<NotificationScheduler>());
  if (NotificationScheduler_) NotificationScheduler_->CancelAll();
  if (inter_kaisu == 1) {
    inter_kaisu = 0;
    inter = true;
    invoke("inter_f", 2.0f);
    koukoku = true;
    world().services().ads2->show_interstitial();
  } else if (inter_kaisu == 0) {
    inter_kaisu = 1;
  }
}

// ---- 5. ad events and small delayed calls ----

void score::onAdEventReceived(const std::string& ev) {
  auto has = [&](const char* s) { return ev.find(s) != std::string::npos; };
  if (has("REWARDAPPROVEDINFO") || has("LOADEDREWARDED") || has("LOADREWARDEDFAILED")) return;
  if (has("HIDDENREWARDED")) {
    world().services().ads2->load_rewarded();
    return;
  }
  if (has("DISPLAYEDINTER")) {
    if (!reward_inter) return;
    // The aquarium manager grants the reward: whatever answers "amount_f" as the
    // manager on the scene's camera (a stand-in manager in a test, too).
    if (Object* cam = world().find(name::main_camera))
      for (auto& c : cam->components())
        if (c->type() && c->type()->name == "haichi" && !c->doomed()) {
          c->call("amount_f");
          break;
        }
    return;
  }
  if (has("LOADEDINTER") || has("LOADINTERFAILED")) return;
  if (has("HIDDENINTER")) world().services().ads2->preload_interstitial();
}

void score::inter_f() { inter = false; }

void score::kurage_col_e() {
  kurage_col = true;
  invoke("kurage_col_f", 1.0f);
}

void score::kurage_col_f() { kurage_col = false; }

void score::cansel_bust() { cancel_invoke("bust_f2"); }

void score::bust_f2() {}

// ---- 6. registration ----

void score::describe(TypeBuilder<score>& t) {
  t.field("score_point", &score::score_point).field("st_start01", &score::st_start01);
  for (int i = 0; i < 12; ++i) t.field(numbered(i < 9 ? "k_0" : "k_", i + 1, "nprice"), kKPrice[i]);
  for (int i = 0; i < 12; ++i) t.field(key::kurage_pn(i + 1), kKurage[i]);
  for (int i = 0; i < 12; ++i) t.field(numbered(i < 9 ? "p_0" : "p_", i + 1, "nprice"), kPPrice[i]);
  for (int i = 0; i < 12; ++i) t.field(key::pool_p(i + 1), kPool[i]);
  t.field("k_name1_1", &score::k_name1_1)
      .field("b_rock", &score::b_rock)
      .field("b_rock2", &score::b_rock2)
      .field("taicyo_hyouji", &score::taicyo_hyouji)
      .field("sound_sw", &score::sound_sw)
      .field("s_tuch", &score::s_tuch)
      .field("manpuku_time", &score::manpuku_time)
      .field("manpuku_dosu", &score::manpuku_dosu)
      .field("taicyou", &score::taicyou)
      .field("old_taicyou", &score::old_taicyou)
      .field("taicyou_h", &score::taicyou_h)
      .field("taicyou_h_max", &score::taicyou_h_max)
      .field("taicyou_h_max2", &score::taicyou_h_max2)
      .field("taicyou_h_m1", &score::taicyou_h_m1)
      .field("taicyou_lv2", &score::taicyou_lv2)
      .field("taicyou_lv2_2", &score::taicyou_lv2_2)
      .field("taicyou_lv3", &score::taicyou_lv3)
      .field("taicyou_lv3_2", &score::taicyou_lv3_2)
      .field("taicyou_lv4", &score::taicyou_lv4)
      .field("taicyou_lv4_2", &score::taicyou_lv4_2)
      .field("taicyou_s", &score::taicyou_s)
      .field("taicyou_s_b", &score::taicyou_s_b)
      .field("taicyou_max", &score::taicyou_max)
      .field("taicyou_max2", &score::taicyou_max2)
      .field("tama_scl", &score::tama_scl)
      .readonly("k_startDateTime", [](const score& s) { return to_tick_string(s.k_startDateTime); })
      .field("second", &score::second)
      .field("datetimeString", &score::datetimeString)
      .field("timmer_on", &score::timmer_on);
  for (int i = 0; i < 9; ++i) t.field(key::bg(i + 1), kBg[i]);
  t.field("sui1_bg", &score::sui1_bg)
      .field("tutorial", &score::tutorial)
      .field("def_t", &score::def_t)
      .field("cap", &score::cap)
      .field("kurage_col", &score::kurage_col)
      .readonly("AdDisplayScript", [](const score& s) { return s.AdDisplayScript_ ? "score" : ""; })
      .field("tap_action", &score::tap_action)
      .field("inter_kaisu", &score::inter_kaisu)
      .field("faze", &score::faze)
      .readonly("NotificationScheduler", [](const score& s) { return s.NotificationScheduler_ ? "score" : ""; })
      .field("koukoku", &score::koukoku)
      .field("inter", &score::inter)
      .field("gengo", &score::gengo)
      .field("met_j", &score::met_j)
      .field("me_j", &score::me_j)
      .field("me_j2", &score::me_j2)
      .field("met_e", &score::met_e)
      .field("me_e", &score::me_e)
      .field("me_e2", &score::me_e2)
      .field("bgm_no", &score::bgm_no)
      .field("s_time", &score::s_time)
      .field("name_f", &score::name_f)
      .field("n_f", &score::n_f)
      .field("retun_t", &score::retun_t)
      .field("taicyou_saidai", &score::taicyou_saidai)
      .field("j_lv", &score::j_lv)
      .field("old_j_lv", &score::old_j_lv)
      .field("taicyou_h_b", &score::taicyou_h_b)
      .field("taicyou_p", &score::taicyou_p)
      .field("o_bairitu", &score::o_bairitu)
      .field("genki_line", &score::genki_line)
      .field("taicyou_esa", &score::taicyou_esa)
      .field("taicyou_esa_s", &score::taicyou_esa_s)
      .field("taicyou_esa_h", &score::taicyou_esa_h)
      .field("taicyou_esa_sagaku", &score::taicyou_esa_sagaku)
      .field("saisyo", &score::saisyo)
      .field("reward_inter", &score::reward_inter)
      .field("esa_modori", &score::esa_modori)
      .field("taicyou_known", &score::taicyou_known);
  t.method("kurage_col_e", &score::kurage_col_e)
      .method("kurage_col_f", &score::kurage_col_f)
      .method("inter_f", &score::inter_f)
      .method("cansel_bust", &score::cansel_bust)
      .method("bust_f2", &score::bust_f2)
      .method("loca", &score::loca)
      .method("onAdEventReceived", &score::onAdEventReceived);
}

}  // namespace q
