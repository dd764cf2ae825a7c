#pragma once
// The single-instance base of the game-state record: one live instance per type,
// found in the loaded scenes or made on a fallback object when there is none.
#include <mutex>
#include <string>

#include "platform/core/world.h"

namespace q {

template <class T>
class SingletonComponent : public Component {
 public:
  // The live instance; none while the app is quitting.
  static T* Instance(World& world) {
    if (applicationIsQuitting) return nullptr;
    if (!instance) {
      instance = ref_to(world.find_component<T>());
      if (instance && world.find_components<T>().size() > 1) return instance.get();
    }
    if (!instance) {
      std::lock_guard<std::mutex> lock(syncObj);
      const TypeInfo* info = registry().of<T>();
      Object& o = world.create((info ? info->name : std::string("singleton")) + " (singleton)");
      instance = ref_to(o.add<T>());
      o.keep_across_scenes();
    }
    return instance.get();
  }
  static void set_Instance(T* t) { instance = ref_to(t); }

  void on_destroy() override { instance.reset(); }
  void on_quit() override { applicationIsQuitting = true; }

 protected:
  static inline Ref<T> instance;
  static inline std::mutex syncObj;
  static inline bool applicationIsQuitting = false;
};

}  // namespace q
