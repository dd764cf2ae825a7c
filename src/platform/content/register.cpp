/*
 * Fills the shared registry with the engine's component types, physics adding its own last;
 * reading a content file looks types up there, so this must run first.
 */
#include "platform/anim/animator.h"
#include "platform/content/content.h"
#include "platform/media/audio.h"
#include "platform/media/camera.h"
#include "platform/media/particles.h"
#include "platform/media/render.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"

namespace q {

void register_platform_components() {
  // Content matches these strings exactly, in "type" and in override keys, so renaming one breaks
  // files.
  Registry& r = registry();
  r.add<Canvas>("Canvas");
  r.add<Panel>("Panel");
  r.add<Image>("Image");
  r.add<Label>("Label");
  r.add<Button>("Button");
  r.add<Bar>("Bar");
  r.add<TextInput>("TextInput");
  r.add<Camera>("Camera");
  r.add<Renderer>("Renderer");
  r.add<Projector>("Projector");
  r.add<TextMesh>("TextMesh");
  r.add<AudioSource>("AudioSource");
  r.add<AudioListener>("AudioListener");
  r.add<ParticleSystem>("ParticleSystem");
  r.add<Animator>("Animator");
  register_physics_components();
}

}  // namespace q
