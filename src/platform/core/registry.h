#pragma once
// The component registry: each component type declares once, in a static
// describe(TypeBuilder<T>&), the fields that content may set and the runner may
// read, and the methods that may be reached by name (delayed calls, event strings,
// content bindings). Nothing that is not declared can be reached by name.
//
//   void haichi::describe(q::TypeBuilder<haichi>& t) {
//     t.field("k_01", &haichi::k_01).field("slider", &haichi::slider);
//     t.method("tuto1m", &haichi::tuto1m);
//   }
//   q::registry().add<haichi>("haichi");
#include <charconv>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/ref.h"
#include "platform/math/math.h"

namespace q {

using Json = nlohmann::json;

class Object;
class Component;

// A template named in content; spawning it goes through World::spawn.
struct TemplateRef {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
  bool operator==(const TemplateRef&) const = default;
};

enum class FieldKind { Int, Float, Double, Bool, String, Vector2, Vector3, Colour, List, ObjectRef, ComponentRef, TemplateRef };

// What a field binding may ask of the loader while it resolves references.
class BindContext {
 public:
  virtual ~BindContext() = default;
  // An object by its path in the file being loaded ("Canvas/slider"); null if missing.
  virtual Object* find_object(std::string_view path) const = 0;
  virtual bool has_template(std::string_view name) const = 0;
  // Whether a component on the object being bound has a registered no-argument method
  // of that name (the target of an animation event, say); true when it cannot tell.
  virtual bool object_answers(std::string_view /*method*/) const { return true; }
};

struct FieldInfo {
  std::string name;
  FieldKind kind;
  std::function<Json(const Component&)> get;
  // Empty on success; otherwise what is wrong with the value.
  std::function<std::string(Component&, const Json&, const BindContext&)> set;
};

struct MethodInfo {
  std::string name;
  std::function<void(Component&)> call;                             // no argument
  std::function<void(Component&, const std::string&)> call_string;  // one string argument
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  const TypeInfo* base = nullptr;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  // Run once content has set every field: empty when the values agree with one another.
  std::function<std::string(const Component&)> check;

  const FieldInfo* field(std::string_view n) const;
  const MethodInfo* method(std::string_view n) const;
};

// ---- value codecs: how a member type reads from and writes to content JSON ----

// Floats are shown by their shortest decimal form, so 0.3f dumps as 0.3.
inline double float_for_display(float v) {
  if (!std::isfinite(v)) return static_cast<double>(v);
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  double d = 0;
  std::from_chars(buf, r.ptr, d);
  return d;
}

std::string object_path(const Object* o);  // "parent/child", for messages and dumps
Object* object_of(Component* c);
Component* first_component_matching(Object* o, const std::function<bool(Component*)>& pred);

template <class M, class = void>
struct Codec;

template <>
struct Codec<int> {
  static constexpr FieldKind kind = FieldKind::Int;
  static Json get(const int& v) { return v; }
  static std::string set(int& v, const Json& j, const BindContext&) {
    if (!j.is_number_integer()) return "expected a whole number";
    // Read unsigned ones as such: 2^64 - 1 must not wrap to -1.
    if (j.is_number_unsigned() && j.get<unsigned long long>() > INT32_MAX) return "a whole number out of range";
    const auto n = j.get<long long>();
    if (n < INT32_MIN || n > INT32_MAX) return "a whole number out of range";
    v = static_cast<int>(n);
    return {};
  }
};
template <>
struct Codec<float> {
  static constexpr FieldKind kind = FieldKind::Float;
  static Json get(const float& v) { return float_for_display(v); }
  static std::string set(float& v, const Json& j, const BindContext&) {
    if (!j.is_number()) return "expected a number";
    v = j.get<float>();
    return {};
  }
};
template <>
struct Codec<double> {
  static constexpr FieldKind kind = FieldKind::Double;
  static Json get(const double& v) { return v; }
  static std::string set(double& v, const Json& j, const BindContext&) {
    if (!j.is_number()) return "expected a number";
    v = j.get<double>();
    return {};
  }
};
template <>
struct Codec<bool> {
  static constexpr FieldKind kind = FieldKind::Bool;
  static Json get(const bool& v) { return v; }
  static std::string set(bool& v, const Json& j, const BindContext&) {
    if (!j.is_boolean()) return "expected true or false";
    v = j.get<bool>();
    return {};
  }
};
template <>
struct Codec<std::string> {
  static constexpr FieldKind kind = FieldKind::String;
  static Json get(const std::string& v) { return v; }
  static std::string set(std::string& v, const Json& j, const BindContext&) {
    if (!j.is_string()) return "expected a string";
    v = j.get<std::string>();
    return {};
  }
};

namespace detail {
template <int N>
inline std::string read_floats(const Json& j, float* out) {
  if (!j.is_array() || j.size() != N) return "expected an array of " + std::to_string(N) + " numbers";
  for (int i = 0; i < N; ++i) {
    if (!j[i].is_number()) return "expected an array of " + std::to_string(N) + " numbers";
    out[i] = j[i].get<float>();
  }
  return {};
}
}  // namespace detail

template <>
struct Codec<Vec2> {
  static constexpr FieldKind kind = FieldKind::Vector2;
  static Json get(const Vec2& v) { return Json::array({float_for_display(v.x), float_for_display(v.y)}); }
  static std::string set(Vec2& v, const Json& j, const BindContext&) {
    float f[2];
    auto e = detail::read_floats<2>(j, f);
    if (e.empty()) v = Vec2(f[0], f[1]);
    return e;
  }
};
template <>
struct Codec<Vec3> {
  static constexpr FieldKind kind = FieldKind::Vector3;
  static Json get(const Vec3& v) {
    return Json::array({float_for_display(v.x), float_for_display(v.y), float_for_display(v.z)});
  }
  static std::string set(Vec3& v, const Json& j, const BindContext&) {
    float f[3];
    auto e = detail::read_floats<3>(j, f);
    if (e.empty()) v = Vec3(f[0], f[1], f[2]);
    return e;
  }
};
// Colours are [r, g, b] or [r, g, b, a] in 0..1, or a "#rrggbb" / "#rrggbbaa" string.
template <>
struct Codec<Color> {
  static constexpr FieldKind kind = FieldKind::Colour;
  static Json get(const Color& c) {
    return Json::array({float_for_display(c.r), float_for_display(c.g), float_for_display(c.b), float_for_display(c.a)});
  }
  static std::string set(Color& c, const Json& j, const BindContext&);
};
template <>
struct Codec<TemplateRef> {
  static constexpr FieldKind kind = FieldKind::TemplateRef;
  static Json get(const TemplateRef& t) { return t.name.empty() ? Json(nullptr) : Json(t.name); }
  static std::string set(TemplateRef& t, const Json& j, const BindContext& ctx) {
    if (j.is_null()) {
      t = {};
      return {};
    }
    if (!j.is_string()) return "expected a template name";
    if (!ctx.has_template(j.get<std::string>())) return "no template named \"" + j.get<std::string>() + "\"";
    t.name = j.get<std::string>();
    return {};
  }
};
template <>
struct Codec<Ref<Object>> {
  static constexpr FieldKind kind = FieldKind::ObjectRef;
  static Json get(const Ref<Object>& r) { return r ? Json(object_path(r.get())) : Json(nullptr); }
  static std::string set(Ref<Object>& r, const Json& j, const BindContext& ctx);
};
// A component reference names an object; the first component on it of the field's type is taken.
template <class T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static constexpr FieldKind kind = FieldKind::ComponentRef;
  static Json get(const Ref<T>& r) { return r ? Json(object_path(object_of(r.get()))) : Json(nullptr); }
  static std::string set(Ref<T>& r, const Json& j, const BindContext& ctx) {
    if (j.is_null()) {
      r = {};
      return {};
    }
    if (!j.is_string()) return "expected an object path";
    Object* o = ctx.find_object(j.get<std::string>());
    if (!o) return "no object at \"" + j.get<std::string>() + "\"";
    Component* c = first_component_matching(o, [](Component* x) { return dynamic_cast<T*>(x) != nullptr; });
    if (!c) return "object \"" + j.get<std::string>() + "\" has no component of the field's type";
    r = Ref<T>(static_cast<T*>(c)->life_slot());
    return {};
  }
};
template <class E>
struct Codec<std::vector<E>> {
  static constexpr FieldKind kind = FieldKind::List;
  static Json get(const std::vector<E>& v) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(Codec<E>::get(e));
    return a;
  }
  static std::string set(std::vector<E>& v, const Json& j, const BindContext& ctx) {
    if (!j.is_array()) return "expected a list";
    std::vector<E> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      auto e = Codec<E>::set(out[i], j[i], ctx);
      if (!e.empty()) return "item " + std::to_string(i) + ": " + e;
    }
    v = std::move(out);
    return {};
  }
};

// ---- the builder each component's describe() fills ----

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M>
  TypeBuilder& field(std::string name, M T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = Codec<M>::kind;
    f.get = [member](const Component& c) { return Codec<M>::get(static_cast<const T&>(c).*member); };
    f.set = [member](Component& c, const Json& j, const BindContext& ctx) {
      return Codec<M>::set(static_cast<T&>(c).*member, j, ctx);
    };
    replace_or_add(info_.fields, std::move(f));
    return *this;
  }

  // A value the runner and dumps may read but content may not set (a date-time, a
  // handle held by another service).
  template <class G>
  TypeBuilder& readonly(std::string name, G getter) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldKind::String;
    f.get = [getter](const Component& c) { return Json(getter(static_cast<const T&>(c))); };
    f.set = [](Component&, const Json&, const BindContext&) { return std::string("this field is read-only"); };
    replace_or_add(info_.fields, std::move(f));
    return *this;
  }

  // A check of the fields together, once content has set them all (a list that names
  // items of another list, say); it returns what is wrong, or nothing.
  TypeBuilder& check(std::string (T::*fn)() const) {
    info_.check = [fn](const Component& c) { return (static_cast<const T&>(c).*fn)(); };
    return *this;
  }

  TypeBuilder& method(std::string name, void (T::*fn)()) {
    MethodInfo m;
    m.name = std::move(name);
    m.call = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
    replace_or_add(info_.methods, std::move(m));
    return *this;
  }
  TypeBuilder& method(std::string name, void (T::*fn)(const std::string&)) {
    MethodInfo m;
    m.name = std::move(name);
    m.call_string = [fn](Component& c, const std::string& s) { (static_cast<T&>(c).*fn)(s); };
    replace_or_add(info_.methods, std::move(m));
    return *this;
  }

 private:
  template <class V>
  static void replace_or_add(std::vector<V>& list, V v) {
    for (auto& e : list)
      if (e.name == v.name) {
        e = std::move(v);
        return;
      }
    list.push_back(std::move(v));
  }
  TypeInfo& info_;
};

class Registry {
 public:
  // Registers T under a name (idempotent). T may name its base with `using Base = ...;`
  // to inherit the base's fields and methods; T::describe, when present, adds its own.
  template <class T>
  const TypeInfo& add(std::string name);

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index t) const;
  template <class T>
  const TypeInfo* of() const {
    return find(std::type_index(typeid(T)));
  }

 private:
  TypeInfo& slot(std::string name, std::type_index t);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> by_name_;
  std::unordered_map<std::type_index, TypeInfo*> by_type_;
};

Registry& registry();

namespace detail {
template <class T, class = void>
struct has_describe : std::false_type {};
template <class T>
struct has_describe<T, std::void_t<decltype(T::describe(std::declval<TypeBuilder<T>&>()))>> : std::true_type {};
template <class T, class = void>
struct base_of {
  using type = void;
};
template <class T>
struct base_of<T, std::void_t<typename T::Base>> {
  using type = typename T::Base;
};
}  // namespace detail

template <class T>
const TypeInfo& Registry::add(std::string name) {
  static_assert(std::is_base_of_v<Component, T>, "only components are registered");
  if (const TypeInfo* existing = of<T>()) return *existing;
  TypeInfo& info = slot(std::move(name), std::type_index(typeid(T)));
  using B = typename detail::base_of<T>::type;
  if constexpr (!std::is_void_v<B> && !std::is_same_v<B, Component>) {
    if (const TypeInfo* b = of<B>()) {
      info.base = b;
      info.fields = b->fields;
      info.methods = b->methods;
      info.check = b->check;
    }
  }
  if constexpr (std::is_default_constructible_v<T>) info.create = [] { return std::unique_ptr<Component>(new T()); };
  if constexpr (detail::has_describe<T>::value) {
    TypeBuilder<T> b(info);
    T::describe(b);
  }
  return info;
}

}  // namespace q
