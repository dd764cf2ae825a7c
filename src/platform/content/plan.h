#pragma once
// Inside the content loader: a file read into a plan (its object tree with instances
// expanded and component types looked up), checked against the registry, then built
// into a world as often as it is needed.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/math/math.h"

namespace q {
class Object;
class World;
}  // namespace q

namespace q::content {

// A field set by an instance's override: its value was written in another file, so
// its paths resolve there, `up` scopes out from the node's own.
struct FieldOrigin {
  int up = 0;
  std::string where;  // as PlanComponent::where, in the overriding file
};

struct PlanComponent {
  const TypeInfo* type = nullptr;
  Json fields;                                                 // field name -> value
  std::string where;                                           // `file: object "path", component "Type"`, for messages
  std::map<std::string, FieldOrigin, std::less<>> overridden;  // by field name
};

struct PlanNode {
  std::string name, tag;
  bool active = true;
  Vec3 position{0, 0, 0}, rotation{0, 0, 0}, scale{1, 1, 1};
  UiAnchor anchor;
  std::vector<PlanComponent> components;
  std::vector<PlanNode> children;
  // Set on the root of a template: paths in its subtree start here, under this name
  // or as "./". Outermost first: a template based on another has both names.
  std::vector<std::string> scopes;
};

struct Plan {
  std::vector<PlanNode> roots;
};

struct PlanHooks {
  // A template's checked plan for an instance node; null with a message when it is bad.
  std::function<std::shared_ptr<const Plan>(const std::string& name, std::string& error)> instance;
  std::function<bool(std::string_view name)> has_template;
};

// Reads a scene document ({"objects": [...]}) or, when template_name is given, a
// template document ({"object": {...}}). Empty on success, else the message.
std::string read_plan(const Json& doc, const std::string& file, const std::string* template_name,
                      const PlanHooks& hooks, Plan& out);
// Checks every field value and reference without building anything.
std::string check_plan(const Plan& plan, const PlanHooks& hooks);
// Builds the tree with no hooks run; the roots, not yet finished. root_name renames a
// single root. Empty roots (after `error` is set and what was built is destroyed) when
// a binding fails, which a checked plan does not.
std::vector<Object*> build_plan(World& world, const Plan& plan, Object* parent, const std::string* root_name,
                                const PlanHooks& hooks, std::string& error);

}  // namespace q::content
