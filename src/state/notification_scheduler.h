#pragma once
// Hands the two "come back" notifications to the platform's local-notification
// service; sits beside the game-state record on the "score" object.
#include <string>

#include "platform/core/world.h"

namespace q {

class NotificationScheduler : public Component {
 public:
  bool kidou = false;  // the last pause state seen; nothing reads it
  std::string tit;
  std::string bun;
  std::string bun2;

  void ScheduleCustom();   // after one day: lonely
  void ScheduleCustom2();  // after two and a half days: hungry
  void CancelAll();
  void on_pause(bool pause) override { kidou = pause; }

  static void describe(TypeBuilder<NotificationScheduler>& t);

 private:
  void schedule(double delay_seconds, const std::string& message);
};

}  // namespace q
