/*
 * Implements AquariumControl without a scene: a few calls change public fields that a test sets
 * beforehand or reads afterwards, and the others do nothing or answer false, zero or null.
 */
#pragma once
// The aquarium manager's face as the dispatcher sees it, counting what it is asked:
// for tests of the buttons without an aquarium.
#include "state/aquarium_control.h"

namespace q {

class ManagerFake : public AquariumControl {
 public:
  bool esa_tyu = false, start_cam = false;
  int tezema_f = 0, level_ups = 0, sharks = 0, cam_starts = 0, shop_pointer_closed = 0;
  void lock_taps(bool) override {}
  bool near_view() const override { return false; }
  bool toggle_view() override { return false; }
  Object* water_surface() override { return nullptr; }
  bool shark_follows_scale() const override { return false; }
  int wake_count() const override { return 0; }
  void build_for_visit() override {}
  void spawn_shark() override { ++sharks; }
  void stage_death() override {}
  // Only counts the request; level_up_state() keeps its value until tezema_f is set.
  void open_level_up() override { ++level_ups; }
  int level_up_state() const override { return tezema_f; }
  void set_level_up_state(int s) override { tezema_f = s; }
  void camera_start() override {
    ++cam_starts;
    // Stays on until set_start_cam(false), while the count keeps every start.
    start_cam = true;
  }
  void set_start_cam(bool on) override { start_cam = on; }
  // No method here opens the menu, so a test sets esa_tyu itself.
  bool feeding_menu_open() const override { return esa_tyu; }
  void close_feeding_menu() override { esa_tyu = false; }
  void prompt_after_drag() override {}
  void prompt_after_view_switch() override {}
  void prompt_close_shop_pointer() override { ++shop_pointer_closed; }
};

}  // namespace q
