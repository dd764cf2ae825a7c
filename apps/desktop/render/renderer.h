#pragma once
// The 3D renderer: the water background, posed meshes with materials, the floor
// light, depth fog, billboard particles and 3D texts, for each camera of a DrawList.
// Needs a current GL 3.3 core context.
#include <memory>
#include <string>

#include "render/draw_list.h"

namespace q::desk {

class ModelLibrary;
class TextCache;
struct Mesh;

// Whether a mesh is closed (every edge, by position, shared by exactly two triangles
// running it in opposite directions) and which way it is wound: +1 when its
// triangles turn counter-clockwise seen from outside, -1 the other way, 0 when it
// is open or not consistently wound. Only closed meshes may drop their back faces.
int closed_winding(const Mesh& m);

struct RenderStats {
  int draw_calls = 0;
  int triangles = 0;
  bool still_redrawn = false;  // the still layer was drawn anew this frame
  // Milliseconds per pass, filled only while timing is on (it waits for the GPU
  // between passes, so leave it off outside the benchmark).
  double opaque_ms = 0, water_ms = 0, particles_ms = 0;
  double upscale_ms = 0;  // stretching a scene drawn below scale 1.0 over the window
};

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the shaders and uploads every model; false with *why set.
  bool init(const ModelLibrary& models, std::string* why);
  // Draws the scene part of the list onto the window's framebuffer of w x h pixels.
  // Below scale 1 the scene is drawn into an offscreen target of that share of the
  // size and stretched over the window with a linear filter; the UI then draws at
  // the window's own size. Parts that do not move are kept in a still layer and
  // drawn again only when they or the camera change (and then only once the view
  // has held still for a frame; a moving view draws every part).
  void draw(const DrawList& list, int w, int h, float scale, TextCache& text);
  // The still layer on (the default) or off, for comparing pictures.
  void set_still_layer(bool on) { still_layer_ = on; }
  // Back faces of closed solid parts dropped (the default) or drawn, for comparing.
  void set_culling(bool on) { culling_ = on; }
  // See-through parts (the water's surface, bubbles, light shafts) lit per vertex and
  // without the floor light's glints: what the frame budget takes when even the
  // lowest render scale does not fit.
  void set_lean(bool on) { lean_ = on; }
  const RenderStats& stats() const { return stats_; }
  void set_timing(bool on) { timing_ = on; }

  // The matrices a camera gives for a framebuffer of w x h pixels.
  static glm::mat4 view_of(const DrawCamera& c);
  static glm::mat4 projection_of(const DrawCamera& c, int w, int h);

 private:
  // The cameras of the list into the bound framebuffer of w x h pixels.
  void draw_cameras(const DrawList& list, int w, int h, TextCache& text, bool still);
  struct Impl;
  std::unique_ptr<Impl> impl_;
  RenderStats stats_;
  bool timing_ = false;
  bool still_layer_ = true;
  bool culling_ = true;
  bool lean_ = false;
};

}  // namespace q::desk
