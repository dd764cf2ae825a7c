#include "render/wrap.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace q::desk {

namespace {

// The byte length of the UTF-8 character starting with `c0`.
size_t char_len(unsigned char c0) {
  if (c0 >= 0xf0) return 4;
  if (c0 >= 0xe0) return 3;
  if (c0 >= 0xc0) return 2;
  return 1;
}

uint32_t code_point(const std::string& ch) {
  const auto* b = reinterpret_cast<const unsigned char*>(ch.data());
  switch (ch.size()) {
    case 2: return (b[0] & 0x1fu) << 6 | (b[1] & 0x3fu);
    case 3: return (b[0] & 0x0fu) << 12 | (b[1] & 0x3fu) << 6 | (b[2] & 0x3fu);
    case 4: return (b[0] & 0x07u) << 18 | (b[1] & 0x3fu) << 12 | (b[2] & 0x3fu) << 6 | (b[3] & 0x3fu);
    default: return b[0];
  }
}

// Kana, kanji, their punctuation and the full-width forms: a line may break
// between any two of them.
bool breaks_anywhere(uint32_t cp) {
  return (cp >= 0x2e80 && cp <= 0x9fff) || (cp >= 0xf900 && cp <= 0xfaff) || (cp >= 0xfe30 && cp <= 0xfe4f) ||
         (cp >= 0xff00 && cp <= 0xffef) || cp == 0x2026;
}

bool never_starts_line(const std::string& ch) {
  static const std::string marks = "。、，．・：；」』）】〉》！？ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶー…";
  return ch.size() > 1 && marks.find(ch) != std::string::npos;
}

bool never_ends_line(const std::string& ch) {
  static const std::string marks = "「『（【〈《";
  return ch.size() > 1 && marks.find(ch) != std::string::npos;
}

// A piece is the smallest thing a line holds whole: a word, or one Japanese
// character with the marks that cling to it. `space` is what joins it to the
// piece before when both stand on one line.
struct Piece {
  std::string space, text;
};

std::vector<Piece> pieces_of(const std::string& para) {
  std::vector<Piece> out;
  std::string space;
  bool glue = false;  // the next character joins the last piece
  bool in_word = false;
  for (size_t i = 0; i < para.size();) {
    std::string ch = para.substr(i, char_len(static_cast<unsigned char>(para[i])));
    i += ch.size();
    if (ch == " " || ch == "\t") {
      space += ' ';
      in_word = glue = false;
      continue;
    }
    bool cjk = ch.size() > 1 && breaks_anywhere(code_point(ch));
    bool joins = !out.empty() && space.empty() && (glue || (in_word && !cjk) || never_starts_line(ch));
    if (joins) {
      out.back().text += ch;
    } else {
      out.push_back({space, ch});
      space.clear();
    }
    glue = never_ends_line(ch);
    in_word = !cjk;
  }
  return out;
}

}  // namespace

std::vector<std::string> wrap_lines(const std::string& text, int width,
                                    const std::function<int(const std::string&)>& measure) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    std::string line;
    for (const Piece& p : pieces_of(para)) {
      if (!line.empty()) {
        std::string joined = line + p.space + p.text;
        if (measure(joined) <= width) {
          line = std::move(joined);
          continue;
        }
        lines.push_back(line);  // the joining space is where the line breaks
        line.clear();
      }
      if (measure(p.text) <= width) {
        line = p.text;
        continue;
      }
      // A word wider than a line: split it between characters.
      for (size_t i = 0; i < p.text.size();) {
        std::string ch = p.text.substr(i, char_len(static_cast<unsigned char>(p.text[i])));
        i += ch.size();
        if (!line.empty() && measure(line + ch) > width) {
          lines.push_back(line);
          line.clear();
        }
        line += ch;
      }
    }
    lines.push_back(line);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

int fit_px(int px, float box_h, const std::function<int(int)>& height_at) {
  for (int tries = 0; tries < 3 && box_h > 8; ++tries) {
    if (height_at(px) <= box_h + px * 0.3f || px <= 10) break;
    px = std::max(10, static_cast<int>(px * 0.85f));
  }
  return px;
}

std::vector<int> shared_px(const std::vector<std::string>& groups, const std::vector<int>& fitted) {
  std::map<std::string, int> smallest;
  for (size_t i = 0; i < groups.size() && i < fitted.size(); ++i) {
    if (groups[i].empty()) continue;
    auto [it, fresh] = smallest.emplace(groups[i], fitted[i]);
    if (!fresh) it->second = std::min(it->second, fitted[i]);
  }
  std::vector<int> out(fitted);
  for (size_t i = 0; i < groups.size() && i < out.size(); ++i)
    if (!groups[i].empty()) out[i] = smallest[groups[i]];
  return out;
}

}  // namespace q::desk
