// Checks that a screenshot shows something: it reads, has the expected size, and
// holds enough distinct colours that it is not a blank or a flat fill.
//   png_check FILE WIDTH HEIGHT MIN_COLOURS
#include <cstdio>
#include <cstdlib>
#include <set>

#define STB_IMAGE_IMPLEMENTATION
#include "stb.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: png_check FILE WIDTH HEIGHT MIN_COLOURS\n");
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
  std::set<unsigned> colours;
  for (long i = 0; i < static_cast<long>(w) * h; ++i)
    colours.insert(px[3 * i] << 16 | px[3 * i + 1] << 8 | px[3 * i + 2]);
  stbi_image_free(px);
  std::printf("png_check: %s has %zu colours\n", argv[1], colours.size());
  return static_cast<long>(colours.size()) >= std::atol(argv[4]) ? 0 : 1;
}
