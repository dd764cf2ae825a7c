/*
 * Translates the record's sound switch into the listener volume. That volume is a static, so it is
 * shared state beyond this component, and the last call made by any instance decides it.
 */
#include "audio/sound_onoff.h"

#include "platform/media/audio.h"
#include "state/score.h"

namespace q {

void sound_onoff::s_onoff() {
  score_ = ref_to(score::of(world()));
  const score* s = score_.get();
  // Without a score the volume stays as it was.
  if (!s) return;
  // Neither call changes the switch, so at most one of these two tests succeeds.
  if (s->state().sound_sw == 1) s_off();
  if (s->state().sound_sw == 0) s_on();
}

void sound_onoff::s_on() { AudioListener::volume = 1.0f; }
void sound_onoff::s_off() { AudioListener::volume = 0.0f; }

void sound_onoff::describe(TypeBuilder<sound_onoff>& t) {
  t.readonly("volume", [](const sound_onoff&) { return float_for_display(AudioListener::volume); });
  t.method("s_onoff", &sound_onoff::s_onoff).method("s_on", &sound_onoff::s_on).method("s_off", &sound_onoff::s_off);
}

}  // namespace q
