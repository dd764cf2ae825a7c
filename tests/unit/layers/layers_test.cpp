// The game folders keep one direction of includes:
//   platform -> state -> behaviours -> aquarium -> game
// A folder may include its own layer and the ones below it; the behaviour folders
// may include each other, but no two components may include each other (directly
// or round a longer loop). Only the platform layer sees SDL, GL, Bullet or SQLite.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Layer {
  int rank;
  const char* name;
};

const std::map<std::string, Layer>& layers() {
  static const std::map<std::string, Layer> m = {
      {"platform", {0, "the engine layer"}},     {"state", {1, "the game state"}},
      {"creatures", {2, "the behaviours"}},      {"clocks", {2, "the behaviours"}},
      {"cameras", {2, "the behaviours"}},        {"feeding", {2, "the behaviours"}},
      {"shop", {2, "the behaviours"}},           {"naming", {2, "the behaviours"}},
      {"audio", {2, "the behaviours"}},          {"capture", {2, "the behaviours"}},
      {"aquarium", {3, "the aquarium manager"}}, {"game", {4, "the game assembly"}},
  };
  return m;
}

// Headers of the outside libraries that only the engine layer may see.
bool engine_only(const std::string& header) {
  static const std::regex r(R"(^(SDL2?/|SDL[_.]|GL/|epoxy/|btBullet|bullet/|Bullet|LinearMath/|sqlite3))");
  return std::regex_search(header, r);
}

struct Include {
  std::string file;  // relative to the source root, e.g. "creatures/k_ai1.cpp"
  std::string target;
  bool system;
};

std::vector<Include> includes_under(const fs::path& root) {
  std::vector<Include> out;
  static const std::regex inc(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    const std::string ext = e.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(e.path());
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
      if (std::regex_search(line, m, inc))
        out.push_back({fs::relative(e.path(), root).generic_string(), m[2].str(), m[1].str() == "<"});
  }
  return out;
}

std::string folder_of(const std::string& path) { return path.substr(0, path.find('/')); }
std::string component_of(const std::string& path) {
  const fs::path p(path);
  return (p.parent_path() / p.stem()).generic_string();
}

// Every broken rule, one line each, naming the file and the rule.
std::vector<std::string> check(const fs::path& root) {
  std::vector<std::string> errors;
  std::map<std::string, std::set<std::string>> uses;  // component -> components it includes
  for (const Include& i : includes_under(root)) {
    const std::string from = folder_of(i.file);
    const auto fl = layers().find(from);
    if (fl == layers().end()) continue;
    if (engine_only(i.target)) {
      if (fl->second.rank != 0)
        errors.push_back(i.file + " includes <" + i.target + ">: only src/platform may see SDL, GL, Bullet or SQLite");
      continue;
    }
    if (i.system) continue;
    const std::string to = folder_of(i.target);
    const auto tl = layers().find(to);
    if (tl == layers().end()) continue;
    if (tl->second.rank > fl->second.rank) {
      std::string hint;
      if (to == "aquarium") hint = "; reach the manager through state/aquarium_control.h";
      errors.push_back(i.file + " includes " + i.target + ": " + from + " (" + fl->second.name + ") may not include " +
                       to + " (" + tl->second.name + ", a higher layer)" + hint);
    }
    const std::string a = component_of(i.file), b = component_of(i.target);
    if (a != b && fl->second.rank != 0) uses[a].insert(b);  // the engine layer is one module
  }
  // Components that include each other, directly or round a loop.
  std::set<std::set<std::string>> reported;
  for (const auto& [start, _] : uses) {
    std::vector<std::string> stack{start};
    std::set<std::string> seen;
    std::map<std::string, std::string> came_from;
    while (!stack.empty()) {
      const std::string c = stack.back();
      stack.pop_back();
      for (const std::string& n : uses[c]) {
        if (n == start) {
          std::string loop = start;
          std::set<std::string> members{start};
          for (std::string k = c; k != start; k = came_from[k]) {
            loop = k + " -> " + loop;
            members.insert(k);
          }
          if (reported.insert(members).second)
            errors.push_back("components include each other: " + start + " -> " + loop);
          continue;
        }
        if (seen.insert(n).second) {
          came_from[n] = c;
          stack.push_back(n);
        }
      }
    }
  }
  return errors;
}

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& e : v) s += e + "\n";
  return s;
}

TEST(Layers, TheSourceTreeKeepsOneDirection) {
  const fs::path src = fs::path(QUELLORY_TEST_DIR).parent_path() / "src";
  ASSERT_TRUE(fs::is_directory(src)) << src;
  const auto errors = check(src);
  EXPECT_TRUE(errors.empty()) << joined(errors);
}

// The check itself, on a small tree with one fault of each kind.
TEST(Layers, TheCheckNamesTheFileAndTheRule) {
  const fs::path root = fs::temp_directory_path() / ("quellory_layers_" + std::to_string(::getpid()));
  fs::remove_all(root);
  auto write = [&](const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel) << text;
  };
  write("state/score.h", "#pragma once\n#include \"platform/core/world.h\"\n");
  write("aquarium/haichi.h", "#include \"state/score.h\"\n");
  write("creatures/k_ai1.cpp", "#include \"aquarium/haichi.h\"\n");
  write("clocks/a.cpp", "#include \"clocks/b.h\"\n");
  write("clocks/b.cpp", "#include \"clocks/a.h\"\n");
  write("shop/push_ui.cpp", "#include <sqlite3.h>\n");
  const auto errors = check(root);
  fs::remove_all(root);

  const std::string all = joined(errors);
  EXPECT_NE(all.find("creatures/k_ai1.cpp includes aquarium/haichi.h: creatures (the behaviours) may not include "
                     "aquarium (the aquarium manager, a higher layer)"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("components include each other: clocks/"), std::string::npos) << all;
  EXPECT_NE(all.find("shop/push_ui.cpp includes <sqlite3.h>"), std::string::npos) << all;
  EXPECT_EQ(errors.size(), 3u) << all;
}

// Save keys are spelt once, in state/save_keys.h: a store call with a literal key
// anywhere else could misspell it and quietly start a second value.
TEST(SaveKeys, NoStoreCallSpellsItsKey) {
  const fs::path src = fs::path(QUELLORY_TEST_DIR).parent_path() / "src";
  static const std::regex literal(R"(\.(get|set)_(int|float|string)\(\s*")");
  std::vector<std::string> found;
  for (const auto& e : fs::recursive_directory_iterator(src)) {
    if (!e.is_regular_file()) continue;
    const std::string rel = fs::relative(e.path(), src).generic_string();
    if (rel.starts_with("platform/")) continue;
    std::ifstream in(e.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
      if (std::regex_search(line, literal)) found.push_back(rel + ":" + std::to_string(n) + ": " + line);
  }
  EXPECT_TRUE(found.empty()) << "use the names in state/save_keys.h:\n" << joined(found);
}

}  // namespace
