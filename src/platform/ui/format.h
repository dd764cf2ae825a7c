#pragma once
// Fixed-point number text for labels ("f0", "f4", "f5"): the value rounded to the
// given number of decimals, a midpoint rounding away from zero, no digit grouping.
#include <string>

namespace q {

std::string format_fixed(double value, int decimals);

}  // namespace q
