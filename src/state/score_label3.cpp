/*
 * Describes only the label as a field; score stays out of the description.
 */
#include "state/score_label3.h"

namespace q {

void score_label3::describe(TypeBuilder<score_label3>& t) { t.field("label", &score_label3::label); }

}  // namespace q
