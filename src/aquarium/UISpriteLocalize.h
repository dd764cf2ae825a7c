#pragma once
// A sign that exists in Japanese and in English: each time it becomes active it
// shows the version of the system language.
#include "platform/core/world.h"

namespace q {

class UISpriteLocalize : public Component {
 public:
  Ref<Object> objJPN, objENG;

  void on_activate() override;
  // The language changed while the sign was up: show the new one now.
  void relocalize() {
    if (live()) on_activate();
  }
  static void describe(TypeBuilder<UISpriteLocalize>& t);
};

}  // namespace q
