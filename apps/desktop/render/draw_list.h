#pragma once
// What one frame shows, as plain data: the scene view (scene_view.cpp) fills it from
// the world's components, the renderer and the UI pass draw it. Nothing here knows
// about components, so the art can be previewed and tested without a world.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace q::desk {

struct DrawCamera {
  glm::vec3 position{0, 1, -10};
  glm::quat rotation{1, 0, 0, 0};  // turns +Z (forward) to the view direction
  float fov = 60.0f;               // vertical, degrees
  float near = 0.3f, far = 1000.0f;
  bool orthographic = false;
  float ortho_size = 5.0f;         // half height
  glm::vec4 viewport{0, 0, 1, 1};  // normalised x, y, w, h
  uint64_t id = 0;                 // the camera object's serial
};

// How a swimmer or a pulsing creature is posed this frame (eased by the pose tracker).
struct Pose {
  float phase = 0;         // wave phase, radians
  float amplitude = 0.0f;  // side sway of the tail, in body lengths
  float bend = 0;          // turn: the body curves toward the turn (+ right)
  float droop = 0;         // head down, 0..1
  float wobble = 0;        // startled shake, 0..1
  float roll = 0;          // belly-up roll, 0..1
  float mouth = 0;         // jaw open, 0..1
  float pulse = 0;         // jellyfish bell contraction, -1..1
  float age = 0;           // seconds since the object was first drawn (ripples, splashes)
};

struct DrawItem {
  std::string model;
  glm::mat4 world{1};
  glm::vec4 colour{1, 1, 1, 1};  // the material colour, multiplied in
  glm::vec2 tex_offset{0, 0};
  Pose pose;
  uint64_t id = 0;  // the object's serial
};

struct DrawParticle {
  glm::vec3 position;
  float size;
  glm::vec4 colour;
  int shape = 0;  // 0 soft dot, 1 bubble ring, 2 sparkle, 3 heart
};

struct DrawText3D {
  std::string text;
  glm::mat4 world{1};
  float size = 0.5f;  // world height of a line
  glm::vec4 colour{1, 1, 1, 1};
};

// UI, in canvas pixels: origin at the screen centre, +y up, laid out by platform/ui.
struct UiRect {
  enum class Kind { Panel, Button, Bar, Image, Text, Field } kind = Kind::Panel;
  glm::vec2 centre{0, 0};   // canvas pixels from the screen centre
  glm::vec2 size{100, 40};  // canvas pixels
  float scale = 1.0f;       // canvas pixels to screen pixels (ui::canvas_scale)
  glm::vec4 colour{1, 1, 1, 1};
  glm::vec4 background{0, 0, 0, 0};  // bars: the empty part
  float radius = 16;
  float fill = 1.0f;  // bars: 0..1
  bool pressed = false, disabled = false, hovered = false, focused = false;
  std::string text;         // labels, field text
  std::string placeholder;  // fields
  float font_px = 24.0f;    // canvas pixels
  int align = 4;            // 0..8: top-left, top, top-right, left, centre, right, bottom-left, bottom, bottom-right
  std::string image;        // a drawn picture, by name
  int caret = -1;           // fields: the caret's byte in text (-1: at the end)
  int sel_from = 0, sel_to = 0;  // fields: the selected bytes of text
  std::string size_group;        // texts: those sharing a group are drawn at one size
  int shared_px = 0;             // texts: that size in screen pixels, once worked out (0: own)
};

struct DrawList {
  std::vector<DrawCamera> cameras;  // drawn in order; the first fills the background
  std::vector<DrawItem> items;
  std::vector<DrawParticle> particles;
  std::vector<DrawText3D> texts;
  std::vector<UiRect> ui;
  bool caustics = false;  // a floor light projector is in the scene
  glm::vec2 caustic_offset{0, 0};
  float time = 0;
  float fade = 0;  // full-screen fade to deep blue, 0..1
};

}  // namespace q::desk
