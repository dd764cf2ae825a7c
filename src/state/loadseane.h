#pragma once
// The loading scenes "load" and "load2": a bar and a percentage follow the background
// load of the aquarium; "load2" shows an interstitial once the tutorial is finished.
#include <memory>

#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace q {

class score;
class AdDisplayScript;

class loadseane : public Component {
 public:
  Ref<Label> label;
  Ref<Bar> progress_bar;

  void on_start() override;
  static void describe(TypeBuilder<loadseane>& t);

 private:
  Task LoadScene();
  std::shared_ptr<SceneLoad> async;
  Ref<score> score_;
  Ref<AdDisplayScript> AdDisplayScript_;
};

}  // namespace q
