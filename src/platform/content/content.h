#pragma once
// Scenes and templates, read from JSON files under one content folder.
//
//   <root>/scenes/<name>.json       {"objects": [ <object>, ... ]}
//   <root>/templates/<name>.json    {"object": <object>}          exactly one root
//   <root>/audio/clips.json         {"clips": {"tap": {"length": 0.35, ...synth settings}}}
//
// An object (every key but "name" may be left out):
//   { "name": "Main Camera", "tag": "MainCamera", "active": true,
//     "position": [0, 5, -10], "rotation": [30, 0, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "Camera", "fov": 60 },
//                     { "type": "haichi", "k_01": "k_01", "slider": "Canvas/slider" } ],
//     "children": [ <object>, ... ] }
// Position, rotation (Euler degrees) and scale are local to the parent; a UI object may
// also say "anchor" (where on its parent's rectangle it sits, see platform/ui/ui.h). A component is
// its registered type name plus field values ("type" is not a field name); each field
// reads its value by its kind: numbers, true/false, strings, [x, y], [x, y, z], colours
// [r, g, b(, a)] or "#rrggbb(aa)", lists as arrays, an object reference as a path, a
// component reference as the path of the object that carries it (its first component
// of the field's type), a template reference as a template name; null clears a reference.
//
// Paths name objects of the file being loaded: the first segment a root object of the
// file ("Canvas"), later segments children by name, first match ("Canvas/slider"). In
// a template file the root is named by the template's own name (a "name" on it must be
// that name), or by "." ("./tank/col1"). Paths resolve once every object of the file exists.
//
// A node may instead be an instance of a template, built in place, with the same
// optional keys and, below, an override, nothing else:
//   { "instance": "water_rig", "name": "Water", "tag": "pool", "active": true, "anchor": "top_left",
//     "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1] }
// It is named after the template unless "name" says otherwise; fields inside it
// resolve against the template's own objects ("water_rig/surface"), while the file
// around it reaches in through the instance's name ("Water/surface").
//
// An instance may also change what it copies, object by object (paths inside the
// template, "." its root), with the object keys above, "name" for an object below the
// root, and fields of its components by type ("Label#2": the second Label, when the
// type repeats on the object):
//   { "instance": "bg_pool", "override": {
//       "place": {"scale": [1.35, 1.35, 1.35], "Renderer": {"model": "place_3"}},
//       "tank/pools/p1": {"Renderer": {"model": "pool_1_open"}} } }
// Paths in an override's values are those of the file that writes the override. A
// template whose root is an instance is a variant of that template: {"object":
// {"instance": "bg_pool", "override": {...}}}. An override of an object, component or
// field the template does not have is a load error. A renamed object is known by its
// new name everywhere, so a path of the template that names it must be overridden too.
//
// Loading builds the whole tree with no hooks, binds every field, sets names, tags,
// active flags and transforms, makes every object of the file active, and then lets the
// world run the creation steps root by root in file order, all before any first-frame step. A spawned template copy's
// root is named "<template>(Clone)". Any error in a file (unknown component type or field, a value of the wrong kind, a
// dangling reference, malformed JSON, a missing file, a cycle of instances, a method to call that no component type
// has) stops its load before anything is built, with one log line naming the file, the object path and the field:
//   content/scenes/main_s.json: object "Canvas/slider", component "Bar", field "size": expected a number
// Each file is read and checked once; later loads build from the cached result.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/world.h"
#include "platform/media/audio.h"

#ifndef QUELLORY_CONTENT_DIR
#define QUELLORY_CONTENT_DIR "content"
#endif

namespace q {

class ContentLibrary : public SceneSource {
 public:
  explicit ContentLibrary(std::filesystem::path root = QUELLORY_CONTENT_DIR);
  ~ContentLibrary() override;
  ContentLibrary(const ContentLibrary&) = delete;
  ContentLibrary& operator=(const ContentLibrary&) = delete;

  const std::filesystem::path& root() const;
  // Makes this the world's scene source and gives the world the clip table (a world
  // that is only given the library as its source gets the table at its first build).
  void install(World& world);
  // From audio/clips.json; empty (after one log line) when the file is bad, empty when absent.
  const ClipTable& clips();

  bool has_scene(std::string_view name) const override;
  bool has_template(std::string_view name) const override;
  bool prepare_scene(std::string_view name) override;
  bool build_scene(World& world, std::string_view name) override;
  Object* build_template(World& world, std::string_view name, Object* parent, const Vec3* position,
                         const Quat* rotation) override;

  std::vector<std::string> scene_names() const;     // sorted
  std::vector<std::string> template_names() const;  // sorted
  // Reads and checks every scene, template and the clip table without building
  // anything or logging; the error messages, one per bad file.
  std::vector<std::string> check_all();

 private:
  void give_clips(World& world);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Registers every engine component type under its content name (idempotent).
void register_platform_components();

}  // namespace q
