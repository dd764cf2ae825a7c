#pragma once
// FNV-1a over raw bytes: the still layer and the UI layer tell by it whether what
// they show has changed since they were drawn.
#include <cstddef>
#include <cstdint>
#include <string>

namespace q::desk {

struct Fingerprint {
  uint64_t h = 1469598103934665603ull;
  void add(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void add(const T& v) {
    add(&v, sizeof v);
  }
  void add(const std::string& s) {
    add(s.size());
    add(s.data(), s.size());
  }
};

}  // namespace q::desk
