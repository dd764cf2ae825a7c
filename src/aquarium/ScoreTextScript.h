#pragma once
// A floating world text: rises along its own up axis, stays opaque for a moment,
// fades out and is removed after one second.
#include <string>

#include "platform/core/world.h"

namespace q {

class ScoreTextScript : public Component {
 public:
  float fadeTime = 0.5f;
  float startTime = 0;
  int ran = 0;
  std::string conbo;

  void on_start() override;
  void on_update() override;
  void dest() { world().destroy(&object()); }
  static void describe(TypeBuilder<ScoreTextScript>& t);
};

}  // namespace q
