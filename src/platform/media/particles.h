#pragma once
// A particle effect as data: the renderer draws the declared look while the system
// plays. The looks: "bubbles" (rising with a wobble), "hearts" (floating up),
// "sparkles" (a golden burst), "splash" (drops arcing from a ring), "spray" (a faint
// veil over it) and "dots" (soft dots in the system's colour, the default); any other
// look is a load error. The effect's name is only its name: it chooses nothing.
// A non-looping system stops by itself after its duration and its fade-out, the
// time its last particles need to fade away.
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/math/math.h"

namespace q {

enum class ParticleLook : uint8_t { dots, bubbles, hearts, sparkles, splash, spray };

template <>
struct Codec<ParticleLook> {
  static constexpr FieldKind kind = FieldKind::String;
  static void get(const ParticleLook& l, Json& out);
  static std::string set(ParticleLook& l, const Json& j, const BindContext&);
};

class ParticleSystem : public Component {
 public:
  std::string effect;  // its name: "bubbles", "hearts", "sparkles", ...
  ParticleLook look = ParticleLook::dots;
  Color color{1, 1, 1, 1};
  bool looping = false;
  float duration = 1;          // seconds of one run
  float fade_out = 0;          // a one-shot goes on showing this long after its run
  bool play_on_create = true;  // plays whenever the object becomes active, first at creation
  bool playing = false;        // content may start it playing too

  void play();  // from the start
  void stop();
  bool is_playing() const;
  float time() const;  // seconds since it started

  void on_activate() override;
  void on_deactivate() override { stop(); }
  void on_update() override;
  static void describe(TypeBuilder<ParticleSystem>& t);

 private:
  double started_ = 0;
};

}  // namespace q
