#include "platform/ui/format.h"

#include <cmath>
#include <cstdio>

namespace q {

std::string format_fixed(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Print far more digits than asked (exact for the values labels show), then round the
  // decimal text ourselves so an exact midpoint goes away from zero.
  const bool negative = std::signbit(value);
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", decimals + 40, std::fabs(value));
  std::string digits = buf;
  const size_t point = digits.find('.');
  std::string whole = digits.substr(0, point);
  std::string frac = digits.substr(point + 1);
  const char next = frac[static_cast<size_t>(decimals)];
  bool up = next > '5';
  if (next == '5') up = true;  // above the midpoint or exactly on it: both round away
  std::string kept = whole + frac.substr(0, static_cast<size_t>(decimals));
  if (up) {
    int i = static_cast<int>(kept.size()) - 1;
    for (; i >= 0; --i) {
      if (kept[static_cast<size_t>(i)] == '9') {
        kept[static_cast<size_t>(i)] = '0';
      } else {
        ++kept[static_cast<size_t>(i)];
        break;
      }
    }
    if (i < 0) kept.insert(kept.begin(), '1');
  }
  std::string out = kept.substr(0, kept.size() - static_cast<size_t>(decimals));
  if (decimals > 0) out += "." + kept.substr(kept.size() - static_cast<size_t>(decimals));
  bool all_zero = out.find_first_not_of("0.") == std::string::npos;
  if (negative && !all_zero) out.insert(out.begin(), '-');
  return out;
}

}  // namespace q
