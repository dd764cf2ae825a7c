/*
 * Keeps the table of described types, found by name or by C++ type, and converts field values to
 * and from JSON. Each codec pairs a get that writes JSON with a set that checks it and returns an
 * empty string on success or a message on failure. Object references are written as paths and
 * resolved through the BindContext; component references then search the found object for a match.
 * The component and list helpers take callbacks, so their logic stays free of the element type.
 */
#include "platform/core/registry.h"

#include <climits>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace q {

// The result points into the fields vector, so it holds only while that vector is not changed.
const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n) const {
  for (const auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

// Walks from the object up to its root, putting each parent's name in front: c under b under a
// gives "a/b/c". Null gives an empty string.
std::string object_path(const Object* o) {
  if (!o) return {};
  std::string p = o->name();
  for (const Object* a = o->parent(); a; a = a->parent()) p = a->name() + "/" + p;
  return p;
}

Object* object_of(Component* c) { return c ? &c->object() : nullptr; }

// Follows the order of the component list, so the earliest match wins when several fit.
Component* first_component_matching(Object* o, const std::function<bool(Component*)>& pred) {
  for (const auto& c : o->components())
    if (pred(c.get())) return c.get();
  return nullptr;
}

Json FieldInfo::get(const Component& c) const {
  Json out;
  read(c, out);
  return out;
}

// ---- the plain values ----

void Codec<int>::get(const int& v, Json& out) { out = v; }
std::string Codec<int>::set(int& v, const Json& j, const BindContext&) {
  // A value written as 3.0 is stored as a float by the JSON library and is refused here, even
  // though it is whole.
  if (!j.is_number_integer()) return "expected a whole number";
  // Read unsigned ones as such: 2^64 - 1 must not wrap to -1.
  if (j.is_number_unsigned() && j.get<unsigned long long>() > INT32_MAX) return "a whole number out of range";
  const auto n = j.get<long long>();
  if (n < INT32_MIN || n > INT32_MAX) return "a whole number out of range";
  v = static_cast<int>(n);
  return {};
}

void Codec<float>::get(const float& v, Json& out) { out = float_for_display(v); }
std::string Codec<float>::set(float& v, const Json& j, const BindContext&) {
  // Whole numbers pass too, so 3 is accepted for a float field.
  if (!j.is_number()) return "expected a number";
  v = j.get<float>();
  return {};
}

void Codec<double>::get(const double& v, Json& out) { out = v; }
std::string Codec<double>::set(double& v, const Json& j, const BindContext&) {
  if (!j.is_number()) return "expected a number";
  v = j.get<double>();
  return {};
}

void Codec<bool>::get(const bool& v, Json& out) { out = v; }
std::string Codec<bool>::set(bool& v, const Json& j, const BindContext&) {
  if (!j.is_boolean()) return "expected true or false";
  v = j.get<bool>();
  return {};
}

void Codec<std::string>::get(const std::string& v, Json& out) { out = v; }
std::string Codec<std::string>::set(std::string& v, const Json& j, const BindContext&) {
  if (!j.is_string()) return "expected a string";
  v = j.get<std::string>();
  return {};
}

namespace {
// May have filled part of `out` when it fails, so callers read into a local array and copy it only
// when the message is empty.
template <int N>
std::string read_floats(const Json& j, float* out) {
  if (!j.is_array() || j.size() != N) return "expected an array of " + std::to_string(N) + " numbers";
  for (int i = 0; i < N; ++i) {
    if (!j[i].is_number()) return "expected an array of " + std::to_string(N) + " numbers";
    out[i] = j[i].get<float>();
  }
  return {};
}

// Empty on success; a null value gives `found` null.
std::string read_object(const Json& j, const BindContext& ctx, Object*& found) {
  found = nullptr;
  // Null succeeds with nothing found, which lets a reference be cleared; a path that matches
  // nothing is an error.
  if (j.is_null()) return {};
  if (!j.is_string()) return "expected an object path";
  found = ctx.find_object(j.get<std::string>());
  if (!found) return "no object at \"" + j.get<std::string>() + "\"";
  return {};
}
}  // namespace

void Codec<Vec2>::get(const Vec2& v, Json& out) { out = Json::array({float_for_display(v.x), float_for_display(v.y)}); }
std::string Codec<Vec2>::set(Vec2& v, const Json& j, const BindContext&) {
  float f[2];
  auto e = read_floats<2>(j, f);
  if (e.empty()) v = Vec2(f[0], f[1]);
  return e;
}

void Codec<Vec3>::get(const Vec3& v, Json& out) {
  out = Json::array({float_for_display(v.x), float_for_display(v.y), float_for_display(v.z)});
}
std::string Codec<Vec3>::set(Vec3& v, const Json& j, const BindContext&) {
  float f[3];
  auto e = read_floats<3>(j, f);
  if (e.empty()) v = Vec3(f[0], f[1], f[2]);
  return e;
}

void Codec<Color>::get(const Color& c, Json& out) {
  out = Json::array({float_for_display(c.r), float_for_display(c.g), float_for_display(c.b), float_for_display(c.a)});
}
std::string Codec<Color>::set(Color& c, const Json& j, const BindContext&) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    // Alpha starts at 255, so the six-digit form is opaque: "#ff8000" gives 1, 128/255 (about
    // 0.5), 0 and 1.
    unsigned r = 0, g = 0, b = 0, a = 255;
    int n = 0;
    if (s.size() == 7 && s[0] == '#')
      n = std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b);
    else if (s.size() == 9 && s[0] == '#')
      n = std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a);
    if (n < 3) return "expected a colour \"#rrggbb\" or \"#rrggbbaa\"";
    c = Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return {};
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return "expected a colour [r, g, b] or [r, g, b, a]";
  // The fourth 1 is the alpha used when the array has three numbers.
  float f[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return "expected a colour [r, g, b] or [r, g, b, a]";
    f[i] = j[i].get<float>();
  }
  c = Color{f[0], f[1], f[2], f[3]};
  return {};
}

// An empty name is written as null, which set reads back as an empty reference.
void Codec<TemplateRef>::get(const TemplateRef& t, Json& out) { out = t.name.empty() ? Json(nullptr) : Json(t.name); }
std::string Codec<TemplateRef>::set(TemplateRef& t, const Json& j, const BindContext& ctx) {
  if (j.is_null()) {
    t = {};
    return {};
  }
  if (!j.is_string()) return "expected a template name";
  // Checked before the assignment, so an unknown name leaves the field as it was.
  if (!ctx.has_template(j.get<std::string>())) return "no template named \"" + j.get<std::string>() + "\"";
  t.name = j.get<std::string>();
  return {};
}

// A handle whose target has been destroyed reads as null and is written as null.
void Codec<Ref<Object>>::get(const Ref<Object>& r, Json& out) { detail::write_path(r ? r.get() : nullptr, out); }
std::string Codec<Ref<Object>>::set(Ref<Object>& r, const Json& j, const BindContext& ctx) {
  Object* o = nullptr;
  std::string e = read_object(j, ctx, o);
  // On an error the handle keeps its old target; only a null value clears it.
  if (e.empty()) r = o ? o->ref() : Ref<Object>();
  return e;
}

// ---- the untyped halves of the component and list codecs ----

void detail::write_path(const Object* o, Json& out) { out = o ? Json(object_path(o)) : Json(nullptr); }

std::string detail::read_component(const Json& j, const BindContext& ctx, const std::function<bool(Component*)>& is_t,
                                   Component*& found) {
  found = nullptr;
  Object* o = nullptr;
  std::string e = read_object(j, ctx, o);
  // Leaves on an error and also on a null value, where e is empty and the call succeeds with found
  // null. Past this point j is known to be a string.
  if (!e.empty() || !o) return e;
  found = first_component_matching(o, is_t);
  if (!found) return "object \"" + j.get<std::string>() + "\" has no component of the field's type";
  return {};
}

void detail::write_list(size_t n, const std::function<void(size_t, Json&)>& item, Json& out) {
  out = Json::array();
  for (size_t i = 0; i < n; ++i) {
    Json e;
    item(i, e);
    out.push_back(std::move(e));
  }
}

// Resizes first so that each index has a place to be read into. A failure stops the loop with the
// new size and the earlier items already applied. The message names the index, and nested lists
// chain it, as in "item 2: item 0: expected a number".
std::string detail::read_list(const Json& j, const std::function<void(size_t)>& resize,
                              const std::function<std::string(size_t, const Json&)>& item) {
  if (!j.is_array()) return "expected a list";
  resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    auto e = item(i, j[i]);
    if (!e.empty()) return "item " + std::to_string(i) + ": " + e;
  }
  return {};
}

TypeInfo& Registry::slot(std::string name, std::type_index t) {
  // Each TypeInfo has its own allocation, so the pointers in both maps stay valid as types_ grows.
  types_.push_back(std::make_unique<TypeInfo>());
  TypeInfo& info = *types_.back();
  info.name = std::move(name);
  info.type = t;
  // Uses info.name because the parameter has been moved from. Registering a name again points the
  // lookup at the newer entry, while types_ keeps both.
  by_name_[info.name] = &info;
  by_type_[t] = &info;
  return info;
}

const TypeInfo* Registry::find(std::string_view name) const {
  auto it = by_name_.find(std::string(name));
  return it == by_name_.end() ? nullptr : it->second;
}

// Searches every registered type, and a method listed without a callable does not count.
bool Registry::any_answers(std::string_view method) const {
  for (const auto& t : types_)
    if (const MethodInfo* m = t->method(method); m && m->call) return true;
  return false;
}

const TypeInfo* Registry::find(std::type_index t) const {
  auto it = by_type_.find(t);
  return it == by_type_.end() ? nullptr : it->second;
}

bool some_type_answers(std::string_view method) { return registry().any_answers(method); }

Registry& registry() {
  // Built on the first call, so code running during static initialisation can use it whatever the
  // order of the source files.
  static Registry r;
  return r;
}

}  // namespace q
