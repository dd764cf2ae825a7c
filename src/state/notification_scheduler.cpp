/*
 * Turns the two reminder texts into local notifications for the platform's service. Both public
 * calls pass through schedule(), which copies tit at that moment, so title and texts must be
 * filled in first, as score::on_pause does.
 */
#include "state/notification_scheduler.h"

#include <cstdint>
#include <limits>

#include "platform/services/services.h"

namespace q {

void NotificationScheduler::schedule(double delay_seconds, const std::string& message) {
  Notification n;
  // The id is random, non-negative and not kept, so this class withdraws its notifications all
  // together through CancelAll.
  n.id = world().random().range(0, std::numeric_limits<int32_t>::max());
  n.delay_seconds = delay_seconds;
  n.title = tit;
  n.message = message;
  n.ticker = "Ticker";
  n.sound = true;
  n.vibrate = true;
  n.lights = true;
  n.small_icon = "heart";
  n.small_icon_color = Color{0.0f, 0.5f, 0.0f, 1.0f};
  n.large_icon = "app_icon";
  world().services().notifications->schedule(n);
}

void NotificationScheduler::ScheduleCustom() { schedule(86400, bun); }
// 216000 s / 3600 = 60 hours.
void NotificationScheduler::ScheduleCustom2() { schedule(216000, bun2); }
void NotificationScheduler::CancelAll() { world().services().notifications->cancel_all(); }

void NotificationScheduler::describe(TypeBuilder<NotificationScheduler>& t) {
  t.field("kidou", &NotificationScheduler::kidou)
      .field("tit", &NotificationScheduler::tit)
      .field("bun", &NotificationScheduler::bun)
      .field("bun2", &NotificationScheduler::bun2)
      .method("ScheduleCustom", &NotificationScheduler::ScheduleCustom)
      .method("ScheduleCustom2", &NotificationScheduler::ScheduleCustom2)
      .method("CancelAll", &NotificationScheduler::CancelAll);
}

}  // namespace q
