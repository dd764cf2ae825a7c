/*
 * Places its object on the overlay each frame from the followed object's world position, searching
 * by tag again whenever the target reference is empty.
 */
#include "aquarium/hukidashi.h"

#include "platform/ui/overlay.h"
#include "state/scene_names.h"

namespace q {

namespace {
Ref<Object> last_player(World& w) {
  auto all = w.find_all_with_tag("Player");
  // With several matches the last one listed wins.
  return all.empty() ? Ref<Object>() : all.back()->ref();
}
}  // namespace

void hukidashi::on_start() {
  if (Object* o = world().find(name::main_camera)) camera = ref_to(o->get<Camera>());
  kurage_target = last_player(world());
}

void hukidashi::on_update() {
  if (!kurage_target) {
    kurage_target = last_player(world());
    return;
  }
  // Only on_start looks the camera up here.
  if (!camera) return;
  object().set_local_position(overlay_position(*camera, kurage_target->position(), object(), 100.0f, 1.0f));
}

void hukidashi::describe(TypeBuilder<hukidashi>& t) {
  t.field("kurage_target", &hukidashi::kurage_target).field("camera", &hukidashi::camera);
}

}  // namespace q
