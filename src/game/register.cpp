#include "game/register.h"

#include "capture/ad_display.h"
#include "platform/content/content.h"
#include "shop/push_ui.h"
#include "state/loadseane.h"
#include "state/notification_scheduler.h"
#include "state/score.h"

namespace q {

void register_all_components() {
  register_platform_components();
  Registry& r = registry();
  r.add<score>("score");
  r.add<NotificationScheduler>("NotificationScheduler");
  r.add<AdDisplayScript>("AdDisplayScript");
  r.add<loadseane>("loadseane");
  r.add<push_ui>("push_ui");
}

}  // namespace q
