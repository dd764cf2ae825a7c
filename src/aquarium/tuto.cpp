#include "aquarium/tuto.h"

#include "aquarium/haichi.h"
#include "clocks/tes_timer3.h"
#include "clocks/tes_timer4.h"
#include "platform/anim/animator.h"
#include "state/score.h"

namespace q {

void tuto::on_start() { link(); }

// A click can come before this component's first frame (the frame its prompt
// opened), so every entry point links first. A prompt placed from a template cannot
// name the scene's manager or fullness clock: then it takes the scene's own.
q::score* tuto::link() {
  if (!score) score = ref_to(q::score::of(world()));
  if (!haichi)
    if (auto all = world().find_components<q::haichi>(); !all.empty()) haichi = ref_to(all.front());
  if (!tes_timer3)
    if (auto all = world().find_components<q::tes_timer3>(); !all.empty()) tes_timer3 = ref_to(all.front());
  return score.get();
}

void tuto::on_update() {
  if (kanryo_step <= 0 || kanryo_shown) return;
  q::score* s = link();
  if (!s || to_int(s->state().tutorial) < kanryo_step) return;
  kanryo_shown = true;
  if (kanryo) kanryo->set_active(true);
  if (kanryo_se) world().spawn(kanryo_se);
}

void tuto::open_s() {
  Object* o = open_se ? world().spawn(open_se) : nullptr;
  se_i = o ? o->ref() : Ref<Object>();
}

namespace {
void play_close(const Ref<Object>& panel) {
  if (!panel) return;
  if (Animator* a = panel->get<Animator>(); a && a->has_state("close")) a->play("close");
}
}  // namespace

void tuto::on_click() {
  open_s();
  const std::string& name = object().name();
  q::score* s = link();
  if (name == "tu1") {
    if (s) s->reach_tutorial_step(TutorialStep::welcomed);
    start_sequence(fal_k(oya, 0.5f, false));
    invoke("nex2", 0.5f);
  } else if (name == "ok_tutio10") {
    if (s) s->set_faze(0);
    world().load_scene("load");
  } else if (name == "ok_tutio11") {
    if (s) s->finish_tutorial();
    // The tutorial built this visit's aquarium: the fullness clock must not build a
    // second background and shark when it sees the tutorial finished.
    if (tes_timer3) tes_timer3->umiok = true;
    start_sequence(fal_k(oya, 0.5f, false));
  }
  play_close(oya);
}

void tuto::toji() {
  play_close(oya);
  start_sequence(fal_k(oya, 0.5f, false));
}

void tuto::nex2() {
  link();
  if (haichi) haichi->tuto2m();
}

void tuto::nex6() {
  if (tuto6_y) tuto6_y->set_active(false);
}

void tuto::nex9() {
  if (tuto9_y) tuto9_y->set_active(false);
  if (tuto11) tuto11->set_active(true);
}

Task tuto::fal_k(Ref<Object> fal, float time, bool bo) {
  co_await seconds(time);
  if (fal) fal->set_active(bo);
}

void tuto::describe(TypeBuilder<tuto>& t) {
  t.field("haichi", &tuto::haichi)
      .field("oya", &tuto::oya)
      .field("open_se", &tuto::open_se)
      .field("se_i", &tuto::se_i)
      .field("tuto6_y", &tuto::tuto6_y)
      .field("tuto9_y", &tuto::tuto9_y)
      .field("tuto11", &tuto::tuto11)
      .field("tes_timer3", &tuto::tes_timer3)
      .field("tuto5", &tuto::tuto5)
      .field("tuto5_y", &tuto::tuto5_y)
      .field("tuto6", &tuto::tuto6)
      .field("setu", &tuto::setu)
      .field("tes_timer4", &tuto::tes_timer4)
      .field("kanryo", &tuto::kanryo)
      .field("kanryo_se", &tuto::kanryo_se)
      .field("kanryo_step", &tuto::kanryo_step);
  t.method("open_s", &tuto::open_s)
      .method("toji", &tuto::toji)
      .method("nex2", &tuto::nex2)
      .method("nex6", &tuto::nex6)
      .method("nex9", &tuto::nex9);
}

}  // namespace q
