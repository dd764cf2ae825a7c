// Plans: reading a file's object tree, checking it, building it.
//   1. paths and walking
//   2. reading
//   3. checking (against stand-in objects)
//   4. building
#include "platform/content/plan.h"

#include <map>
#include <unordered_map>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace q::content {

// ---- 1. paths and walking ----

namespace {

// Where a field's paths resolve: a template's root under one of its names, or, with
// no node, the roots of the file.
struct Scope {
  // Both pointers borrow from the plan being walked, so a Scope is good only while that plan stays
  // unchanged.
  const PlanNode* node = nullptr;
  const std::string* name = nullptr;
};
using ScopeStack = std::vector<Scope>;

// The scope `up` steps out from the innermost one on the stack.
Scope scope_at(const ScopeStack& stack, int up) {
  // With two scopes on the stack, up 0 gives index 1, up 1 gives index 0, and up 2 gives -1, which
  // yields the empty Scope: the path then resolves among the file's roots.
  const int i = static_cast<int>(stack.size()) - 1 - up;
  return i >= 0 ? stack[static_cast<size_t>(i)] : Scope{};
}

// The node a path names: its first segment is the scope's root (a template's, under
// the template's name or as ".") or, outside any template, a root of the file.
const PlanNode* resolve(std::string_view path, Scope scope, const std::vector<PlanNode>& roots) {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  const PlanNode* cur = nullptr;
  // Inside a template there is no falling back to the file's roots: a first segment that is
  // neither "." nor the scope's name leaves cur null and the path dangling.
  if (scope.node) {
    if (first == "." || first == *scope.name) cur = scope.node;
  } else {
    for (const PlanNode& r : roots)
      if (r.name == first) {
        cur = &r;
        break;
      }
  }
  // For "Canvas/slider/knob" the first pass looks for "slider", the second for "knob". A trailing
  // slash asks for a child with an empty name, which the reader refuses to create, so such a path
  // finds nothing.
  while (cur && slash != std::string_view::npos) {
    path = path.substr(slash + 1);
    slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const PlanNode* next = nullptr;
    for (const PlanNode& c : cur->children)
      if (c.name == part) {
        next = &c;
        break;
      }
    cur = next;
  }
  return cur;
}

// Visits every node, parents first, with the scopes its fields may resolve in.
template <class F>
bool each_node(const std::vector<PlanNode>& nodes, ScopeStack& stack, F& visit) {
  for (const PlanNode& n : nodes) {
    // A node's scopes go on before its own visit, so a template root's own fields resolve inside
    // the template as well. A node with two names pushes two entries, and the up counts rely on
    // that.
    for (const std::string& s : n.scopes) stack.push_back({&n, &s});
    const bool ok = visit(n, static_cast<const ScopeStack&>(stack)) && each_node(n.children, stack, visit);
    stack.resize(stack.size() - n.scopes.size());
    if (!ok) return false;
  }
  return true;
}

// Where a field's value came from: the component's own file, or an override.
int field_up(const PlanComponent& c, const std::string& key) {
  auto it = c.overridden.find(key);
  return it == c.overridden.end() ? 0 : it->second.up;
}
const std::string& field_where(const PlanComponent& c, const std::string& key) {
  auto it = c.overridden.find(key);
  return it == c.overridden.end() ? c.where : it->second.where;
}

class NoContext : public BindContext {
 public:
  Object* find_object(std::string_view) const override { return nullptr; }
  bool has_template(std::string_view) const override { return false; }
};

}  // namespace

// ---- 2. reading ----

namespace {

// Turns JSON into plan nodes. Methods return false once something is wrong, and the message waits
// in error. Unknown keys, types and fields are caught here, while field values are stored unread
// until check_plan.
struct Reader {
  const std::string& file;
  const PlanHooks& hooks;
  std::string error;

  bool fail(std::string message) {
    if (error.empty()) error = std::move(message);
    return false;
  }
  std::string at(const std::string& path) const { return file + ": object \"" + path + "\""; }

  bool read_vec3(const Json& j, const char* key, const std::string& path, Vec3& out) {
    // A missing key leaves out as it was. Instances depend on this: a copied template scale of [2,
    // 2, 2] survives when the instance gives no "scale".
    if (!j.contains(key)) return true;
    std::string e = Codec<Vec3>::set(out, j[key], NoContext());
    return e.empty() || fail(at(path) + ", key \"" + key + "\": " + e);
  }

  // tag, active and the transform, shared by plain and instance nodes
  bool read_common(const Json& j, const std::string& path, PlanNode& out) {
    if (j.contains("tag")) {
      if (!j["tag"].is_string()) return fail(at(path) + ", key \"tag\": expected a string");
      out.tag = j["tag"].get<std::string>();
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) return fail(at(path) + ", key \"active\": expected true or false");
      out.active = j["active"].get<bool>();
    }
    if (j.contains("anchor")) {
      std::string e = ui::read_anchor(j["anchor"], out.anchor);
      if (!e.empty()) return fail(at(path) + ", key \"anchor\": " + e);
    }
    return read_vec3(j, "position", path, out.position) && read_vec3(j, "rotation", path, out.rotation) &&
           read_vec3(j, "scale", path, out.scale);
  }

  bool read_component(const Json& j, const std::string& path, PlanComponent& out) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
      return fail(at(path) + ": expected a component {\"type\": \"<type name>\", <fields>...}");
    const std::string type = j["type"].get<std::string>();
    out.where = at(path) + ", component \"" + type + "\"";
    out.type = registry().find(type);
    if (!out.type) return fail(out.where + ": unknown component type");
    // A registered type may have no create function. Refusing it here lets checking and building
    // call create without a test.
    if (!out.type->create) return fail(out.where + ": this type cannot be made from content");
    out.fields = Json::object();
    for (const auto& [key, value] : j.items()) {
      if (key == "type") continue;
      // The stored fields therefore hold just names the type knows, which is why later passes use
      // the result of field(key) without testing for null.
      if (!out.type->field(key)) return fail(out.where + ", field \"" + key + "\": unknown field");
      out.fields[key] = value;
    }
    return true;
  }

  struct Target {
    PlanNode* node;
    int up;             // scopes between the instance's surroundings and this node
    std::string shown;  // its path in the overriding file
  };

  // An instance's override: {"<object path in the template>": {<object key>: value,
  // "<component type>[#n]": {<field>: value}}}. Every object is found before any is
  // renamed, so the keys all speak the template's own names.
  bool read_override(const Json& o, const std::string& path, const std::string& tname, PlanNode& root) {
    if (!o.is_object()) return fail(at(path) + ", key \"override\": expected {\"<object path>\": {...}, ...}");
    std::vector<Target> targets;
    for (const auto& [rel, changes] : o.items()) {
      // "./tank/col1" is searched as "tank/col1"; a lone "." skips the loop below and stays at the
      // root.
      const std::string norm = rel.substr(0, 2) == "./" ? rel.substr(2) : rel;
      std::string_view rest = norm;
      PlanNode* cur = &root;
      // Counts the scopes that a walk would have on its stack from this instance down to the
      // target. With a root of one scope and a nested instance of one scope on the way, up is 2,
      // so scope_at lands just outside this instance, where the overriding file's paths belong.
      int up = static_cast<int>(root.scopes.size());
      while (cur && !rest.empty() && rest != ".") {
        const size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        PlanNode* next = nullptr;
        for (PlanNode& c : cur->children)
          if (c.name == part) {
            next = &c;
            break;
          }
        cur = next;
        if (cur) up += static_cast<int>(cur->scopes.size());
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
      }
      if (!cur) return fail(at(path) + ", override \"" + rel + "\": template \"" + tname + "\" has no such object");
      // These pointers stay valid because applying an override changes names and values but adds
      // or removes no nodes or components.
      targets.push_back({cur, up, cur == &root ? path : path + "/" + norm});
    }
    // Both loops run over the same unchanged JSON object, so they meet the keys in the same order
    // and i pairs each key with its target.
    size_t i = 0;
    for (const auto& [rel, changes] : o.items()) {
      const Target& t = targets[i++];
      if (!apply_override(changes, t, t.node == &root)) return false;
    }
    return true;
  }

  bool apply_override(const Json& changes, const Target& t, bool is_root) {
    PlanNode& n = *t.node;
    if (!changes.is_object())
      return fail(at(t.shown) +
                  ", override: expected {\"<component type>\": {<field>: <value>}, <object key>: <value>}");
    for (const auto& [key, v] : changes.items()) {
      if (key == "tag" || key == "active" || key == "anchor" || key == "position" || key == "rotation" ||
          key == "scale")
        continue;  // read below, as on any object
      if (key == "name") {
        if (is_root) return fail(at(t.shown) + ", override key \"name\": name the instance by its own \"name\"");
        if (!v.is_string() || v.get<std::string>().empty() || v.get<std::string>().find('/') != std::string::npos)
          return fail(at(t.shown) + ", override key \"name\": expected a name without \"/\"");
        n.name = v.get<std::string>();
        continue;
      }
      // A component by its type, and by its place among those of that type ("Label#2") when it repeats.
      const size_t hash = key.rfind('#');
      const bool numbered = hash != std::string::npos;
      const std::string type = numbered ? key.substr(0, hash) : key;
      size_t which = 1;
      if (numbered) {
        const std::string num = key.substr(hash + 1);
        // At most three digits reach stoul, so it cannot throw or overflow. Endings such as "#",
        // "#x" or "#1000" give 0, which the range test below rejects.
        const bool digits = !num.empty() && num.size() <= 3 && num.find_first_not_of("0123456789") == std::string::npos;
        which = digits ? std::stoul(num) : 0;
      }
      const std::string where = at(t.shown) + ", component \"" + key + "\"";
      std::vector<PlanComponent*> found;
      for (PlanComponent& c : n.components)
        if (c.type->name == type) found.push_back(&c);
      if (found.empty()) return fail(where + ": the object has no such component");
      const std::string count = std::to_string(found.size());
      if (!numbered && found.size() > 1)
        return fail(where + ": the object has " + count + " of them; say which, \"" + type + "#1\" to \"" + type + "#" +
                    count + "\"");
      if (which < 1 || which > found.size())
        return fail(where + ": the object has " + count + " \"" + type + "\", numbered from #1");
      PlanComponent& c = *found[which - 1];
      if (!v.is_object()) return fail(where + ": expected {<field>: <value>, ...}");
      for (const auto& [field, value] : v.items()) {
        if (!c.type->field(field)) return fail(where + ", field \"" + field + "\": unknown field");
        // The whole value is replaced, lists included, and its origin with it. When an outer file
        // overrides a field that an inner one already overrode, the outer value, scope and message
        // location win together.
        c.fields[field] = value;
        c.overridden[field] = FieldOrigin{t.up, where};
      }
    }
    return read_common(changes, t.shown, n);
  }

  bool read_node(const Json& j, const std::string& parent_path, size_t index, const std::string* template_name,
                 PlanNode& out) {
    // Used in messages until the name is known: the second child of "Canvas" is shown as
    // "Canvas/#2", the first root of a file as "#1".
    const std::string unnamed = (parent_path.empty() ? "" : parent_path + "/") + "#" + std::to_string(index + 1);
    if (!j.is_object()) return fail(at(unnamed) + ": expected an object {\"name\": ..., ...}");
    const bool instance = j.contains("instance");
    if (instance && !j["instance"].is_string())
      return fail(at(unnamed) + ", key \"instance\": expected a template name");

    // The name: a template's root is named by the template, an instance by its template unless it says otherwise.
    std::string name;
    if (j.contains("name")) {
      if (!j["name"].is_string()) return fail(at(unnamed) + ", key \"name\": expected a string");
      name = j["name"].get<std::string>();
      if (template_name && name != *template_name)
        return fail(at(*template_name) + ", key \"name\": a template's root is named by its file (\"" + *template_name +
                    "\"); leave the name out");
    } else if (template_name) {
      name = *template_name;
    } else if (instance) {
      name = j["instance"].get<std::string>();
    } else {
      return fail(at(unnamed) + ": expected a \"name\"");
    }
    // An empty name or one with a slash could not be reached by a path, since resolve splits at
    // slashes.
    if (name.empty() || name.find('/') != std::string::npos)
      return fail(at(unnamed) + ", key \"name\": expected a name without \"/\", not \"" + name + "\"");
    const std::string path = parent_path.empty() ? name : parent_path + "/" + name;

    if (instance) {
      for (const auto& [key, v] : j.items())
        if (key != "instance" && key != "name" && key != "tag" && key != "active" && key != "position" &&
            key != "rotation" && key != "scale" && key != "anchor" && key != "override")
          return fail(at(path) + ", key \"" + key +
                      "\": an instance takes only name, tag, active, anchor, position, rotation, scale and override");
      const std::string tname = j["instance"].get<std::string>();
      std::string e;
      auto plan = hooks.instance(tname, e);
      if (!plan) return fail(e + " (instanced at " + at(path) + ")");
      // Copied whole, because the plan is shared with other users of the template and the
      // overrides below write into the copy. The copied components keep messages that name the
      // template's file.
      out = plan->roots.front();
      // The node's name changes but the template's name stays in scopes, so paths written inside
      // the template still resolve.
      out.name = name;
      // Comes before read_common, so the instance's own keys win: with override {".": {"active":
      // false}} and "active": true on the instance, the object ends up active.
      if (j.contains("override") && !read_override(j["override"], path, tname, out)) return false;
      // A template based on another answers to its own name too, outermost.
      if (template_name) out.scopes.insert(out.scopes.begin(), *template_name);
      return read_common(j, path, out);
    }

    for (const auto& [key, v] : j.items())
      if (key != "name" && key != "tag" && key != "active" && key != "position" && key != "rotation" &&
          key != "scale" && key != "anchor" && key != "components" && key != "children")
        return fail(at(path) + ", key \"" + key + "\": unknown key");
    out.name = name;
    if (template_name) out.scopes = {*template_name};
    if (!read_common(j, path, out)) return false;
    if (j.contains("components")) {
      if (!j["components"].is_array()) return fail(at(path) + ", key \"components\": expected a list");
      out.components.resize(j["components"].size());
      for (size_t i = 0; i < out.components.size(); ++i)
        if (!read_component(j["components"][i], path, out.components[i])) return false;
    }
    if (j.contains("children")) {
      if (!j["children"].is_array()) return fail(at(path) + ", key \"children\": expected a list");
      out.children.resize(j["children"].size());
      for (size_t i = 0; i < out.children.size(); ++i)
        if (!read_node(j["children"][i], path, i, nullptr, out.children[i])) return false;
    }
    return true;
  }
};

}  // namespace

std::string read_plan(const Json& doc, const std::string& file, const std::string* template_name,
                      const PlanHooks& hooks, Plan& out) {
  Reader r{file, hooks, {}};
  const char* key = template_name ? "object" : "objects";
  const char* shape = template_name ? "expected {\"object\": {...}} with exactly one root object"
                                    : "expected {\"objects\": [...]}";
  if (!doc.is_object() || doc.size() != 1 || !doc.contains(key)) return file + ": " + shape;
  out.roots.clear();
  if (template_name) {
    out.roots.resize(1);
    r.read_node(doc[key], "", 0, template_name, out.roots[0]);
  } else {
    if (!doc[key].is_array()) return file + ": " + shape;
    out.roots.resize(doc[key].size());
    // Stops at the first bad root. After an error, out may hold half-read nodes, so callers must
    // go by the returned message.
    for (size_t i = 0; i < out.roots.size() && r.error.empty(); ++i)
      r.read_node(doc[key][i], "", i, nullptr, out.roots[i]);
  }
  return r.error;
}

// ---- 3. checking ----

namespace {

// Whether one of the node's component types has a no-argument method of that name.
bool node_answers(const PlanNode& n, std::string_view method) {
  // A method that can be called just with a string does not count: its no-argument call must be
  // set.
  for (const PlanComponent& c : n.components)
    if (const MethodInfo* m = c.type->method(method); m && m->call) return true;
  return false;
}

// Stand-ins for a file's objects while its references are checked: one object per
// list of component types, carrying fresh components of those types, so a component
// reference finds (or misses) its type exactly as it will in the real build. They
// are never finished, so no hook runs on them; the world that holds them is never
// destroyed on purpose, since its destructor would run destroy hooks.
Object* stand_in(const PlanNode& n) {
  static World* holder = new World();
  static std::map<std::vector<const TypeInfo*>, Object*> made;
  std::vector<const TypeInfo*> key;
  for (const PlanComponent& c : n.components) key.push_back(c.type);
  auto it = made.find(key);
  if (it != made.end()) return it->second;
  Object& o = holder->create_for_build("stand-in", nullptr);
  for (const TypeInfo* t : key) o.add(t->create(), t);
  made.emplace(std::move(key), &o);
  return &o;
}

class CheckContext : public BindContext {
 public:
  CheckContext(const Plan& plan, const PlanNode& node, Scope scope, const PlanHooks& hooks)
      : plan_(plan), node_(node), scope_(scope), hooks_(hooks) {}
  Object* find_object(std::string_view path) const override {
    const PlanNode* n = resolve(path, scope_, plan_.roots);
    return n ? stand_in(*n) : nullptr;
  }
  bool has_template(std::string_view name) const override { return hooks_.has_template(name); }
  bool object_answers(std::string_view method) const override { return node_answers(node_, method); }

 private:
  const Plan& plan_;
  const PlanNode& node_;
  Scope scope_;
  const PlanHooks& hooks_;
};

}  // namespace

std::string check_plan(const Plan& plan, const PlanHooks& hooks) {
  std::string error;
  auto visit = [&](const PlanNode& n, const ScopeStack& scopes) {
    for (const PlanComponent& c : n.components) {
      // Values are set on a throwaway component that sits on no object, so a bad value leaves
      // nothing behind in a world.
      std::unique_ptr<Component> probe = c.type->create();
      for (const auto& [key, value] : c.fields.items()) {
        // A context per field, since two fields of one component can come from different files: an
        // overridden one with up 1 resolves one scope further out than its neighbour.
        CheckContext ctx(plan, n, scope_at(scopes, field_up(c, key)), hooks);
        std::string e = c.type->field(key)->set(*probe, value, ctx);
        if (!e.empty()) {
          error = field_where(c, key) + ", field \"" + key + "\": " + e;
          return false;
        }
      }
      // Runs after the fields are set, so it can judge them together; fields absent from the plan
      // still have the component's defaults.
      if (c.type->check) {
        std::string e = c.type->check(*probe);
        if (!e.empty()) {
          error = c.where + ": " + e;
          return false;
        }
      }
    }
    return true;
  };
  ScopeStack scopes;
  // The walk's result can be dropped because a failed visit has already filled error.
  each_node(plan.roots, scopes, visit);
  return error;
}

// ---- 4. building ----

namespace {

struct Built {
  Object* object = nullptr;
  // In the order of PlanNode::components; binding pairs the two lists by index.
  std::vector<Component*> components;
};
using BuiltMap = std::unordered_map<const PlanNode*, Built>;

Object& make(World& world, const PlanNode& n, Object* parent, const std::string& name, BuiltMap& built) {
  Object& o = world.create_for_build(name, parent);
  o.set_tag(n.tag);
  o.set_local_position(n.position);
  o.set_local_euler(n.rotation);
  o.set_local_scale(n.scale);
  o.set_anchor(n.anchor);
  if (!n.active) o.set_active(false);
  // Keyed by the node's address, so the plan must not be moved or changed until binding is done.
  Built& b = built[&n];
  b.object = &o;
  for (const PlanComponent& c : n.components) b.components.push_back(o.add(c.type->create(), c.type));
  for (const PlanNode& ch : n.children) make(world, ch, &o, ch.name, built);
  return o;
}

class BuildContext : public BindContext {
 public:
  BuildContext(const Plan& plan, const PlanNode& node, Scope scope, const PlanHooks& hooks, const BuiltMap& built)
      : plan_(plan), node_(node), scope_(scope), hooks_(hooks), built_(built) {}
  Object* find_object(std::string_view path) const override {
    // Looks in the plan, not the world: a root renamed "water_rig(Clone)" is still found by
    // "water_rig/surface", since the node keeps its name and the map leads to the object.
    const PlanNode* n = resolve(path, scope_, plan_.roots);
    auto it = n ? built_.find(n) : built_.end();
    return it == built_.end() ? nullptr : it->second.object;
  }
  bool has_template(std::string_view name) const override { return hooks_.has_template(name); }
  bool object_answers(std::string_view method) const override { return node_answers(node_, method); }

 private:
  const Plan& plan_;
  const PlanNode& node_;
  Scope scope_;
  const PlanHooks& hooks_;
  const BuiltMap& built_;
};

}  // namespace

std::vector<Object*> build_plan(World& world, const Plan& plan, Object* parent, const std::string* root_name,
                                const PlanHooks& hooks, std::string& error) {
  BuiltMap built;
  std::vector<Object*> roots;
  // With several roots root_name is ignored and they keep their own names.
  for (const PlanNode& r : plan.roots)
    roots.push_back(&make(world, r, parent, root_name && plan.roots.size() == 1 ? *root_name : r.name, built));

  // Every object exists now, so references can be bound.
  auto visit = [&](const PlanNode& n, const ScopeStack& scopes) {
    const Built& b = built.at(&n);
    for (size_t i = 0; i < n.components.size(); ++i) {
      const PlanComponent& c = n.components[i];
      for (const auto& [key, value] : c.fields.items()) {
        BuildContext ctx(plan, n, scope_at(scopes, field_up(c, key)), hooks, built);
        // The same setter that check_plan ran on a probe, now given real objects, so a reference
        // that passed there is expected to bind here.
        std::string e = c.type->field(key)->set(*b.components[i], value, ctx);
        if (!e.empty()) {
          error = field_where(c, key) + ", field \"" + key + "\": " + e;
          return false;
        }
      }
    }
    return true;
  };
  ScopeStack scopes;
  if (!each_node(plan.roots, scopes, visit)) {
    // Not reached for a checked plan; if it is, nothing of the file may come alive.
    for (Object* r : roots) world.destroy(r);
    return {};
  }
  return roots;
}

}  // namespace q::content
