#pragma once
// Line breaking for wrapped text, apart from the font so it can be checked alone.
#include <functional>
#include <string>
#include <vector>

namespace q::desk {

// Breaks `text` into lines no wider than `width` by `measure` (pixels of a string).
// Lines break at newlines, at spaces between words (the space at a break is the
// only one dropped), and between any two characters of Japanese text, where
// closing marks and small kana stay at the end of the line before. A word wider
// than a whole line is split between its characters.
std::vector<std::string> wrap_lines(const std::string& text, int width,
                                    const std::function<int(const std::string&)>& measure);

}  // namespace q::desk
