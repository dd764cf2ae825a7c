#pragma once
// On the confirm and panel buttons of the shop window ("yes_o", "no_o", "no_coin",
// "soubi_yes", "soubi_no", "yes_p", "seti_yes"): buys the selected item, puts it into
// use or takes it out of use, by the list's selection code (see store_o).
#include <string_view>

#include "platform/core/world.h"

namespace q {

class score;
class store_o;
class AquariumControl;

class n_kounyu : public Component {
 public:
  Ref<Object> no_coin;  // the panel telling that the points do not suffice
  Ref<Object> kounyu;   // the panel telling that the purchase is done
  Ref<q::score> score;
  Ref<q::store_o> store_o;
  Ref<Object> oya;  // the panel that holds this button
  TemplateRef open_se, close_se, kounyu_se;
  Ref<Object> se_i;
  Ref<Object> same;  // the whale shark
  Ref<AquariumControl> haichi;

  void on_click() override;
  void kou_keisan(int kakaku);   // buys the selected jellyfish
  void kou_keisan2(int kakaku);  // buys the selected pool
  void reset_soubi();            // no jellyfish in use
  void reset_soubi2();           // no pool in use
  Object* serchTag(std::string_view tagName);
  void open_s();
  void close_s();
  void get_s();

  static void describe(TypeBuilder<n_kounyu>& t);

 private:
  void show_pool();
  void show_jellyfish();
};

}  // namespace q
