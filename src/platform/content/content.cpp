// The content library: files, the caches, the scene source the world calls, the check.
//   1. files and names
//   2. plans, cached
//   3. the scene source
//   4. listing and checking
#include "platform/content/content.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/content/plan.h"
#include "platform/core/log.h"

namespace q {

namespace fs = std::filesystem;

// The library's state: parsed files, finished plans and the clip table, each filled on first use
// and kept for the library's lifetime. A file changed on disk after it was read is therefore not
// noticed.
struct ContentLibrary::Impl {
  fs::path root;
  std::string shown_root;  // the root folder's own name, as messages show it

  // A non-empty error means that doc holds nothing usable.
  struct Parsed {
    Json doc;
    std::string error;
  };
  std::map<std::string, Parsed> files;  // by path under the root, read once
  // Only plans that passed every check are stored. std::less<> allows lookup by string_view
  // without building a string.
  std::map<std::string, std::shared_ptr<const content::Plan>, std::less<>> scenes, templates;
  std::vector<std::string> expanding;  // templates being read, to catch a cycle of instances
  content::PlanHooks hooks;

  bool clips_read = false;
  ClipTable clips;
  std::string clips_error;

  std::string shown(const std::string& rel) const { return shown_root + "/" + rel; }
  const Parsed& parse(const std::string& rel);
  std::shared_ptr<const content::Plan> plan(bool is_template, std::string_view name, std::string& error);
  void read_clips(bool quiet);
};

// ---- 1. files and names ----

namespace {

// Names become file names; keep them inside their folder.
bool valid_name(std::string_view n) {
  // Refusing a leading dot rules out "..", and refusing both slashes rules out subfolders on any
  // platform.
  return !n.empty() && n.front() != '.' && n.find_first_of("/\\") == std::string_view::npos &&
         n.find('\0') == std::string_view::npos;
}

std::string rel_path(bool is_template, std::string_view name) {
  return std::string(is_template ? "templates/" : "scenes/") + std::string(name) + ".json";
}

// A folder that is missing or can't be read gives an empty list, not an error.
std::vector<std::string> json_stems(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    // Files whose stem plan() would refuse as a name are left out.
    if (p.extension() == ".json" && it->is_regular_file(ec) && valid_name(p.stem().string()))
      out.push_back(p.stem().string());
  }
  // Directory order is unspecified; sorting makes listings and check results repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest reads well.
std::string plain_json_error(const char* what) {
  std::string s = what;
  if (!s.empty() && s.front() == '[') {
    size_t close = s.find("] ");
    if (close != std::string::npos) s = s.substr(close + 2);
  }
  return s;
}

}  // namespace

// Reads a file at most once and remembers failures as well as documents. The returned reference
// stays valid while more files are added, because std::map doesn't move its elements; plan() needs
// this when reading one template leads to another.
const ContentLibrary::Impl::Parsed& ContentLibrary::Impl::parse(const std::string& rel) {
  auto it = files.find(rel);
  if (it != files.end()) return it->second;
  Parsed p;
  std::ifstream in(root / rel, std::ios::binary);
  if (!in) {
    p.error = shown(rel) + ": no such file";
  } else {
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
      p.doc = Json::parse(text);
    } catch (const Json::exception& e) {
      p.error = shown(rel) + ": not valid JSON: " + plain_json_error(e.what());
    }
  }
  return files.emplace(rel, std::move(p)).first->second;
}

// Makes a single attempt, whatever the outcome. With quiet set, an error is only left in
// clips_error for the caller to collect; it is not logged later either, since the next call
// returns at once.
void ContentLibrary::Impl::read_clips(bool quiet) {
  if (clips_read) return;
  clips_read = true;
  const std::string rel = "audio/clips.json";
  std::error_code ec;
  if (!fs::exists(root / rel, ec)) return;  // no sounds yet is fine
  const Parsed& p = parse(rel);
  if (!p.error.empty()) {
    clips_error = p.error;
  } else if (std::string e = AudioClips::parse(p.doc, clips); !e.empty()) {
    clips_error = shown(rel) + ": " + e;
  }
  if (!clips_error.empty() && !quiet) log_line("content", clips_error);
}

// ---- 2. plans, cached ----

std::shared_ptr<const content::Plan> ContentLibrary::Impl::plan(bool is_template, std::string_view name,
                                                                std::string& error) {
  // Returns the finished plan, or nullptr with the reason in error. The order matters: the name is
  // checked before it becomes a path, and the cycle test comes before the template is read again.
  auto& cache = is_template ? templates : scenes;
  // A hit leaves error untouched, so callers pass in an empty string.
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  const std::string kind = is_template ? "template" : "scene";
  if (!valid_name(name)) {
    error = shown_root + ": \"" + std::string(name) + "\" is not a valid " + kind + " name";
    return nullptr;
  }
  const std::string rel = rel_path(is_template, name);
  // Only templates can be instanced, so scenes need no such test. If a holds b and b holds a,
  // expanding is [a, b] when a is asked for again, and the message ends in "a -> b -> a".
  if (is_template && std::find(expanding.begin(), expanding.end(), name) != expanding.end()) {
    std::string chain;
    for (auto it = std::find(expanding.begin(), expanding.end(), name); it != expanding.end(); ++it)
      chain += *it + " -> ";
    error = shown(rel) + ": instances form a cycle: " + chain + std::string(name);
    return nullptr;
  }
  const Parsed& parsed = parse(rel);
  if (!parsed.error.empty()) {
    error = parsed.error;
    return nullptr;
  }
  const std::string tname(name);
  auto out = std::make_shared<content::Plan>();
  // The name stays on the list just while its document is being read. The same template may thus
  // appear many times side by side; only nesting inside itself is refused.
  if (is_template) expanding.push_back(tname);
  error = content::read_plan(parsed.doc, shown(rel), is_template ? &tname : nullptr, hooks, *out);
  if (is_template) expanding.pop_back();
  if (error.empty()) error = content::check_plan(*out, hooks);
  if (!error.empty()) return nullptr;
  // Stored only after both reading and checking succeed, so a broken plan reports its error on
  // every request instead of once.
  cache.emplace(tname, out);
  return out;
}

// ---- 3. the scene source ----

ContentLibrary::ContentLibrary(fs::path root) : impl_(std::make_unique<Impl>()) {
  impl_->root = std::move(root);
  fs::path r = impl_->root.lexically_normal();
  // A root given with a trailing slash has an empty last part: "data/content/" is cut to
  // "data/content", so messages show "content".
  if (r.filename().empty()) r = r.parent_path();
  impl_->shown_root = r.filename().string();
  Impl* impl = impl_.get();
  // Nested templates come back through plan(), sharing its cache and the expanding list, which is
  // how a cycle across several files is seen.
  impl_->hooks.instance = [impl](const std::string& n, std::string& e) { return impl->plan(true, n, e); };
  // This hook keeps the library's own address, so the library has to stay where it was
  // constructed.
  impl_->hooks.has_template = [this](std::string_view n) { return has_template(n); };
}

// Defined here because Impl is a complete type only in this file, and destroying it needs that.
ContentLibrary::~ContentLibrary() = default;

const fs::path& ContentLibrary::root() const { return impl_->root; }

void ContentLibrary::install(World& world) {
  // The world is handed the address of this library, which must therefore outlive the world's use
  // of it.
  world.set_scene_source(this);
  AudioClips::of(world).replace(clips());
}

const ClipTable& ContentLibrary::clips() {
  impl_->read_clips(false);
  return impl_->clips;
}

// Tells only that the file exists; its content may still fail to load. The error_code form makes a
// file system failure read as false instead of throwing.
bool ContentLibrary::has_scene(std::string_view name) const {
  std::error_code ec;
  return valid_name(name) && fs::is_regular_file(impl_->root / rel_path(false, name), ec);
}

bool ContentLibrary::has_template(std::string_view name) const {
  std::error_code ec;
  return valid_name(name) && fs::is_regular_file(impl_->root / rel_path(true, name), ec);
}

// A world that only got this library as its scene source still needs the clips its
// audio sources will ask for; the first build into it brings them.
void ContentLibrary::give_clips(World& world) {
  // A world that already has an AudioClips system keeps the table it has.
  if (!world.system<AudioClips>()) AudioClips::of(world).replace(clips());
}

bool ContentLibrary::build_scene(World& world, std::string_view name) {
  give_clips(world);
  std::string error;
  auto plan = impl_->plan(false, name, error);
  std::vector<Object*> roots;
  if (plan) roots = content::build_plan(world, *plan, nullptr, nullptr, impl_->hooks, error);
  // One test covers both steps: a failed plan has set error and the build was skipped, or the
  // build itself set it.
  if (!error.empty()) {
    log_line("content", error);
    return false;
  }
  // Creation steps of every root run here, before any first-frame step of the next frame.
  world.finish_build(roots);
  return true;
}

// Does the reading and checking ahead of time without touching a world. After a success,
// build_scene finds the plan in the cache and doesn't have to read the scene file.
bool ContentLibrary::prepare_scene(std::string_view name) {
  std::string error;
  if (impl_->plan(false, name, error)) return true;
  log_line("content", error);
  return false;
}

// Builds one copy of a template, named for example "fish(Clone)", under parent if one is given.
// Any failure is logged and gives nullptr.
Object* ContentLibrary::build_template(World& world, std::string_view name, Object* parent, const Vec3* position,
                                       const Quat* rotation) {
  give_clips(world);
  std::string error;
  auto plan = impl_->plan(true, name, error);
  std::vector<Object*> roots;
  const std::string clone = std::string(name) + "(Clone)";
  if (plan) roots = content::build_plan(world, *plan, parent, &clone, impl_->hooks, error);
  // A plan that builds without an error but yields no object also counts as a failure and gets its
  // own message.
  if (!error.empty() || roots.empty()) {
    log_line("content", error.empty() ? impl_->shown(rel_path(true, name)) + ": no object" : error);
    return nullptr;
  }
  Object* root = roots.front();
  // Placement comes before finish_build, so creation steps already see the requested position and
  // rotation. A null pointer keeps what the template set.
  if (position) root->set_position(*position);
  if (rotation) root->set_rotation(*rotation);
  world.finish_build(*root);
  // A copy made under an object that is on its way out goes with it.
  if (parent && parent->doomed()) world.destroy(root);
  // The copy is returned even if it was just passed to destroy, so a non-null result doesn't
  // promise that it will stay.
  return root;
}

// ---- 4. listing and checking ----

std::vector<std::string> ContentLibrary::scene_names() const { return json_stems(impl_->root / "scenes"); }

std::vector<std::string> ContentLibrary::template_names() const { return json_stems(impl_->root / "templates"); }

// Plans every listed scene and then every template, collecting errors instead of logging them or
// stopping at the first. No world is needed, and the plans that pass stay cached for later builds.
std::vector<std::string> ContentLibrary::check_all() {
  std::vector<std::string> errors;
  for (bool is_template : {false, true})
    for (const std::string& n : is_template ? template_names() : scene_names()) {
      std::string e;
      if (!impl_->plan(is_template, n, e)) errors.push_back(e);
    }
  // Read quietly because the error is returned in the list; an error from an earlier clips() call
  // is reported here too.
  impl_->read_clips(true);
  if (!impl_->clips_error.empty()) errors.push_back(impl_->clips_error);
  return errors;
}

}  // namespace q
