#pragma once
// A particle effect as data: the renderer draws the named procedural effect while
// the system plays. A non-looping system stops by itself after its duration and its
// fade-out, the time its last particles need to fade away.
#include <string>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/math/math.h"

namespace q {

class ParticleSystem : public Component {
 public:
  std::string effect;  // which procedural effect: "bubbles", "hearts", "sparkles", ...
  Color color{1, 1, 1, 1};
  bool looping = false;
  float duration = 1;           // seconds of one run
  float fade_out = 0;           // a one-shot goes on showing this long after its run
  bool play_on_create = true;   // plays whenever the object becomes active, first at creation
  bool playing = false;         // content may start it playing too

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
