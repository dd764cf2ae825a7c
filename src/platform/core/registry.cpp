#include "platform/core/registry.h"

#include <cstdio>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace q {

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

std::string object_path(const Object* o) {
  if (!o) return {};
  std::string p = o->name();
  for (const Object* a = o->parent(); a; a = a->parent()) p = a->name() + "/" + p;
  return p;
}

Object* object_of(Component* c) { return c ? &c->object() : nullptr; }

Component* first_component_matching(Object* o, const std::function<bool(Component*)>& pred) {
  for (const auto& c : o->components())
    if (pred(c.get())) return c.get();
  return nullptr;
}

std::string Codec<Color>::set(Color& c, const Json& j, const BindContext&) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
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
  float f[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return "expected a colour [r, g, b] or [r, g, b, a]";
    f[i] = j[i].get<float>();
  }
  c = Color{f[0], f[1], f[2], f[3]};
  return {};
}

std::string Codec<Ref<Object>>::set(Ref<Object>& r, const Json& j, const BindContext& ctx) {
  if (j.is_null()) {
    r = {};
    return {};
  }
  if (!j.is_string()) return "expected an object path";
  Object* o = ctx.find_object(j.get<std::string>());
  if (!o) return "no object at \"" + j.get<std::string>() + "\"";
  r = o->ref();
  return {};
}

TypeInfo& Registry::slot(std::string name, std::type_index t) {
  types_.push_back(std::make_unique<TypeInfo>());
  TypeInfo& info = *types_.back();
  info.name = std::move(name);
  info.type = t;
  by_name_[info.name] = &info;
  by_type_[t] = &info;
  return info;
}

const TypeInfo* Registry::find(std::string_view name) const {
  auto it = by_name_.find(std::string(name));
  return it == by_name_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(std::type_index t) const {
  auto it = by_type_.find(t);
  return it == by_type_.end() ? nullptr : it->second;
}

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace q
