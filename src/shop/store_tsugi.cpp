/*
 * Reads the state and price of each item in the shop's range from the record, lets text_for choose
 * between the shop's own hint and the filled-in template, and puts the result on the label of the
 * same object. text_for depends on its arguments alone, and no result is kept between calls except
 * the label's text.
 */
#include "shop/store_tsugi.h"

#include "state/kounyu.h"
#include "state/score.h"

namespace q {

namespace {
void replace_all(std::string& s, const std::string& what, const std::string& with) {
  // The search resumes after the inserted text, so an item name that itself contains the
  // placeholder cannot keep the loop running forever.
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
    s.replace(at, what.size(), with);
}
}  // namespace

std::string store_tsugi::text_for(int points, const std::vector<int>& states, const std::vector<int>& item_prices,
                                  const std::vector<std::string>& item_names, const std::string& hint,
                                  const std::string& next) {
  int cheapest = -1;
  for (size_t i = 0; i < states.size() && i < item_prices.size(); ++i) {
    if (states[i] != 0) continue;
    if (points >= item_prices[i]) return hint;  // something can be bought now
    // The strict comparison keeps the lower-numbered item on a tie. With 50 points, states 1, 0, 0
    // and prices 40, 300, 200, the index goes from 1 to 2 and the text names the item at 200.
    if (cheapest < 0 || item_prices[i] < item_prices[static_cast<size_t>(cheapest)]) cheapest = static_cast<int>(i);
  }
  if (cheapest < 0) return hint;  // everything is bought
  std::string s = next;
  const auto c = static_cast<size_t>(cheapest);
  replace_all(s, "{name}", c < item_names.size() ? item_names[c] : std::string());
  replace_all(s, "{price}", std::to_string(item_prices[c]));
  return s;
}

void store_tsugi::tsugi() {
  Label* label = object().get<Label>();
  score* s = label ? kounyu::record(world()) : nullptr;
  if (!s) return;
  std::vector<int> states, item_prices;
  for (int n = first; n <= last; ++n) {
    // Any kind other than "pool" and "bg" reads the jellyfish. A null state ends the range early,
    // before either list grows, so both stay equally long.
    const int* state = kind == "pool" ? s->pool_p(n) : kind == "bg" ? s->bg(n) : s->kurage_pn(n);
    if (!state) break;
    const size_t i = static_cast<size_t>(n - first);
    const int price = kind == "pool" ? s->p_nprice(n)
                      : kind == "bg" ? (i < prices.size() ? prices[i] : 0)
                                     : s->k_nprice(n);
    states.push_back(*state);
    item_prices.push_back(price);
  }
  std::string text = text_for(s->state().score_point, states, item_prices, names, hint, next);
  if (label->text != text) label->set_text(text);
}

void store_tsugi::describe(TypeBuilder<store_tsugi>& t) {
  t.field("kind", &store_tsugi::kind)
      .field("first", &store_tsugi::first)
      .field("last", &store_tsugi::last)
      .field("names", &store_tsugi::names)
      .field("prices", &store_tsugi::prices)
      .field("hint", &store_tsugi::hint)
      .field("next", &store_tsugi::next);
  t.method("tsugi", &store_tsugi::tsugi);
}

}  // namespace q
