/*
 * Gives numbered access to the rig's parts and switches its three effects so that one shows at a
 * time. Three member-pointer tables, kept in number order, serve both the lookups and the
 * registration, so the field po3_1 and the call po(3, 1) reach the same member. The effect methods
 * all go through one helper that tolerates unset objects.
 */
#include "aquarium/suimen.h"

#include <string>

#include "platform/core/numbered.h"

namespace q {

namespace {
using Part = Ref<Object> suimen::*;
// Entry n - 1 must hold pool n, because p() and describe both index by that rule.
constexpr Part kPools[] = {&suimen::p1, &suimen::p2, &suimen::p3, &suimen::p4,  &suimen::p5,  &suimen::p6,
                           &suimen::p7, &suimen::p8, &suimen::p9, &suimen::p10, &suimen::p11, &suimen::p12};
constexpr Part kFar[] = {&suimen::po1_1, &suimen::po2_1,  &suimen::po3_1,  &suimen::po4_1,
                         &suimen::po5_1, &suimen::po6_1,  &suimen::po7_1,  &suimen::po8_1,
                         &suimen::po9_1, &suimen::po10_1, &suimen::po11_1, &suimen::po12_1};
constexpr Part kNear[] = {&suimen::po1_2, &suimen::po2_2,  &suimen::po3_2,  &suimen::po4_2,
                          &suimen::po5_2, &suimen::po6_2,  &suimen::po7_2,  &suimen::po8_2,
                          &suimen::po9_2, &suimen::po10_2, &suimen::po11_2, &suimen::po12_2};

// An unset object is skipped, so a rig lacking one effect can still switch the others.
void show(const Ref<Object>& o, bool on) {
  if (o) o->set_active(on);
}
}  // namespace

void suimen::eff1_on() {
  show(eff1, true);
  show(eff2, false);
  show(eff3, false);
}

void suimen::eff2_on() {
  show(eff1, false);
  show(eff2, true);
  show(eff3, false);
}

void suimen::eff3_on() {
  show(eff1, false);
  show(eff2, false);
  show(eff3, true);
}

// The result points at the member itself, so it is non-null for a valid number even when that Ref
// is unset; callers have to test both.
Ref<Object>* suimen::p(int n) { return n >= 1 && n <= 12 ? &(this->*kPools[n - 1]) : nullptr; }

Ref<Object>* suimen::po(int n, int part) {
  if (n < 1 || n > 12 || (part != 1 && part != 2)) return nullptr;
  // po(3, 2) reads kNear[2], which is po3_2. The check above keeps a part such as 3 from being
  // taken for the near view.
  return &(this->*(part == 1 ? kFar : kNear)[n - 1]);
}

void suimen::describe(TypeBuilder<suimen>& t) {
  t.field("suimen_omote", &suimen::suimen_omote)
      .field("suimen_omote2", &suimen::suimen_omote2)
      .field("col1", &suimen::col1)
      .field("col2", &suimen::col2)
      .field("col1_hit", &suimen::col1_hit)
      .field("col2_hit", &suimen::col2_hit);
  for (int n = 1; n <= 12; ++n) t.field(numbered("p", n), kPools[n - 1]);
  for (int n = 1; n <= 12; ++n) {
    t.field(numbered("po", n, "_1"), kFar[n - 1]);
    t.field(numbered("po", n, "_2"), kNear[n - 1]);
  }
  t.field("eff1", &suimen::eff1).field("eff2", &suimen::eff2).field("eff3", &suimen::eff3);
  t.method("eff1_on", &suimen::eff1_on).method("eff2_on", &suimen::eff2_on).method("eff3_on", &suimen::eff3_on);
}

}  // namespace q
