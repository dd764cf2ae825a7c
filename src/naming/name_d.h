#pragma once
// The ranking window's handle: asks the cloud store for every "Score" record once
// when it appears and labels the player "player" followed by how many there are.
// An error leaves the label as the scene wrote it.
#include <vector>

#include "platform/core/world.h"
#include "platform/services/services.h"
#include "platform/ui/ui.h"

namespace q {

class score;

class name_d : public Component {
 public:
  Ref<Label> label;
  int jyuni = 0;  // records counted so far; the scene may start it elsewhere

  void on_start() override;
  void r_name();
  void done(const std::vector<CloudRecord>& records, bool error);

  static void describe(TypeBuilder<name_d>& t);

 private:
  Ref<score> score_;
};

}  // namespace q
