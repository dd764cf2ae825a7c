#include "shop/push_ui.h"

#include "capture/ad_display.h"
#include "state/score.h"

namespace q {

void push_ui::on_start() {
  if (Object* o = world().find("score")) {
    score_ = ref_to(o->get<score>());
    AdDisplayScript_ = ref_to(o->get<AdDisplayScript>());
  }
}

// A click can come before this button's first frame (the same frame it appeared).
score* push_ui::record() {
  if (!score_)
    if (Object* o = world().find("score")) score_ = ref_to(o->get<score>());
  return score_.get();
}

namespace {
Ref<Object> play(World& w, const TemplateRef& t) {
  Object* o = t ? w.spawn(t) : nullptr;
  return o ? o->ref() : Ref<Object>();
}
}  // namespace

void push_ui::open_s() { se_i = play(world(), open_se); }
void push_ui::close_s() { se_i = play(world(), close_se); }
void push_ui::water_s() { se_i = play(world(), water_se); }

void push_ui::on_click() {
  score* s = record();
  if (!s) return;
  const std::string& name = object().name();
  if (name == "start") {
    if (s->b_rock) return;
    s->b_rock = true;
    open_s();
    world().load_scene("load");
  }
}

void push_ui::describe(TypeBuilder<push_ui>& t) {
  t.field("open_se", &push_ui::open_se)
      .field("close_se", &push_ui::close_se)
      .field("water_se", &push_ui::water_se)
      .field("se_i", &push_ui::se_i)
      .method("open_s", &push_ui::open_s)
      .method("close_s", &push_ui::close_s)
      .method("water_s", &push_ui::water_s);
  describe_purchase(t);
}

}  // namespace q
