/*
 * Draws one of nine points, stores its position in pos and returns it; one member-pointer table
 * serves both the draw and the field registration.
 */
#include "aquarium/owan.h"

#include <string>

#include "platform/core/numbered.h"

namespace q {

namespace {
using Point = Ref<Object> owan::*;
constexpr Point kPoints[] = {&owan::pos1, &owan::pos2, &owan::pos3, &owan::pos4, &owan::pos5,
                             &owan::pos6, &owan::pos7, &owan::pos8, &owan::pos9};
}  // namespace

Vec3 owan::owan_pos() {
  ran = world().random().range(0, 900);
  // Each hundred stands for one point: a draw of 457 gives index 4, which is pos5.
  const Ref<Object>& p = this->*kPoints[ran / 100];
  // When the drawn point is unset, the previous pos is returned unchanged.
  if (p) pos = p->position();
  return pos;
}

void owan::describe(TypeBuilder<owan>& t) {
  for (int n = 1; n <= 9; ++n) t.field(numbered("pos", n), kPoints[n - 1]);
  t.field("koaka_all", &owan::koaka_all).field("ran", &owan::ran).field("pos", &owan::pos).field("pos22", &owan::pos22);
}

}  // namespace q
