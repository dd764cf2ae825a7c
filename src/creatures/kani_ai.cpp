/*
 * Walks a crab from side to side in alternating legs, with on_update() easing it toward the
 * current leg's point each frame. leg() sets that point ten units to one side, draws the easing
 * rate and duration, then schedules the opposite leg by name, so the two legs keep calling each
 * other. Touching an object tagged Player feeds the shark, reports to esa_m and destroys the crab.
 */
#include "creatures/kani_ai.h"

#include "feeding/esa_m.h"
#include "feeding/jinbei.h"

namespace q {

void kani_ai::on_start() {
  esa_m = ref_to(q::esa_m::of(world()));
  hajime(world().random().range(0, 100));
}

void kani_ai::hajime(int first) {
  dochi = first;
  if (dochi <= 49)
    idou1();
  else
    idou2();
}

void kani_ai::idou1() { leg(10, "idou2"); }
void kani_ai::idou2() { leg(-10, "idou1"); }

void kani_ai::leg(float dx, const char* next) {
  const Vec3 p = object().position();
  target_pos = Vec3(p.x + dx, p.y, kPlaneZ);
  Random& r = world().random();
  hayasa = r.range(0.005f, 0.01f);
  // Time ends a leg, not arrival: at rate 0.01 even 5 s closes only about 5 percent of the ten
  // units.
  h_time = r.range(1.0f, 5.0f);
  invoke(next, h_time);
}

void kani_ai::on_update() {
  object().set_position(lerp(object().position(), target_pos, world().delta_time() * hayasa));
}

void kani_ai::on_trigger_enter(Object& other) {
  if (other.tag() != "Player" || object().doomed()) return;
  if (jinbei* j = jinbei2::of(other)) j->eat_f();
  if (esa_m) esa_m->saiumidashi(object().name(), kPoints, "saiumidashi_c2");
  world().destroy(&object());
}

void kani_ai::describe(TypeBuilder<kani_ai>& t) {
  t.field("target_pos", &kani_ai::target_pos)
      .field("hayasa", &kani_ai::hayasa)
      .field("h_time", &kani_ai::h_time)
      .field("dochi", &kani_ai::dochi);
  t.method("idou1", &kani_ai::idou1).method("idou2", &kani_ai::idou2);
}

}  // namespace q
