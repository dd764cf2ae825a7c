// Tiles screenshots into one sheet: each picture shrunk to a cell, in rows.
//   quellory-contact-tile OUT.png COLUMNS CELL_WIDTH FILE|-|/ ...
// "-" leaves a cell empty; "/" ends the row early. Missing files leave a dark cell
// and are reported, so a failed shot shows as a gap rather than stopping the sheet.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb.h"

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: quellory-contact-tile OUT.png COLUMNS CELL_WIDTH FILE|-|/ ...\n");
    return 2;
  }
  const int cols = std::max(1, std::atoi(argv[2]));
  const int cw = std::max(16, std::atoi(argv[3])), ch = cw * 9 / 16, gap = 4;
  // Lay the cells out first, so the sheet's height is known.
  std::vector<std::pair<std::string, std::pair<int, int>>> cells;
  int col = 0, row = 0;
  for (int a = 4; a < argc; ++a) {
    std::string f = argv[a];
    if (f == "/") {
      if (col) ++row, col = 0;
      continue;
    }
    cells.push_back({f, {col, row}});
    if (++col == cols) ++row, col = 0;
  }
  const int rows = row + (col ? 1 : 0);
  const int W = cols * (cw + gap) + gap, H = rows * (ch + gap) + gap;
  std::vector<unsigned char> sheet(static_cast<size_t>(W) * H * 3);
  for (size_t i = 0; i < sheet.size(); i += 3) sheet[i] = 18, sheet[i + 1] = 30, sheet[i + 2] = 44;
  int missing = 0;
  for (const auto& [file, pos] : cells) {
    if (file == "-") continue;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 3);
    const int x0 = gap + pos.first * (cw + gap), y0 = gap + pos.second * (ch + gap);
    if (!px) {
      std::fprintf(stderr, "contact-tile: cannot read %s\n", file.c_str());
      ++missing;
      continue;
    }
    // A box filter: each cell pixel averages the source pixels under it.
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < cw; ++x) {
        int sx0 = x * w / cw, sx1 = std::max(sx0 + 1, (x + 1) * w / cw);
        int sy0 = y * h / ch, sy1 = std::max(sy0 + 1, (y + 1) * h / ch);
        unsigned sum[3] = {0, 0, 0}, cnt = 0;
        for (int sy = sy0; sy < sy1 && sy < h; ++sy)
          for (int sx = sx0; sx < sx1 && sx < w; ++sx, ++cnt)
            for (int c = 0; c < 3; ++c) sum[c] += px[(static_cast<size_t>(sy) * w + sx) * 3 + c];
        unsigned char* out = &sheet[(static_cast<size_t>(y0 + y) * W + x0 + x) * 3];
        for (int c = 0; c < 3; ++c) out[c] = static_cast<unsigned char>(cnt ? sum[c] / cnt : 0);
      }
    stbi_image_free(px);
  }
  if (!stbi_write_png(argv[1], W, H, 3, sheet.data(), W * 3)) {
    std::fprintf(stderr, "contact-tile: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("contact-tile: %s, %zu cells%s\n", argv[1], cells.size(), missing ? " (some missing)" : "");
  return missing ? 1 : 0;
}
