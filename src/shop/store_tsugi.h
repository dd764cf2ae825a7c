#pragma once
// On a shop's hint label: while nothing still for sale can be paid for, it names the
// cheapest such item and says how points are earned; otherwise, or once everything
// is bought, it shows the shop's own hint. Kept right every frame, so it follows a
// purchase and points earned while the shop is open.
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace q {

class score;

class store_tsugi : public Component {
 public:
  std::string kind = "jelly";      // "jelly", "pool" or "bg": which items the shop sells
  int first = 1, last = 12;        // the items of this shop, by number
  std::vector<std::string> names;  // item names, from `first` on
  std::vector<int> prices;         // backdrop prices, from `first` on (the record holds the others')
  std::string hint;                // the shop's own hint
  std::string next;                // "{name}" and "{price}" stand for the cheapest item

  // The text for points in hand, given each item's state (0 for sale) and price.
  static std::string text_for(int points, const std::vector<int>& states, const std::vector<int>& item_prices,
                              const std::vector<std::string>& item_names, const std::string& hint,
                              const std::string& next);

  void on_start() override { tsugi(); }
  void on_update() override { tsugi(); }
  void tsugi();

  static void describe(TypeBuilder<store_tsugi>& t);
};

}  // namespace q
