/*
 * Runs a small state machine on an object: boolean parameters and the time spent in a state decide
 * which transition is taken, and timed events call methods by name on the object's components. The
 * codecs read and check the content, then ensure_ready picks the first state and resolves the
 * transitions once. Each on_update advances the clock, fires the events passed and then tries the
 * transitions. Both play and the transitions go through enter, which restarts the clock.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace q {

// ---- content ----

void Codec<AnimTransition>::get(const AnimTransition& t, Json& out) {
  Json j = {{"from", t.from}, {"to", t.to}};
  // Empty conditions and a zero delay are left out; reading the result back gives the same
  // defaults.
  if (!t.when.empty()) {
    Json w = Json::object();
    for (const auto& [name, on] : t.when) w[name] = on;
    j["when"] = w;
  }
  if (t.after > 0) j["after"] = float_for_display(t.after);
  out = std::move(j);
}

// Fills a fresh value and assigns it at the very end, so an error leaves t as it was. An unknown
// key and a known key with the wrong kind of value both reach the last else.
std::string Codec<AnimTransition>::set(AnimTransition& t, const Json& j, const BindContext&) {
  constexpr const char* shape =
      "expected {\"from\": state, \"to\": state, \"when\": {param: bool}, \"after\": seconds}";
  if (!j.is_object()) return shape;
  AnimTransition out;
  for (const auto& [key, v] : j.items()) {
    if (key == "from" && v.is_string()) {
      out.from = v.get<std::string>();
    } else if (key == "to" && v.is_string()) {
      out.to = v.get<std::string>();
    } else if (key == "after" && v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0) {
      out.after = v.get<float>();
    } else if (key == "when" && v.is_object()) {
      for (const auto& [param, on] : v.items()) {
        if (!on.is_boolean()) return "\"when\": expected true or false for \"" + param + "\"";
        out.when.emplace_back(param, on.get<bool>());
      }
    } else {
      return "\"" + key + "\": " + shape;
    }
  }
  // A missing key shows only once the loop is done.
  if (out.from.empty() || out.to.empty()) return shape;
  t = std::move(out);
  return {};
}

void Codec<AnimEvent>::get(const AnimEvent& e, Json& out) {
  out = {{"state", e.state}, {"time", float_for_display(e.time)}, {"call", e.call}};
}

std::string Codec<AnimEvent>::set(AnimEvent& e, const Json& j, const BindContext& ctx) {
  constexpr const char* shape = "expected {\"state\": state, \"time\": seconds, \"call\": method}";
  if (!j.is_object()) return shape;
  AnimEvent out;
  for (const auto& [key, v] : j.items()) {
    if (key == "state" && v.is_string()) {
      out.state = v.get<std::string>();
    } else if (key == "call" && v.is_string()) {
      out.call = v.get<std::string>();
    } else if (key == "time" && v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0) {
      out.time = v.get<float>();
    } else {
      return "\"" + key + "\": " + shape;
    }
  }
  if (out.state.empty() || out.call.empty()) return shape;
  // A misspelt call would otherwise do nothing, silently, each time the state plays.
  if (!ctx.object_answers(out.call)) return "\"call\": no component on this object has a method \"" + out.call + "\"";
  e = std::move(out);
  return {};
}

namespace {

constexpr std::pair<AnimPose, const char*> kPoseNames[] = {
    {AnimPose::dead, "dead"},     {AnimPose::droop, "droop"}, {AnimPose::lively, "lively"},
    {AnimPose::wobble, "wobble"}, {AnimPose::mouth, "mouth"},
};

}  // namespace

// The first entry with the name wins; a name not listed gives none.
AnimPose PoseTable::of(std::string_view name) const {
  for (const auto& [n, pose] : entries)
    if (n == name) return pose;
  return AnimPose::none;
}

void Codec<PoseTable>::get(const PoseTable& t, Json& out) {
  out = Json::object();
  for (const auto& [name, pose] : t.entries)
    for (const auto& [p, text] : kPoseNames)
      if (p == pose) out[name] = text;
}

std::string Codec<PoseTable>::set(PoseTable& t, const Json& j, const BindContext&) {
  if (!j.is_object()) return "expected {name: pose}";
  PoseTable out;
  for (const auto& [name, v] : j.items()) {
    AnimPose pose = AnimPose::none;
    if (v.is_string())
      for (const auto& [p, text] : kPoseNames)
        if (v.get<std::string>() == text) pose = p;
    // Still none when the value is not a string or matches no pose, so one message covers both and
    // lists the valid names.
    if (pose == AnimPose::none) {
      std::string known;
      for (const auto& [p, text] : kPoseNames) known += std::string(known.empty() ? "" : ", ") + "\"" + text + "\"";
      return "\"" + name +
             "\": " + (v.is_string() ? "unknown pose \"" + v.get<std::string>() + "\"" : "expected a pose") +
             "; the poses are " + known;
    }
    out.entries.emplace_back(name, pose);
  }
  t = std::move(out);
  return {};
}

void Animator::describe(TypeBuilder<Animator>& t) {
  t.field("states", &Animator::states)
      .field("default_state", &Animator::default_state)
      .field("parameters", &Animator::parameters)
      .field("transitions", &Animator::transitions)
      .field("events", &Animator::events)
      .field("poses", &Animator::poses)
      .field("parameter_poses", &Animator::parameter_poses)
      .field("speed", &Animator::speed_);
  t.method("play", &Animator::play);
  t.check(&Animator::check_names);
}

// Reports the first event or pose whose name could not match anything. Transitions are not covered
// here: transition_ok logs and skips a bad one during setup.
std::string Animator::check_names() const {
  for (size_t i = 0; i < events.size(); ++i)
    if (!has_state(events[i].state))
      return "field \"events\": item " + std::to_string(i) + ": no state \"" + events[i].state + "\" in \"states\"";
  for (const auto& [name, pose] : poses.entries)
    if (!has_state(name)) return "field \"poses\": no state \"" + name + "\" in \"states\"";
  for (const auto& [name, pose] : parameter_poses.entries)
    if (parameter_index(name) < 0) return "field \"parameter_poses\": no parameter \"" + name + "\" in \"parameters\"";
  return {};
}

// The state and the parameters count side by side, so two poses can show at once, such as droop
// from the state and mouth from a parameter.
bool Animator::shows(AnimPose pose) const {
  if (poses.of(current_state()) == pose) return true;
  for (const auto& [name, p] : parameter_poses.entries)
    if (p == pose && get_bool(name)) return true;
  return false;
}

// ---- state ----

bool Animator::has_state(const std::string& state) const {
  return std::find(states.begin(), states.end(), state) != states.end();
}

int Animator::parameter_index(const std::string& name) const {
  auto it = std::find(parameters.begin(), parameters.end(), name);
  return it == parameters.end() ? -1 : static_cast<int>(it - parameters.begin());
}

// Remembers the key for each animator, so a problem met on every frame is logged once.
void Animator::complain_once(const std::string& key, const std::string& message) {
  if (std::find(complained_.begin(), complained_.end(), key) != complained_.end()) return;
  complained_.push_back(key);
  log_line("anim", "\"" + object_path(&object()) + "\": " + message);
}

// Accepts "*" as any source state. With several unknown names the message gives the one found
// last.
bool Animator::transition_ok(const AnimTransition& t) {
  std::string bad;
  if (t.from != "*" && !has_state(t.from)) bad = "state \"" + t.from + "\"";
  if (!has_state(t.to)) bad = "state \"" + t.to + "\"";
  for (const auto& [param, on] : t.when)
    if (parameter_index(param) < 0) bad = "parameter \"" + param + "\"";
  if (bad.empty()) return true;
  complain_once("transition " + t.from + ">" + t.to,
                "transition from \"" + t.from + "\" to \"" + t.to + "\" names an unknown " + bad + "; it is skipped");
  return false;
}

// Set up lazily, so an animator that is used before its creation step (on an
// inactive object) still starts from its default state.
void Animator::ensure_ready() {
  if (ready_) return;
  ready_ = true;
  if (!default_state.empty() && has_state(default_state)) {
    current_ = default_state;
  } else {
    if (!default_state.empty())
      complain_once("default", "no state \"" + default_state + "\" to start in; add it to \"states\"");
    // Falls back to the first state listed, or to an empty name when there are none.
    current_ = states.empty() ? std::string() : states.front();
  }
  state_time_ = 0;
  values_.assign(parameters.size(), 0);
  usable_.clear();
  when_.clear();
  // usable_ and when_ get an entry for each transition, bad ones included, because on_update reads
  // all three lists with the same index.
  for (const auto& t : transitions) {
    usable_.push_back(transition_ok(t));
    // Looked up once: the transitions are tried every frame.
    std::vector<int>& w = when_.emplace_back();
    for (const auto& c : t.when) w.push_back(parameter_index(c.first));
  }
}

void Animator::on_create() { ensure_ready(); }

// Coming back from hidden restarts the default state. ensure_ready sets the values to zero, hence
// the copy taken before it.
void Animator::on_activate() {
  if (!hidden_) return;
  hidden_ = false;
  ready_ = false;
  std::vector<char> kept = values_;
  ensure_ready();
  values_ = kept;  // parameters keep their values
  event_time_ = -1;
}

// Being const, it cannot run the setup; before that it works out the state ensure_ready would
// choose. The static empty string gives the returned reference something lasting to point to.
const std::string& Animator::current_state() const {
  if (ready_) return current_;
  if (!default_state.empty() && has_state(default_state)) return default_state;
  static const std::string none;
  return states.empty() ? none : states.front();
}

// Playing the current state again restarts it from time 0.
void Animator::play(const std::string& state) {
  ensure_ready();
  if (!has_state(state)) {
    log_line("anim", "\"" + object_path(&object()) + "\": no state \"" + state + "\"; staying in \"" + current_ + "\"");
    return;
  }
  enter(state);
}

void Animator::enter(const std::string& state) {
  current_ = state;
  state_time_ = 0;
  // Events fire at times above event_time_, so -1 lets one set at time 0 fire on the next update.
  event_time_ = -1;
}

// Covers times after from, up to and including to. As each update starts where the last one ended,
// an event is not fired twice: one at 0.5 fires in the step from 0.48 to 0.52, not in the next.
void Animator::fire_events(float from, float to) {
  for (const AnimEvent& e : events) {
    if (!(e.time > from && e.time <= to) || e.state != current_) continue;  // the time first: it is cheaper
    bool heard = false;
    // Copy the list: a handler may add or destroy components.
    std::vector<Component*> list;
    for (const auto& c : object().components()) list.push_back(c.get());
    for (Component* c : list)
      if (c->live() && c->call(e.call)) heard = true;
    if (!heard) complain_once("event " + e.call, "no component here answers the event \"" + e.call + "\"");
  }
}

// The setup must come first, since it clears the values and would wipe one set before it.
void Animator::set_bool(const std::string& name, bool on) {
  ensure_ready();
  const int i = parameter_index(name);
  if (i < 0) {
    complain_once("param " + name, "no parameter \"" + name + "\"; add it to \"parameters\"");
    return;
  }
  if (values_.size() < parameters.size()) values_.resize(parameters.size(), 0);
  values_[static_cast<size_t>(i)] = on;
}

// An unknown parameter reads as false, without a message.
bool Animator::get_bool(const std::string& name) const {
  const int i = parameter_index(name);
  return i >= 0 && static_cast<size_t>(i) < values_.size() && values_[static_cast<size_t>(i)];
}

void Animator::on_update() {
  ensure_ready();
  // Speed scales event times and delays alike: at speed 2 an "after" of 1 passes in half a second.
  state_time_ += world().delta_time() * speed_;
  const std::string before = current_;
  fire_events(event_time_, state_time_);
  // Going on would move event_time_ from -1 to 0 and lose the new state's events at time 0.
  if (current_ != before) return;  // an event played another state
  event_time_ = state_time_;
  // List order is priority: the first transition that fits is taken, and at most one per update.
  for (size_t k = 0; k < transitions.size() && k < usable_.size(); ++k) {
    const AnimTransition& t = transitions[k];
    if (!usable_[k]) continue;
    // A "*" transition is skipped while its target is already playing; otherwise it could enter
    // that state again on each frame and keep its clock at 0.
    if (t.from == "*" ? t.to == current_ : t.from != current_) continue;
    // The small slack absorbs rounding in the summed frame times, so a sum of 0.4999999 already
    // meets a delay of 0.5.
    if (state_time_ + 1e-6f < t.after) continue;
    bool holds = true;
    // Each condition must match its wanted value; with no conditions the delay alone decides.
    for (size_t j = 0; holds && j < t.when.size(); ++j) {
      // As get_bool(), through the index found when the animator was set up.
      const int i = j < when_[k].size() ? when_[k][j] : parameter_index(t.when[j].first);
      const bool value = i >= 0 && static_cast<size_t>(i) < values_.size() && values_[static_cast<size_t>(i)];
      holds = value == t.when[j].second;
    }
    if (!holds) continue;
    enter(t.to);
    break;
  }
}

}  // namespace q
