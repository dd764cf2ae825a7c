#pragma once
// Scrolls the floor light pattern of the projector on its own object diagonally.
#include "platform/core/world.h"
#include "platform/media/render.h"

namespace q {

class projector : public Component {
 public:
  Ref<Projector> _material;  // the projector whose texture moves
  int textureWidth = 0;
  int textureHeight = 0;
  float scrollSpeed = 0;  // texture widths per second
  Ref<Renderer> rend;

  void on_start() override;
  void on_update() override;
  static void describe(TypeBuilder<projector>& t);
};

}  // namespace q
