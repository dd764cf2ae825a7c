#pragma once
// The journal window: the shark's life story from the save's history. Numbers (days
// together, meals, the longest it has been, items owned), a plot of body length over
// the days with the levels marked, a plot of fullness over the last three days with
// the meals as dots, the photos as a strip of thumbnails, newest first, and a timeline
// of moments. Everything is rebuilt each time the window opens, in the player's language.
//
//   nikki        on the window: fills it when it opens
//   nikki_b      on the menu's "journal" button (opens) and "journal_close" (closes)
//   nikki_photo  on each thumbnail: opens the picture in the desktop's viewer
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/store/store.h"
#include "platform/ui/ui.h"

namespace q {

class score;

class nikki : public Component {
 public:
  Ref<Object> len_plot;   // a panel the length plot is drawn on
  Ref<Object> full_plot;  // a panel the fullness plot is drawn on
  Ref<Object> strip;      // where the thumbnails go, left to right
  Ref<Label> moments;     // the timeline
  Ref<Label> days, meals, longest, items;
  // Item names in shop order, from the shop's content.
  std::vector<std::string> kurage_ja, kurage_en, pool_ja, pool_en;
  int photos_shown = 4;

  void on_activate() override;
  void rebuild();
  static void describe(TypeBuilder<nikki>& t);

 private:
  bool japanese() const;
  std::string item_name(const std::string& key) const;
  void clear();
  std::vector<Ref<Object>> made_;  // everything rebuild() added, removed by the next
};

class nikki_b : public Component {
 public:
  Ref<Object> window;  // the journal window; found by the name "journal_w" when unset
  bool close = false;  // the window's own close button
  TemplateRef open_se;

  void on_click() override;
  void hide_f();
  static void describe(TypeBuilder<nikki_b>& t);

 private:
  Object* target();
};

class nikki_photo : public Component {
 public:
  std::string path;
  void on_click() override;
  static void describe(TypeBuilder<nikki_photo>& t);
};

// ---- what the window shows, worked out from the history (kept apart for tests) ----
namespace nikki_data {

struct Point {
  double x = 0;  // 0..1 across the plot
  double y = 0;  // 0..1 up the plot
};
struct Mark {
  double x = 0;
  std::string text;
};
struct Tick {
  double at = 0;  // 0..1 along the axis
  std::string text;
};
struct Plot {
  std::vector<Point> line;  // samples, left to right
  std::vector<Point> dots;  // meals (fullness plot)
  std::vector<Mark> marks;  // levels (length plot)
  std::vector<Tick> xticks, yticks;
};

// A round step for an axis up to `top`: 1, 2 or 5 times a power of ten, giving 2 to 5 steps.
double nice_step(double top);
// Length over the days together, from `start` to `now` (ticks), levels marked.
Plot length_plot(const std::vector<JournalRow>& rows, std::int64_t start, std::int64_t now, double length_now,
                 bool japanese);
// Fullness over the three days before `now`, meals as dots.
Plot fullness_plot(const std::vector<JournalRow>& rows, std::int64_t now, int fullness_now, bool japanese);
// The day of a moment, counted from 1 on the day of `start`.
int day_of(std::int64_t at, std::int64_t start);

}  // namespace nikki_data

}  // namespace q
