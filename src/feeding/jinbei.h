#pragma once
// The shark's body in the feeding scene: its size for the growth reached, the
// jellyfish in use carried beside it, and the eating motion. jinbei2 sits on the
// eating collider (tagged "Player") and points back at the body, so whatever the
// shark touches with its mouth can make it eat.
#include "platform/anim/animator.h"
#include "platform/core/world.h"

namespace q {

class score;

class jinbei : public Component {
 public:
  Ref<Object> po1, po2, po3, po4, po5, po6, po7, po8, po9, po10, po11, po12;  // one per jellyfish kind

  void on_start() override;
  void obj_seisa();  // shows only the jellyfish in use
  void eat_f();      // opens the mouth for a moment
  void eat_f2();

  static void describe(TypeBuilder<jinbei>& t);

 private:
  Ref<q::score> score;
  Ref<Animator> anim;
};

class jinbei2 : public Component {
 public:
  Ref<q::jinbei> jinbei;

  // The body behind an eating collider, or null when `other` is no mouth.
  static q::jinbei* of(Object& other);

  static void describe(TypeBuilder<jinbei2>& t);
};

}  // namespace q
