#pragma once
// Names of the numbered families ("kurage3_1_pn", "pool_p12", "bg4"): prefix, number, suffix.
#include <string>
#include <string_view>

namespace q {

inline std::string numbered(std::string_view prefix, int n, std::string_view suffix = "") {
  std::string s(prefix);
  s += std::to_string(n);
  s += suffix;
  return s;
}

}  // namespace q
