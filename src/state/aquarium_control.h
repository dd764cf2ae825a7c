#pragma once
// What the components below the aquarium may ask of its manager. The shark, the
// clocks, the cameras and the menus reach the manager only through this face, so
// none of them depends on the manager's own header; the manager implements it.
#include "platform/core/world.h"

namespace q {

class AquariumControl : public Component {
 public:
  // The manager of the loaded aquarium, or null in other scenes: the manager provides
  // itself to its world when it is created.
  static AquariumControl* of(World& world) { return world.provided<AquariumControl>(); }

  // ---- taps ----
  // While locked, taps on the water and on the shark are ignored.
  virtual void lock_taps(bool locked) = 0;

  // ---- views ----
  virtual bool near_view() const = 0;
  // Flips between the far and the near view; false when neither is settled.
  virtual bool toggle_view() = 0;
  // The far water surface of the rig, or null before the rig is set up.
  virtual Object* water_surface() = 0;

  // ---- what the shark watches ----
  virtual bool shark_follows_scale() const = 0;
  virtual int wake_count() const = 0;  // grows by one each time the shark should liven up

  // ---- building the aquarium ----
  virtual void build_for_visit() = 0;  // background for the level, then the shark
  virtual void spawn_shark() = 0;      // a new shark from the template of the level
  virtual void stage_death() = 0;      // the death window over a dimmed aquarium

  // ---- windows ----
  virtual void open_level_up() = 0;  // the level-up window, one second later
  // 0 idle, 1 opened by a level change, 3 owed until the reward notice closes.
  virtual int level_up_state() const = 0;
  virtual void set_level_up_state(int state) = 0;
  virtual void camera_start() = 0;
  virtual void set_start_cam(bool on) = 0;
  virtual bool feeding_menu_open() const = 0;
  virtual void close_feeding_menu() = 0;

  // ---- tutorial ----
  virtual void prompt_after_drag() = 0;          // the player dragged the view
  virtual void prompt_after_view_switch() = 0;   // the player switched the view
  virtual void prompt_close_shop_pointer() = 0;  // the shop was reached
};

}  // namespace q
