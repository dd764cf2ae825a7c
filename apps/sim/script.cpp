// The script player.
//   1. values: numbers, durations, comparisons
//   2. the player: reading paths, dumping
//   3. commands
#include "script.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "game/app.h"
#include "platform/content/content.h"
#include "platform/media/camera.h"
#include "platform/services/service_log.h"
#include "platform/store/store.h"
#include "platform/ui/ui.h"
#include "state/score.h"

namespace q {

// Plays a text script against a ScriptHost, one command a line, and stops at the first line that
// fails. play_script makes a Player whose run() strips comments and hands each line to command(),
// which picks the action by the first word. Waits and pointer commands advance the game through
// run_frames(), while expectations go through read(), which turns a path into a Value, and then
// compare(). A failure is reported by fail() with its line number and travels back as false. The
// app may end while frames run, so world() is asked again after stepping.
const char* const kScriptCommandsHelp =
    R"(commands, one a line; '#' starts a comment; durations carry a unit (250ms, 0.5s, 3m, 2h, 4d):
  pref int|float|string KEY VALUE   set a store value, before or after launch
  launch                            start the app: load the first scene, "title"
  scene NAME                        load that scene directly (at the end of one frame)
  wait DURATION | frames N          run frames; the wall clock moves with game time
  clock +DURATION | clock -DURATION move the wall clock without running frames
  pause | resume                    the app goes to the background / comes back
  quit | restart                    quit handlers, then the app ends (the store stays); restart = quit + launch
  click NAME | press NAME | release NAME
                                    a click or press on the active button of that name (then one frame);
                                    a click on a text field focuses it
  tap X Y [HOLD]                    pointer down at pixel (X, Y) (origin bottom-left), up HOLD later (0.1s)
  tap-object NAME|tag:TAG           a tap where that active object projects through the main camera
                                    (a UI element: at the centre of its rectangle)
  hold X Y DURATION                 a held pointer
  hold-object NAME|tag:TAG DURATION a finger held on that object, following it on the screen,
                                    lifted when it is gone or the time is up
  drag X1 Y1 X2 Y2 DURATION         a one-finger drag
  type TEXT                         the focused text field's text becomes TEXT
  ad-event TEXT                     the second ad network delivers that event string
  ad-loaded | ad-failed             the interstitial being loaded reports loaded / failed
  net on|off                        internet reachability
  expect PATH OP VALUE              OP is == != < <= > >=; exits 1 unless it holds
  remember PATH                     note the current number at PATH
  expect-delta PATH OP VALUE        compare the change of PATH since it was remembered
  expect-layout NAME...             each named active UI element lies wholly on the screen
                                    and no two of them overlap
  expect-layout                     every active UI element with a box lies wholly on the screen
  dump                              one JSON object: scene, time, clock, record, store, active objects
                                    with their world poses, running sequences, calls

paths: score.FIELD  pref.KEY  scene  time  clock  active.NAME  count.NAME  count.tag:TAG
       journal.count.KIND  journal.value.KIND  journal.detail.KIND (rows of the save's
       history of that kind, or "all": how many; the latest one's value and detail)
       view (the object whose camera the screen shows)
       OBJECT.COMPONENT.FIELD (OBJECT a name or tag:TAG)  service.OPERATION
       OBJECT.position.x|y|z  OBJECT.rotation.x|y|z (world, Euler degrees)
       OBJECT.rect.x0|y0|x1|y1 (a UI element's rectangle in screen pixels, origin bottom-left)
A path that names no object, component, field or store key has no value: an expect on it
fails with "no value at PATH" unless it compares with none on purpose (== none, != none).
active.NAME and count.NAME want a name some object of the content or the world carries.
)";

namespace {

// ---- 1. values ----

bool parse_int(std::string_view s, long long& out) {
  // The conversion stops at the first character that does not fit, so "12x" converts to 12 and is
  // turned down only because the end was not reached. A leading plus sign is refused too.
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parse_double(std::string_view s, double& out) {
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars also reads "inf" and "nan"; the finite test keeps them out of waits, positions and
  // comparisons.
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

std::string trim(std::string_view s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(a, b - a + 1));
}

// Runs of blanks count as one separator, so the original spacing is lost. Commands whose argument
// may hold spaces mostly use rest_after instead.
std::vector<std::string> split_words(std::string_view s) {
  std::vector<std::string> out;
  std::istringstream in{std::string(s)};
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// ---- 2. values ----

bool parse_duration(std::string_view s, double& seconds) {
  // "ms" must come before "s": otherwise "250ms" would match "s" and fail on the number "250m". In
  // this order it gives 250 * 0.001 = 0.25 seconds.
  static const std::pair<std::string_view, double> units[] = {
      {"ms", 0.001}, {"s", 1.0}, {"m", 60.0}, {"h", 3600.0}, {"d", 86400.0}};
  for (auto [u, scale] : units) {
    // The text must be longer than the unit, so a bare "s" is no duration.
    if (s.size() > u.size() && s.substr(s.size() - u.size()) == u) {
      double v;
      // The first unit that matches decides, and no later one is tried. Negative amounts are
      // refused; the clock command takes its sign off before calling.
      if (!parse_double(s.substr(0, s.size() - u.size()), v) || v < 0) return false;
      seconds = v * scale;
      return true;
    }
  }
  // A number without a unit, such as "5", ends here and is refused.
  return false;
}

// A value read from a path or written in a script.
struct Value {
  // None means that nothing was found, which is different from zero, false or empty text.
  enum class Kind { None, Number, Bool, Text } kind = Kind::None;
  double number = 0;
  bool flag = false;
  std::string text;

  // JSON numbers of either kind become a double, so whole numbers beyond 2^53 may lose their last
  // digits. A JSON null stays None.
  static Value of(const Json& j) {
    Value v;
    if (j.is_number()) {
      v.kind = Kind::Number;
      v.number = j.get<double>();
    } else if (j.is_boolean()) {
      v.kind = Kind::Bool;
      v.flag = j.get<bool>();
    } else if (j.is_string()) {
      v.kind = Kind::Text;
      v.text = j.get<std::string>();
    } else if (!j.is_null()) {
      // Arrays and objects are compared as their compact JSON text.
      v.kind = Kind::Text;
      v.text = j.dump();
    }
    return v;
  }
  static Value number_of(double d) {
    Value v;
    v.kind = Kind::Number;
    v.number = d;
    return v;
  }
  // For failure messages. Text is quoted so that the text "1" can be told from the number 1.
  std::string show() const {
    switch (kind) {
      case Kind::None: return "none";
      case Kind::Number: return format_double(number);
      case Kind::Bool: return flag ? "true" : "false";
      case Kind::Text: return "\"" + text + "\"";
    }
    return {};
  }
};

// Whole words are compared with these, so their order has no effect and "<" cannot match the start
// of "<=".
const char* const kOps[] = {"==", "!=", "<=", ">=", "<", ">"};

// Splits "PATH OP VALUE" at the first operator that stands alone between spaces.
bool split_expectation(std::string_view rest, std::string& path, std::string& op, std::string& value) {
  size_t pos = 0;
  while (pos < rest.size()) {
    size_t start = rest.find_first_not_of(' ', pos);
    if (start == std::string_view::npos) break;
    size_t end = rest.find(' ', start);
    if (end == std::string_view::npos) end = rest.size();
    std::string_view word = rest.substr(start, end - start);
    for (const char* o : kOps) {
      // There must be something on both sides of the operator, and only spaces separate words
      // here, not tabs. In "score.a == 3" the word at 8 to 10 matches, giving the path "score.a"
      // and the value "3". Because the search is by operator, a path may hold spaces.
      if (word == o && start > 0 && rest[start - 1] == ' ' && end < rest.size()) {
        path = trim(rest.substr(0, start));
        op = o;
        value = trim(rest.substr(end));
        return !path.empty();
      }
    }
    pos = end;
  }
  return false;
}

// Compares actual with the script's text; empty on success, else why not.
std::string compare(const Value& actual, const std::string& op, const std::string& expected) {
  // The last return stands for ">=", the only operator of kOps left by then.
  auto ordered = [&](double a, double b) {
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    return a >= b;
  };
  bool ok;
  if (actual.kind == Value::Kind::None) {
    if (op != "==" && op != "!=") return "there is no value to order";
    // With no value, "== none" gives true == true and holds, while "!= none" gives true == false
    // and fails.
    ok = (expected == "none") == (op == "==");
  } else if (expected == "none" && actual.kind != Value::Kind::Text) {
    // A number or bool is never none, so only "!=" holds. Text is left out of this case because it
    // may really read "none".
    ok = op == "!=";
  } else if (actual.kind == Value::Kind::Number) {
    double e;
    if (!parse_double(expected, e)) return "expected a number to compare with";
    // The comparison is exact, with no tolerance for rounding.
    ok = ordered(actual.number, e);
  } else if (actual.kind == Value::Kind::Bool) {
    if (expected != "true" && expected != "false") return "expected true or false to compare with";
    if (op != "==" && op != "!=") return "bools are compared with == or != only";
    // The inner test says whether the two are equal, the outer one whether equality was asked for.
    // A true flag against "!= false" gives false == false, which holds.
    ok = (actual.flag == (expected == "true")) == (op == "==");
  } else {
    if (op != "==" && op != "!=") return "text is compared with == or != only";
    ok = (actual.text == expected) == (op == "==");
  }
  return ok ? std::string() : "does not hold";
}

// ---- 2. the player ----

class Player {
 public:
  Player(ScriptHost& h, std::ostream& out, std::ostream& err) : host_(h), out_(out), err_(err) {}
  int run(std::istream& script);

 private:
  // Returns false every time, so a command can report and give up in one return statement.
  bool fail(const std::string& msg) {
    err_ << "line " << line_no_ << ": " << msg << "\n";
    return false;
  }
  // Null while no app runs. Do not keep the pointer across a frame, since the app that owns the
  // world may end during it.
  World* world() { return host_.app() ? &host_.app()->world() : nullptr; }
  bool need_app() { return world() ? true : fail("the app is not running (launch it first)"); }
  // Returns true even when the app ends before n frames are done, so callers that go on to use the
  // world must check it again.
  bool run_frames(long long n) {
    if (!need_app()) return false;
    // Longer stays away are `clock +DURATION`; this keeps a typo from hanging the run.
    constexpr long long kMaxFrames = 100'000'000;
    if (n > kMaxFrames) return fail("too many frames at once (" + std::to_string(n) + "); move the clock instead");
    for (long long i = 0; i < n && host_.app(); ++i) host_.step();
    return true;
  }
  bool run_for(double seconds) {
    // The size is tested as a double because llround has no defined result outside the range of
    // long long. Rounding is to the nearest frame: at 60 fps 0.25s runs 15 frames, and 1ms runs
    // none.
    const double frames = seconds * host_.fps();
    return frames > 1e15 ? fail("too long a wait; move the clock instead") : run_frames(std::llround(frames));
  }
  bool host_result(bool ok, const std::string& why) { return ok ? true : fail(why); }

  bool command(const std::string& line);
  bool cmd_pref(const std::vector<std::string>& w);
  bool cmd_button(const std::string& verb, const std::string& name);
  bool cmd_tap(Vec2 at, double hold);
  bool cmd_drag(Vec2 from, Vec2 to, double seconds);
  bool cmd_hold_object(const std::string& target, double seconds);
  bool cmd_expect(const std::string& rest, bool delta);
  Object* find_target(const std::string& name_or_tag);
  const Component* record();
  Value read(const std::string& path);
  bool known_name(const std::string& name_or_tag);
  bool cmd_expect_layout(const std::vector<std::string>& names);
  void dump();

  ScriptHost& host_;
  std::ostream& out_;
  std::ostream& err_;
  int line_no_ = 0;
  // Keyed by the exact path text. It belongs to the player and not to the app, so a number
  // remembered before a restart can be compared after it.
  std::map<std::string, double> remembered_;
  // How far the service log has been dumped; each dump lists only the calls made since the one
  // before.
  size_t dump_mark_ = 0;
  // Filled on demand by known_name, once for the whole script.
  std::set<std::string> content_names_, content_tags_;
  bool content_read_ = false;
  ui::PointerCapture capture_;  // the UI takes touches over its windows and buttons
};

// Writes straight to the host's store and needs no running app.
bool Player::cmd_pref(const std::vector<std::string>& w) {
  if (w.size() < 4) return fail("usage: pref int|float|string KEY VALUE");
  PrefStore& store = host_.store();
  const std::string& key = w[2];
  if (w[1] == "int") {
    // The value is parsed as a wider type and checked against the 32-bit range, so the cast below
    // cannot cut it.
    long long v;
    if (w.size() != 4 || !parse_int(w[3], v) || v < INT32_MIN || v > INT32_MAX)
      return fail("not a whole number: " + w[3]);
    store.set_int(key, static_cast<int>(v));
  } else if (w[1] == "float") {
    double v;
    if (w.size() != 4 || !parse_double(w[3], v)) return fail("not a number: " + w[3]);
    store.set_float(key, static_cast<float>(v));
  } else if (w[1] == "string") {
    std::string all;
    // The words are joined again with single spaces, so "a   b" is stored as "a b".
    for (size_t i = 3; i < w.size(); ++i) all += (i > 3 ? " " : "") + w[i];
    store.set_string(key, all);
  } else {
    return fail("pref type must be int, float or string");
  }
  return true;
}

bool Player::cmd_button(const std::string& verb, const std::string& name) {
  if (!need_app()) return false;
  Object* o = world()->find(name);
  if (!o) return fail("no active object named \"" + name + "\"");
  // A click falls through to the button code when the object has a Button, even if it also has a
  // text field. Press and release do not apply to text fields.
  if (verb == "click" && !o->get<Button>()) {
    if (auto* field = o->get<TextInput>()) {
      // The other fields lose the focus first, because `type` writes to the first focused field it
      // meets.
      for (TextInput* t : world()->find_components<TextInput>()) t->focused = false;
      field->focused = true;
      return run_frames(1);
    }
  }
  Button* b = o->get<Button>();
  if (!b) return fail("\"" + name + "\" is not a button");
  if (verb == "click")
    b->click();
  else
    b->press(verb == "press");
  // One frame runs so that the game can react before the next line of the script looks at it.
  return run_frames(1);
}

bool Player::cmd_tap(Vec2 at, double hold) {
  if (!need_app()) return false;
  capture_.begin(*world(), 0, at);
  // At least one frame lies between down and up, so even a hold of 0s is seen as held. At 60 fps
  // the default 0.1s is 6 frames.
  if (!run_frames(std::max(1LL, std::llround(hold * host_.fps())))) return false;
  if (!world()) {
    capture_.clear();  // the app ended under the finger
    return true;
  }
  // The release goes to the same pointer number, 0, that began the touch, and gets a frame of its
  // own.
  capture_.end(*world(), 0, at);
  return run_frames(1);
}

bool Player::cmd_drag(Vec2 from, Vec2 to, double seconds) {
  if (!need_app()) return false;
  // One move per frame. At 60 fps a drag of 0.5s makes 30 moves and takes 32 frames, with one
  // frame after the press and one after the release.
  long long n = std::max(1LL, std::llround(seconds * host_.fps()));
  capture_.begin(*world(), 0, from);
  run_frames(1);
  for (long long i = 1; i <= n && world(); ++i) {
    // i starts at 1 and ends at n, so t runs from 1/n to 1 and the last move reaches the end point
    // before the finger lifts.
    float t = static_cast<float>(i) / static_cast<float>(n);
    capture_.move(*world(), 0, from + (to - from) * t);
    run_frames(1);
  }
  if (!world()) {
    capture_.clear();  // the app ended under the finger
    return true;
  }
  capture_.end(*world(), 0, to);
  return run_frames(1);
}

bool Player::cmd_hold_object(const std::string& target, double seconds) {
  if (!need_app()) return false;
  Object* first = find_target(target);
  if (!first) return fail("no active object " + target);
  // The object found now, not a later one of the same name (food comes back).
  Ref<Object> held = first->ref();
  // Leaves `at` untouched when it returns false, so the release below uses the last point where
  // the object could be seen.
  auto screen_point = [&](Vec2& at) {
    Camera* cam = Camera::main(*world());
    if (!cam || !held || held->doomed() || !held->active()) return false;
    Vec3 s = cam->world_to_screen(held->position());
    // A depth of zero or less lies behind the camera, where the projected x and y mean nothing.
    if (s.z <= 0) return false;
    at = Vec2(s.x, s.y);
    return true;
  };
  Vec2 at;
  if (!screen_point(at)) return fail(target + " is not in front of the main camera");
  long long n = std::max(1LL, std::llround(seconds * host_.fps()));
  capture_.begin(*world(), 0, at);
  run_frames(1);
  // i starts at 1 because the frame after begin is already part of the hold: 1s at 60 fps is that
  // frame plus 59 moves. The loop ends early when the object is gone, inactive or behind the
  // camera.
  for (long long i = 1; i < n && world() && screen_point(at); ++i) {
    capture_.move(*world(), 0, at);
    run_frames(1);
  }
  if (!world()) {
    capture_.clear();  // the app ended under the finger
    return true;
  }
  capture_.end(*world(), 0, at);
  return run_frames(1);
}

// The world must exist. Where several objects share a tag, the last one in the world's list is
// taken.
Object* Player::find_target(const std::string& s) {
  if (s.rfind("tag:", 0) == 0) {
    auto all = world()->find_all_with_tag(s.substr(4));
    return all.empty() ? nullptr : all.back();
  }
  return world()->find(s);
}

// The game-state record of the world, found by type; its fields are the state's names.
const Component* Player::record() {
  // A record already marked as doomed counts as absent, so its fields read as no value.
  const score* rec = world() ? score::of(*world()) : nullptr;
  return rec && !rec->doomed() ? rec : nullptr;
}

// Turns a path into a value, or None when it leads nowhere. The fixed words and prefixes are
// tested before object names, so an object whose name starts with one of them cannot be reached.
// Everything above the world test also answers while no app runs; scene, time and view then give
// None, but the clock, store and service log can still be read.
Value Player::read(const std::string& path) {
  if (path == "scene") return world() ? Value::of(world()->scene_name()) : Value();
  if (path == "time") return world() ? Value::number_of(float_for_display(world()->time())) : Value();
  if (path == "clock") return Value::of(format_iso(host_.now()));
  if (path == "view") {
    Camera* top = world() ? Camera::top(*world()) : nullptr;
    return top ? Value::of(top->object().name()) : Value();
  }
  if (path.rfind("pref.", 0) == 0) {
    std::string key = path.substr(5);
    // Walking the entries, instead of asking for the key, lets a missing key read as None and not
    // as some default.
    for (const PrefEntry& e : host_.store().entries()) {
      if (e.key != key) continue;
      if (e.type == PrefEntry::Type::Int) return Value::number_of(e.i);
      if (e.type == PrefEntry::Type::Float) return Value::of(float_for_display(e.f));
      return Value::of(e.s);
    }
    return {};
  }
  if (path.rfind("journal.", 0) == 0) {
    // The search starts after the 8 characters of "journal.". The kind is all that follows the
    // next dot and may hold dots itself: "journal.value.a.b" asks for the value of kind "a.b".
    const std::size_t dot = path.find('.', 8);
    if (dot == std::string::npos) return {};
    const std::string what = path.substr(8, dot - 8);
    const std::string kind = path.substr(dot + 1);
    const std::vector<JournalRow> rows = host_.store().journal();
    int n = 0;
    // Points into rows, which lives until the function returns. The last matching row in the list
    // wins.
    const JournalRow* latest = nullptr;
    for (const JournalRow& r : rows)
      if (kind == "all" || r.kind == kind) {
        ++n;
        latest = &r;
      }
    // The count is answered before the test for a row, so a kind with no rows counts 0 while its
    // value and detail are None.
    if (what == "count") return Value::number_of(n);
    if (!latest) return {};
    if (what == "value") return Value::number_of(latest->value);
    if (what == "detail") return Value::of(latest->detail);
    return {};
  }
  if (path.rfind("service.", 0) == 0) {
    const ServiceLog* log = host_.service_log();
    return log ? Value::number_of(static_cast<double>(log->count(path.substr(8)))) : Value();
  }
  if (!world()) return {};
  if (path.rfind("active.", 0) == 0) {
    // An unknown name gives None, which makes the expectation fail, instead of a 0 that would look
    // like a true "not shown".
    if (!known_name(path.substr(7))) return {};
    return Value::number_of(world()->find(path.substr(7)) ? 1 : 0);
  }
  if (path.rfind("count.", 0) == 0) {
    std::string what = path.substr(6);
    if (!known_name(what)) return {};
    if (what.rfind("tag:", 0) == 0)
      return Value::number_of(static_cast<double>(world()->find_all_with_tag(what.substr(4)).size()));
    double n = 0;
    for (Object* o : world()->objects())
      if (o->active() && o->name() == what) ++n;
    return Value::number_of(n);
  }
  // OBJECT.COMPONENT.FIELD, where OBJECT may hold dots and spaces; score.FIELD is the record.
  size_t last = path.rfind('.');
  // The path is split from the right, because object names may hold dots. "Door.v2.rect.x0" gives
  // the field x0, the component rect and the object "Door.v2".
  if (last == std::string::npos) return {};
  std::string field = path.substr(last + 1);
  std::string head = path.substr(0, last);
  if (head == "score") {
    const Component* rec = record();
    const FieldInfo* f = rec ? rec->type()->field(field) : nullptr;
    return f ? Value::of(f->get(*rec)) : Value();
  }
  size_t mid = head.rfind('.');
  if (mid == std::string::npos) return {};
  std::string comp = head.substr(mid + 1);
  Object* o = find_target(head.substr(0, mid));
  if (!o) return {};
  // Any other field name under position or rotation falls through to the search for a component of
  // that name.
  if ((comp == "position" || comp == "rotation") && field.size() == 1 && field.find_first_of("xyz") == 0) {
    const Vec3 v = comp == "position" ? o->position() : o->euler_angles();
    const float f = field == "x" ? v.x : field == "y" ? v.y : v.z;
    return Value::number_of(float_for_display(f));
  }
  if (comp == "rect") {
    ui::Box b;
    // An object without a screen rectangle has no value here.
    if (!ui::screen_rect(*o, b)) return {};
    if (field == "x0") return Value::number_of(float_for_display(b.lo.x));
    if (field == "y0") return Value::number_of(float_for_display(b.lo.y));
    if (field == "x1") return Value::number_of(float_for_display(b.hi.x));
    if (field == "y1") return Value::number_of(float_for_display(b.hi.y));
    return {};
  }
  for (auto& c : o->components()) {
    if (!c->type() || c->doomed()) continue;
    // The name may be that of a base type, so a path can name the general kind of a component. The
    // field is looked up on the component's actual type.
    for (const TypeInfo* t = c->type(); t; t = t->base)
      if (t->name == comp) {
        // The first live component that matches decides: if it lacks the field the result is None,
        // and later components are not tried.
        const FieldInfo* f = c->type()->field(field);
        return f ? Value::of(f->get(*c)) : Value();
      }
  }
  return {};
}

// A misspelt name must not read as "not shown": the name has to be one that some
// object of the content (scenes, templates, spawned copies) or of the world carries.
bool Player::known_name(const std::string& s) {
  const bool tag = s.rfind("tag:", 0) == 0;
  const std::string name = tag ? s.substr(4) : s;
  // Inactive objects count too, since a hidden object is just what a script may want to check for.
  for (Object* o : world()->objects())
    if (tag ? o->tag() == name : o->name() == name) return true;
  if (!content_read_) {
    // Set before the reading, so the folder is walked once at most, even when there is no library
    // or the walk fails.
    content_read_ = true;
    // Null when the scenes come from another kind of source; then only names in the world are
    // known.
    auto* lib = dynamic_cast<const ContentLibrary*>(world()->scene_source());
    // The walk reports trouble through this code instead of throwing, and simply ends there. Names
    // gathered so far stay usable.
    std::error_code ec;
    if (lib)
      for (auto it = std::filesystem::recursive_directory_iterator(lib->root(), ec);
           !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != ".json") continue;
        std::ifstream in(it->path());
        // Exceptions are turned off, so a file that is not valid JSON is skipped below and does
        // not end the run.
        Json j = Json::parse(in, nullptr, false);
        if (j.is_discarded()) continue;
        // A template is named by its file, and its spawned copies carry "(Clone)" after that name,
        // so both forms are added.
        if (it->path().parent_path().filename() == "templates") {
          content_names_.insert(it->path().stem().string());
          content_names_.insert(it->path().stem().string() + "(Clone)");
        }
        // A lambda cannot name itself, so it gets itself as the argument self. Names and tags are
        // collected at any depth, whatever object they stand in.
        auto walk = [&](auto&& self, const Json& n) -> void {
          if (n.is_object()) {
            for (auto& [k, v] : n.items()) {
              if (v.is_string() && (k == "name" || k == "instance"))
                content_names_.insert(v.template get<std::string>());
              if (v.is_string() && k == "tag") content_tags_.insert(v.template get<std::string>());
              self(self, v);
            }
          } else if (n.is_array()) {
            for (const Json& v : n) self(self, v);
          }
        };
        walk(walk, j);
      }
  }
  if (tag) return content_tags_.count(name) > 0;
  if (content_names_.count(name)) return true;
  // Copies placed at a named point are "<template>(Clone)_<point>".
  const size_t clone = name.find("(Clone)_");
  // "(Clone)" is 7 characters long: in "Fish(Clone)_A" it starts at 4, so the first 11 characters,
  // "Fish(Clone)", are looked up. The point's own name is not checked.
  return clone != std::string::npos && content_names_.count(name.substr(0, clone + 7)) > 0;
}

bool Player::cmd_expect_layout(const std::vector<std::string>& names) {
  auto show = [](const ui::Box& b) {
    return "(" + format_double(float_for_display(b.lo.x)) + ", " + format_double(float_for_display(b.lo.y)) + ")-(" +
           format_double(float_for_display(b.hi.x)) + ", " + format_double(float_for_display(b.hi.y)) + ")";
  };
  const float sw = static_cast<float>(world()->screen_width()), sh = static_cast<float>(world()->screen_height());
  // Half a pixel of slack: edges that touch are neither off screen nor overlapping.
  const float e = 0.5f;
  if (names.empty()) {
    // Every element that shows or takes something, on every canvas.
    for (Object* o : world()->objects()) {
      ui::Box b;
      q::Vec2 size;
      // Inactive objects and those with no element size or no rectangle are passed over. This form
      // checks the screen edges only, not overlaps.
      if (!o->active() || !ui::element_size(*o, size) || !ui::screen_rect(*o, b)) continue;
      if (b.lo.x < -e || b.lo.y < -e || b.hi.x > sw + e || b.hi.y > sh + e)
        return fail("expect-layout: " + o->name() + " at " + show(b) + " leaves the " + format_double(sw) + "x" +
                    format_double(sh) + " screen");
    }
    return true;
  }
  std::vector<ui::Box> boxes;
  for (const std::string& n : names) {
    Object* o = find_target(n);
    if (!o) return fail("expect-layout: no active object " + n);
    ui::Box b;
    if (!ui::screen_rect(*o, b)) return fail("expect-layout: " + n + " is not on a canvas");
    if (b.lo.x < -e || b.lo.y < -e || b.hi.x > sw + e || b.hi.y > sh + e)
      return fail("expect-layout: " + n + " at " + show(b) + " leaves the " + format_double(sw) + "x" +
                  format_double(sh) + " screen");
    // Each new box is tested against all earlier ones, which covers every pair once. One box is
    // added per name, so boxes[i] belongs to names[i].
    for (size_t i = 0; i < boxes.size(); ++i) {
      const ui::Box& a = boxes[i];
      // The boxes must overlap by more than half a pixel on both axes. With x ranges 0-100 and
      // 100-200 the test 100 < 99.5 fails, so neighbours that touch pass.
      if (a.lo.x < b.hi.x - e && b.lo.x < a.hi.x - e && a.lo.y < b.hi.y - e && b.lo.y < a.hi.y - e)
        return fail("expect-layout: " + n + " at " + show(b) + " overlaps " + names[i] + " at " + show(a));
    }
    boxes.push_back(b);
  }
  return true;
}

bool Player::cmd_expect(const std::string& rest, bool delta) {
  std::string path, op, expected;
  if (!split_expectation(rest, path, op, expected)) return fail("usage: expect PATH OP VALUE");
  Value actual = read(path);
  // A path that reads nothing is a misspelling unless the script asks for none.
  if (actual.kind == Value::Kind::None && (delta || expected != "none")) return fail("no value at " + path);
  if (delta) {
    auto it = remembered_.find(path);
    if (it == remembered_.end()) return fail("nothing remembered at " + path);
    if (actual.kind != Value::Kind::Number) return fail(path + " holds no number now");
    // The remembered number is left as it was, so several checks can measure from the same start.
    // The subtraction is in doubles, so a change from 0.1 to 0.3 is not exactly 0.2; a range is
    // steadier than == for fractions.
    actual = Value::number_of(actual.number - it->second);
  }
  std::string why = compare(actual, op, expected);
  if (!why.empty())
    return fail("expect " + path + (delta ? " (change)" : "") + " " + op + " " + expected + ": " + why + " (it is " +
                actual.show() + ")");
  return true;
}

// Pretty at the top, one line per record field, store key and service call, so a
// dump reads well and diffs line by line.
void Player::dump() {
  using OJson = nlohmann::ordered_json;
  // Keys and texts come from saves and scripts and may be any bytes: bytes that are
  // not UTF-8 show as U+FFFD instead of ending the run.
  auto text_of = [](const OJson& v) { return v.dump(-1, ' ', false, OJson::error_handler_t::replace); };
  // The values are finished JSON text, because the layout of the top level is written by hand.
  std::vector<std::pair<std::string, std::string>> top;  // key, JSON text
  auto add = [&](const std::string& key, const OJson& v) { top.emplace_back(key, text_of(v)); };
  // Writes each item on its own line. For a list the keys are ignored, which is why callers pass
  // empty ones.
  auto add_lines = [&](const std::string& key, const std::vector<std::pair<std::string, OJson>>& items, bool list) {
    std::string text = list ? "[" : "{";
    for (size_t i = 0; i < items.size(); ++i) {
      text += (i ? ",\n    " : "\n    ");
      if (!list) text += text_of(OJson(items[i].first)) + ": ";
      text += text_of(items[i].second);
    }
    text += items.empty() ? "" : "\n  ";
    text += list ? "]" : "}";
    top.emplace_back(key, text);
  };
  // With no app running the dump still works, with an empty scene name and time 0.
  add("scene", world() ? world()->scene_name() : std::string());
  add("time", world() ? float_for_display(world()->time()) : 0.0);
  add("clock", format_iso(host_.now()));
  if (const Component* rec = record()) {
    std::vector<std::pair<std::string, OJson>> fields;  // declaration order
    // Each value goes through text to get from one JSON type to the other, with bad bytes replaced
    // on the way so that the parse accepts it.
    for (const FieldInfo& f : rec->type()->fields)
      fields.emplace_back(f.name, OJson::parse(f.get(*rec).dump(-1, ' ', false, Json::error_handler_t::replace)));
    add_lines("score", fields, false);
  }
  std::vector<std::pair<std::string, OJson>> prefs;
  for (const PrefEntry& e : host_.store().entries()) {
    OJson v = OJson::object();
    if (e.type == PrefEntry::Type::Int) {
      v["type"] = "int";
      v["value"] = e.i;
    } else if (e.type == PrefEntry::Type::Float) {
      v["type"] = "float";
      v["value"] = float_for_display(e.f);
    } else {
      v["type"] = "string";
      v["value"] = e.s;
    }
    prefs.emplace_back(e.key, v);
  }
  add_lines("prefs", prefs, false);
  // Poses rounded to 1e-4, so a run that drifts shows while float noise below what
  // anyone could see does not.
  auto rounded = [](Vec3 v) {
    OJson a = OJson::array();
    for (float f : {v.x, v.y, v.z}) {
      // For example 1.23456 becomes 12345.6, rounds to 12346 and shows as 1.2346.
      double r = std::round(static_cast<double>(f) * 1e4) / 1e4;
      a.push_back(r == 0 ? 0.0 : r);  // no "-0"
    }
    return a;
  };
  std::vector<std::pair<std::string, OJson>> objs;
  if (world())
    for (Object* o : world()->objects())
      if (o->active()) {
        OJson v = OJson::object();
        v["name"] = o->name();
        v["position"] = rounded(o->position());
        v["rotation"] = rounded(o->euler_angles());
        objs.emplace_back(std::string(), v);
      }
  add_lines("objects", objs, true);
  std::vector<std::pair<std::string, OJson>> seqs;
  if (world())
    for (const World::SequenceInfo& s : world()->sequence_list()) {
      OJson v = OJson::object();
      v["object"] = s.owner->object().name();
      // A component may have no type information; its name is then left empty.
      v["component"] = s.owner->type() ? s.owner->type()->name : std::string();
      v["name"] = std::string(s.name);
      seqs.emplace_back(std::string(), v);
    }
  add_lines("sequences", seqs, true);
  std::vector<std::pair<std::string, OJson>> calls;
  if (const ServiceLog* log = host_.service_log()) {
    for (const ServiceCall& c : log->since(dump_mark_)) calls.emplace_back(std::string(), c.to_string());
    // Moved only after the calls were copied, so the next dump starts where this one stopped.
    dump_mark_ = log->mark();
  }
  add_lines("services", calls, true);
  out_ << "{";
  for (size_t i = 0; i < top.size(); ++i)
    out_ << (i ? ",\n  " : "\n  ") << text_of(OJson(top[i].first)) << ": " << top[i].second;
  out_ << "\n}\n";
}

// ---- 3. commands ----

bool Player::command(const std::string& line) {
  // The line comes from run() trimmed and not empty, so there is a first word.
  std::vector<std::string> w = split_words(line);
  const std::string& c = w[0];
  // Returns the original text after the given number of words, with its inner spacing kept: "type
  // a  b" yields "a  b". It is empty when nothing follows.
  auto rest_after = [&](size_t words) {
    size_t pos = 0;
    for (size_t i = 0; i < words; ++i) {
      pos = line.find_first_not_of(" \t", pos);
      pos = line.find_first_of(" \t", pos);
      if (pos == std::string::npos) return std::string();
    }
    return trim(std::string_view(line).substr(pos));
  };
  // The count includes the command word itself.
  auto need = [&](size_t n, const char* usage) { return w.size() == n ? true : fail(std::string("usage: ") + usage); };
  auto number = [&](const std::string& s, double& v) { return parse_double(s, v) ? true : fail("not a number: " + s); };
  auto duration = [&](const std::string& s, double& v) {
    return parse_duration(s, v) ? true : fail("not a duration (try 0.5s, 3m, 2h, 4d): " + s);
  };
  std::string why;

  if (c == "pref") return cmd_pref(w);
  if (c == "launch") {
    if (!need(1, "launch")) return false;
    if (host_.app()) return fail("the app is already running");
    return host_result(host_.launch(&why), why);
  }
  if (c == "scene") {
    if (!need(2, "scene NAME") || !need_app()) return false;
    // An unknown scene is refused here, so load_scene is not asked for one the source does not
    // have.
    if (!world()->scene_source() || !world()->scene_source()->has_scene(w[1]))
      return fail("no scene named \"" + w[1] + "\"");
    world()->load_scene(w[1]);
    // The load takes effect at the end of a frame, so one is run before the next command looks at
    // the scene.
    host_.step();
    return true;
  }
  if (c == "wait") {
    double s;
    // Each check reports its own failure and stops the chain, so one error is printed and s is not
    // used unset.
    return need(2, "wait DURATION") && duration(w[1], s) && run_for(s);
  }
  if (c == "frames") {
    long long n;
    if (w.size() != 2 || !parse_int(w[1], n) || n < 0) return fail("usage: frames N");
    return run_frames(n);
  }
  if (c == "clock") {
    if (w.size() != 2 || (w[1][0] != '+' && w[1][0] != '-')) return fail("usage: clock +DURATION | clock -DURATION");
    double s;
    if (!duration(w[1].substr(1), s)) return false;
    // The sign is put back here because durations are never negative: "-2h" is parsed as 7200 and
    // moves the clock by -7200 seconds.
    TimeSpan d = TimeSpan::from_seconds(w[1][0] == '+' ? s : -s);
    return host_.shift_clock(d) ? true : fail("this clock is real and cannot be moved");
  }
  if (c == "pause" || c == "resume") {
    if (!need(1, "pause | resume") || !need_app()) return false;
    host_.app()->pause(c == "pause");
    return true;
  }
  if (c == "quit") {
    if (!need(1, "quit") || !need_app()) return false;
    host_.quit();
    return true;
  }
  if (c == "restart") {
    if (!need(1, "restart") || !need_app()) return false;
    host_.quit();
    // If the launch fails the old app is already gone, so the game is left not running.
    return host_result(host_.launch(&why), why);
  }
  if (c == "click" || c == "press" || c == "release") {
    std::string name = rest_after(1);
    if (name.empty()) return fail("usage: " + c + " NAME");
    return cmd_button(c, name);
  }
  if (c == "tap") {
    if (w.size() != 3 && w.size() != 4) return fail("usage: tap X Y [HOLD]");
    double x, y, hold = 0.1;
    if (!number(w[1], x) || !number(w[2], y)) return false;
    if (w.size() == 4 && !duration(w[3], hold)) return false;
    return cmd_tap(Vec2(x, y), hold);
  }
  if (c == "hold") {
    double x, y, d;
    // The same as a tap, except that the duration must be given.
    return need(4, "hold X Y DURATION") && number(w[1], x) && number(w[2], y) && duration(w[3], d) &&
           cmd_tap(Vec2(x, y), d);
  }
  if (c == "drag") {
    double x1, y1, x2, y2, d;
    return need(6, "drag X1 Y1 X2 Y2 DURATION") && number(w[1], x1) && number(w[2], y1) && number(w[3], x2) &&
           number(w[4], y2) && duration(w[5], d) && cmd_drag(Vec2(x1, y1), Vec2(x2, y2), d);
  }
  if (c == "hold-object") {
    double d;
    // The last word is the duration and the words between make up the name, so "hold-object Big
    // Fish 2s" holds "Big Fish".
    if (w.size() < 3 || !duration(w.back(), d)) return fail("usage: hold-object NAME|tag:TAG DURATION");
    std::string target = w[1];
    for (size_t i = 2; i + 1 < w.size(); ++i) target += " " + w[i];
    return cmd_hold_object(target, d);
  }
  if (c == "tap-object") {
    std::string target = rest_after(1);
    if (target.empty()) return fail("usage: tap-object NAME|tag:TAG");
    if (!need_app()) return false;
    Object* o = find_target(target);
    if (!o) return fail("no active object " + target);
    // A UI element (a prompt's mark on the water) is tapped at its centre on the screen.
    if (ui::Box b; ui::screen_rect(*o, b)) return cmd_tap(b.centre(), 0.1);
    Camera* cam = Camera::main(*world());
    if (!cam) return fail("there is no main camera to tap through");
    Vec3 s = cam->world_to_screen(o->position());
    // Without this test the projection of a point behind the camera could look like a valid place
    // on the screen.
    if (s.z <= 0) return fail(target + " is behind the main camera");
    return cmd_tap(Vec2(s.x, s.y), 0.1);
  }
  if (c == "type") {
    if (!need_app()) return false;
    for (TextInput* t : world()->find_components<TextInput>())
      if (t->focused && t->live()) {
        // Replaces the whole text, and `type` alone empties the field. No frame runs here, so a
        // script that wants the game to react must wait.
        t->set_text(rest_after(1));
        return true;
      }
    return fail("no text field has the focus (click it first)");
  }
  if (c == "ad-event") {
    std::string ev = rest_after(1);
    if (ev.empty()) return fail("usage: ad-event TEXT");
    return need_app() && host_result(host_.ad_event(ev, &why), why);
  }
  if (c == "ad-loaded" || c == "ad-failed") {
    return need(1, "ad-loaded | ad-failed") && need_app() &&
           host_result(host_.ad_load_result(c == "ad-loaded", &why), why);
  }
  if (c == "net") {
    if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return fail("usage: net on|off");
    // Needs no running app, so the network can be set before launch.
    return host_result(host_.set_network(w[1] == "on", &why), why);
  }
  if (c == "expect") return cmd_expect(rest_after(1), false);
  if (c == "expect-delta") return cmd_expect(rest_after(1), true);
  if (c == "expect-layout") {
    if (!need_app()) return false;
    return cmd_expect_layout(std::vector<std::string>(w.begin() + 1, w.end()));
  }
  if (c == "remember") {
    std::string path = rest_after(1);
    Value v = read(path);
    if (v.kind == Value::Kind::None) return fail("no value at " + path);
    if (v.kind != Value::Kind::Number) return fail(path + " holds no number to remember");
    // Remembering the same path again replaces the earlier number.
    remembered_[path] = v.number;
    return true;
  }
  if (c == "dump") return need(1, "dump") && (dump(), true);
  bool ok = false;
  // Words not handled above are offered to the host. Its result says whether it took the command,
  // and ok whether that worked.
  if (host_.extra_command(w, &ok, &why)) return host_result(ok, why);
  return fail("unknown command \"" + c + "\" (--help lists them)");
}

int Player::run(std::istream& script) {
  for (std::string raw; std::getline(script, raw);) {
    // Blank and comment lines are counted too, so the number in a message matches the script file.
    ++line_no_;
    // A '#' at the start or after a space begins a comment.
    std::string line = raw;
    // A '#' inside a word is kept: "click Item#2" is left whole, while "click Item #2" is cut to
    // "click Item".
    for (size_t i = 0; i < line.size(); ++i)
      if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
        line.resize(i);
        break;
      }
    line = trim(line);
    if (line.empty()) continue;
    if (!command(line)) return 1;
  }
  return 0;
}

}  // namespace

int play_script(ScriptHost& host, std::istream& script, std::ostream& out, std::ostream& err) {
  // A new player for each call, so remembered numbers, the dump mark and the gathered names do not
  // pass from one script to the next.
  Player p(host, out, err);
  return p.run(script);
}

}  // namespace q
