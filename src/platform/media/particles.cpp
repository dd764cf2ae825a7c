/*
 * Keeps the play state and clock of a particle effect and translates its look to and from JSON
 * text. play() stamps the start time, time() and is_playing() measure from it, and on_update()
 * clears the flag once a one-shot has run out. The look names come from one table, used for
 * reading, writing and the error text.
 */
#include "platform/media/particles.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/core/world.h"

namespace q {

namespace {

constexpr std::pair<ParticleLook, const char*> kLookNames[] = {
    {ParticleLook::dots, "dots"},         {ParticleLook::bubbles, "bubbles"}, {ParticleLook::hearts, "hearts"},
    {ParticleLook::sparkles, "sparkles"}, {ParticleLook::splash, "splash"},   {ParticleLook::spray, "spray"},
};

}  // namespace

void Codec<ParticleLook>::get(const ParticleLook& l, Json& out) {
  for (const auto& [look, text] : kLookNames)
    if (look == l) out = text;
}

// An empty return means success; on an error l keeps its old value.
std::string Codec<ParticleLook>::set(ParticleLook& l, const Json& j, const BindContext&) {
  if (j.is_string())
    for (const auto& [look, text] : kLookNames)
      if (j.get<std::string>() == text) {
        l = look;
        return {};
      }
  std::string known;
  for (const auto& [look, text] : kLookNames) known += std::string(known.empty() ? "" : ", ") + "\"" + text + "\"";
  return (j.is_string() ? "unknown look \"" + j.get<std::string>() + "\"" : std::string("expected a look")) +
         "; the looks are " + known;
}

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t) {
  t.field("effect", &ParticleSystem::effect)
      .field("look", &ParticleSystem::look)
      .field("color", &ParticleSystem::color)
      .field("looping", &ParticleSystem::looping)
      .field("duration", &ParticleSystem::duration)
      .field("fade_out", &ParticleSystem::fade_out)
      .field("play_on_create", &ParticleSystem::play_on_create)
      .field("playing", &ParticleSystem::playing);
  t.method("play", &ParticleSystem::play).method("stop", &ParticleSystem::stop);
}

void ParticleSystem::play() {
  playing = true;
  started_ = world().time_precise();
}

void ParticleSystem::stop() { playing = false; }

float ParticleSystem::time() const { return playing ? static_cast<float>(world().time_precise() - started_) : 0; }

// With duration 1 and fade_out 0.5 a one-shot plays until 1.5 s. A negative fade_out counts as 0,
// and looping ignores both.
bool ParticleSystem::is_playing() const {
  return playing &&
         (looping || world().time_precise() - started_ < static_cast<double>(duration + std::max(0.0f, fade_out)));
}

void ParticleSystem::on_activate() {
  // When content set playing itself, started_ was never stamped, so play() must still run here.
  if (play_on_create || playing) play();
}

void ParticleSystem::on_update() {
  if (playing && !is_playing()) playing = false;
}

}  // namespace q
