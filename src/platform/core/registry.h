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
//
// Headers see JSON only declared: the values are read and written out of line (in
// registry.cpp and the few files that read JSON), so a component's header and
// describe() do not compile the whole JSON library.
#include <charconv>
#include <cmath>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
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

enum class FieldKind {
  Int,
  Float,
  Double,
  Bool,
  String,
  Vector2,
  Vector3,
  Colour,
  List,
  ObjectRef,
  ComponentRef,
  TemplateRef
};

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
  std::function<void(const Component&, Json& out)> read;  // the value into `out`
  Json get(const Component& c) const;                     // the value, through read
  // Empty on success; otherwise what is wrong with the value.
  std::function<std::string(Component&, const Json&, const BindContext&)> set;
};

struct MethodInfo {
  std::string name;
  std::function<void(Component&)> call;                             // no argument
  std::function<void(Component&, const std::string&)> call_string;  // one string argument
};

// The per-frame hooks a component type overrides, so the frame loop can pass over
// components whose hook there is the base's empty one.
enum FrameHook : uint8_t { kHookUpdate = 1, kHookPhysics = 2, kHookLateUpdate = 4, kAllFrameHooks = 7 };

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  const TypeInfo* base = nullptr;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  uint8_t frame_hooks = kAllFrameHooks;  // for objects of exactly this type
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

// The plain values, read and written in registry.cpp.
template <>
struct Codec<int> {
  static constexpr FieldKind kind = FieldKind::Int;
  static void get(const int& v, Json& out);
  static std::string set(int& v, const Json& j, const BindContext&);
};
template <>
struct Codec<float> {
  static constexpr FieldKind kind = FieldKind::Float;
  static void get(const float& v, Json& out);
  static std::string set(float& v, const Json& j, const BindContext&);
};
template <>
struct Codec<double> {
  static constexpr FieldKind kind = FieldKind::Double;
  static void get(const double& v, Json& out);
  static std::string set(double& v, const Json& j, const BindContext&);
};
template <>
struct Codec<bool> {
  static constexpr FieldKind kind = FieldKind::Bool;
  static void get(const bool& v, Json& out);
  static std::string set(bool& v, const Json& j, const BindContext&);
};
template <>
struct Codec<std::string> {
  static constexpr FieldKind kind = FieldKind::String;
  static void get(const std::string& v, Json& out);
  static std::string set(std::string& v, const Json& j, const BindContext&);
};
template <>
struct Codec<Vec2> {
  static constexpr FieldKind kind = FieldKind::Vector2;
  static void get(const Vec2& v, Json& out);
  static std::string set(Vec2& v, const Json& j, const BindContext&);
};
template <>
struct Codec<Vec3> {
  static constexpr FieldKind kind = FieldKind::Vector3;
  static void get(const Vec3& v, Json& out);
  static std::string set(Vec3& v, const Json& j, const BindContext&);
};
// Colours are [r, g, b] or [r, g, b, a] in 0..1, or a "#rrggbb" / "#rrggbbaa" string.
template <>
struct Codec<Color> {
  static constexpr FieldKind kind = FieldKind::Colour;
  static void get(const Color& c, Json& out);
  static std::string set(Color& c, const Json& j, const BindContext&);
};
template <>
struct Codec<TemplateRef> {
  static constexpr FieldKind kind = FieldKind::TemplateRef;
  static void get(const TemplateRef& t, Json& out);
  static std::string set(TemplateRef& t, const Json& j, const BindContext& ctx);
};
template <>
struct Codec<Ref<Object>> {
  static constexpr FieldKind kind = FieldKind::ObjectRef;
  static void get(const Ref<Object>& r, Json& out);
  static std::string set(Ref<Object>& r, const Json& j, const BindContext& ctx);
};

namespace detail {
// The untyped halves of the codecs below.
void write_path(const Object* o, Json& out);  // its path, or null for none
// An object path naming a component that `is_t` accepts; null gives `found` null.
// Empty on success, otherwise what is wrong.
std::string read_component(const Json& j, const BindContext& ctx, const std::function<bool(Component*)>& is_t,
                           Component*& found);
void write_list(size_t n, const std::function<void(size_t, Json&)>& item, Json& out);
std::string read_list(const Json& j, const std::function<void(size_t)>& resize,
                      const std::function<std::string(size_t, const Json&)>& item);
}  // namespace detail

// A component reference names an object; the first component on it of the field's type is taken.
template <class T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static constexpr FieldKind kind = FieldKind::ComponentRef;
  static void get(const Ref<T>& r, Json& out) { detail::write_path(r ? object_of(r.get()) : nullptr, out); }
  static std::string set(Ref<T>& r, const Json& j, const BindContext& ctx) {
    Component* c = nullptr;
    std::string e = detail::read_component(
        j, ctx, [](Component* x) { return dynamic_cast<T*>(x) != nullptr; }, c);
    if (e.empty()) r = c ? Ref<T>(static_cast<T*>(c)->life_slot()) : Ref<T>();
    return e;
  }
};
template <class E>
struct Codec<std::vector<E>> {
  static constexpr FieldKind kind = FieldKind::List;
  static void get(const std::vector<E>& v, Json& out) {
    detail::write_list(
        v.size(), [&v](size_t i, Json& e) { Codec<E>::get(v[i], e); }, out);
  }
  static std::string set(std::vector<E>& v, const Json& j, const BindContext& ctx) {
    std::vector<E> out;
    std::string e = detail::read_list(
        j, [&out](size_t n) { out.resize(n); },
        [&](size_t i, const Json& item) { return Codec<E>::set(out[i], item, ctx); });
    if (e.empty()) v = std::move(out);
    return e;
  }
};

// Whether some registered component type has a no-argument method of that name.
bool some_type_answers(std::string_view method);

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
    f.read = [member](const Component& c, Json& out) { Codec<M>::get(static_cast<const T&>(c).*member, out); };
    f.set = [member](Component& c, const Json& j, const BindContext& ctx) {
      return Codec<M>::set(static_cast<T&>(c).*member, j, ctx);
    };
    replace_or_add(info_.fields, std::move(f));
    return *this;
  }

  // A field whose value the component keeps elsewhere (a record it writes through
  // to): read with `get`, and, once content's value has been checked, written with `put`.
  template <class G, class P>
  TypeBuilder& field(std::string name, G get, P put) {
    using M = std::decay_t<decltype(get(std::declval<const T&>()))>;
    FieldInfo f;
    f.name = std::move(name);
    f.kind = Codec<M>::kind;
    f.read = [get](const Component& c, Json& out) { Codec<M>::get(get(static_cast<const T&>(c)), out); };
    f.set = [get, put](Component& c, const Json& j, const BindContext& ctx) {
      M v = get(static_cast<const T&>(c));
      std::string e = Codec<M>::set(v, j, ctx);
      if (e.empty()) put(static_cast<T&>(c), std::move(v));
      return e;
    };
    replace_or_add(info_.fields, std::move(f));
    return *this;
  }

  // A text field that names a method to call by name later (a button's action): a
  // name that no registered component type has is refused at load, since the call
  // would otherwise do nothing, silently, every time.
  TypeBuilder& method_name(std::string name, std::string T::*member) {
    field(name, member);
    for (FieldInfo& f : info_.fields)
      if (f.name == name) {
        f.set = [member, plain = f.set](Component& c, const Json& j, const BindContext& ctx) {
          std::string e = plain(c, j, ctx);
          const std::string& v = static_cast<T&>(c).*member;
          if (e.empty() && !v.empty() && !some_type_answers(v)) e = "no component type has a method \"" + v + "\"";
          return e;
        };
      }
    return *this;
  }

  // A value the runner and dumps may read but content may not set (a date-time, a
  // handle held by another service).
  template <class G>
  TypeBuilder& readonly(std::string name, G getter) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldKind::String;
    f.read = [getter](const Component& c, Json& out) {
      using R = std::decay_t<decltype(getter(static_cast<const T&>(c)))>;
      using V = std::conditional_t<std::is_convertible_v<R, std::string>, std::string, R>;  // text as a string
      Codec<V>::get(V(getter(static_cast<const T&>(c))), out);
    };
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
  // Whether any registered type has a no-argument method of that name.
  bool any_answers(std::string_view method) const;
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
// &T::on_update names Component's own member unless T or a base between overrides it.
template <class T>
constexpr uint8_t frame_hooks_of() {
  using Hook = void (Component::*)();
  return (std::is_same_v<decltype(&T::on_update), Hook> ? 0 : kHookUpdate) |
         (std::is_same_v<decltype(&T::on_physics), Hook> ? 0 : kHookPhysics) |
         (std::is_same_v<decltype(&T::on_late_update), Hook> ? 0 : kHookLateUpdate);
}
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
  info.frame_hooks = detail::frame_hooks_of<T>();
  if constexpr (std::is_default_constructible_v<T>) info.create = [] { return std::unique_ptr<Component>(new T()); };
  if constexpr (detail::has_describe<T>::value) {
    TypeBuilder<T> b(info);
    T::describe(b);
  }
  return info;
}

}  // namespace q
