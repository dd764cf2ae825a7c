#pragma once
// Fills the name-entry field with the stored name the first time its panel shows;
// later openings keep whatever the field holds.
#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace q {

class f_name : public Component {
 public:
  std::string names;  // the name read from the save

  void on_start() override { name_v(); }
  void name_v();

  static void describe(TypeBuilder<f_name>& t);

 private:
  Ref<TextInput> name_input;
};

}  // namespace q
