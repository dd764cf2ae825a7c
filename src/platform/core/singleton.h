#pragma once
// The single-instance base of the game-state record: one live instance per type,
// found in the loaded scenes or made on a fallback object when there is none.
#include <string>

#include "platform/core/world.h"

namespace q {

template <class T>
class SingletonComponent : public Component {
 public:
  // The live instance. Everything runs on the main thread, so no lock is needed.
  static T* Instance(World& world) {
    if (!instance) {
      instance = ref_to(world.find_component<T>());
      if (instance && world.find_components<T>().size() > 1) return instance.get();
    }
    if (!instance) {
      const TypeInfo* info = registry().of<T>();
      Object& o = world.create((info ? info->name : std::string("singleton")) + " (singleton)");
      instance = ref_to(o.add<T>());
      o.keep_across_scenes();
    }
    return instance.get();
  }
  static void set_Instance(T* t) { instance = ref_to(t); }

  void on_destroy() override { instance.reset(); }

 protected:
  static inline Ref<T> instance;
};

}  // namespace q
