/*
 * Moves and fades a text each frame until the timer set at the start removes its object.
 */
#include "aquarium/ScoreTextScript.h"

#include "platform/media/render.h"

namespace q {

void ScoreTextScript::on_start() {
  startTime = world().time();
  ran = 0;
  invoke("dest", 1.0f);
}

void ScoreTextScript::on_update() {
  object().translate(object().up() * (0.5f * world().delta_time()));
  // With fadeTime 0.5 the alpha is 2 at the start, 1 after 0.5 s and 0 after 1 s, just as dest
  // falls due.
  if (TextMesh* text = object().get<TextMesh>())
    text->color = Color{1, 1, 1, 2.0f - (world().time() - startTime) / fadeTime};
}

void ScoreTextScript::describe(TypeBuilder<ScoreTextScript>& t) {
  t.field("fadeTime", &ScoreTextScript::fadeTime)
      .field("startTime", &ScoreTextScript::startTime)
      .field("ran", &ScoreTextScript::ran)
      .field("conbo", &ScoreTextScript::conbo);
  t.method("dest", &ScoreTextScript::dest);
}

}  // namespace q
