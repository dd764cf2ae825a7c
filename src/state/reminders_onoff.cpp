/*
 * Keeps a switch's two marks in step with a stored text setting. Nothing is cached: on() reads the
 * setting afresh each time, so a press writes the opposite value first and then redraws from it.
 */
#include "state/reminders_onoff.h"

#include "platform/services/services.h"

namespace q {

namespace {
constexpr const char* kKey = "reminders";
}

bool reminders_onoff::on() const {
  const BuildSettings* s = world().services().settings;
  // With no settings service the reminders count as on.
  return !s || !setting_off(s->get(kKey));
}

void reminders_onoff::marks() {
  const bool is_on = on();
  if (Object* o = on_f.get()) o->set_active(is_on);
  if (Object* o = off_f.get()) o->set_active(!is_on);
}

void reminders_onoff::on_click() {
  if (open_se) world().spawn(open_se);
  BuildSettings* s = world().services().settings;
  if (!s) return;
  s->put(kKey, on() ? "off" : "on");
  marks();
}

void reminders_onoff::describe(TypeBuilder<reminders_onoff>& t) {
  t.field("on_f", &reminders_onoff::on_f)
      .field("off_f", &reminders_onoff::off_f)
      .field("open_se", &reminders_onoff::open_se);
  t.readonly("on", [](const reminders_onoff& c) { return c.on() ? std::string("true") : std::string("false"); });
}

}  // namespace q
