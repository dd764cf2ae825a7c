#pragma once
// What the renderer draws, as plain data: procedural models with a material, the
// floor light projector and text in the world.
#include <string>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/math/math.h"

namespace q {

// A procedural model, by name, and its material.
class Renderer : public Component {
 public:
  std::string model;
  Color color{1, 1, 1, 1};    // material colour
  Vec2 texture_offset{0, 0};  // of the material's main texture, in texture widths
  bool transparent = false;
  static void describe(TypeBuilder<Renderer>& t);
};

// Throws a (procedural) texture down onto what lies below it, like light through water.
class Projector : public Component {
 public:
  std::string texture;
  Vec2 texture_offset{0, 0};
  Color color{1, 1, 1, 1};
  int texture_width = 256;  // of the generated texture, in texels
  int texture_height = 256;
  static void describe(TypeBuilder<Projector>& t);
};

class TextMesh : public Component {
 public:
  std::string text;
  Color color{0.96f, 0.95f, 0.91f, 1};
  float size = 1;  // character height in world units
  static void describe(TypeBuilder<TextMesh>& t);
};

}  // namespace q
