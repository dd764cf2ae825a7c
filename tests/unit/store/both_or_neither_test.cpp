// Every action of the game that changes several saved values reaches the save in one
// commit: a kill at any moment leaves the save as it was before the action or as it
// is after it, never half of it (a pool taken out of use and none put in its place,
// points spent on nothing, a meal eaten and its clock not moved).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "aquarium/aquarium_fixture.h"
#include "feeding/esa_m.h"
#include "shop/store_o.h"

namespace q::test {
namespace {

using State = std::map<std::string, std::string>;

std::string shown(const PrefEntry& e) {
  std::ostringstream s;
  switch (e.type) {
    case PrefEntry::Type::Int: s << "int " << e.i; break;
    case PrefEntry::Type::Float: s << "float " << e.f; break;
    case PrefEntry::Type::String: s << "string \"" << e.s << '"'; break;
  }
  return s.str();
}

State state_of(const PrefStore& store) {
  State s;
  for (const PrefEntry& e : store.entries()) s[e.key] = shown(e);
  const std::vector<JournalRow> rows = store.journal();
  for (std::size_t i = 0; i < rows.size(); ++i)
    s["journal/" + std::to_string(i)] = rows[i].kind + " " + std::to_string(rows[i].value) + " " + rows[i].detail;
  return s;
}

// The save as its commits: a changed value outside a group is one commit, a group is
// one at its outermost end, as the desktop save has it. A kill can land between any two.
class CommitLog final : public PrefStore {
 public:
  explicit CommitLog(MemoryStore& saved) : saved_(saved) {}
  int get_int(std::string_view k) const override { return saved_.get_int(k); }
  float get_float(std::string_view k) const override { return saved_.get_float(k); }
  std::string get_string(std::string_view k) const override { return saved_.get_string(k); }
  void set_int(std::string_view k, int v) override {
    changed(k, [&] { saved_.set_int(k, v); });
  }
  void set_float(std::string_view k, float v) override {
    changed(k, [&] { saved_.set_float(k, v); });
  }
  void set_string(std::string_view k, std::string_view v) override {
    changed(k, [&] { saved_.set_string(k, v); });
  }
  bool has(std::string_view k) const override { return saved_.has(k); }
  std::vector<PrefEntry> entries() const override { return saved_.entries(); }
  void close_clean() override { saved_.close_clean(); }
  void journal_add(const JournalRow& row) override {
    pending_.emplace("journal/" + std::to_string(saved_.journal_size()));
    saved_.journal_add(row);
    if (depth_ == 0) commit();
  }
  std::vector<JournalRow> journal() const override { return saved_.journal(); }
  void begin_group() override { ++depth_; }
  void end_group() override {
    if (depth_ > 0 && --depth_ == 0) commit();
  }

  std::vector<State> commits;

 private:
  void changed(std::string_view k, const std::function<void()>& set) {
    const int before = saved_.changes();
    set();
    if (saved_.changes() == before) return;
    pending_.emplace(k);
    if (depth_ == 0) commit();
  }
  void commit() {
    if (pending_.empty()) return;
    const State now = state_of(saved_);
    State c;
    for (const std::string& k : pending_) c[k] = now.at(k);
    commits.push_back(std::move(c));
    pending_.clear();
  }
  MemoryStore& saved_;
  int depth_ = 0;
  std::set<std::string> pending_;
};

// The game in the aquarium on a grown shark, writing through the commit log.
struct Game {
  Aquarium a;
  CommitLog log{a.store};
  Object* shop = nullptr;

  Game() { a.front_store = &log; }
  void aquarium(int fullness = 90) {
    a.grown_save(fullness);
    a.enter();
    a.frames(2);
  }
  void feeding(int fullness) {
    a.grown_save(fullness);
    a.launch();
    a.frames(1);
    ASSERT_TRUE(a.world().load_scene_now("esa"));
    a.frames(2);
    a.rec().state().manpuku_dosu = fullness;
  }
  // The shop window on the aquarium's canvas, as the menu opens it.
  void shop_window() {
    aquarium();
    shop = a.world().spawn(TemplateRef{"w_shop"}, a.world().find("Canvas"));
    ASSERT_NE(shop, nullptr);
    a.frames(1);
  }
  Object* named(const std::string& name) {
    for (Object* o : a.world().objects())
      if (!o->doomed() && o->name() == name) return o;
    return nullptr;
  }
  void click(Object* o) {
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(o->active()) << o->name() << " is not shown";
    a.world().send_click(*o);
  }
  void click(const std::string& path) { click(shop->child(path)); }
  // A list entry chosen and the next window opened, all before the action.
  void choose(const std::string& entry, const std::string& button) {
    click(entry);
    click(button);
    a.frames(1);
  }
  esa_m& food() { return *a.world().find("pos_top")->get<esa_m>(); }
};

struct Action {
  const char* what;
  std::function<void(Game&)> before;  // the game brought to the moment of the action
  std::function<void(Game&)> act;     // the action itself
  const char* row = nullptr;          // the kind of history row it adds, if any
};

const Action kActions[] = {
    {"first run", [](Game&) {}, [](Game& g) { g.a.launch(); }, "arrival"},
    {"buying a jellyfish",
     [](Game& g) {
       g.shop_window();
       g.a.rec().state().score_point = 20000;
       g.click("obj_t/scroll/o3");
     },
     [](Game& g) { g.click("obj_t/soubi/yes_o"); }, "purchase"},
    {"putting a jellyfish into use",
     [](Game& g) {
       g.shop_window();
       *g.a.rec().kurage_pn(2) = 2;
       *g.a.rec().kurage_pn(5) = 1;
       g.shop->child("obj_t")->get<store_o>()->open_r();
       g.click("obj_t/scroll/o5");
     },
     [](Game& g) { g.click("obj_t/soubi/yes_o"); }, "first_use"},
    {"buying a jellyfish and putting it into use",
     [](Game& g) {
       g.shop_window();
       *g.a.rec().kurage_pn(2) = 2;
       g.a.rec().state().score_point = 20000;
       g.shop->child("obj_t")->get<store_o>()->open_r();
       g.choose("obj_t/scroll/o3", "obj_t/soubi/yes_o");
     },
     [](Game& g) { g.click("kounyu_o/soubi_yes"); }, "first_use"},
    {"taking the jellyfish out of use (a save with two in use)",
     [](Game& g) {
       g.shop_window();
       *g.a.rec().kurage_pn(4) = 2;
       *g.a.rec().kurage_pn(6) = 2;
       g.shop->child("obj_t")->get<store_o>()->open_r();
       g.click("obj_t/scroll/o4");
     },
     [](Game& g) { g.click("obj_t/soubi/yes_o"); }},
    {"putting a pool into use",
     [](Game& g) {
       g.shop_window();
       *g.a.rec().pool_p(4) = 1;
       g.click("pool_f_r");
       g.click("obj_p/scroll/p4");
     },
     [](Game& g) { g.click("obj_p/soubi/yes_p"); }, "first_use"},
    {"buying a pool and putting it into use",
     [](Game& g) {
       g.shop_window();
       g.a.rec().state().score_point = 10000;
       g.click("pool_f_r");
       g.choose("obj_p/scroll/p4", "obj_p/soubi/yes_p");
     },
     [](Game& g) { g.click("kounyu_p/seti_yes"); }, "first_use"},
    {"revival",
     [](Game& g) {
       g.aquarium(0);
       g.named("shibou_ui")->set_active(true);
     },
     [](Game& g) { g.click(g.named("hukatu")); }, "revival"},
    {"the tutorial's end at the shop button",
     [](Game& g) {
       g.aquarium();
       g.a.rec().state().tutorial = tutorial_step(8);
       g.a.rec().state().b_rock = g.a.rec().state().b_rock2 = false;
     },
     [](Game& g) { g.click(g.named("store_w")); }},
    {"a pellet below ninety", [](Game& g) { g.feeding(50); },
     [](Game& g) { g.food().saiumidashi("jesa_w(Clone)_esa01", 50, "saiumidashi_c"); }, "meal"},
    {"a pellet at ninety", [](Game& g) { g.feeding(90); },
     [](Game& g) { g.food().saiumidashi("jesa_w(Clone)_esa01", 50, "saiumidashi_c"); }, "meal"},
    {"a fish below ninety", [](Game& g) { g.feeding(50); }, [](Game& g) { g.food().esa4_umidashi(1, 500); }, "meal"},
    {"a fish at ninety", [](Game& g) { g.feeding(95); }, [](Game& g) { g.food().esa4_umidashi(1, 500); }, "meal"},
};

TEST(BothOrNeither, AKillDuringAnyActionLeavesTheSaveBeforeOrAfterIt) {
  for (const Action& c : kActions) {
    SCOPED_TRACE(c.what);
    Game g;
    c.before(g);
    if (::testing::Test::HasFatalFailure()) continue;
    const State before = state_of(g.a.store);
    g.log.commits.clear();
    c.act(g);
    const State after = state_of(g.a.store);
    ASSERT_NE(before, after) << "the action changed nothing";
    const std::vector<JournalRow> rows = g.a.store.journal();
    if (c.row) {
      ASSERT_FALSE(rows.empty()) << "no row in the history";
      EXPECT_EQ(rows.back().kind, c.row);
    }
    State s = before;
    for (std::size_t n = 0; n + 1 < g.log.commits.size(); ++n) {
      for (const auto& [k, v] : g.log.commits[n]) s[k] = v;
      if (s == before || s == after) continue;
      std::string half;
      for (const auto& [k, v] : after)
        if (s[k] != v) half += " " + k + " is " + (s[k].empty() ? "missing" : s[k]) + " (after: " + v + ")";
      ADD_FAILURE() << "a kill after commit " << n + 1 << " of " << g.log.commits.size() << " leaves" << half;
    }
  }
}

}  // namespace
}  // namespace q::test
