// Checks that a screenshot shows something: it reads, has the expected size, and
// holds enough distinct colours that it is not a blank or a flat fill. With
// no-black, it also fails when any 16x16 block is pure black: a part of the window
// the game left undrawn. With X Y RRGGBB, it fails when the pixel at X, Y (from the
// top left) is near that colour: something that must not be in the picture.
//   png_check FILE WIDTH HEIGHT MIN_COLOURS [no-black] [X Y RRGGBB]
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include "stb.h"

int main(int argc, char** argv) {
  const bool no_black = argc >= 6 && std::string(argv[5]) == "no-black";
  const int pixel_at = no_black ? 6 : 5;  // where X Y RRGGBB start, if given
  if (argc != pixel_at && argc != pixel_at + 3) {
    std::fprintf(stderr, "usage: png_check FILE WIDTH HEIGHT MIN_COLOURS [no-black] [X Y RRGGBB]\n");
    return 2;
  }
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(argv[1], &w, &h, &n, 3);
  if (!px) {
    std::fprintf(stderr, "png_check: cannot read %s\n", argv[1]);
    return 1;
  }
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
