#pragma once
// Our own sounds: short clips made from a few oscillators and envelopes, and four
// music tracks streamed from a small sequencer (so they cost no memory and loop
// without a seam: notes are triggered as the play head passes them and ring on
// across the loop point).
//
// Clip names with a voice of their own: "tap" (water plip), "open" (bubble chime),
// "close" (lower chime), "heart" (happy chirp), "done" (a soft two-bell "that counted"),
// "coin" (tick), "gulp", "splash" (a soft splash at the surface). Any other clip is made from its settings in
// content/audio/clips.json: wave (sine, triangle, square, noise), pitch, pitch_end
// (Hz), attack, decay (s), length (s), volume.
// Music: "bgm_1" ambient pads, "bgm_2" music box, "bgm_3" slow marimba, "bgm_4" warm
// night piece; each loop is a minute or more.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace q::desk {

constexpr int kAudioRate = 44100;

// Interleaved stereo 16-bit samples.
std::vector<int16_t> synth_clip(const std::string& name, const nlohmann::json& settings);

// 0 for a name that is not one of the music tracks, else 1..4.
int music_track_of(const std::string& clip);

class MusicGen {
 public:
  MusicGen();
  ~MusicGen();
  // Called from the audio thread: fills `frames` stereo frames.
  void render(int16_t* out, int frames);
  // From the main thread; each takes the generator's own lock, which render holds too.
  void start(int track);  // 1..4, from the top
  void stop();            // fades out
  void set_volume(float v) { volume_.store(v); }
  int track() const { return track_; }
  double loop_seconds(int track) const;

 private:
  struct Impl;
  Impl* impl_;
  int track_ = 0;
  std::atomic<float> volume_{1.0f};
};

}  // namespace q::desk
