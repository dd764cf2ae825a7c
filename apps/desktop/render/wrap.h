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

// The size text is drawn at in a box box_h high: `px`, shrunk by steps of 0.85 (never
// under 10, at most three times) while `height_at(px)` (its wrapped height at that
// size) is taller than the box allows.
int fit_px(int px, float box_h, const std::function<int(int px)>& height_at);

// One size for each group of texts: every text whose group is not empty gets the
// smallest fitted size in its group (so a list's names match, at the size that fits
// the longest); the others keep their own.
std::vector<int> shared_px(const std::vector<std::string>& groups, const std::vector<int>& fitted);

}  // namespace q::desk
