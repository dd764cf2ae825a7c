#pragma once
// A one-shot sound object: plays its clip once from its first frame and removes
// its own object when the clip has ended.
#include "platform/core/world.h"
#include "platform/media/audio.h"

namespace q {

class ochi_sound_saisei : public Component {
 public:
  std::string audioClip;  // a clip name from content/audio/clips.json

  void on_start() override;
  void on_update() override;
  void sai();

  static void describe(TypeBuilder<ochi_sound_saisei>& t);

 private:
  Ref<AudioSource> audioSource;
};

}  // namespace q
