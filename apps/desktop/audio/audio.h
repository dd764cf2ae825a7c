#pragma once
// Sound out through SDL2_mixer: plays what the world's audio sources ask for, with
// the listener volume as the master volume. No sound device means silence, never
// a failure.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace q {
class World;
}

namespace q::desk {

class MusicGen;

class AudioOut {
 public:
  AudioOut();
  ~AudioOut();
  AudioOut(const AudioOut&) = delete;
  AudioOut& operator=(const AudioOut&) = delete;

  // Opens the device; false (after one log line) when there is none.
  bool open();
  bool is_open() const { return open_; }
  // Starts, stops and re-levels sounds to match the world's sources; once a frame.
  void sync(World& world);
  // Everything off (the world is going away).
  void halt();
  // Holds the whole output (music and sounds) while the window is hidden, and lets
  // it go on from where it was: nobody is there to hear it, and mixing costs CPU.
  void hold(bool held);
  // The player's music and effects volumes (0..1), under the sound switch's master.
  void set_volumes(float music, float effects) {
    music_volume_ = music;
    effects_volume_ = effects;
  }

 private:
  float music_volume_ = 1, effects_volume_ = 1;
  struct Playing {
    int channel = -1;  // mixer channel, or -1 for the music stream
    unsigned plays = 0;
    bool seen = false;
    bool loop = false;
  };
  void* chunk(const std::string& clip, World& world);  // Mix_Chunk*
  bool open_ = false;
  std::map<std::string, std::pair<void*, std::vector<int16_t>>> chunks_;
  std::map<const void*, Playing> playing_;
  std::unique_ptr<MusicGen> music_;
  const void* music_owner_ = nullptr;
};

}  // namespace q::desk
