#pragma once
// User-perceived characters (grapheme clusters) of UTF-8 text: a letter with its
// accents, a flag of two regional indicators, an emoji sequence joined by zero-width
// joiners or carrying a skin tone, each counts as one and is never cut apart.
#include <cstddef>
#include <string_view>
#include <vector>

namespace q {

// Byte offsets where each character of `s` begins, then s.size(); {0} for "".
std::vector<std::size_t> grapheme_bounds(std::string_view s);
std::size_t grapheme_count(std::string_view s);
// Byte length of the first `n` characters of `s` (all of it when it has fewer).
std::size_t grapheme_prefix(std::string_view s, std::size_t n);

}  // namespace q
