#pragma once
// Removes its object once the particle system on it has stopped playing (a looping
// one never stops, so it stays).
#include "platform/core/world.h"
#include "platform/media/particles.h"

namespace q {

class Particle_destroy : public Component {
 public:
  Ref<q::ParticleSystem> ParticleSystem;

  void on_start() override { ParticleSystem = ref_to(object().get<q::ParticleSystem>()); }
  void on_late_update() override {
    if (ParticleSystem && !ParticleSystem->is_playing()) world().destroy(&object());
  }
  static void describe(TypeBuilder<Particle_destroy>&) {}
};

}  // namespace q
