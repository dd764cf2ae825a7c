#pragma once
// The animator: a current state out of a list of named states, bool parameters and
// a speed. The renderer poses a model by the poses its state and bools declare.
//
// States, parameters and transitions are content:
//   { "type": "Animator", "states": ["swim", "listless", "close", "closed"],
//     "default_state": "swim", "parameters": ["genki", "genkinai"], "speed": 1,
//     "transitions": [
//       { "from": "swim", "to": "listless", "when": {"genkinai": true} },
//       { "from": "close", "to": "closed", "after": 0.5 },
//       { "from": "*", "to": "swim", "when": {"genki": true}, "after": 0.2 } ] }
// Each frame the time in the current state grows by delta time x speed; then the
// first transition (in list order) whose "from" is the current state (or "*", any
// other state), whose "when" bools all hold and whose "after" seconds have passed in
// the state is taken, at most one a frame. A state played directly starts from 0.
// Without a default state the first listed state is the start.
//
// Events call a registered no-argument method by name on every live component of the
// animator's object when the time in a state passes the event's time (a way for scene
// data to reach entry points such as a death drift or a self-destroy):
//   "events": [ { "state": "shibou", "time": 0.5, "call": "shibou_mm" } ]
// In content an event must name one of the listed states and a method that a component
// of the same object answers; anything else is a load error. A state that returns to
// itself ({"from": "swim", "to": "swim", "after": 12}) starts over, so its events repeat.
//
// Poses are content too: what a state, or a bool parameter while it is on, asks the
// renderer to show. The engine only carries the choice, so renaming a state cannot
// change how the model looks:
//   "poses": {"genkinai": "droop", "yoro": "wobble"},
//   "parameter_poses": {"genkinai": "droop", "mot1": "lively"}
// The poses are "dead" (belly-up, nearly still), "droop" (head down, a slower wave),
// "lively" (a quicker wave), "wobble" (a startled shake) and "mouth" (mouth open). A
// name that is not a listed state (or parameter), or a pose not among these, is a
// load error.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace q {

struct AnimTransition {
  std::string from;  // a state, or "*" for any other state
  std::string to;
  std::vector<std::pair<std::string, bool>> when;
  float after = 0;  // seconds in the from state, scaled by speed
};

// Only ever read as an item of the transitions list, so its own kind is not shown.
template <>
struct Codec<AnimTransition> {
  static constexpr FieldKind kind = FieldKind::List;
  static void get(const AnimTransition& t, Json& out);
  static std::string set(AnimTransition& t, const Json& j, const BindContext&);
};

struct AnimEvent {
  std::string state;
  float time = 0;  // seconds in the state, scaled by speed
  std::string call;
};

template <>
struct Codec<AnimEvent> {
  static constexpr FieldKind kind = FieldKind::List;
  static void get(const AnimEvent& e, Json& out);
  static std::string set(AnimEvent& e, const Json& j, const BindContext&);
};

enum class AnimPose : uint8_t { none, dead, droop, lively, wobble, mouth };

// Names (states or parameters) and the pose each asks for, in content order; in
// content an object {"name": "pose"}.
struct PoseTable {
  std::vector<std::pair<std::string, AnimPose>> entries;
  AnimPose of(std::string_view name) const;  // none for a name not listed
};

template <>
struct Codec<PoseTable> {
  static constexpr FieldKind kind = FieldKind::List;  // read and written whole, like a list
  static void get(const PoseTable& t, Json& out);
  static std::string set(PoseTable& t, const Json& j, const BindContext&);
};

class Animator : public Component {
 public:
  std::vector<std::string> states;
  std::string default_state;
  std::vector<std::string> parameters;  // bool parameters, all false at the start
  std::vector<AnimTransition> transitions;
  std::vector<AnimEvent> events;
  PoseTable poses;            // per state
  PoseTable parameter_poses;  // per bool parameter, shown while it is on

  // An unknown state logs one line and keeps the current one.
  void play(const std::string& state);
  const std::string& current_state() const;
  float state_time() const { return state_time_; }  // in the current state, scaled by speed
  bool has_state(const std::string& state) const;

  // An unknown parameter logs one line (once per name) and is ignored; it reads false.
  void set_bool(const std::string& name, bool on);
  bool get_bool(const std::string& name) const;

  // Whether the current state asks for the pose, or a parameter that asks for it is on.
  bool shows(AnimPose pose) const;

  float speed() const { return speed_; }
  void set_speed(float s) { speed_ = s; }

  void on_create() override;
  void on_update() override;
  // Shown again after being hidden, it starts over in its default state (so a window
  // closed through "close" opens normally the next time).
  void on_activate() override;
  void on_deactivate() override { hidden_ = ready_; }
  // Content: every event and pose names a listed state, every parameter pose a listed parameter.
  std::string check_names() const;
  static void describe(TypeBuilder<Animator>& t);

 private:
  void ensure_ready();
  int parameter_index(const std::string& name) const;
  bool transition_ok(const AnimTransition& t);
  void complain_once(const std::string& key, const std::string& message);
  void enter(const std::string& state);
  void fire_events(float from, float to);

  float speed_ = 1;
  bool ready_ = false;
  bool hidden_ = false;  // deactivated after it was set up
  std::string current_;
  float state_time_ = 0;
  float event_time_ = -1;               // how far events have fired in this state; below 0 before any
  std::vector<char> values_;            // one per parameter
  std::vector<char> usable_;            // one per transition: names all known
  std::vector<std::vector<int>> when_;  // one per transition: the index of each "when" parameter
  std::vector<std::string> complained_;
};

}  // namespace q
