/*
 * Plays the animator state chosen by the saved sui1_bg value, at start and again while the score
 * state's kurage_col flag is set; col_henka holds back repeats until a two-second timer clears it.
 */
#include "aquarium/kurage_col.h"

#include "state/score.h"

namespace q {

void kurage_col::on_start() {
  score = ref_to(q::score::of(world()));
  anim = ref_to(object().get<Animator>());
  col_kensaku();
}

void kurage_col::col_kensaku() {
  if (score) col_kensaku2(score->state().sui1_bg);
}

void kurage_col::col_kensaku2(int hikaku) {
  // Values without a case, such as 0 or 4, keep kura_c0.
  const char* state = "kura_c0";
  switch (hikaku) {
    case 1: state = "kura_c2"; break;
    case 2: state = "kura_c3"; break;
    case 3: state = "kura_c4"; break;
    case 5: state = "kura_c6"; break;
    case 7: state = "kura_c8"; break;
    default: break;
  }
  if (anim) anim->play(state);
  // Runs even without an animator, so col_henka is still released.
  invoke("col_henka_f", 2.0f);
}

void kurage_col::on_update() {
  if (score && score->state().kurage_col && !col_henka) {
    col_henka = true;
    col_kensaku();
  }
}

void kurage_col::col_henka_f() { col_henka = false; }

void kurage_col::describe(TypeBuilder<kurage_col>& t) {
  t.field("col_henka", &kurage_col::col_henka);
  t.method("col_kensaku", &kurage_col::col_kensaku).method("col_henka_f", &kurage_col::col_henka_f);
}

}  // namespace q
