// Checks that a screenshot shows something: it reads, has the expected size, and
// holds enough distinct colours that it is not a blank or a flat fill. With
// no-black, it also fails when any 16x16 block is pure black: a part of the window
// the game left undrawn. With X Y RRGGBB, it fails when the pixel at X, Y (from the
// top left) is near that colour: something that must not be in the picture.
//   png_check FILE WIDTH HEIGHT MIN_COLOURS [no-black] [X Y RRGGBB]
// With smooth, it fails when two neighbouring pixels of the rectangle from X0, Y0 to
// X1, Y1 (from the top left, the far edges left out) differ by more than MAX in a
// colour: a hard edge where the picture should only shade softly.
//   png_check FILE smooth X0 Y0 X1 Y1 MAX
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include "stb.h"

namespace {
// The picture's RGB pixels, or null with a line saying why.
unsigned char* load(const char* path, int* w, int* h) {
  int n = 0;
  unsigned char* px = stbi_load(path, w, h, &n, 3);
  if (!px) std::fprintf(stderr, "png_check: cannot read %s\n", path);
  return px;
}

int smooth(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr, "usage: png_check FILE smooth X0 Y0 X1 Y1 MAX\n");
    return 2;
  }
  int w = 0, h = 0;
  unsigned char* px = load(argv[1], &w, &h);
  if (!px) return 1;
  const int x0 = std::atoi(argv[3]), y0 = std::atoi(argv[4]), x1 = std::atoi(argv[5]), y1 = std::atoi(argv[6]);
  const int most = std::atoi(argv[7]);
  if (x0 < 0 || y0 < 0 || x1 > w || y1 > h || x0 + 1 >= x1 || y0 + 1 >= y1) {
    std::fprintf(stderr, "png_check: %d,%d to %d,%d is not inside %s\n", x0, y0, x1, y1, argv[1]);
    stbi_image_free(px);
    return 1;
  }
  int worst = 0, wx = 0, wy = 0;
  auto at = [&](int x, int y, int c) { return static_cast<int>(px[3 * (static_cast<long>(y) * w + x) + c]); };
  for (int y = y0; y + 1 < y1; ++y)
    for (int x = x0; x + 1 < x1; ++x)
      for (int c = 0; c < 3; ++c) {
        const int d = std::max(std::abs(at(x, y, c) - at(x + 1, y, c)), std::abs(at(x, y, c) - at(x, y + 1, c)));
        if (d > worst) worst = d, wx = x, wy = y;
      }
  stbi_image_free(px);
  if (worst > most) {
    std::fprintf(stderr, "png_check: %s has a hard edge at %d, %d (a step of %d/255, at most %d wanted)\n", argv[1], wx,
                 wy, worst, most);
    return 1;
  }
  std::printf("png_check: %s shades softly over %d,%d to %d,%d (steps of at most %d/255)\n", argv[1], x0, y0, x1, y1,
              worst);
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[2]) == "smooth") return smooth(argc, argv);
  const bool no_black = argc >= 6 && std::string(argv[5]) == "no-black";
  const int pixel_at = no_black ? 6 : 5;  // where X Y RRGGBB start, if given
  if (argc != pixel_at && argc != pixel_at + 3) {
    std::fprintf(stderr, "usage: png_check FILE WIDTH HEIGHT MIN_COLOURS [no-black] [X Y RRGGBB]\n");
    return 2;
  }
  int w = 0, h = 0;
  unsigned char* px = load(argv[1], &w, &h);
  if (!px) return 1;
  if (w != std::atoi(argv[2]) || h != std::atoi(argv[3])) {
    std::fprintf(stderr, "png_check: %s is %dx%d, not %sx%s\n", argv[1], w, h, argv[2], argv[3]);
    return 1;
  }
  if (argc == pixel_at + 3) {
    const char* hex = argv[pixel_at + 2];
    const int x = std::atoi(argv[pixel_at]), y = std::atoi(argv[pixel_at + 1]);
    const unsigned c = static_cast<unsigned>(std::strtoul(hex, nullptr, 16));
    if (x < 0 || y < 0 || x >= w || y >= h) {
      std::fprintf(stderr, "png_check: %d, %d is outside %s\n", x, y, argv[1]);
      stbi_image_free(px);
      return 1;
    }
    const unsigned char* p = px + 3 * (static_cast<long>(y) * w + x);
    const int dr = p[0] - static_cast<int>(c >> 16 & 255), dg = p[1] - static_cast<int>(c >> 8 & 255),
              db = p[2] - static_cast<int>(c & 255);
    if (dr * dr + dg * dg + db * db < 40 * 40) {
      std::fprintf(stderr, "png_check: %s shows #%s at %d, %d\n", argv[1], hex, x, y);
      stbi_image_free(px);
      return 1;
    }
  }
  std::set<unsigned> colours;
  for (long i = 0; i < static_cast<long>(w) * h; ++i)
    colours.insert(px[3 * i] << 16 | px[3 * i + 1] << 8 | px[3 * i + 2]);
  if (no_black) {
    const int b = 16;
    for (int by = 0; by + b <= h; by += b)
      for (int bx = 0; bx + b <= w; bx += b) {
        bool black = true;
        for (int y = by; y < by + b && black; ++y)
          for (int x = bx; x < bx + b && black; ++x) {
            const unsigned char* p = px + 3 * (static_cast<long>(y) * w + x);
            black = p[0] == 0 && p[1] == 0 && p[2] == 0;
          }
        if (black) {
          std::fprintf(stderr, "png_check: %s is pure black at %d,%d (from the top-left): an undrawn area\n", argv[1],
                       bx, by);
          stbi_image_free(px);
          return 1;
        }
      }
  }
  stbi_image_free(px);
  std::printf("png_check: %s has %zu colours\n", argv[1], colours.size());
  return static_cast<long>(colours.size()) >= std::atol(argv[4]) ? 0 : 1;
}
