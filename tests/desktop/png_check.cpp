// Checks that a screenshot shows something: it reads, has the expected size, and
// holds enough distinct colours that it is not a blank or a flat fill. Optionally,
// that the pixel at X, Y (from the top left) is not near a colour (something that
// must not be in the picture).
//   png_check FILE WIDTH HEIGHT MIN_COLOURS [X Y RRGGBB]
#include <cstdio>
#include <cstdlib>
#include <set>

#define STB_IMAGE_IMPLEMENTATION
#include "stb.h"

int main(int argc, char** argv) {
  if (argc != 5 && argc != 8) {
    std::fprintf(stderr, "usage: png_check FILE WIDTH HEIGHT MIN_COLOURS [X Y RRGGBB]\n");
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
  if (argc == 8) {
    const int x = std::atoi(argv[5]), y = std::atoi(argv[6]);
    const unsigned c = static_cast<unsigned>(std::strtoul(argv[7], nullptr, 16));
    const unsigned char* p = px + 3 * (static_cast<long>(y) * w + x);
    const int dr = p[0] - static_cast<int>(c >> 16 & 255), dg = p[1] - static_cast<int>(c >> 8 & 255),
              db = p[2] - static_cast<int>(c & 255);
    if (x < 0 || y < 0 || x >= w || y >= h || dr * dr + dg * dg + db * db < 40 * 40) {
      std::fprintf(stderr, "png_check: %s shows #%s at %d, %d\n", argv[1], argv[7], x, y);
      stbi_image_free(px);
      return 1;
    }
  }
  std::set<unsigned> colours;
  for (long i = 0; i < static_cast<long>(w) * h; ++i)
    colours.insert(px[3 * i] << 16 | px[3 * i + 1] << 8 | px[3 * i + 2]);
  stbi_image_free(px);
  std::printf("png_check: %s has %zu colours\n", argv[1], colours.size());
  return static_cast<long>(colours.size()) >= std::atol(argv[4]) ? 0 : 1;
}
