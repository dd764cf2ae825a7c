#pragma once
// Sound as data: audio sources that play named clips, the global listener volume and
// the clip table. Clips are synthesised by the desktop from the settings in
// content/audio/clips.json; headless, a clip plays for the length given there.
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"

namespace q {

struct ClipInfo {
  float length = 0;  // seconds
  Json settings;     // the clip's whole entry, for the synthesiser
};
using ClipTable = std::map<std::string, ClipInfo, std::less<>>;

// The clips a world's audio sources can play. The content library installs it.
class AudioClips : public WorldSystem {
 public:
  explicit AudioClips(ClipTable clips = {}) : clips_(std::move(clips)) {}
  const ClipInfo* find(std::string_view name) const;
  const ClipTable& all() const { return clips_; }
  void replace(ClipTable clips) { clips_ = std::move(clips); }

  // Reads {"clips": {"tap": {"length": 0.35, ...}}}. Empty on success; otherwise
  // what is wrong, and `out` is left empty.
  static std::string parse(const Json& doc, ClipTable& out);
  // The world's table, adding an empty one if it has none.
  static AudioClips& of(World& world);

 private:
  ClipTable clips_;
};

class AudioSource : public Component {
 public:
  std::string clip;
  float volume = 1;
  bool loop = false;
  bool play_on_create = false;  // plays whenever the object becomes active, first at creation

  // From the start, also when already playing. An unknown clip logs one line and plays nothing.
  void play();
  void stop();
  bool is_playing() const;
  float time() const;                        // seconds into the clip
  uint32_t plays() const { return plays_; }  // counts play(), so a mixer can tell a restart
  float effective_volume() const;            // with the listener volume

  void on_activate() override;
  void on_deactivate() override { stop(); }
  void on_update() override;
  static void describe(TypeBuilder<AudioSource>& t);

 private:
  bool playing_ = false;
  double started_ = 0;
  float length_ = 0;
  uint32_t plays_ = 0;
};

// The global listener volume: 1 sound on, 0 all sound off.
class AudioListener : public Component {
 public:
  static inline float volume = 1.0f;
};

}  // namespace q
