#pragma once
// On each entry button of the shop lists ("o1".."o12" jellyfish, "p1".."p12" pools):
// a tap opens the item detail window with its picture and the mark of what the
// confirm button will do, and tells the list what was selected.
#include "platform/core/world.h"

namespace q {

class score;
class store_o;

class store_c : public Component {
 public:
  Ref<q::score> score;
  Ref<q::store_o> store_o;
  Ref<Object> oo1, oo2, oo3, oo4, oo5, oo6, oo7, oo8, oo9, oo10, oo11, oo12;  // item pictures
  Ref<Object> kou, sou, sou2;  // the detail window's marks for state 0, 1, 2
  TemplateRef open_se;
  Ref<Object> se_i;

  void on_click() override;
  void ob_on(int syurui);
  void open_s();

  static void describe(TypeBuilder<store_c>& t);
};

}  // namespace q
