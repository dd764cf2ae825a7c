// The sharks' animation events: which motion calls which entry point, and that each
// call reaches a method of the shark itself while its motion is still playing.
#include <algorithm>
#include <array>
#include <string>

#include "creatures/shark_fixture.h"

namespace q::testing {
namespace {

using SharkEvents = SharkWorld;

// The time a state ends by itself: its earliest timed way out that needs no bool.
float length_of(const Animator& a, const std::string& state) {
  float len = 1e9f;
  for (const AnimTransition& t : a.transitions)
    if (t.from == state && t.when.empty()) len = std::min(len, t.after);
  return len;
}

bool has_event(const Animator& a, const std::string& state, const std::string& call) {
  return std::any_of(a.events.begin(), a.events.end(),
                     [&](const AnimEvent& e) { return e.state == state && e.call == call; });
}

TEST_F(SharkEvents, EachMotionCallsItsEntryPointOnTheSharkBeforeItEnds) {
  struct Wire {
    const char* state;
    const char* call;
  };
  const std::array<Wire, 16> wires = {{
      {"yoro", "water4_s"},
      {"yoro2", "water4_s"},
      {"yoro3", "water4_s"},  // far view: splash, hold over
      {"yoro4", "water4_s"},
      {"yoro5", "water4_s"},
      {"yoro6", "water4_s"},  // near view
      {"yoro", "k_move_m_f"},
      {"yoro", "k_move_m"},  // the stroke stops, then comes back
      {"yori", "water3_s"},
      {"yori", "k_move_f2"},
      {"yori_genkinai", "k_move_f2"},
      {"swim", "water1_s"},
      {"swim", "water2_s"},
      {"jin_s_fw_genkinai", "mot1_t"},
      {"genkinai", "mot2_f"},
      {"mot3", "mot3_f"},
  }};
  for (const char* tmpl : {"k_01", "k_02", "esa_k_01", "esa_k_02"}) {
    SCOPED_TRACE(tmpl);
    Object* o = w->spawn(TemplateRef{tmpl});
    ASSERT_NE(o, nullptr);
    const Animator* a = o->get<Animator>();
    ASSERT_NE(a, nullptr);
    const bool aquarium = o->get<k_ai1>() != nullptr;
    if (aquarium) {
      for (const Wire& wire : wires)
        EXPECT_TRUE(has_event(*a, wire.state, wire.call)) << wire.state << " " << wire.call;
    }
    EXPECT_FALSE(a->events.empty());
    for (const AnimEvent& e : a->events) {
      SCOPED_TRACE(e.state + " " + e.call);
      EXPECT_TRUE(a->has_state(e.state));
      EXPECT_LT(e.time, length_of(*a, e.state));  // fires on every visit of the state
      bool answered = false;
      for (const auto& c : o->components())
        if (const MethodInfo* m = c->type() ? c->type()->method(e.call) : nullptr; m && m->call) answered = true;
      EXPECT_TRUE(answered);
    }
    w->destroy(o);
    run(1.0 / 60);
  }
}

// With the events in place the swim cycle splashes at the surface now and then, only
// in the view from above; it starts over, so the splashes come back.
TEST_F(SharkEvents, IdleSharkSplashesNowAndThenFromAboveOnly) {
  for (int near_view : {0, 1}) {
    SCOPED_TRACE(near_view);
    mgr->to_tikai = near_view;
    place_shark();
    run(0.1);
    ai->cancel_invoke("oyogi");  // keep it idling in its swim cycle
    int splashes = 0;
    Ref<Object> last;
    for (int s = 0; s < 40 * 60; ++s) {
      run(1.0 / 60);
      if (ai->water_i && ai->water_i != last) {
        ++splashes;
        last = ai->water_i;
        EXPECT_EQ(last->position().y, surface->position().y);
      }
    }
    EXPECT_EQ(splashes, near_view ? 0 : 5);  // at 6 and 12.5 s of each 16 s cycle
    w->destroy(shark_obj);
    run(1.0 / 60);
  }
}

}  // namespace
}  // namespace q::testing
