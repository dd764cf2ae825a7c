#include "aquarium/ukiagari.h"

#include <cmath>

#include "platform/ui/ui.h"

namespace q {

void ukiagari::on_update() {
  Vec3 p = object().local_position();
  p.y += speed * world().delta_time();
  object().set_local_position(p);
  keep_on_screen();
  const float age = static_cast<float>(world().time_precise() - born);
  const float a = fade > 0 ? 1.0f - clamp01((age - hold) / fade) : (age > hold ? 0.0f : 1.0f);
  for (Label* l : object().get_in_children<Label>()) l->color.a = a;
}

// A popup near an edge (a shark at the side of a wide screen, the points in its corner)
// is moved in just far enough to be seen whole, rising along the edge.
void ukiagari::keep_on_screen() {
  const Canvas* canvas = nullptr;
  for (const Object* a = &object(); a; a = a->parent())
    if (const Canvas* c = a->get<Canvas>(); c && c->live()) canvas = c;
  ui::Box r;
  Vec2 own;
  if (!canvas || !ui::element_size(object(), own) || !ui::canvas_rect(object(), r)) return;
  const ui::Box screen = ui::canvas_box(world(), *canvas);
  const Vec3 ls = object().local_scale();
  Vec3 p = object().local_position();
  bool moved = false;
  for (int i = 0; i < 2; ++i) {
    const float span = r.hi[i] - r.lo[i], room = screen.hi[i] - screen.lo[i];
    float shift = 0;
    if (span >= room)
      shift = (screen.lo[i] + screen.hi[i] - r.lo[i] - r.hi[i]) * 0.5f;
    else if (r.lo[i] < screen.lo[i])
      shift = screen.lo[i] - r.lo[i];
    else if (r.hi[i] > screen.hi[i])
      shift = screen.hi[i] - r.hi[i];
    // Offsets are in the parent's scale: the box's size over its own size tells it.
    const float own_span = std::abs(own[i] * ls[i]);
    const float parent_scale = own_span > 0 ? span / own_span : 1.0f;
    if (shift != 0 && parent_scale > 0) {
      p[i] += shift / parent_scale;
      moved = true;
    }
  }
  // Set only when moved: a set pose clears the cached world poses below it.
  if (moved) object().set_local_position(p);
}

void ukiagari::describe(TypeBuilder<ukiagari>& t) {
  t.field("speed", &ukiagari::speed).field("hold", &ukiagari::hold).field("fade", &ukiagari::fade);
}

}  // namespace q
