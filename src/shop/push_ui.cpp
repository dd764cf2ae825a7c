// The button dispatcher. Sections: 1. links and helpers; 2. start-up, sounds and
// window sequences; 3. the click table; 4. revival, the clock shift, the name and
// the background marks; 5. bindings.
#include "shop/push_ui.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <sstream>
#include <string_view>
#include <vector>

#include "clocks/tes_timer3.h"
#include "clocks/tes_timer4.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/services/services.h"
#include "platform/store/store.h"
#include "shop/VideoAdPlacement.h"
#include "state/ad_display.h"
#include "state/journal.h"
#include "state/save_keys.h"
#include "state/scene_names.h"
#include "state/score.h"

namespace q {

// ---- 1. links and helpers ----

namespace {

void show(const Ref<Object>& o, bool on) {
  if (o) o->set_active(on);
}

// The number N of a name "<prefix>N<suffix>" with lo <= N <= hi, else 0.
int number_in(std::string_view name, std::string_view prefix, std::string_view suffix, int lo, int hi) {
  if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix)) return 0;
  std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  if (digits.empty() || digits.size() > 2 || digits[0] == '0') return 0;
  int n = 0;
  auto r = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (r.ec != std::errc() || r.ptr != digits.data() + digits.size() || n < lo || n > hi) return 0;
  return n;
}

Ref<Object> play(World& w, const TemplateRef& t) {
  Object* o = t ? w.spawn(t) : nullptr;
  return o ? o->ref() : Ref<Object>();
}

}  // namespace

// A click can come before this button's first frame (the same frame it appeared).
score* push_ui::record() {
  if (!score_) {
    score_ = ref_to(q::score::of(world()));
    if (score_) AdDisplayScript_ = ref_to(score_->object().get<AdDisplayScript>());
  }
  return score_.get();
}

AquariumControl* push_ui::manager() {
  if (!haichi) haichi = ref_to(AquariumControl::of(world()));
  return haichi.get();
}

tes_timer3* push_ui::fullness_clock() {
  if (!tes_timer3) tes_timer3 = ref_to(world().find_component<q::tes_timer3>());
  return tes_timer3.get();
}

tes_timer4* push_ui::growth_clock() {
  if (!tes_timer4) tes_timer4 = ref_to(world().find_component<q::tes_timer4>());
  return tes_timer4.get();
}

Object* push_ui::object_named(const std::string& name) {
  if (Object* o = world().find(name)) return o;
  for (Object* o : world().objects())  // an inactive one, to be activated
    if (o->name() == name && !o->doomed()) return o;
  return nullptr;
}

// References a window of another template cannot name are looked up once by the
// field's name; a window must carry an Animator (the menu button "config" shares its
// name with the menu window).
void push_ui::link_by_name() {
  if (looked_up_) return;
  looked_up_ = true;
  auto fill = [&](Ref<Object>& field, const char* name, bool window) {
    if (field) return;
    for (Object* o : world().objects())
      if (o != &object() && o->name() == name && !o->doomed() && (!window || o->get<Animator>())) {
        field = o->ref();
        return;
      }
  };
  fill(config, "config", true);
  fill(kurage_dashi, "kurage_dashi", true);
  fill(hint_panel, "hint_panel", true);
  fill(rank_w, "rank_w", true);
  fill(ui_top, "ui_top", false);
  fill(cap, "cap", false);
  fill(esa_ui, "esa_ui", false);
  fill(c_push1, "c_push1", false);
  fill(c_push2, "c_push2", false);
  fill(c_push3, "c_push3", false);
  fill(c_push4, "c_push4", false);
  fill(c_settings, "c_settings", false);
  // The shop window's lists and switches (a template of their own). The jellyfish
  // list is the object "obj_t": its list component is what store_o calls.
  fill(obj_t, "obj_t", false);
  if (!store_o) store_o = obj_t;
  fill(obj_t2, "obj_p", false);
  fill(pool_f_r, "pool_f_r", false);
  fill(pool_f_l, "pool_f_l", false);
  fill(k_name, "k_name", false);  // the shark's name in the aquarium
}

// Components of other areas are reached through the methods they register. A call
// nobody answers is a fault (a renamed method, the wrong object), so it is said.
void push_ui::call_on(const Ref<Object>& o, const char* method) {
  if (!o) return;
  bool answered = false;
  for (const auto& c : o->components())
    if (!c->doomed() && c->call(method)) answered = true;
  if (!answered)
    log_line("push_ui", "nothing on \"" + object_path(o.get()) + "\" answers \"" + std::string(method) + "\"");
}

// ---- 2. start-up, sounds and window sequences ----

void push_ui::on_start() {
  record();
  link_by_name();
  hide_if_unlinked();
  bg_kakunin();
  if (Object* v = world().find(name::video_ads)) VideoAdPlacement_ = ref_to(v->get<VideoAdPlacement>());
  if (!VideoAdPlacement_ && object().name() == "koukoku")
    log_line("push_ui", "this scene has no VideoAdPlacement; \"koukoku\" has no video to show");
}

void push_ui::open_s() { se_i = play(world(), open_se); }
void push_ui::close_s() { se_i = play(world(), close_se); }
void push_ui::water_s() { se_i = play(world(), water_se); }

// The scene is left at the end of this frame: the click sound goes along into the
// next one and ends there by itself, instead of being cut before it is heard.
void push_ui::open_s_across_load() {
  open_s();
  if (se_i) se_i->keep_across_scenes();
}

Task push_ui::fal_k(Ref<Object> fal, float time, bool bo) {
  co_await seconds(time);
  if (fal) fal->set_active(bo);
}

Task push_ui::open_close(Ref<Object> e_pane, Ref<Object> s_pane) {
  close_animate(e_pane);
  start_sequence(fal_k(e_pane, 0.4f, false));
  start_sequence(fal_k(s_pane, 0.3f, true));
  co_await next_frame();
}

void push_ui::close_animate(const Ref<Object>& w) {
  if (!w) return;
  if (Animator* a = w->get<Animator>()) a->play("close");
}

void push_ui::hide_after(const Ref<Object>& w, float t) { start_sequence(fal_k(w, t, false)); }

void push_ui::swap(const Ref<Object>& e, const Ref<Object>& s) { start_sequence(open_close(e, s)); }

// The menu opens on its first page. The shop page is put away too, so a menu opened
// after the shop shows its own page rather than the shop left on top.
void push_ui::menu_page_reset() {
  show(config, true);
  show(c_push1, true);
  show(c_push2, false);
  show(c_push3, false);
  show(c_push4, false);
  show(c_settings, false);
}

void push_ui::kesu() { show(rank_w, false); }
void push_ui::push_off1() { show(c_push1, false); }
void push_ui::push_off2() { show(c_push2, false); }

void push_ui::naiyou(const std::string& name) {
  if (Object* o = world().find(name)) world().destroy(o);
}

void push_ui::open_link(const std::string& key) {
  Services* sv = world().links().services;
  if (!sv || !sv->browser) return;
  const std::string url = sv->settings ? sv->settings->get(key) : std::string();
  // An empty link still goes to the browser service, which tells the player there is
  // no page instead of doing nothing.
  if (url.empty()) log_line("push_ui", "no link is set for \"" + key + "\" (add it to the settings file)");
  sv->browser->open(url);
}

// The link a button of this name opens, if it is one of the link buttons.
std::string push_ui::link_key() const {
  const std::string& n = object().name();
  if (n == "more" || n == "tolvane") return "link_developer";
  if (n == "privacy") return "link_privacy";
  if (n == "review") return "link_review";
  if (n.rfind("more_app", 0) == 0) {
    const int i = number_in(n, "more_app", "", 1, 10);
    if (i > 0) return "link_store_" + std::to_string(i);
  }
  return {};
}

// A link button whose link the build does not set is not shown: a button that leads
// nowhere is worse than none. The first link button of a row to start settles the
// whole row: the unlinked ones go, the others close up around the row's middle.
void push_ui::hide_if_unlinked() {
  Services* sv = world().links().services;
  if (link_key().empty() || !sv || !sv->settings) return;
  auto unlinked = [&](Object* o) {
    const push_ui* u = o->get<push_ui>();
    const std::string key = u ? u->link_key() : std::string();
    return !key.empty() && sv->settings->get(key).empty();
  };
  Object* parent = object().parent();
  if (!parent) {
    if (unlinked(&object())) object().set_active(false);
    return;
  }
  const float row_y = object().local_position().y;
  std::vector<Object*> row;
  for (Object* o : parent->children())
    if (o->active_self() && o->get<Button>() && o->local_position().y == row_y) row.push_back(o);
  if (std::none_of(row.begin(), row.end(), unlinked)) return;
  std::sort(row.begin(), row.end(), [](Object* a, Object* b) { return a->local_position().x < b->local_position().x; });
  const float centre = (row.front()->local_position().x + row.back()->local_position().x) * 0.5f;
  float gap = 0;
  for (size_t i = 1; i < row.size(); ++i) {
    const float d = row[i]->local_position().x - row[i - 1]->local_position().x;
    if (i == 1 || d < gap) gap = d;
  }
  std::vector<Object*> kept;
  for (Object* o : row) {
    if (unlinked(o))
      o->set_active(false);
    else
      kept.push_back(o);
  }
  for (size_t i = 0; i < kept.size(); ++i) {
    Vec3 p = kept[i]->local_position();
    p.x = centre + gap * (static_cast<float>(i) - static_cast<float>(kept.size() - 1) * 0.5f);
    kept[i]->set_local_position(p);
  }
}

void push_ui::interstitial2() {
  Services* sv = world().links().services;
  if (sv && sv->ads2) sv->ads2->show_interstitial();
}

// ---- 3. the click table ----
//
// One row per button name, in the order of the table the game was designed with;
// the first row whose name matches decides, and a refused click does nothing.

namespace {

struct Ctx {
  push_ui& u;
  score& s;
  const std::string& name;
  World& w;
  AquariumControl* h;  // the aquarium manager, or null
  bool finished() const { return s.tutorial_at(TutorialStep::finished); }
  bool menu_locked() const { return s.state().b_rock; }
  bool panel_locked() const { return s.state().b_rock2; }
  void set_start_cam(bool on) const {
    if (h) h->set_start_cam(on);
  }
};

struct Row {
  std::function<bool(const std::string&)> matches;
  bool (*accepted)(Ctx&);
  void (*run)(Ctx&);
};

std::function<bool(const std::string&)> is(std::string_view n) {
  return [n](const std::string& name) { return name == n; };
}
std::function<bool(const std::string&)> one_of(std::vector<std::string_view> names) {
  return [names](const std::string& name) {
    for (auto n : names)
      if (name == n) return true;
    return false;
  };
}
std::function<bool(const std::string&)> family(std::string_view prefix, std::string_view suffix, int lo, int hi) {
  return [=](const std::string& name) { return number_in(name, prefix, suffix, lo, hi) != 0; };
}
bool always(Ctx&) { return true; }

void fade_to(World& w, const std::string& scene) {
  Services* sv = w.links().services;
  if (sv && sv->fade)
    sv->fade->fade_and_load(scene, 0.3f);
  else
    w.load_scene(scene);
}

}  // namespace

void push_ui::on_click() {
  q::score* s = record();
  if (!s) return;
  link_by_name();
  run_row(*s, object().name());
}

bool push_ui::run_row(q::score& sc, const std::string& name) {
  Ctx ctx{*this, sc, name, world(), manager()};
  // Built once: each row names its buttons, its condition and its action.
  static const Row table[] = {
      {is("start"), [](Ctx& c) { return !c.menu_locked(); },
       [](Ctx& c) {
         c.s.set_menu_lock(true);
         c.u.open_s_across_load();
         c.w.load_scene("load");
       }},
      {is("start2"), [](Ctx& c) { return !c.menu_locked() && c.s.tutorial_reached(TutorialStep::fed_full); },
       [](Ctx& c) {
         c.s.set_menu_lock(true);
         if (c.finished()) {
           if (c.u.AdDisplayScript_) c.u.AdDisplayScript_->RequestBanner();
           c.u.shift_fullness_clock();
         }
         c.w.load_scene("load2");
       }},
      {is("s_modori_bg"), [](Ctx& c) { return !c.menu_locked() && c.finished(); },
       [](Ctx& c) {
         c.s.set_panel_lock(false);
         c.u.open_s_across_load();
         c.w.load_scene("load");
       }},
      {is("s_modori"), [](Ctx& c) { return !c.menu_locked() && c.finished(); },
       [](Ctx& c) {
         c.u.open_s_across_load();
         c.w.load_scene("load");
       }},
      {is("s_modori2"), always,
       [](Ctx& c) {
         c.u.open_s_across_load();
         c.w.load_scene("load");
       }},
      {is("config"), [](Ctx& c) { return c.finished() && (!c.menu_locked() || (c.h && c.h->feeding_menu_open())); },
       [](Ctx& c) {
         c.set_start_cam(false);
         c.u.open_s();
         c.u.menu_page_reset();
         if (c.h && c.h->feeding_menu_open()) {
           c.h->close_feeding_menu();
           show(c.u.esa_ui, false);
         }
       }},
      {is("store_w"),
       [](Ctx& c) { return !c.menu_locked() && c.s.tutorial_reached(TutorialStep::fed_full) && !c.panel_locked(); },
       [](Ctx& c) {
         c.s.set_menu_lock(true);
         show(c.u.c_push1, true);
         show(c.u.c_push2, true);
         show(c.u.c_push3, false);
         show(c.u.c_push4, true);
         show(c.u.config, true);
         c.set_start_cam(false);
         q::tes_timer4* t4 = c.u.growth_clock();
         if (t4) t4->ones = 2;
         show(c.u.pool_f_r, true);
         show(c.u.pool_f_l, false);
         show(c.u.obj_t, true);
         show(c.u.obj_t2, false);
         c.u.call_on(c.u.store_o, "open_r");
         c.u.open_s();
         if (c.s.tutorial_at(TutorialStep::fed_full)) {
           // The finished tutorial and both restarted clocks are one change of the save.
           WriteGroup group(c.u.world().store());
           c.s.growth_popup_done();
           c.s.show_growth(true);
           if (q::tes_timer3* t3 = c.u.fullness_clock()) {
             t3->umiok = true;
             t3->tuto_end();
           }
           if (t4) t4->reset();
           if (c.h) c.h->prompt_close_shop_pointer();
           if (c.u.AdDisplayScript_) c.u.AdDisplayScript_->RequestBanner();
         }
       }},
      {is("ipai"), always,
       [](Ctx& c) {
         c.u.close_animate(c.u.config);
         c.u.close_s();
         c.s.set_panel_lock(false);
         c.u.hide_after(c.u.config, 0.5f);
       }},
      {is("hukatu"), always, [](Ctx& c) { c.u.revive(); }},
      {is("amount"), always,
       [](Ctx& c) {
         c.u.close_animate(c.u.config);
         c.u.close_s();
         c.s.set_menu_lock(false);
         c.s.set_panel_lock(false);
         c.set_start_cam(true);
         c.u.hide_after(c.u.config, 0.5f);
       }},
      {is("tezema"), always,
       [](Ctx& c) {
         if (c.h) c.h->camera_start();
         c.u.close_animate(c.u.config);
         c.u.close_s();
         c.s.set_menu_lock(false);
         c.s.set_panel_lock(false);
         if (c.h) c.h->set_level_up_state(0);
         c.u.hide_after(c.u.config, 0.5f);
       }},
      {is("retun_kou"), always,
       [](Ctx& c) {
         c.u.close_animate(c.u.config);
         c.s.set_menu_lock(false);
         c.u.close_s();
       }},
      {is("retun_store"), [](Ctx& c) { return c.finished() && !c.panel_locked(); },
       [](Ctx& c) {
         c.set_start_cam(true);
         c.u.close_animate(c.u.config);
         c.u.close_s();
         c.s.set_menu_lock(false);
         if (q::tes_timer4* t4 = c.u.growth_clock()) t4->ones = 0;
         c.u.hide_after(c.u.config, 0.5f);
       }},
      {is("retun"), [](Ctx& c) { return c.finished(); },
       [](Ctx& c) {
         c.set_start_cam(true);
         c.u.close_animate(c.u.config);
         c.u.close_s();
         c.s.set_menu_lock(false);
         c.u.hide_after(c.u.config, 0.5f);
       }},
      {is("bg_retun"), [](Ctx& c) { return c.finished(); },
       [](Ctx& c) {
         c.s.set_panel_lock(false);
         c.u.close_animate(c.u.config);
         c.u.close_s();
         c.s.set_menu_lock(false);
         c.u.hide_after(c.u.config, 0.5f);
       }},
      {is("retun2"), [](Ctx& c) { return !c.panel_locked() && c.finished(); },
       [](Ctx& c) {
         c.u.close_s();
         c.s.set_menu_lock(false);
         c.u.close_animate(c.u.config);
         c.u.hide_after(c.u.config, 0.5f);
       }},
      {is("retun3"), always,
       [](Ctx& c) {
         c.u.close_animate(c.u.k_o_pane);
         c.s.set_panel_lock(false);
         c.u.close_s();
         c.u.hide_after(c.u.k_o_pane, 0.5f);
       }},
      {is("ok_poi"), always,
       [](Ctx& c) {
         c.u.close_animate(c.u.k_o_pane);
         c.s.set_panel_lock(false);
         c.s.set_menu_lock(false);
         if (c.h) c.h->camera_start();
         c.u.close_s();
         if (c.h && c.h->level_up_state() == 3) c.h->open_level_up();
         c.u.hide_after(c.u.k_o_pane, 0.5f);
       }},
      // The settings page opens and closes as the music page does.
      {is("set_retun"), [](Ctx& c) { return c.finished(); },
       [](Ctx& c) {
         c.u.close_s();
         show(c.u.c_settings, false);
         show(c.u.c_push1, true);
       }},
      {is("k_retun1"), [](Ctx& c) { return c.finished(); },
       [](Ctx& c) {
         c.u.close_s();
         show(c.u.c_push2, false);
         show(c.u.c_push1, true);
         show(c.u.c_push3, false);
       }},
      {is("k_retun2"), [](Ctx& c) { return !c.panel_locked() && c.finished(); },
       [](Ctx& c) {
         c.u.close_s();
         c.u.swap(c.u.k1_panel, c.u.kurage_dashi);
       }},
      {family("bgkou_", "", 1, 9), [](Ctx& c) { return !c.panel_locked() && !c.u.kou; },
       [](Ctx& c) {
         c.s.set_panel_lock(true);
         c.u.open_s();
         show(c.u.k1_panel, true);
       }},
      {is("shop"), [](Ctx& c) { return c.finished() && !c.panel_locked() && !c.u.retray_f; },
       [](Ctx& c) {
         c.s.set_menu_lock(false);
         c.u.retray_f = true;
         c.u.open_s();
         fade_to(c.w, "shop_main");
       }},
      {is("more"), [](Ctx& c) { return c.finished() && !c.panel_locked(); },
       [](Ctx& c) {
         c.s.set_menu_lock(false);
         c.u.open_s();
         c.s.leave_for_link();
         c.u.open_link("link_developer");
       }},
      {is("tolvane"), always,
       [](Ctx& c) {
         c.s.leave_for_link();
         c.u.open_link("link_developer");
       }},
      {is("more_game"), [](Ctx& c) { return c.finished() && !c.panel_locked(); },
       [](Ctx& c) {
         c.s.leave_for_rewarded_interstitial();
         c.u.interstitial2();
       }},
      {is("koukoku"), [](Ctx& c) { return c.finished(); },
       [](Ctx& c) {
         c.s.leave_for_ad();
         if (c.u.VideoAdPlacement_) c.u.VideoAdPlacement_->ShowDirectPlay();
       }},
      {is("hint"), [](Ctx& c) { return c.finished(); }, [](Ctx& c) { c.u.swap(c.u.config, c.u.hint_panel); }},
      {is("privacy"), [](Ctx& c) { return !c.menu_locked(); }, [](Ctx& c) { c.u.open_link("link_privacy"); }},
      {is("kansyou"), [](Ctx& c) { return c.finished(); },
       [](Ctx& c) {
         c.u.close_animate(c.u.config);
         c.u.open_s();
         c.u.hide_after(c.u.config, 0.5f);
         show(c.u.ui_top, false);
         show(c.u.cap, true);
       }},
      {is("kou_ok"), always,
       [](Ctx& c) {
         c.u.open_s();
         show(c.u.kurage_dashi, true);
         c.u.close_animate(c.u.k_o_pane);
         c.u.hide_after(c.u.k_o_pane, 0.5f);
       }},
      {is("main_kura"), [](Ctx& c) { return !c.menu_locked() || c.finished(); },
       [](Ctx& c) {
         c.u.open_s();
         c.s.set_menu_lock(false);  // the menu is left behind: the shop's own buttons and way back work
         fade_to(c.w, "shop_kurage");
       }},
      {is("main_kura2"), [](Ctx& c) { return !c.menu_locked() || c.finished(); },
       [](Ctx& c) {
         c.u.open_s();
         c.s.set_menu_lock(false);  // the menu is left behind: the shop's own buttons and way back work
         fade_to(c.w, "shop_kurage2");
       }},
      {family("kura", "n", 1, 8),
       [](Ctx& c) {
         int* pn = c.s.kurage_pn(number_in(c.name, "kura", "n", 1, 8));
         return !c.menu_locked() && c.finished() && pn && *pn == 0;
       },
       [](Ctx& c) {
         c.s.set_menu_lock(true);
         c.u.open_s();
         show(c.u.k1_panel, true);
       }},
      {is("kura_n"), always,
       [](Ctx& c) {
         c.s.set_menu_lock(false);
         c.s.set_panel_lock(false);
         c.u.close_animate(c.u.k_o_pane);
         c.u.close_s();
       }},
      {family("kura", "_yn", 1, 8), always,
       [](Ctx& c) {
         const int n = number_in(c.name, "kura", "_yn", 1, 8);
         c.u.start_sequence(c.u.kurage_kounyu2(c.s.k_nprice(n), n));
       }},
      {is("ok_name"), always,
       [](Ctx& c) {
         c.u.open_s();
         c.u.swap(c.u.k_o_pane, c.u.kura_kounyu);
       }},
      {is("ok_name2"), always,
       [](Ctx& c) {
         c.s.set_menu_lock(false);
         c.u.open_s();
         c.u.name_keisan2();
       }},
      {is("name_no"), always,
       [](Ctx& c) {
         c.s.set_menu_lock(false);
         c.u.close_s();
         c.u.name_modosu();
       }},
      {is("kura_name_y"), always,
       [](Ctx& c) {
         c.u.open_s();
         c.u.swap(c.u.k_o_pane, c.u.name_in);
       }},
      {is("kura_name_n"), always,
       [](Ctx& c) {
         c.u.open_s();
         c.u.swap(c.u.k_o_pane, c.u.kura_kounyu);
       }},
      {is("main_bg"), [](Ctx& c) { return c.finished(); },
       [](Ctx& c) {
         c.u.open_s();
         c.s.set_menu_lock(false);
         log_line("push_ui", "shop_bg");
         fade_to(c.w, "shop_bg");
       }},
      {one_of({"kurage_i", "nakama", "bg_i"}), [](Ctx& c) { return c.finished() && !c.panel_locked(); },
       [](Ctx& c) {
         c.s.set_menu_lock(true);
         c.u.open_s();
         c.u.swap(c.u.config, c.u.kurage_dashi);
       }},
      {is("settings"), [](Ctx& c) { return c.finished() && !c.panel_locked(); },
       [](Ctx& c) {
         c.s.set_menu_lock(true);
         c.u.open_s();
         show(c.u.c_settings, true);
         show(c.u.c_push1, false);
       }},
      {is("ongaku"), [](Ctx& c) { return c.finished() && !c.panel_locked(); },
       [](Ctx& c) {
         c.s.set_menu_lock(true);
         c.u.open_s();
         show(c.u.c_push2, true);
         show(c.u.c_push1, false);
       }},
      {is("k_modo"), always, [](Ctx& c) { c.u.swap(c.u.kurage_dashi, c.u.config); }},
      {family("k_", "", 1, 10), always,
       [](Ctx& c) {
         c.u.open_s();
         c.u.swap(c.u.k_o_pane, c.u.k1_panel);
       }},
      {is("sai_no"), always,
       [](Ctx& c) {
         c.u.close_s();
         c.s.set_menu_lock(false);
         c.u.close_animate(c.u.k_o_pane);
         c.u.hide_after(c.u.k_o_pane, 0.5f);
       }},
      // The more-games row: ten buttons "more_app1" .. "more_app10", each opening its
      // store link "link_store_N" from the settings.
      {family("more_app", "", 1, 10), always,
       [](Ctx& c) {
         c.s.leave_for_ad();
         c.u.open_s();
         c.u.open_link("link_store_" + std::to_string(number_in(c.name, "more_app", "", 1, 10)));
       }},
      {is("review"), [](Ctx& c) { return !c.menu_locked(); },
       [](Ctx& c) {
         c.u.open_s();
         c.s.leave_for_ad();
         c.u.open_link("link_review");
       }},
      {is("o_games"), [](Ctx& c) { return !c.menu_locked(); },
       [](Ctx& c) {
         c.u.open_s();
         c.u.interstitial2();
       }},
      {is("retray"),
       [](Ctx& c) {
         return !c.panel_locked() && !c.u.retray_f && (c.s.tutorial_at(TutorialStep::view_switched) || c.finished());
       },
       [](Ctx& c) {
         c.u.open_s();
         c.s.set_panel_lock(true);
         c.u.retray_f = true;
         c.s.set_menu_lock(false);
         c.set_start_cam(true);
         if (c.finished() && c.u.AdDisplayScript_) c.u.AdDisplayScript_->dest();
         fade_to(c.w, "esa");
       }},
      {is("n_botton"), [](Ctx& c) { return c.s.state().n_f == NamingWindow::closed; },
       [](Ctx& c) {
         c.s.set_naming_state(NamingWindow::open);
         // Reopened while it closes: the pending hide (on the close button) is called
         // off and the window opens again instead of vanishing under an open state.
         for (push_ui* u : c.w.find_components<push_ui>(true))
           if (u->rank_w == c.u.rank_w) u->cancel_invoke("kesu");
         if (c.u.rank_w && c.u.rank_w->active())
           if (Animator* a = c.u.rank_w->get<Animator>(); a && a->current_state() == "close") a->play("open");
         show(c.u.rank_w, true);
       }},
      {is("ok_play"), always,
       [](Ctx& c) {
         c.s.set_naming_state(NamingWindow::closed);
         c.u.open_s();
         c.u.close_animate(c.u.rank_w);
         c.u.invoke("kesu", 1.0f);
       }},
  };

  for (const Row& r : table) {
    if (!r.matches(name)) continue;
    if (!r.accepted(ctx)) return false;
    r.run(ctx);
    return true;
  }
  return false;
}

// ---- 4. revival, the clock shift, the name and the background marks ----

// The shark died of hunger: both clocks start again, the aquarium goes back to the
// first level with a new small shark, and the death window closes.
void push_ui::revive() {
  // A second click while the death window closes would spawn a second shark.
  if (config)
    if (Animator* a = config->get<Animator>(); a && config->active() && a->current_state() == "close") return;
  q::score* s = record();
  // Both clocks, the fullness and the level start again as one change of the save.
  WriteGroup group(world().store());
  if (q::tes_timer3* t3 = fullness_clock()) t3->reset();
  if (q::tes_timer4* t4 = growth_clock()) t4->reset();
  AquariumControl* h = manager();
  if (h) h->camera_start();
  if (s)
    s->revive();
  else
    journal::note(world(), journal::kRevival);
  if (h) h->spawn_shark();
  close_animate(config);
  close_s();
  if (s) {
    s->set_menu_lock(false);
    s->set_panel_lock(false);
  }
  hide_after(config, 0.5f);
}

// The fullness clock's start moves later by the time since the feeding scene was
// entered. Both values are written before the button can be reached in play; a save
// that lacks either (or holds something that is not a tick count) keeps its start.
void push_ui::shift_fullness_clock() {
  PrefStore& st = world().store();
  now_ = world().clock().now();
  std::optional<DateTime> start = parse_tick_string(st.get_string(key::startDateTime_m));
  std::optional<DateTime> middle = parse_tick_string(st.get_string(key::midleDateTime));
  if (!start || !middle) {
    log_line("push_ui", std::string("the fullness clock keeps its start: ") +
                            (!start ? "\"startDateTime_m\"" : "\"midleDateTime\"") + " is not a stored date-time");
    return;
  }
  startDateTime_m = *start;
  midleDateTime = *middle;
  startDateTime_m = startDateTime_m + (now_ - midleDateTime);
  st.set_string(key::startDateTime_m, to_tick_string(startDateTime_m));
}

void push_ui::name_keisan2() {
  std::string text = name_input ? name_input->text() : std::string();
  {
    WriteGroup group(world().store());  // the name and its row in the history together
    if (text != world().store().get_string(key::k_name1_1)) journal::note(world(), journal::kName, 0.0, text);
    world().store().set_string(key::k_name1_1, text);
  }
  call_on(k_name, "name_henkou");
  show(c_push2, false);
  show(c_push1, true);
  show(c_push3, false);
}

// Cancel on the naming page: the field shows the stored name again and the page
// closes, so the name stays as it was.
void push_ui::name_modosu() {
  if (TextInput* t = name_input.get()) t->fill(world().store().get_string(key::k_name1_1));
  show(c_push2, false);
  show(c_push1, true);
  show(c_push3, false);
}

void push_ui::bg_kakunin() {
  const int n = number_in(object().name(), "bgkou_", "", 1, 9);
  q::score* s = n ? record() : nullptr;
  int* owned = s ? s->bg(n) : nullptr;
  if (!owned) return;
  if (*owned == 1) {
    show(kakaku, false);
    show(kakaku_n, true);
    kou = true;
  } else if (*owned == 0) {
    show(kakaku, true);
    show(kakaku_n, false);
  }
}

// ---- 5. bindings ----

void push_ui::fal_k_named(const std::string& args) {
  std::istringstream in(args);
  std::string name, on;
  float t = 0;
  if (!(in >> name >> t >> on) || (on != "on" && on != "off") || !(t >= 0)) {
    log_line("push_ui", "fal_k wants \"NAME SECONDS on|off\", got \"" + args + "\"");
    return;
  }
  Object* o = object_named(name);
  start_sequence(fal_k(o ? o->ref() : Ref<Object>(), t, on == "on"));
}

void push_ui::open_close_named(const std::string& args) {
  std::istringstream in(args);
  std::string e, s;
  if (!(in >> e >> s)) {
    log_line("push_ui", "open_close wants \"CLOSED OPENED\", got \"" + args + "\"");
    return;
  }
  Object* eo = object_named(e);
  Object* so = object_named(s);
  start_sequence(open_close(eo ? eo->ref() : Ref<Object>(), so ? so->ref() : Ref<Object>()));
}

void push_ui::describe(TypeBuilder<push_ui>& t) {
  t.field("c_push1", &push_ui::c_push1)
      .field("c_push2", &push_ui::c_push2)
      .field("c_push3", &push_ui::c_push3)
      .field("c_push4", &push_ui::c_push4)
      .field("c_settings", &push_ui::c_settings)
      .field("config", &push_ui::config)
      .field("ui_top", &push_ui::ui_top)
      .field("cap", &push_ui::cap)
      .field("kurage_dashi", &push_ui::kurage_dashi)
      .field("k1_panel", &push_ui::k1_panel)
      .field("k_o_pane", &push_ui::k_o_pane)
      .field("k_o_pane2", &push_ui::k_o_pane2)
      .field("kura_tarinai", &push_ui::kura_tarinai)
      .field("kura_kounyu", &push_ui::kura_kounyu)
      .field("name_in", &push_ui::name_in)
      .field("hint_panel", &push_ui::hint_panel)
      .field("name_input", &push_ui::name_input)
      .field("kakaku", &push_ui::kakaku)
      .field("kakaku_n", &push_ui::kakaku_n)
      .field("kou", &push_ui::kou)
      .field("haichi", &push_ui::haichi)
      .field("open_se", &push_ui::open_se)
      .field("close_se", &push_ui::close_se)
      .field("water_se", &push_ui::water_se)
      .field("se_i", &push_ui::se_i)
      .field("sumi", &push_ui::sumi)
      .field("rank_w", &push_ui::rank_w)
      .field("k_name", &push_ui::k_name)
      .field("esa_ui", &push_ui::esa_ui)
      .field("tes_timer3", &push_ui::tes_timer3)
      .field("tes_timer4", &push_ui::tes_timer4)
      .field("retray_f", &push_ui::retray_f)
      .field("store_o", &push_ui::store_o)
      .field("pool_f_r", &push_ui::pool_f_r)
      .field("pool_f_l", &push_ui::pool_f_l)
      .field("obj_t", &push_ui::obj_t)
      .field("obj_t2", &push_ui::obj_t2)
      .readonly("startDateTime_m", [](const push_ui& u) { return to_tick_string(u.startDateTime_m); })
      .method("open_s", &push_ui::open_s)
      .method("close_s", &push_ui::close_s)
      .method("water_s", &push_ui::water_s)
      .method("bg_kakunin", &push_ui::bg_kakunin)
      .method("name_keisan2", &push_ui::name_keisan2)
      .method("kesu", &push_ui::kesu)
      .method("naiyou", &push_ui::naiyou)
      .method("push_off1", &push_ui::push_off1)
      .method("push_off2", &push_ui::push_off2)
      .method("revive", &push_ui::revive)
      .method("shift_fullness_clock", &push_ui::shift_fullness_clock)
      .method("fal_k", &push_ui::fal_k_named)
      .method("open_close", &push_ui::open_close_named);
}

}  // namespace q
