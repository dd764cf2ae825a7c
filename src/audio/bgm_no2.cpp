/*
 * Turns its object's name into a value on a click, saves that through the score and then tells the
 * music player to recalculate. The save has to come first, because the player reads the track from
 * the record and gets no argument.
 */
#include "audio/bgm_no2.h"

#include "audio/bgm_no.h"
#include "platform/store/store.h"
#include "state/save_keys.h"
#include "state/score.h"

namespace q {

score* bgm_no2::record() {
  if (!score_) score_ = ref_to(score::of(world()));
  return score_.get();
}

void bgm_no2::on_start() { record(); }

void bgm_no2::on_click() {
  static const char* const kNames[] = {"bgm1", "bgm2", "bgm3", "bgm4", "bgm5", "bgm6", "bgm7", "bgm8"};
  int value = -1;
  // "bgm3" gives 2; a name not in the list leaves -1, and the click then changes nothing.
  for (int i = 0; i < 8; ++i)
    if (object().name() == kNames[i]) value = i;
  score* s = record();
  if (value < 0 || !s) return;
  s->save_music(value);
  // A button built from a template cannot point outside it: then the scene's player.
  if (!bgm_no) bgm_no = ref_to(world().find_component<class bgm_no>());
  // The word class is needed because the member bgm_no hides the type of that name. For values
  // 4..7 keisan returns early, so the current track plays on.
  if (class bgm_no* player = bgm_no.get()) player->keisan();
}

void bgm_no2::describe(TypeBuilder<bgm_no2>& t) { t.field("bgm_no", &bgm_no2::bgm_no); }

}  // namespace q
