/*
 * Binds the fields of the three drawable components to their content names. Nothing is drawn or
 * checked here; a new field needs its own entry in describe() to be bound.
 */
#include "platform/media/render.h"

namespace q {

void Renderer::describe(TypeBuilder<Renderer>& t) {
  t.field("model", &Renderer::model)
      .field("color", &Renderer::color)
      .field("texture_offset", &Renderer::texture_offset)
      .field("transparent", &Renderer::transparent);
}

void Projector::describe(TypeBuilder<Projector>& t) {
  t.field("texture", &Projector::texture)
      .field("texture_offset", &Projector::texture_offset)
      .field("color", &Projector::color)
      .field("texture_width", &Projector::texture_width)
      .field("texture_height", &Projector::texture_height);
}

void TextMesh::describe(TypeBuilder<TextMesh>& t) {
  t.field("text", &TextMesh::text).field("color", &TextMesh::color).field("size", &TextMesh::size);
}

}  // namespace q
