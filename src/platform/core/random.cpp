/*
 * Steps a 64-bit state linearly and scrambles the old state into 32 bits. Ranges and floats are
 * all drawn from that one stream, so each call shifts what later calls return.
 */
#include "platform/core/random.h"

namespace q {

void Random::reseed(uint64_t seed) {
  state_ = 0;
  inc_ = (seed << 1u) | 1u;
  next_u32();
  state_ += 0x853c49e6748fea9bULL ^ seed;
  next_u32();
}

uint32_t Random::next_u32() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  // The mask keeps the left shift below 32 when rot is 0.
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int Random::range(int lo, int hi) {
  if (hi <= lo) return lo;
  auto span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  // Rejection keeps every value equally likely.
  uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  // For a span of 10 the limit is 4294967290, so the top six draws are retried.
  uint64_t r;
  do r = next_u32();
  while (r >= limit);
  return static_cast<int>(lo + static_cast<int64_t>(r % span));
}

float Random::value() {
  // 24 bits over [0, 2^24], so both 0 and 1 can come out.
  uint32_t r = next_u32() % ((1u << 24) + 1u);
  return static_cast<float>(r) / static_cast<float>(1u << 24);
}

float Random::range(float lo, float hi) { return lo + (hi - lo) * value(); }

}  // namespace q
