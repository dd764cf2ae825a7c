// Draws the app icon at the given sizes: a round patch of water with a whale shark
// swimming across it, its pale spots on a blue-grey back. Used at build time:
//   quellory-icon-gen OUT_DIR 16 32 48 ...   writes OUT_DIR/<size>/quellory.png
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb.h"

namespace {

struct C {
  float r, g, b, a;
};

// Blends linearly without clamping t, so callers keep t between 0 and 1.
C mix(C x, C y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// Eases from 0 at e0 to 1 at e1 with zero slope at both ends. e0 and e1 must differ, since their
// difference is the divisor. smooth(0.43, 0.47, 0.45) has t = 0.5 and gives 0.5.
float smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Even-odd test: a ray towards +x flips the answer at each edge it crosses. j starts at the last
// point, so the closing edge is tested as well and outlines need not repeat their first point.
bool inside(const std::vector<std::pair<float, float>>& poly, float x, float y) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    auto [xi, yi] = poly[i];
    auto [xj, yj] = poly[j];
    // One strict comparison for both ends counts a shared corner once, and it skips horizontal
    // edges before the division by yj - yi.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

// The body's half height at place u along it (0 tail root .. 1 snout): a broad
// head, blunt at the front, tapering to the tail.
float half_height(float u) {
  // The places must ascend, because the loop takes the first segment whose end reaches u. For u =
  // 0.45 that is 0.3 to 0.6 with t = 0.5, giving a half height of 0.0965.
  const float k[][2] = {{0.0f, 0.03f},   {0.3f, 0.075f},  {0.6f, 0.118f},
                        {0.85f, 0.125f}, {0.97f, 0.105f}, {1.0f, 0.075f}};
  for (int i = 0; i < 5; ++i)
    if (u <= k[i + 1][0]) {
      float t = (u - k[i][0]) / (k[i + 1][0] - k[i][0]);
      return k[i][1] + (k[i + 1][1] - k[i][1]) * t;
    }
  return k[5][1];
}

// What the point is on: 0 water, 1 back, 2 belly, 3 dark (eye, mouth).
int shark(float x, float y) {
  // Coordinates run from 0 to 1 with y pointing up; the snout is at x1. The body is tested before
  // the fins, so where they overlap the body's answer wins.
  const float x0 = 0.30f, x1 = 0.86f, cy = 0.50f;
  if (x >= x0 && x <= x1) {
    float u = (x - x0) / (x1 - x0);
    float h = half_height(u);
    float c = cy + 0.01f * u;
    if (std::abs(y - c) <= h) {
      // The eye and the mouth lie within the body, so they must be tested before the belly and
      // back split, which always returns.
      if (std::hypot(x - 0.805f, y - (c + 0.012f)) < 0.011f) return 3;
      if (x > 0.82f && std::abs(y - (c - 0.25f * h)) < 0.004f) return 3;
      return y < c - 0.35f * h ? 2 : 1;
    }
  }
  // The outlines are static because this function runs for each sample inside the disc, up to 16
  // times per pixel.
  static const std::vector<std::pair<float, float>> tail_up = {{0.33f, 0.50f}, {0.30f, 0.54f}, {0.16f, 0.80f},
                                                               {0.23f, 0.78f}, {0.30f, 0.62f}, {0.34f, 0.53f}};
  static const std::vector<std::pair<float, float>> tail_lo = {{0.33f, 0.50f}, {0.30f, 0.47f}, {0.20f, 0.32f},
                                                               {0.25f, 0.34f}, {0.31f, 0.44f}, {0.34f, 0.48f}};
  static const std::vector<std::pair<float, float>> dorsal = {{0.48f, 0.60f},
                                                              {0.525f, 0.74f},
                                                              {0.56f, 0.735f},
                                                              {0.60f, 0.61f}};
  static const std::vector<std::pair<float, float>> pectoral = {{0.64f, 0.43f},
                                                                {0.555f, 0.29f},
                                                                {0.60f, 0.29f},
                                                                {0.72f, 0.42f}};
  if (inside(tail_up, x, y) || inside(tail_lo, x, y) || inside(dorsal, x, y) || inside(pectoral, x, y)) return 1;
  return 0;
}

// Renders an n by n RGBA image into px, replacing its contents. Each pixel averages a 4 by 4 grid
// of samples, which smooths the edges.
void draw(int n, std::vector<unsigned char>& px) {
  const int ss = 4;
  px.assign(static_cast<size_t>(n) * n * 4, 0);
  const C deep{0.043f, 0.239f, 0.431f, 1}, shallow{0.373f, 0.827f, 0.878f, 1};
  const C skin{0.231f, 0.353f, 0.471f, 1}, belly{0.875f, 0.914f, 0.933f, 1}, spot{0.91f, 0.945f, 0.96f, 1};
  for (int py = 0; py < n; ++py)
    for (int pxx = 0; pxx < n; ++pxx) {
      C acc{0, 0, 0, 0};
      for (int sy = 0; sy < ss; ++sy)
        for (int sx = 0; sx < ss; ++sx) {
          // Samples sit at the centres of the sub-cells. Row 0 is the top of the image, so y is
          // turned over to point up for shark() and the gradient.
          float x = (pxx + (sx + 0.5f) / ss) / n, y = 1.0f - (py + (sy + 0.5f) / ss) / n;
          float r = std::hypot(x - 0.5f, y - 0.5f);
          // A sample outside the disc adds neither colour nor alpha, so acc.a ends up as the
          // number of samples that hit.
          if (r > 0.47f) continue;
          C c = mix(deep, shallow, smooth(0.05f, 0.95f, y));
          // Soft light bands from the surface.
          c = mix(c, C{0.8f, 0.95f, 1, 1}, 0.08f * (0.5f + 0.5f * std::sin((x + y * 0.4f) * 18.0f)) * y);
          int part = shark(x, y);
          if (part == 1) {
            C body = skin;
            // The spot pattern has 26 cells across the image. At 16 pixels a cell would be about
            // 0.6 of a pixel wide, too small to show as a spot.
            if (n >= 32) {
              // Each column of cells is shifted half a cell from the one before, which staggers
              // the spots.
              float gx = x * 26.0f, gy = y * 26.0f + std::floor(x * 26.0f) * 0.5f;
              float d = std::hypot(gx - std::floor(gx) - 0.5f, gy - std::floor(gy) - 0.5f);
              if (d < 0.2f) body = spot;
            }
            c = body;
          } else if (part == 2) {
            c = belly;
          } else if (part == 3) {
            c = C{0.11f, 0.16f, 0.22f, 1};
          }
          // A pale rim.
          c = mix(c, C{0.85f, 0.97f, 1, 1}, smooth(0.43f, 0.47f, r) * 0.6f);
          acc.r += c.r;
          acc.g += c.g;
          acc.b += c.b;
          acc.a += 1;
        }
      float k = 1.0f / (ss * ss);
      unsigned char* o = &px[(static_cast<size_t>(py) * n + pxx) * 4];
      float a = acc.a * k;
      // Colour is divided by the samples that hit, not by all 16, so edge pixels keep their full
      // colour and only alpha fades. With 4 hits alpha is 0.25, stored as 64. The test also
      // prevents a division by zero outside the disc.
      if (a > 0) {
        o[0] = static_cast<unsigned char>(std::lround(acc.r / acc.a * 255));
        o[1] = static_cast<unsigned char>(std::lround(acc.g / acc.a * 255));
        o[2] = static_cast<unsigned char>(std::lround(acc.b / acc.a * 255));
      }
      o[3] = static_cast<unsigned char>(std::lround(a * 255));
    }
}

}  // namespace

// Returns 2 for bad arguments and 1 when a PNG cannot be written. Sizes are handled in order, so
// icons before a failing one stay on disk.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: quellory-icon-gen OUT_DIR SIZE...\n");
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    // atoi gives 0 for text that is not a number, which the range check then rejects.
    int n = std::atoi(argv[i]);
    if (n < 8 || n > 1024) return 2;
    std::vector<unsigned char> px;
    draw(n, px);
    std::string dir = std::string(argv[1]) + "/" + std::to_string(n);
    std::filesystem::create_directories(dir);
    if (!stbi_write_png((dir + "/quellory.png").c_str(), n, n, 4, px.data(), n * 4)) return 1;
  }
  return 0;
}
