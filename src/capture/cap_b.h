#pragma once
// The photo button: one press starts one shot; presses while the record's `cap`
// lock is set (2 s, released by the aquarium manager) are ignored.
#include "platform/core/world.h"

namespace q {

class score;
class AquariumControl;
class CaptureAndShareImage;

class cap_b : public Component {
 public:
  Ref<class CaptureAndShareImage> CaptureAndShareImage;
  Ref<AquariumControl> haichi;

  // The photo button of a world, or null: it provides itself when it is created.
  static cap_b* of(World& world) { return world.provided<cap_b>(); }
  void on_create() override;
  void on_destroy() override;
  void on_start() override;
  void on_click() override;
  void yobi();

  static void describe(TypeBuilder<cap_b>& t);

 private:
  score* record();
  Ref<score> score_;
};

}  // namespace q
