/*
 * Names the player from a cloud query. on_start looks up the score record before r_name sends the
 * query, because done reads that record to choose the text.
 */
#include "naming/name_d.h"

#include "platform/store/store.h"
#include "state/save_keys.h"
#include "state/score.h"

namespace q {

void name_d::on_start() {
  score_ = ref_to(score::of(world()));
  r_name();
}

void name_d::r_name() {
  CloudQuery* cloud = world().links().services ? world().services().cloud : nullptr;
  if (!cloud) return;
  // The answer comes later; the window may be gone by then.
  Ref<name_d> self = ref_to(this);
  cloud->find({"Score", "score", 0}, [self](const std::vector<CloudRecord>& records, bool error) {
    if (name_d* d = self.get()) d->done(records, error);
  });
}

void name_d::done(const std::vector<CloudRecord>& records, bool error) {
  if (error) return;
  // Adds to the starting value: from 0, three records give "player3"; from 2 they give "player5".
  for (size_t i = 0; i < records.size(); ++i) ++jyuni;
  Label* l = label.get();
  if (!l) return;
  // A missing record is treated like name_f 0.
  const score* s = score_.get();
  if (!s || s->state().name_f == 0)
    l->set_text("player" + std::to_string(jyuni));
  else
    l->set_text(world().store().get_string(key::name));
}

void name_d::describe(TypeBuilder<name_d>& t) {
  t.field("label", &name_d::label).field("jyuni", &name_d::jyuni);
  t.method("r_name", &name_d::r_name);
}

}  // namespace q
