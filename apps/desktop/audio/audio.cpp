/*
 * Matches SDL_mixer's output to the world's audio sources. Each sync compares the sources now
 * playing with the records kept from the sync before, then starts, re-levels or stops sounds.
 * Effects are synthesised once per clip name and played on mixer channels, while music comes from
 * one generator that the audio thread calls through a hook. Until open succeeds, sync, hold and
 * halt do nothing.
 */
#include "audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "audio/audio_synth.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/media/audio.h"

namespace q::desk {

namespace {
// len counts bytes, and a frame is two 16-bit samples, so 4096 bytes ask for 1024 frames.
void music_hook(void* user, Uint8* stream, int len) {
  static_cast<MusicGen*>(user)->render(reinterpret_cast<int16_t*>(stream), len / 4);
}
}  // namespace

AudioOut::AudioOut() : music_(std::make_unique<MusicGen>()) {}

AudioOut::~AudioOut() {
  if (!open_) return;
  // The hook goes first so the audio thread stops calling into music_, and the channels halt
  // before the chunks they read are freed.
  Mix_HookMusic(nullptr, nullptr);
  Mix_HaltChannel(-1);
  // Frees only the Mix_Chunk header; the samples belong to the vector beside it in chunks_.
  for (auto& [k, c] : chunks_) Mix_FreeChunk(static_cast<Mix_Chunk*>(c.first));
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOut::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_line("audio", std::string("no sound device, playing silently: ") + SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(kAudioRate, AUDIO_S16SYS, 2, 1024) != 0) {
    log_line("audio", std::string("no sound device, playing silently: ") + Mix_GetError());
    // Undone here because open_ stays false and the destructor then returns early.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(24);
  Mix_HookMusic(music_hook, music_.get());
  open_ = true;
  return true;
}

void* AudioOut::chunk(const std::string& clip, World& world) {
  auto it = chunks_.find(clip);
  if (it != chunks_.end()) return it->second.first;
  const ClipInfo* info = AudioClips::of(world).find(clip);
  nlohmann::json settings = info ? info->settings : nlohmann::json::object();
  auto& slot = chunks_[clip];
  slot.second = synth_clip(clip, settings);
  // The chunk points into this vector without copying, so the samples must stay in the map slot,
  // unresized, while the chunk lives.
  slot.first = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(slot.second.data()),
                                 static_cast<Uint32>(slot.second.size() * sizeof(int16_t)));
  return slot.first;
}

void AudioOut::sync(World& world) {
  if (!open_) return;
  const float master = std::clamp(AudioListener::volume, 0.0f, 1.0f);
  for (auto& [k, p] : playing_) p.seen = false;
  bool music_seen = false;
  for (AudioSource* s : world.find_components<AudioSource>(true)) {
    if (!s->live() || !s->is_playing()) continue;
    auto it = playing_.find(s);
    // A changed play count is fresh too, so a source replayed between two syncs sounds again.
    bool fresh = it == playing_.end() || it->second.plays != s->plays();
    Playing& p = playing_[s];
    p.seen = true;
    p.plays = s->plays();
    p.loop = s->loop;
    if (int track = music_track_of(s->clip)) {
      // One music stream: the newest source that plays a track owns it.
      if (fresh || music_owner_ != s) {
        music_->start(track);
        music_owner_ = s;
      }
      p.channel = -1;
      music_->set_volume(std::clamp(s->volume, 0.0f, 1.0f) * master * music_volume_);
      music_seen = true;
      continue;
    }
    // Source 0.5, master 1 and effects 0.5 give a quarter of MIX_MAX_VOLUME (128), so 32.
    int vol = static_cast<int>(std::clamp(s->volume, 0.0f, 1.0f) * master * effects_volume_ * MIX_MAX_VOLUME);
    if (fresh) {
      if (p.channel >= 0 && p.loop) Mix_HaltChannel(p.channel);
      auto* c = static_cast<Mix_Chunk*>(chunk(s->clip, world));
      p.channel = c ? Mix_PlayChannel(-1, c, s->loop ? -1 : 0) : -1;
    }
    if (p.channel >= 0) Mix_Volume(p.channel, vol);
  }
  // Sources that stopped or went away: loops stop now, one-shots ring out.
  for (auto it = playing_.begin(); it != playing_.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    if (it->second.channel >= 0 && it->second.loop) Mix_HaltChannel(it->second.channel);
    if (it->first == music_owner_) music_owner_ = nullptr;
    it = playing_.erase(it);
  }
  if (!music_seen && music_->track()) {
    music_->stop();
  }
}

void AudioOut::hold(bool held) {
  if (!open_) return;
  // The mixer owns its device, so the sounds pause through it, and the music by taking
  // its generator off the stream (it keeps its place).
  if (held) {
    Mix_Pause(-1);
    Mix_HookMusic(nullptr, nullptr);
  } else {
    Mix_HookMusic(music_hook, music_.get());
    Mix_Resume(-1);
  }
}

void AudioOut::halt() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  music_->stop();
  // The keys are bare pointers; a later source at the same address must not match an old record.
  playing_.clear();
  music_owner_ = nullptr;
}

}  // namespace q::desk
