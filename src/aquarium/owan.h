#pragma once
// The bowl: picks one of nine candidate points at random.
#include "platform/core/world.h"

namespace q {

class owan : public Component {
 public:
  Ref<Object> pos1, pos2, pos3, pos4, pos5, pos6, pos7, pos8, pos9;
  Ref<Object> koaka_all;
  int ran = 0;
  Vec3 pos{0, 0, 0};  // the last point chosen
  Vec3 pos22{0, 0, 0};

  Vec3 owan_pos();
  static void describe(TypeBuilder<owan>& t);
};

}  // namespace q
