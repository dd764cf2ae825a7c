#pragma once
// The shop's drawn pictures, named by an Image's sprite: "jellyfish_1".."jellyfish_12",
// "pool_1".."pool_12", "backdrop_1".."backdrop_9" (the backdrop cards, in shop order)
// and "shopfront_1".."shopfront_3" (the two jellyfish shops and the backdrop shop).
#include <string>

namespace q::desk {

enum class PictureKind { None = 0, Jellyfish = 1, Pool = 2, Backdrop = 3, ShopFront = 4 };

struct PictureRef {
  PictureKind kind = PictureKind::None;
  int index = 0;  // 1-based
  explicit operator bool() const { return kind != PictureKind::None; }
};

// The picture a sprite name asks for; none for any other name or a number out of range.
PictureRef picture_for(const std::string& name);

// The fragment shader that paints them (over kUiVS).
extern const char* const kPictureFS;

}  // namespace q::desk
