#pragma once
// The world's seedable random generator (PCG32). Same seed, same sequence, on every
// machine: the mapping to ranges is our own, not the standard library's.
#include <cstdint>

namespace q {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);

  uint32_t next_u32();
  // Whole numbers in [lo, hi): the top is excluded; hi <= lo gives lo.
  int range(int lo, int hi);
  // Floats in [lo, hi]: both ends included.
  float range(float lo, float hi);
  // A float in [0, 1].
  float value();

 private:
  uint64_t state_ = 0, inc_ = 0;
};

}  // namespace q
