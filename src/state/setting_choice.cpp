/*
 * Matches the stored setting against the list of choices and writes title and value to the label.
 * A click stores the next choice through the build settings, then redraws. Both paths read through
 * current(), so a stored value outside the list acts as the fallback.
 */
#include "state/setting_choice.h"

#include <algorithm>

#include "platform/services/services.h"

namespace q {

std::string setting_choice::current() const {
  const BuildSettings* s = world().services().settings;
  const std::string v = s ? s->get(key) : std::string();
  return std::find(choices.begin(), choices.end(), v) != choices.end() ? v : fallback;
}

void setting_choice::show() {
  if (!label) return;
  const bool ja = world().services().language && world().services().language->is_japanese();
  const auto at = std::find(choices.begin(), choices.end(), current());
  const size_t i = static_cast<size_t>(at - choices.begin());
  const std::vector<std::string>& shown = ja ? shown_ja : shown_en;
  // With fewer shown texts than choices, the choice itself appears: index 2 with two texts gives
  // "150", not "150 %".
  const std::string value = i < shown.size() ? shown[i] : current();
  label->set_text((ja ? title_ja : title_en) + (ja ? "：" : ": ") + value);
}

void setting_choice::on_click() {
  if (open_se) world().spawn(open_se);
  BuildSettings* s = world().services().settings;
  if (!s || choices.empty()) return;
  auto at = std::find(choices.begin(), choices.end(), current());
  // Wraps round: with 100, 125, 150, a click at 125 stores 150 and one at 150 stores 100. A
  // fallback missing from choices also leads to the first; testing for end before at + 1 keeps the
  // iterator in range.
  const std::string next = at == choices.end() || at + 1 == choices.end() ? choices.front() : *(at + 1);
  s->put(key, next);
  if (key == "language") {
    // Every sign and every choice of the page, in the new language now.
    // (Signs answer "relocalize"; the layer below them reaches them by that name.)
    for (Object* o : world().objects())
      if (o->active() && !o->doomed())
        for (const auto& c : o->components())
          if (!c->doomed()) c->call("relocalize");
    // Must follow put(), since show() asks the language service which titles to use.
    for (setting_choice* c : world().find_components<setting_choice>()) c->show();
  }
  show();
}

void setting_choice::describe(TypeBuilder<setting_choice>& t) {
  t.field("key", &setting_choice::key)
      .field("choices", &setting_choice::choices)
      .field("fallback", &setting_choice::fallback)
      .field("title_en", &setting_choice::title_en)
      .field("title_ja", &setting_choice::title_ja)
      .field("shown_en", &setting_choice::shown_en)
      .field("shown_ja", &setting_choice::shown_ja)
      .field("label", &setting_choice::label)
      .field("open_se", &setting_choice::open_se);
  t.readonly("value", [](const setting_choice& c) { return c.current(); });
  t.readonly("shown", [](const setting_choice& c) { return c.label ? c.label->text : std::string(); });
}

}  // namespace q
