/*
 * Keeps two marks and the main camera's volume component in step with the record's sound switch.
 * Start only displays and applies the present value; a click spawns the press sound, flips the
 * value through the score, then refreshes marks and volume from the changed record. Both paths
 * leave marks and volume alone when the value is neither 0 nor 1.
 */
#include "audio/sound_h_onof.h"

#include "audio/sound_onoff.h"
#include "platform/store/store.h"
#include "state/save_keys.h"
#include "state/scene_names.h"
#include "state/score.h"

namespace q {

score* sound_h_onof::record() {
  if (!score_) score_ = ref_to(score::of(world()));
  return score_.get();
}

void sound_h_onof::marks(bool on) {
  if (Object* o = on_f.get()) o->set_active(on);
  if (Object* o = off_f.get()) o->set_active(!on);
}

void sound_h_onof::on_start() {
  if (Object* cam = world().find(name::main_camera)) sound_onoff_ = ref_to(cam->get<sound_onoff>());
  score* s = record();
  if (!s || (s->state().sound_sw != 0 && s->state().sound_sw != 1)) return;
  marks(s->state().sound_sw == 0);
  if (sound_onoff* v = sound_onoff_.get()) v->s_onoff();
}

void sound_h_onof::on_click() {
  // Comes before the checks, so a press that cannot change the switch still spawns its sound.
  open_s();
  score* s = record();
  if (!s || (s->state().sound_sw != 0 && s->state().sound_sw != 1)) return;
  s->toggle_sound();
  // Read again after the toggle: a change from 0 to 1 gives marks(false), which shows off_f.
  marks(s->state().sound_sw == 0);
  // Looks the component up again if start did not find it or has not run yet.
  if (!sound_onoff_)
    if (Object* cam = world().find(name::main_camera)) sound_onoff_ = ref_to(cam->get<sound_onoff>());
  if (sound_onoff* v = sound_onoff_.get()) v->s_onoff();
}

void sound_h_onof::open_s() {
  Object* o = open_se ? world().spawn(open_se) : nullptr;
  // Cleared when nothing was spawned, so it does not keep naming an earlier sound.
  se_i = o ? o->ref() : Ref<Object>();
}

void sound_h_onof::describe(TypeBuilder<sound_h_onof>& t) {
  t.field("on_f", &sound_h_onof::on_f).field("off_f", &sound_h_onof::off_f).field("open_se", &sound_h_onof::open_se);
  t.readonly("se_i", [](const sound_h_onof& c) { return c.se_i ? object_path(c.se_i.get()) : std::string(); });
  t.method("open_s", &sound_h_onof::open_s);
}

}  // namespace q
