/*
 * Runs the loading screen: it releases the menu lock, may ask for an interstitial, then loads
 * "main_s" while showing its progress each frame.
 */
#include "state/loadseane.h"

#include "platform/ui/format.h"
#include "state/ad_display.h"
#include "state/score.h"

namespace q {

void loadseane::on_start() {
  score_ = ref_to(score::of(world()));
  if (score_) AdDisplayScript_ = ref_to(score_->object().get<AdDisplayScript>());
  if (score_) {
    score_->set_menu_lock(false);
    // The ad is asked for only in "load2" and after the tutorial. InterstitialShow returns at
    // once, so loading starts without waiting for it.
    if (world().scene_name() == "load2" && score_->tutorial_at(TutorialStep::finished)) {
      score_->state().tap_action = true;
      score_->state().koukoku = true;
      if (AdDisplayScript_) AdDisplayScript_->InterstitialShow();
    }
  }
  start_sequence("LoadScene", LoadScene());
}

Task loadseane::LoadScene() {
  async = world().load_scene_async("main_s");
  while (!async->done()) {
    if (progress_bar) progress_bar->set_size(async->progress());
    // Progress runs from 0 to 1, so 0.42 shows as 42.
    if (label) label->set_text(format_fixed(async->progress() * 100.0f, 0));
    co_await next_frame();
  }
}

void loadseane::describe(TypeBuilder<loadseane>& t) {
  t.field("label", &loadseane::label).field("progress_bar", &loadseane::progress_bar);
  t.readonly("async", [](const loadseane& l) {
    return l.async ? std::to_string(static_cast<int>(l.async->progress() * 100)) + "%" : std::string("none");
  });
}

}  // namespace q
