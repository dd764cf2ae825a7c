// The journal window. Sections: 1. what the plots show - 2. drawing a plot with our
// own panels and labels - 3. the window - 4. the buttons.
#include "naming/nikki.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/anim/animator.h"
#include "platform/clock/clock.h"
#include "platform/core/log.h"
#include "platform/services/services.h"
#include "state/journal.h"
#include "state/save_keys.h"
#include "state/score.h"

namespace q {

// ---- 1. what the plots show ----

namespace nikki_data {

// Tries multiples of the power of ten at or below top and takes the first that needs at most five
// steps. For 37 the power is 10: a step of 5 would need 7.4 steps, a step of 10 needs 3.7, so the
// result is 10.
double nice_step(double top) {
  // Written as a negation so that NaN, like zero and negative values, gets the step 1.
  if (!(top > 0)) return 1;
  const double p = std::pow(10.0, std::floor(std::log10(top)));
  for (double m : {0.5, 1.0, 2.0, 5.0, 10.0})
    if (top / (m * p) <= 5) return m * p;
  return 10 * p;
}

// Compares calendar days of the tick count, not elapsed hours: an hour before a day boundary is
// day 1 and an hour after it is already day 2. A moment before start is held at day 1.
int day_of(std::int64_t at, std::int64_t start) {
  return static_cast<int>(std::max<std::int64_t>(0, at / kTicksPerDay - start / kTicksPerDay)) + 1;
}

namespace {

std::string day_text(int day, bool ja) { return ja ? std::to_string(day) + "日目" : "Day " + std::to_string(day); }

// Rounds instead of cutting off: 2.7 becomes "3".
std::string whole(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}

// Keeps at most `columns` points, the largest of each column, so a long life stays
// a readable line of dots.
std::vector<Point> thin(std::vector<Point> pts, int columns) {
  std::vector<Point> out;
  // Only the column opened last is compared, so the points must arrive sorted by x.
  int last = -1;
  for (const Point& p : pts) {
    // With 120 columns, x 0.5 falls in column 60. An x of exactly 1.0 gives 120, a column of its
    // own, so the closing point is not merged into the ones just before it.
    const int col = static_cast<int>(p.x * columns);
    if (col == last && !out.empty()) {
      // The x of the column's first point stays, so a merged dot can pair that x with the height
      // of a later sample.
      out.back().y = std::max(out.back().y, p.y);
    } else {
      out.push_back(p);
      last = col;
    }
  }
  return out;
}

}  // namespace

// Works in fractions of the plot: x is the share of the span since start, y the length divided by
// the axis top. The current length closes the line at x 1, so there is a point to draw even when
// the history is empty.
Plot length_plot(const std::vector<JournalRow>& rows, std::int64_t start, std::int64_t now, double length_now,
                 bool ja) {
  Plot plot;
  // The minimum of one day keeps x_of from dividing by zero when start equals now.
  const std::int64_t span = std::max<std::int64_t>(now - start, kTicksPerDay);
  auto x_of = [&](std::int64_t at) { return std::clamp(static_cast<double>(at - start) / span, 0.0, 1.0); };
  double top = length_now;
  for (const JournalRow& r : rows)
    if (r.kind == journal::kLength && std::isfinite(r.value)) top = std::max(top, r.value);
  const double step = nice_step(top);
  // Rounds top up to a whole number of steps, so the highest grid line is the plot's upper edge:
  // 37 with step 10 gives 40. When top is 0 the rounding gives 0, and the max makes it one step,
  // because ymax is divided by below.
  const double ymax = std::max(step, std::ceil(top / step) * step);
  std::vector<Point> pts;
  for (const JournalRow& r : rows) {
    if (r.at < start || r.at > now) continue;
    if (r.kind == journal::kLength && std::isfinite(r.value)) pts.push_back({x_of(r.at), r.value / ymax});
    // The stored level is shown one higher: a value of 2 becomes "Lv3".
    if (r.kind == journal::kLevel) plot.marks.push_back({x_of(r.at), "Lv" + whole(r.value + 1)});
  }
  pts.push_back({1.0, length_now / ymax});
  // thin needs ascending x. The stable sort keeps samples with the same x in history order, and
  // the current value, added last, stays at the end.
  std::stable_sort(pts.begin(), pts.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
  plot.line = thin(std::move(pts), 120);
  // Half a step of slack keeps rounding in the repeated addition from losing the top tick.
  for (double v = 0; v <= ymax + step / 2; v += step) plot.yticks.push_back({v / ymax, whole(v)});
  const int last = day_of(now, start);
  plot.xticks.push_back({0.0, day_text(1, ja)});
  // With two days the middle label would repeat one of the ends; with three it falls on day 2. On
  // day 1 the first label stands alone.
  if (last >= 3) plot.xticks.push_back({x_of(start + span / 2), day_text(day_of(start + span / 2, start), ja)});
  if (last >= 2) plot.xticks.push_back({1.0, day_text(last, ja)});
  return plot;
}

// The window is fixed at three days, so a younger shark's line begins partway across. Rows outside
// it are dropped, not moved to the edge, and the current fullness closes the line at x 1.
Plot fullness_plot(const std::vector<JournalRow>& rows, std::int64_t now, int fullness_now, bool ja) {
  Plot plot;
  const std::int64_t span = 3 * kTicksPerDay;
  const std::int64_t from = now - span;
  auto x_of = [&](std::int64_t at) { return static_cast<double>(at - from) / span; };
  std::vector<Point> pts;
  for (const JournalRow& r : rows) {
    if (r.at < from || r.at > now || !std::isfinite(r.value)) continue;
    const double y = std::clamp(r.value, 0.0, 100.0) / 100.0;
    if (r.kind == journal::kFullness) pts.push_back({x_of(r.at), y});
    // A meal's value is on the same scale as a fullness sample, so it joins the line as well as
    // the dots, and the line passes its height there. The dots are not thinned.
    if (r.kind == journal::kMeal) {
      pts.push_back({x_of(r.at), y});
      plot.dots.push_back({x_of(r.at), y});
    }
  }
  pts.push_back({1.0, std::clamp(fullness_now, 0, 100) / 100.0});
  std::stable_sort(pts.begin(), pts.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
  plot.line = thin(std::move(pts), 120);
  for (int v = 0; v <= 100; v += 50) plot.yticks.push_back({v / 100.0, std::to_string(v) + "%"});
  const char* en[] = {"3d ago", "2d ago", "1d ago", "now"};
  const char* jp[] = {"3日前", "2日前", "1日前", "いま"};
  // Three days have four boundaries, at 0, 1/3, 2/3 and 1 of the width.
  for (int i = 0; i < 4; ++i) plot.xticks.push_back({i / 3.0, ja ? jp[i] : en[i]});
  return plot;
}

}  // namespace nikki_data

// ---- 2. drawing a plot with our own panels and labels ----

namespace {

const Color kAxis{0.86f, 0.93f, 1.0f, 0.85f};
const Color kGrid{0.86f, 0.93f, 1.0f, 0.18f};
const Color kLine{0.37f, 0.83f, 0.88f, 1.0f};   // turquoise
const Color kMeal{1.0f, 0.541f, 0.396f, 1.0f};  // coral
const Color kLevel{1.0f, 0.835f, 0.31f, 1.0f};  // gold
const Color kText{0.96f, 0.95f, 0.91f, 1.0f};

// Room inside a plot's panel for its tick labels.
constexpr float kLeft = 84, kRight = 30, kBottom = 44, kTop = 44;

// Creates the pieces of one plot as children of area and notes each in made, which is how
// nikki::clear finds them later. It holds references, so it must not outlive the draw call that
// sets it up.
struct Painter {
  World& w;
  Object& area;
  std::vector<Ref<Object>>& made;
  std::string prefix;
  Vec2 size;

  // Maps plot fractions to a position measured from the panel's centre, inside the margins. In a
  // 480 by 240 panel (0, 0) becomes (-156, -76) and (1, 1) becomes (210, 76).
  Vec2 at(double fx, double fy) const {
    const float iw = size.x - kLeft - kRight, ih = size.y - kBottom - kTop;
    return {-size.x / 2 + kLeft + static_cast<float>(fx) * iw, -size.y / 2 + kBottom + static_cast<float>(fy) * ih};
  }
  Object& make(const std::string& name, Vec2 pos) {
    Object& o = w.create(prefix + name, &area);
    o.set_local_position(Vec3(pos.x, pos.y, 0));
    made.push_back(o.ref());
    return o;
  }
  void rect(const std::string& name, Vec2 centre, Vec2 sz, Color c, float radius) {
    Panel* p = make(name, centre).add<Panel>();
    p->size = sz;
    p->color = c;
    p->corner_radius = radius;
  }
  void label(const std::string& name, Vec2 centre, Vec2 sz, const std::string& text, float font, Color c, Align al) {
    Label* l = make(name, centre).add<Label>();
    l->text = text;
    l->size = sz;
    l->font_size = font;
    l->color = c;
    l->align = al;
  }
};

void draw(World& w, Object& area, const std::string& prefix, const nikki_data::Plot& plot,
          std::vector<Ref<Object>>& made) {
  Panel* bg = area.get<Panel>();
  // An area without a Panel is drawn as if it were 480 by 240.
  Painter p{w, area, made, prefix, bg ? bg->size : Vec2{480, 240}};
  const Vec2 o = p.at(0, 0), x1 = p.at(1, 0), y1 = p.at(0, 1);
  const float iw = x1.x - o.x, ih = y1.y - o.y;
  // Restarts for each kind of piece; the word before the number keeps the names apart.
  int n = 0;
  for (const auto& t : plot.yticks) {
    const Vec2 c = p.at(0, t.at);
    // The tick at 0 gets no grid line, as the x axis is drawn there.
    if (t.at > 0) p.rect("grid" + std::to_string(n), {o.x + iw / 2, c.y}, {iw, 1}, kGrid, 0);
    p.label("y" + std::to_string(n++), {o.x - 42, c.y}, {74, 28}, t.text, 22, kText, Align::Right);
  }
  p.rect("xaxis", {o.x + iw / 2, o.y}, {iw, 2}, kAxis, 0);
  p.rect("yaxis", {o.x, o.y + ih / 2}, {2, ih}, kAxis, 0);
  n = 0;
  for (const auto& t : plot.xticks) {
    const Vec2 c = p.at(t.at, 0);
    // Labels at the ends sit inward, so they never stick out of the panel.
    const Align al = t.at <= 0.01 ? Align::Left : t.at >= 0.99 ? Align::Right : Align::Center;
    // The shift is half the label's width of 90, so a left-aligned label begins at its tick and a
    // right-aligned one ends there.
    const float dx = al == Align::Left ? 45 : al == Align::Right ? -45 : 0;
    p.rect("xt" + std::to_string(n), {c.x, o.y - 5}, {2, 8}, kAxis, 0);
    p.label("x" + std::to_string(n++), {c.x + dx, o.y - 27}, {90, 28}, t.text, 22, kText, al);
  }
  n = 0;
  for (const auto& m : plot.marks) {
    // The label is centred 36 to the right of this line, a gap of 4 plus half its width of 64, but
    // is stopped 32 short of the right edge so that it ends inside the plot.
    const Vec2 c = p.at(m.x, 0);
    p.rect("level" + std::to_string(n), {c.x, o.y + ih / 2}, {2, ih}, kLevel, 0);
    // Side by side levels take turns at two heights, so their labels stay apart.
    p.label("lv" + std::to_string(n), {std::min(c.x + 4 + 32, o.x + iw - 32), o.y + ih - 14 - 28.0f * (n % 2)},
            {64, 28}, m.text, 22, kLevel, Align::Left);
    ++n;
  }
  n = 0;
  // A corner radius of half the size makes the square a round dot.
  for (const auto& pt : plot.line) p.rect("pt" + std::to_string(n++), p.at(pt.x, pt.y), {5, 5}, kLine, 2.5f);
  n = 0;
  for (const auto& pt : plot.dots) p.rect("meal" + std::to_string(n++), p.at(pt.x, pt.y), {11, 11}, kMeal, 5.5f);
}

}  // namespace

// ---- 3. the window ----

bool nikki::japanese() const {
  // Without services or a language setting the window falls back to English.
  const Services* s = world().links().services;
  return s && s->language && s->language->is_japanese();
}

// Numbers in the keys count from 1 and the lists from 0, so "kurage3_1_pn" gives the third name.
// An unknown key, or a number beyond the list, comes back as the key itself, so the moment still
// has some text.
std::string nikki::item_name(const std::string& key) const {
  const bool ja = japanese();
  int n = 0;
  // sscanf reports 1 as soon as the number is read; what follows the number is not compared.
  if (std::sscanf(key.c_str(), "kurage%d_1_pn", &n) == 1) {
    const auto& names = ja ? kurage_ja : kurage_en;
    if (n >= 1 && n <= static_cast<int>(names.size())) return names[static_cast<std::size_t>(n - 1)];
  } else if (std::sscanf(key.c_str(), "pool_p%d", &n) == 1) {
    const auto& names = ja ? pool_ja : pool_en;
    if (n >= 1 && n <= static_cast<int>(names.size())) return names[static_cast<std::size_t>(n - 1)];
  }
  return key;
}

// A thumbnail is listed as well as the button it sits on, so an entry may already be gone when its
// turn comes; the lookup skips it.
void nikki::clear() {
  for (Ref<Object>& r : made_)
    if (Object* o = r.get()) world().destroy(o);
  made_.clear();
}

void nikki::on_activate() { rebuild(); }

// Removes the previous pieces first, because the new ones reuse their names. Each label, plot and
// strip is optional: an unset one is passed over and the rest is still filled.
void nikki::rebuild() {
  clear();
  World& w = world();
  const bool ja = japanese();
  const std::vector<JournalRow> rows = w.store().journal();
  const std::int64_t now = w.clock().now().ticks();
  // The first arrival in the history sets day 1. With no rows at all start stays at now, which
  // makes the days together 1.
  std::int64_t start = now;
  for (const JournalRow& r : rows)
    if (r.kind == journal::kArrival) {
      start = r.at;
      break;
    }
  if (start == now && !rows.empty()) start = std::min(now, rows.front().at);  // a save from before the journal
  const q::score* s = q::score::of(w);
  const double length_now = s ? s->state().taicyou_h : 0.0;
  const int fullness_now = s ? s->state().manpuku_dosu : 0;

  // The numbers.
  int meal_count = 0;
  // Begins at the current length, so a length not yet recorded still counts as the longest.
  double most = length_now;
  for (const JournalRow& r : rows) {
    if (r.kind == journal::kMeal) ++meal_count;
    if (r.kind == journal::kLength && std::isfinite(r.value)) most = std::max(most, r.value);
  }
  // Counts kinds, not pieces: each comparison adds 0 or 1, so three of the same item add 1.
  int owned = 0;
  if (s)
    for (int i = 0; i < GameState::kItems; ++i) owned += (s->state().kurage_pn[i] >= 1) + (s->state().pool_p[i] >= 1);
  const int together = nikki_data::day_of(now, start);
  char len[32];
  std::snprintf(len, sizeof len, "%.0f", most);
  if (Label* l = days.get()) l->text = std::to_string(together);
  if (Label* l = meals.get()) l->text = std::to_string(meal_count);
  if (Label* l = longest.get()) l->text = len;
  if (Label* l = items.get()) l->text = std::to_string(owned);

  // The plots.
  if (Object* a = len_plot.get()) draw(w, *a, "len_", nikki_data::length_plot(rows, start, now, length_now, ja), made_);
  // The prefix keeps this plot's object names apart from those of the length plot.
  if (Object* a = full_plot.get()) draw(w, *a, "full_", nikki_data::fullness_plot(rows, now, fullness_now, ja), made_);

  // The moments, oldest first, the latest few.
  std::vector<std::string> lines;
  // Takes the rows in stored order, which must be oldest first for the last lines to be the
  // latest. Kinds without a branch here, such as meals and photos, add no line.
  for (const JournalRow& r : rows) {
    const std::string day = ja ? std::to_string(nikki_data::day_of(r.at, start)) + "日目: "
                               : "Day " + std::to_string(nikki_data::day_of(r.at, start)) + ": ";
    if (r.kind == journal::kArrival) {
      lines.push_back(day + (ja ? "水族館にやってきた" : "arrived in the aquarium"));
    } else if (r.kind == journal::kLevel) {
      char lv[16];
      std::snprintf(lv, sizeof lv, "%.0f", r.value + 1);
      lines.push_back(day + (ja ? std::string("レベル") + lv + "に育った" : std::string("grew to level ") + lv));
    } else if (r.kind == journal::kFirstUse) {
      const std::string name = item_name(r.detail);
      // Homes and companions share the first-use kind; the key's prefix tells them apart.
      if (r.detail.rfind("pool_p", 0) == 0)
        lines.push_back(day + (ja ? name + "にひっこした" : "moved into a new home, the " + name));
      else
        lines.push_back(day + (ja ? name + "がなかまになった" : name + " joined"));
    } else if (r.kind == journal::kName) {
      lines.push_back(day + (ja ? "「" + r.detail + "」と名づけられた" : "was named \u201c" + r.detail + "\u201d"));
    } else if (r.kind == journal::kDeath) {
      lines.push_back(day + (ja ? "おなかがすいて力つきた" : "grew too hungry and faded away"));
    } else if (r.kind == journal::kRevival) {
      lines.push_back(day + (ja ? "もういちど元気になった" : "came back to life"));
    }
  }
  if (Label* l = moments.get()) {
    std::string text;
    const std::size_t first = lines.size() > 4 ? lines.size() - 4 : 0;
    for (std::size_t i = first; i < lines.size(); ++i) text += (text.empty() ? "" : "\n") + lines[i];
    l->text = text.empty() ? (ja ? "思い出はここにたまっていきます" : "Moments gather here as your shark lives") : text;
  }

  // The photos, newest first.
  if (Object* st = strip.get()) {
    // Without a capture service the files cannot be looked up, and the photos are listed
    // unchecked.
    ScreenCapture* cap = w.links().services ? w.services().capture : nullptr;
    std::vector<std::string> shown;
    // Walks back from the newest row. A missing file or a repeated path takes no place, so an
    // older photo moves up instead.
    for (auto it = rows.rbegin(); it != rows.rend() && static_cast<int>(shown.size()) < photos_shown; ++it)
      if (it->kind == journal::kPhoto && (!cap || cap->exists(it->detail)) &&
          std::find(shown.begin(), shown.end(), it->detail) == shown.end())
        shown.push_back(it->detail);
    Panel* bg = st->get<Panel>();
    const float width = bg ? bg->size.x : 480;
    // The max avoids dividing by zero when photos_shown is 0.
    const float cell = width / static_cast<float>(std::max(1, photos_shown));
    for (std::size_t i = 0; i < shown.size(); ++i) {
      Object& b = w.create("j_photo" + std::to_string(i + 1), st);
      // Places each photo in the middle of its cell: a strip 480 wide with four cells has centres
      // at -180, -60, 60 and 180.
      b.set_local_position(Vec3(-width / 2 + cell * (static_cast<float>(i) + 0.5f), 0, 0));
      made_.push_back(b.ref());
      Button* btn = b.add<Button>();
      btn->size = {cell - 14, 84};
      btn->color = {0.9f, 0.95f, 0.96f, 1};
      b.add<nikki_photo>()->path = shown[i];
      Object& pic = w.create("j_thumb" + std::to_string(i + 1), &b);
      made_.push_back(pic.ref());
      Image* im = pic.add<Image>();
      // Smaller than the button by 8 each way, so the button's colour frames the picture.
      im->size = {cell - 22, 76};
      im->sprite = "photo:" + shown[i];
      im->color = {0.37f, 0.62f, 0.8f, 1};
    }
    if (shown.empty()) {
      Object& o = w.create("j_no_photo", st);
      made_.push_back(o.ref());
      Label* l = o.add<Label>();
      l->text = ja ? "カメラのボタンでとった写真がここにならびます" : "Photos from the camera button line up here";
      l->size = {width - 20, 64};
      l->font_size = 22;
    }
  }
}

void nikki::describe(TypeBuilder<nikki>& t) {
  t.field("len_plot", &nikki::len_plot)
      .field("full_plot", &nikki::full_plot)
      .field("strip", &nikki::strip)
      .field("moments", &nikki::moments)
      .field("days", &nikki::days)
      .field("meals", &nikki::meals)
      .field("longest", &nikki::longest)
      .field("items", &nikki::items)
      .field("kurage_ja", &nikki::kurage_ja)
      .field("kurage_en", &nikki::kurage_en)
      .field("pool_ja", &nikki::pool_ja)
      .field("pool_en", &nikki::pool_en)
      .field("photos_shown", &nikki::photos_shown);
}

// ---- 4. the buttons ----

Object* nikki_b::target() {
  // Searches only while the reference is empty and keeps what it finds. Asking for a nikki
  // component passes over other objects that happen to have the same name.
  if (!window)
    for (Object* o : world().objects())
      if (o->name() == "journal_w" && !o->doomed() && o->get<nikki>()) window = o->ref();
  return window.get();
}

// Serves both buttons, told apart by close. Closing releases the panel lock at once, while the
// window itself stays until hide_f has run.
void nikki_b::on_click() {
  Object* win = target();
  if (!win) return;
  q::score* s = q::score::of(world());
  if (open_se) world().spawn(open_se);
  if (close) {
    if (Animator* a = win->get<Animator>()) a->play("close");
    // Drops a hide still waiting from an earlier close, so the window gets the full delay for this
    // one.
    cancel_invoke("hide_f");
    invoke("hide_f", 0.5f);
    if (s) s->set_panel_lock(false);
    return;
  }
  if (s && s->state().b_rock2) return;  // another window is in front
  if (s) s->set_panel_lock(true);
  // A window can still be active here, for instance while its close animation runs. Activating it
  // would then change nothing, so the content is rebuilt directly; otherwise on_activate does it.
  if (win->active()) {
    if (nikki* n = win->get<nikki>()) n->rebuild();
  } else {
    win->set_active(true);
  }
  if (Animator* a = win->get<Animator>()) a->play("open");
}

// Hides the window only if its animator is still in "close". A window without an animator is
// hidden regardless.
void nikki_b::hide_f() {
  Object* win = target();
  if (!win) return;
  if (Animator* a = win->get<Animator>(); a && a->current_state() != "close") return;  // opened again meanwhile
  win->set_active(false);
}

void nikki_b::describe(TypeBuilder<nikki_b>& t) {
  t.field("window", &nikki_b::window).field("close", &nikki_b::close).field("open_se", &nikki_b::open_se);
  t.method("hide_f", &nikki_b::hide_f);
}

void nikki_photo::on_click() {
  // With no services or no browser the click does nothing.
  Services* s = world().links().services;
  if (s && s->browser) s->browser->open_file(path);
}

void nikki_photo::describe(TypeBuilder<nikki_photo>& t) { t.field("path", &nikki_photo::path); }

}  // namespace q
