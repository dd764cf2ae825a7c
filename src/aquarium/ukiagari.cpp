#include "aquarium/ukiagari.h"

#include "platform/ui/ui.h"

namespace q {

void ukiagari::on_update() {
  Vec3 p = object().local_position();
  p.y += speed * world().delta_time();
  object().set_local_position(p);
  const float age = static_cast<float>(world().time_precise() - born);
  const float a = fade > 0 ? 1.0f - clamp01((age - hold) / fade) : (age > hold ? 0.0f : 1.0f);
  for (Label* l : object().get_in_children<Label>()) l->color.a = a;
}

void ukiagari::describe(TypeBuilder<ukiagari>& t) {
  t.field("speed", &ukiagari::speed).field("hold", &ukiagari::hold).field("fade", &ukiagari::fade);
}

}  // namespace q
