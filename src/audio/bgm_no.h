#pragma once
// The chosen music track: at every scene start, and whenever a music button is
// pressed, plays track `bgm_no` + 1 of the record from its beginning and marks it on
// the music page. Values outside 0..3 leave the music and the marks as they are.
#include "platform/core/world.h"

namespace q {

class score;

class bgm_no : public Component {
 public:
  TemplateRef bgm1, bgm2, bgm3, bgm4;      // the tracks, each tagged "bgm"
  Ref<Object> bgm1n, bgm2n, bgm3n, bgm4n;  // "not chosen" marks
  Ref<Object> bgm1s, bgm2s, bgm3s, bgm4s;  // "chosen" marks

  void on_start() override;
  void keisan();

  static void describe(TypeBuilder<bgm_no>& t);

 private:
  score* record();
  Ref<score> score_;
  Ref<Object> bgm_i;  // the track spawned last
};

}  // namespace q
