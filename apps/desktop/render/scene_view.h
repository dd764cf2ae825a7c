#pragma once
// Reads the world's media, animation and UI components into a DrawList each frame,
// and keeps the little per-object state that posing needs (swim phase, eased pose,
// age), so the renderer itself stays free of components.
//
// The screen shows one camera: the live one with the highest depth (Camera::top; the
// main camera wins a tie), so the aquarium's near view shows through its own camera.
//
// How the animator poses the models, by the poses content declares for its states
// and bools (never by their names):
//   swimmers (the shark, small fish): the wave follows the speed the object moves at;
//     turning bends the body; "droop" droops the head and slows the wave; "wobble"
//     shakes it; "dead" rolls it belly-up; "mouth" opens the mouth; "lively"
//     quickens the wave for a moment.
//   jellyfish: the bell pulses at the animator's speed.
//   ripples and splashes grow and fade over their first second.
//   windows: open with a short grow-and-fade, and fade out in their state "close".
// Particle effects by their declared look: "bubbles", "hearts", "sparkles", "splash"
// (drops arcing from a ring), "spray" (a faint veil over it), "dots" (soft dots in
// the system's colour).
#include <cstdint>
#include <unordered_map>

#include "render/draw_list.h"

namespace q {
class World;
}

namespace q {
class Button;
}

namespace q::desk {

class SceneView {
 public:
  // Fills `out` (cleared first) from the world's live components. dt advances the poses.
  void build(World& world, float dt, glm::vec2 pointer_px, DrawList& out);
  void forget() { poses_.clear(); }  // after a scene load
  // The button the keyboard focus is on, drawn with a focus ring; null for none.
  void set_focus(const Button* b) { focus_ = b; }
  // The settings page: text drawn this much larger (1, 1.25, 1.5) within its boxes;
  // calm: fewer, slower particles and windows that fade in without growing.
  void set_text_scale(float k) { text_scale_ = k; }
  void set_calm(bool calm) { calm_ = calm; }

 private:
  struct Track {
    glm::vec3 last_pos{0};
    float last_yaw = 0;
    float speed = 0, turn = 0;
    Pose pose;
    float born = 0;
    float lively_until = 0, droop_until = 0, wobble_until = 0, mouth_until = 0;
    uint64_t seen_frame = 0;
    bool fresh = true;
  };
  std::unordered_map<uint64_t, Track> poses_;
  uint64_t frame_ = 0;
  const Button* focus_ = nullptr;
  float text_scale_ = 1;
  bool calm_ = false;
};

}  // namespace q::desk
