/*
 * Keeps a table of named clips and works out each source's playback from the world's clock,
 * without producing sound itself. play() looks the clip up in the world's table, copies its length
 * and notes the start time; time() and is_playing() derive their answers from those. A later table
 * change therefore reaches a source only at its next play().
 */
#include "platform/media/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace q {

// ---- the clip table ----

const ClipInfo* AudioClips::find(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : &it->second;
}

std::string AudioClips::parse(const Json& doc, ClipTable& out) {
  out.clear();
  if (!doc.is_object() || !doc.contains("clips") || !doc["clips"].is_object())
    return "expected {\"clips\": {\"<name>\": {\"length\": <seconds>, ...}}}";
  // Filled locally, so a bad entry halfway through leaves out empty rather than half loaded.
  ClipTable table;
  for (const auto& [name, entry] : doc["clips"].items()) {
    const Json* len = entry.is_object() && entry.contains("length") ? &entry["length"] : nullptr;
    if (!len || !len->is_number() || !std::isfinite(len->get<double>()) || len->get<double>() < 0)
      return "clip \"" + name + "\": expected a \"length\" in seconds, 0 or more";
    table[name] = ClipInfo{len->get<float>(), entry};
  }
  out = std::move(table);
  return {};
}

AudioClips& AudioClips::of(World& world) {
  if (AudioClips* c = world.system<AudioClips>()) return *c;
  return world.add_system(std::make_unique<AudioClips>());
}

// ---- audio source ----

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("loop", &AudioSource::loop)
      .field("play_on_create", &AudioSource::play_on_create);
  t.method("play", &AudioSource::play).method("stop", &AudioSource::stop);
}

void AudioSource::play() {
  playing_ = false;
  if (clip.empty()) return;
  const ClipInfo* info = AudioClips::of(world()).find(clip);
  if (!info) {
    log_line("audio",
             "\"" + object_path(&object()) + "\": no clip named \"" + clip + "\"; add it to content/audio/clips.json");
    return;
  }
  length_ = info->length;
  started_ = world().time_precise();
  playing_ = true;
  // Reached only when the clip was found, so a failed play() does not count as a restart.
  ++plays_;
}

void AudioSource::stop() { playing_ = false; }

float AudioSource::time() const {
  if (!playing_) return 0;
  const float t = static_cast<float>(world().time_precise() - started_);
  // With length 2 and 5 seconds elapsed, a loop reads 1 and a one-shot 2. The length check avoids
  // fmod by zero, which gives NaN.
  return loop && length_ > 0 ? std::fmod(t, length_) : std::min(t, length_);
}

bool AudioSource::is_playing() const {
  return playing_ && (loop || world().time_precise() - started_ < static_cast<double>(length_));
}

float AudioSource::effective_volume() const { return volume * AudioListener::volume; }

void AudioSource::on_activate() {
  if (play_on_create) play();
}

void AudioSource::on_update() {
  // Once a one-shot has run out, this makes time() drop from the clip's length to 0.
  if (playing_ && !is_playing()) playing_ = false;
}

}  // namespace q
