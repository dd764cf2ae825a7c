#pragma once
// The popup that tells the player how much the shark grew while the app was away,
// shown at most once a run on the first growth update of an aquarium visit.
#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace q {

class score;

class auto_p : public Component {
 public:
  Ref<Object> au_p;     // the popup window
  float tai = 0;        // growth time gained since the last pause or quit, seconds
  Ref<Label> label2;    // shows tai2
  Ref<Object> tai_all;  // never used

  void tai_hyouji();
  void on_update() override { ones = true; }
  float gained_length() const { return tai2; }
  static void describe(TypeBuilder<auto_p>& t);

 private:
  float tai2 = 0;  // length gained in tai seconds; keeps its last value
  bool ones = false;
  Ref<q::score> score;
};

}  // namespace q
