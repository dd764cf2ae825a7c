#include "audio/ochi_sound_saisei.h"

namespace q {

void ochi_sound_saisei::on_start() {
  audioSource = ref_to(object().get<AudioSource>());
  sai();
}

void ochi_sound_saisei::sai() {
  AudioSource* a = audioSource.get();
  if (!a) return;
  a->clip = audioClip;
  a->play();
}

void ochi_sound_saisei::on_update() {
  // Without a source there is nothing to wait for either.
  AudioSource* a = audioSource.get();
  if (!a || !a->is_playing()) world().destroy(&object());
}

void ochi_sound_saisei::describe(TypeBuilder<ochi_sound_saisei>& t) {
  t.field("audioClip", &ochi_sound_saisei::audioClip);
  t.method("sai", &ochi_sound_saisei::sai);
}

}  // namespace q
