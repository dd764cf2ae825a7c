/*
 * Loads small JSON scenes and templates through the content library and checks the objects,
 * references, hook order and log lines that come out. The fixture writes files into a throwaway
 * folder, a library reads that folder, and a world with the library installed builds from it when
 * a test loads a scene or spawns a template. Probe components report their creation and
 * first-frame steps to one journal that lives as long as the process, so it is emptied before a
 * test reads it. Two tests at the top read the game's real content folder instead and check the
 * files themselves.
 */
#include "platform/content/content.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "game/register.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"
#include "unit/content/content_fixture.h"

namespace {

using q::test::journal;
using q::test::Probe;
using ::testing::HasSubstr;

// The member order matters: the library is built from the folder's path, so the folder comes
// first. Destruction runs the other way, so the world goes before the library it was given, and
// the library before the folder.
class ContentTest : public ::testing::Test {
 protected:
  // Registration comes before any load, because component types are looked up by the names written
  // in the files. The journal is a function-level static, so lines from an earlier test in the
  // same process would otherwise still be in it.
  void SetUp() override {
    q::test::register_test_components();
    journal().clear();
    // From here on the world's scene loads and template spawns are answered by this library.
    lib.install(world);
  }
  q::test::TempContent dir;
  q::ContentLibrary lib{dir.path()};
  q::World world;
};

// The game's whole content folder must load; a broken file fails the build's tests.
TEST(ContentFolder, EveryFileLoads) {
  // The real files name the game's own component types as well as the platform's, and a type that
  // is not registered is a load error.
  q::register_all_components();
  q::ContentLibrary lib;
  // An empty or misplaced folder would also give no errors, so the next check would pass on
  // nothing. This one makes sure there were scenes to check.
  EXPECT_FALSE(lib.scene_names().empty());
  EXPECT_THAT(lib.check_all(), ::testing::IsEmpty());
  // Looks up one known clip, since a clip table that came out empty need not show up as an error.
  EXPECT_NE(lib.clips().find("tap"), lib.clips().end());
}

// Text must stay readable on the smallest window: no label is set below 22 canvas pixels.
TEST(ContentFolder, NoTextBelowTheSmallestSize) {
  std::vector<std::string> small;
  // Held in a std::function so that the lambda can call itself by name. It goes down through
  // objects and arrays alike, so a label is found at whatever depth its object is nested.
  std::function<void(const q::Json&, const std::string&)> walk = [&](const q::Json& j, const std::string& file) {
    if (j.is_object()) {
      // A label without a font_size counts as 24 and passes; 22 passes too, and 21.5 is reported.
      // The message may index "font_size" directly because a value under 22 can only have come
      // from a key that is there.
      if (j.contains("type") && j["type"] == "Label" && j.value("font_size", 24.0) < 22)
        small.push_back(file + ": " + j.value("text", std::string()) + " at " + j["font_size"].dump());
      // The walk goes into each value whatever its key, labels included. The rfind test with
      // position 0 is a prefix test, so the numbered form of an override, as "Label#2", is checked
      // like plain "Label".
      for (const auto& [k, v] : j.items()) {
        // A variant's override of a label: {"Label": {"font_size": ...}}
        if ((k == "Label" || k.rfind("Label#", 0) == 0) && v.is_object() && v.value("font_size", 24.0) < 22)
          small.push_back(file + ": an override at " + v["font_size"].dump());
        walk(v, file);
      }
    } else if (j.is_array()) {
      for (const auto& v : j) walk(v, file);
    }
  };
  // Reads the JSON straight from disk and not through the library, so templates and variants are
  // checked as written, even when no scene uses them.
  for (const auto& e : std::filesystem::recursive_directory_iterator(QUELLORY_CONTENT_DIR))
    if (e.path().extension() == ".json") {
      std::ifstream in(e.path());
      walk(q::Json::parse(in), e.path().filename().string());
    }
  EXPECT_THAT(small, ::testing::IsEmpty());
}

// One row of the table below. The keys of files are paths relative to the content folder, their
// values the text to write there; what names the case in a failure message.
struct BadFile {
  const char* what;
  std::map<std::string, std::string> files;
  std::vector<std::string> parts;  // all in the one log line
};

// Each case writes its files into a folder of its own, asks for scene "s" and expects a refusal, a
// single log line holding the listed parts, and a world with no objects. A part gives as much of
// the message as the case is about: the file, the path of the object, the component, the field and
// the reason.
TEST_F(ContentTest, BadFilesStopTheLoadWithOneLineAndBuildNothing) {
  // Each row needs a scenes/s.json, as "s" is the scene asked for. The numbers for count sit just
  // past the limits of a 32-bit int: 3000000000 is above 2147483647, and -2147483649 is one below
  // the lowest value. 18446744073709551615 is the largest unsigned 64-bit number and would turn
  // into -1 if it were forced into a signed one, so it must be refused before any narrowing.
  const std::vector<BadFile> cases = {
      {"unknown type",
       {{"scenes/s.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})"}},
       {"scenes/s.json: object \"A\", component \"Nope\": unknown component type"}},
      {"unknown field",
       {{"scenes/s.json",
         R"({"objects": [{"name": "Canvas", "children": [{"name": "slider", "components": [{"type": "Bar", "sise": [1, 2]}]}]}]})"}},
       {"object \"Canvas/slider\", component \"Bar\", field \"sise\": unknown field"}},
      {"wrong value type",
       {{"scenes/s.json",
         R"({"objects": [{"name": "Canvas", "children": [{"name": "slider", "components": [{"type": "Bar", "value": "full"}]}]}]})"}},
       {"scenes/s.json: object \"Canvas/slider\", component \"Bar\", field \"value\": expected a number"}},
      {"dangling object reference after a good root",
       {{"scenes/s.json",
         R"({"objects": [{"name": "Fine", "components": [{"type": "test_probe", "id": "f"}]},
                         {"name": "A", "components": [{"type": "test_probe", "target": "Fine/nowhere"}]}]})"}},
       {"object \"A\", component \"test_probe\", field \"target\": no object at \"Fine/nowhere\""}},
      {"component reference to an object without one",
       {{"scenes/s.json", R"({"objects": [{"name": "A", "components": [{"type": "test_probe", "text": "A"}]}]})"}},
       {"field \"text\": object \"A\" has no component of the field's type"}},
      {"missing template reference",
       {{"scenes/s.json", R"({"objects": [{"name": "A", "components": [{"type": "test_probe", "spawn": "ghost"}]}]})"}},
       {"field \"spawn\": no template named \"ghost\""}},
      {"malformed JSON",
       {{"scenes/s.json", R"({"objects": [{"name": "A",]})"}},
       {"scenes/s.json: not valid JSON", "line 1"}},
      {"bad transform",
       {{"scenes/s.json", R"({"objects": [{"name": "A", "position": [1, 2]}]})"}},
       {"object \"A\", key \"position\": expected an array of 3 numbers"}},
      {"bad anchor",
       {{"scenes/s.json", R"({"objects": [{"name": "A", "anchor": "upper_left"}]})"}},
       {"object \"A\", key \"anchor\": expected one of top_left"}},
      {"misspelt key",
       {{"scenes/s.json", R"({"objects": [{"name": "A", "compnents": []}]})"}},
       {"object \"A\", key \"compnents\": unknown key"}},
      {"object without a name",
       {{"scenes/s.json", R"({"objects": [{"name": "A", "children": [{"tag": "x"}]}]})"}},
       {"object \"A/#1\": expected a \"name\""}},
      {"wrong top level", {{"scenes/s.json", R"({"object": {"name": "A"}})"}}, {"expected {\"objects\": [...]}"}},
      {"instance of a missing template",
       {{"scenes/s.json", R"({"objects": [{"instance": "ghost", "name": "W"}]})"}},
       {"templates/ghost.json: no such file", "instanced at", "scenes/s.json: object \"W\""}},
      {"instance with components",
       {{"scenes/s.json", R"({"objects": [{"instance": "t", "components": []}]})"},
        {"templates/t.json", R"({"object": {}})"}},
       {"object \"t\", key \"components\": an instance takes only"}},
      {"cycle of instances",
       {{"scenes/s.json", R"({"objects": [{"instance": "a"}]})"},
        {"templates/a.json", R"({"object": {"children": [{"instance": "b"}]}})"},
        {"templates/b.json", R"({"object": {"children": [{"instance": "a"}]}})"}},
       {"instances form a cycle: a -> b -> a"}},
      {"bad field inside an instanced template",
       {{"scenes/s.json", R"({"objects": [{"instance": "t", "name": "W"}]})"},
        {"templates/t.json",
         R"({"object": {"children": [{"name": "in", "components": [{"type": "test_probe", "count": 1.5}]}]}})"}},
       {"templates/t.json: object \"t/in\", component \"test_probe\", field \"count\": expected a whole number",
        "(instanced at", "scenes/s.json: object \"W\")"}},
      {"whole number out of range",
       {{"scenes/s.json",
         R"({"objects": [{"name": "A", "components": [{"type": "test_probe", "count": 3000000000}]}]})"}},
       {"object \"A\", component \"test_probe\", field \"count\": a whole number out of range"}},
      {"whole number out of range below",
       {{"scenes/s.json",
         R"({"objects": [{"name": "A", "components": [{"type": "test_probe", "count": -2147483649}]}]})"}},
       {"field \"count\": a whole number out of range"}},
      {"whole number past 64 bits",
       {{"scenes/s.json",
         R"({"objects": [{"name": "A", "components": [{"type": "test_probe", "count": 18446744073709551615}]}]})"}},
       {"field \"count\": a whole number out of range"}},
      {"relative path outside a template",
       {{"scenes/s.json", R"({"objects": [{"name": "A", "components": [{"type": "test_probe", "target": "./A"}]}]})"}},
       {"object \"A\", component \"test_probe\", field \"target\": no object at \"./A\""}},
      {"override of an object the template lacks",
       {{"scenes/s.json", R"({"objects": [{"instance": "t", "override": {"in/nope": {"active": false}}}]})"},
        {"templates/t.json", R"({"object": {"children": [{"name": "in"}]}})"}},
       {"scenes/s.json: object \"t\", override \"in/nope\": template \"t\" has no such object"}},
      {"override of a component the object lacks",
       {{"scenes/s.json", R"({"objects": [{"instance": "t", "override": {"in": {"Bar": {"value": 1}}}}]})"},
        {"templates/t.json", R"({"object": {"children": [{"name": "in", "components": [{"type": "test_probe"}]}]}})"}},
       {"scenes/s.json: object \"t/in\", component \"Bar\": the object has no such component"}},
      {"override of an unknown field",
       {{"scenes/s.json", R"({"objects": [{"instance": "t", "override": {".": {"test_probe": {"cuont": 1}}}}]})"},
        {"templates/t.json", R"({"object": {"components": [{"type": "test_probe"}]}})"}},
       {"scenes/s.json: object \"t\", component \"test_probe\", field \"cuont\": unknown field"}},
      {"override of a repeated type without saying which",
       {{"scenes/s.json", R"({"objects": [{"instance": "t", "override": {".": {"test_probe": {"count": 1}}}}]})"},
        {"templates/t.json", R"({"object": {"components": [{"type": "test_probe"}, {"type": "test_probe"}]}})"}},
       {"component \"test_probe\": the object has 2 of them; say which, \"test_probe#1\" to \"test_probe#2\""}},
      {"override of a repeated type past its count",
       {{"scenes/s.json", R"({"objects": [{"instance": "t", "override": {".": {"test_probe#3": {"count": 1}}}}]})"},
        {"templates/t.json", R"({"object": {"components": [{"type": "test_probe"}, {"type": "test_probe"}]}})"}},
       {"component \"test_probe#3\": the object has 2 \"test_probe\", numbered from #1"}},
      {"overridden value of the wrong kind, named where it is written",
       {{"scenes/s.json", R"({"objects": [{"instance": "t", "override": {"in": {"test_probe": {"count": "two"}}}}]})"},
        {"templates/t.json", R"({"object": {"children": [{"name": "in", "components": [{"type": "test_probe"}]}]}})"}},
       {"scenes/s.json: object \"t/in\", component \"test_probe\", field \"count\": expected a whole number"}},
      {"an override that renames the instance itself",
       {{"scenes/s.json", R"({"objects": [{"instance": "t", "override": {".": {"name": "u"}}}]})"},
        {"templates/t.json", R"({"object": {}})"}},
       {"object \"t\", override key \"name\": name the instance by its own \"name\""}},
      {"a content call that no component answers",
       {{"scenes/s.json", R"({"objects": [{"name": "A", "components": [{"type": "test_probe", "call": "pnig"}]}]})"}},
       {"object \"A\", component \"test_probe\", field \"call\": no component type has a method \"pnig\""}},
      {"template root named otherwise",
       {{"scenes/s.json", R"({"objects": [{"instance": "t"}]})"}, {"templates/t.json", R"({"object": {"name": "u"}})"}},
       {"a template's root is named by its file"}},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder, library and world for each case: files of the case before would still lie in a
    // shared folder, and a library does not read a file again once it has it.
    q::test::TempContent d;
    for (const auto& [rel, text] : c.files) d.write(rel, text);
    q::ContentLibrary l(d.path());
    q::World w;
    l.install(w);
    // The capture starts after the set-up, so the count below is about the load alone.
    q::test::LogCapture log;
    EXPECT_FALSE(l.build_scene(w, "s"));
    // An ASSERT and not an EXPECT, because the next lines index the first entry, which an empty
    // log does not have. When it fails it leaves the whole test, so the remaining cases do not
    // run.
    ASSERT_EQ(log.lines.size(), 1u);
    for (const std::string& p : c.parts) EXPECT_THAT(log.lines[0], HasSubstr(p));
    // Messages show the content folder by its last name only, without the path that leads to it.
    EXPECT_THAT(log.lines[0], HasSubstr("content: " + d.path().filename().string() + "/"));
    // Nothing may be left of a scene that failed half-way. In the dangling reference case the root
    // "Fine" is good and comes first, yet it must not exist afterwards.
    EXPECT_TRUE(w.objects().empty());
    // Runs a frame so that a component left behind would get the chance to write its creation or
    // first-frame step into the journal.
    w.frame(0.1f);
    EXPECT_TRUE(journal().empty());
  }
}

// A failed spawn returns null and logs one line, whether the template is there but bad or has no
// file at all. The parent given to it must be left without a half-built child.
TEST_F(ContentTest, BadTemplateSpawnsNothing) {
  dir.write("templates/t.json", R"({"object": {"children": [{"name": "x", "components": [{"type": "Nope"}]}]}})");
  q::Object& parent = world.create("parent");
  q::test::LogCapture log;
  EXPECT_EQ(world.spawn(q::TemplateRef{"t"}, &parent), nullptr);
  EXPECT_EQ(world.spawn(q::TemplateRef{"absent"}), nullptr);
  ASSERT_EQ(log.lines.size(), 2u);
  // The root object has no name in the file, so the message calls it by the template's file name,
  // which gives the path "t/x".
  EXPECT_EQ(log.lines[0], "content: " + dir.shown("templates/t.json") +
                              ": object \"t/x\", component \"Nope\": unknown component type");
  EXPECT_EQ(log.lines[1], "content: " + dir.shown("templates/absent.json") + ": no such file");
  // The one object left is the parent made by the test.
  EXPECT_EQ(world.objects().size(), 1u);
  EXPECT_TRUE(parent.children().empty());
}

// "A" stands before "B" in the file and still points into it, so paths can only be resolved once
// the objects of the whole file exist. The same path "B/label" is written for two fields, and the
// field's type decides what it binds to: the object itself for target, its Label component for
// text.
TEST_F(ContentTest, ReferencesBindToObjectsComponentsAndTemplates) {
  dir.write("templates/thing.json", R"({"object": {}})");
  dir.write("scenes/s.json", R"({"objects": [
    {"name": "A", "components": [{"type": "test_probe", "id": "a", "count": 3,
                                  "target": "B/label", "text": "B/label", "spawn": "thing"},
                                 {"type": "test_probe", "id": "nulls", "target": null, "spawn": null}]},
    {"name": "B", "children": [{"name": "other"}, {"name": "label", "components": [{"type": "Label", "text": "hi"}]}]}
  ]})");
  // Asserted because the lines below follow pointers found in the loaded scene.
  ASSERT_TRUE(world.load_scene_now("s"));
  q::Object* a = world.find("A");
  ASSERT_NE(a, nullptr);
  // The two probes come back in the order the file lists them, so index 0 is "a" and index 1 is
  // "nulls".
  auto probes = a->get_all<Probe>();
  ASSERT_EQ(probes.size(), 2u);
  q::Object* label = world.find("label");
  EXPECT_EQ(probes[0]->count, 3);
  EXPECT_EQ(probes[0]->target.get(), label);
  EXPECT_EQ(probes[0]->text.get(), label->get<q::Label>());
  EXPECT_EQ(probes[0]->spawn.name, "thing");
  // A null written in the file leaves the reference empty and is no error, unlike a path or
  // template name that leads nowhere.
  EXPECT_FALSE(probes[1]->target);
  EXPECT_FALSE(probes[1]->spawn);
  // The bound reference is enough to spawn from. The copy's root is called by the template's name
  // with "(Clone)" added.
  q::Object* copy = world.spawn(probes[0]->spawn);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "thing(Clone)");
}

// Each copy's own fields point into that copy, and only the root is renamed.
TEST_F(ContentTest, SpawnedCopiesResolveAgainstThemselvesAtTheGivenPose) {
  // The path "rig/surface" starts with the template's own name, though a spawned root is called
  // "rig(Clone)". It must still resolve, and with two copies in the world it must lead to the
  // surface of the copy that holds the field.
  dir.write("templates/rig.json", R"({"object": {"position": [5, 5, 5], "components": [
      {"type": "test_probe", "id": "rig", "target": "rig/surface"}],
    "children": [{"name": "surface", "position": [0, 1, 0]}]}})");
  q::Object& holder = world.create("holder");
  // Moves the parent off the origin so that world and local positions differ. The second copy is
  // placed at (1, 2, 3) in the world, which is (-9, 2, 3) relative to this parent; a pose taken as
  // local would end up at x = 11.
  holder.set_position({10, 0, 0});
  q::Object* one = world.spawn(q::TemplateRef{"rig"});
  q::Object* two = world.spawn(q::TemplateRef{"rig"}, q::Vec3(1, 2, 3), q::euler({0, 90, 0}), &holder);
  ASSERT_TRUE(one && two);
  EXPECT_EQ(one->name(), "rig(Clone)");
  EXPECT_EQ(one->children().at(0)->name(), "surface");
  EXPECT_EQ(one->get<Probe>()->target.get(), one->child("surface"));
  EXPECT_EQ(two->get<Probe>()->target.get(), two->child("surface"));
  EXPECT_EQ(one->local_position(), q::Vec3(5, 5, 5));  // its own transform when no pose is given
  EXPECT_EQ(two->parent(), &holder);
  // Compared with a tolerance, because the position is worked back through the parent and the sine
  // and cosine of the turn are rounded.
  EXPECT_NEAR(q::distance(two->position(), q::Vec3(1, 2, 3)), 0, 1e-5f);
  // A turn of 90 degrees about y takes +z to +x.
  EXPECT_NEAR(q::distance(two->forward(), q::Vec3(1, 0, 0)), 0, 1e-5f);
}

// One template is placed three times, and the keys beside "instance" change the root of that copy
// alone. Paths written in the template keep leading into their own copy, while the scene's paths
// use the names the scene gave.
TEST_F(ContentTest, InstancesShareOneTemplateWithTheirOwnOverrides) {
  dir.write("templates/water.json", R"({"object": {"tag": "pool", "components": [
      {"type": "test_probe", "id": "rig", "target": "water/surface"}],
    "children": [{"name": "surface"}]}})");
  dir.write("scenes/s.json", R"({"objects": [
    {"instance": "water", "name": "bg1", "position": [1, 0, 0], "anchor": "top_left"},
    {"instance": "water", "name": "bg2", "active": false},
    {"instance": "water", "tag": "other", "scale": [2, 2, 2], "rotation": [0, 90, 0]},
    {"name": "Watcher", "components": [{"type": "test_probe", "id": "w", "target": "bg2/surface"}]}
  ]})");
  ASSERT_TRUE(world.load_scene_now("s"));
  const auto& all = world.objects();
  // Three instances of two objects each, and the watcher: 3 * 2 + 1 = 7. A root is followed by its
  // child, so the instance roots are at 0, 2 and 4.
  ASSERT_EQ(all.size(), 7u);
  q::Object* bg1 = all[0];
  q::Object* bg2 = all[2];
  q::Object* plain = all[4];
  EXPECT_EQ(bg1->name(), "bg1");
  // The tag comes from the template, as this instance gives none; the third instance writes its
  // own and that one wins.
  EXPECT_EQ(bg1->tag(), "pool");
  EXPECT_EQ(bg1->local_position(), q::Vec3(1, 0, 0));
  EXPECT_EQ(bg1->anchor(), (q::UiAnchor{{0, 1}, {0, 1}, true}));
  // The anchor given to the first instance must not have reached the template they share, or it
  // would show up here.
  EXPECT_FALSE(bg2->anchor().set);
  EXPECT_FALSE(bg2->active_self());
  // An instance without a name of its own takes the template's.
  EXPECT_EQ(plain->name(), "water");
  EXPECT_EQ(plain->tag(), "other");
  EXPECT_EQ(plain->local_scale(), q::Vec3(2, 2, 2));
  // The template says "water/surface", but two of the roots have other names by now. The first
  // part of the path stands for the template's root, whatever the copy is called.
  for (q::Object* bg : {bg1, bg2, plain}) EXPECT_EQ(bg->get<Probe>()->target.get(), bg->child("surface"));
  // "bg2" is inactive, so world.find would pass it by. A reference in a file binds to it all the
  // same.
  EXPECT_EQ(world.find("Watcher")->get<Probe>()->target.get(), bg2->child("surface"));
  // The inactive instance has had no creation step yet.
  EXPECT_THAT(journal(), ::testing::ElementsAre("create rig target=bg1/surface", "create rig target=water/surface",
                                                "create w target=bg2/surface"));
}

// A variant copies its template and changes only what it says; paths it writes are its
// own file's, and the template's "./" paths follow the copy.
TEST_F(ContentTest, VariantsOverrideTheirTemplateAndPathsResolveWhereTheyAreWritten) {
  // The template holds both ways to point at itself: "./surface" starts from its root, and "rig"
  // is the root under the file's own name.
  dir.write("templates/rig.json", R"({"object": {
    "components": [{"type": "test_probe", "id": "rig", "count": 1, "target": "./surface"}],
    "children": [{"name": "surface", "components": [{"type": "test_probe", "id": "s", "target": "rig"}]},
                 {"name": "lamp", "components": [{"type": "test_probe", "id": "l1"},
                                                 {"type": "test_probe", "id": "l2"}]}]}})");
  // The override keys are paths in the template as it was: "." is the root, and "lamp" is still
  // addressed by its old name while being renamed to "light". The new name is then the one to use
  // in paths, as in "deep_rig/light". "test_probe#2" picks the second of two components of one
  // type, counting from 1.
  dir.write("templates/deep_rig.json", R"({"object": {"instance": "rig", "override": {
    ".": {"test_probe": {"count": 7}},
    "surface": {"position": [0, 2, 0], "test_probe": {"target": "deep_rig/light"}},
    "lamp": {"name": "light", "test_probe#2": {"id": "l2b", "target": "./surface"}}}}})");
  // The scene overrides the variant once more. "Other" is written here, so it is looked up in the
  // scene and not in the template.
  dir.write("scenes/s.json", R"({"objects": [
    {"name": "Other"},
    {"instance": "deep_rig", "name": "W", "override": {"surface": {"test_probe": {"target": "Other", "call": "ping"}}}},
    {"instance": "rig"}
  ]})");
  ASSERT_TRUE(world.load_scene_now("s"));
  q::Object* w = world.find("W");
  // The other instance was renamed to "W", so the name "rig" can only mean the plain one.
  q::Object* plain = world.find("rig");
  ASSERT_TRUE(w && plain);
  // Takes a component by its place on the object. The cast is unchecked and holds because these
  // files attach nothing but test_probe; at() throws when the index is too high.
  auto probe = [](q::Object* o, size_t i = 0) { return static_cast<Probe*>(o->components().at(i).get()); };
  // The variant's own values win, down the chain of templates.
  EXPECT_EQ(probe(w)->count, 7);
  // Neither override touches this field, so the template's "./surface" is still in force and leads
  // to the surface of this copy.
  EXPECT_EQ(probe(w)->target.get(), w->child("surface"));
  EXPECT_EQ(w->child("surface")->local_position(), q::Vec3(0, 2, 0));
  EXPECT_EQ(probe(w->child("surface"))->target.get(), world.find("Other"));  // the scene's path, from the scene
  EXPECT_EQ(probe(w->child("surface"))->call, "ping");
  ASSERT_NE(w->child("light"), nullptr);
  // The object was renamed and not copied, so nothing answers to the old name.
  EXPECT_EQ(w->child("lamp"), nullptr);
  // "#2" reached the second probe only; the first keeps the id the template gave it.
  EXPECT_EQ(probe(w->child("light"), 0)->id, "l1");
  EXPECT_EQ(probe(w->child("light"), 1)->id, "l2b");
  // The path "./surface" was written in the override of the lamp, but it starts at the root of the
  // variant and not at the lamp.
  EXPECT_EQ(probe(w->child("light"), 1)->target.get(), w->child("surface"));
  // The template itself is untouched by its variants.
  EXPECT_EQ(probe(plain)->count, 1);
  // A variant that wrote into the template it copies would show in these values: count 7 for 1, a
  // surface at height 2, or "l2b" for "l2".
  EXPECT_EQ(probe(plain)->target.get(), plain->child("surface"));
  EXPECT_EQ(probe(plain->child("surface"))->target.get(), plain);
  EXPECT_EQ(plain->child("surface")->local_position(), q::Vec3(0, 0, 0));
  EXPECT_EQ(probe(plain->child("lamp"), 1)->id, "l2");
  // A spawned variant resolves against its own copy.
  q::Object* spawned = world.spawn(q::TemplateRef{"deep_rig"});
  ASSERT_NE(spawned, nullptr);
  // The scene had pointed this field at "Other" for its own instance only. A fresh spawn has the
  // variant's value again, resolved in the new copy.
  EXPECT_EQ(probe(spawned->child("surface"))->target.get(), spawned->child("light"));
}

// The first probe refers to an object further down the file, and the journal shows the target's
// path at the time of the creation step. It would be missing there if roots were built and started
// one by one.
TEST_F(ContentTest, AllCreationStepsOfASceneRunBeforeAnyFirstFrameStep) {
  dir.write("scenes/s.json", R"({"objects": [
    {"name": "R1", "components": [{"type": "test_probe", "id": "a", "target": "R2/kid"}]},
    {"name": "R2", "components": [{"type": "test_probe", "id": "b"}],
     "children": [{"name": "kid", "components": [{"type": "test_probe", "id": "c"}]}]},
    {"name": "R3", "active": false, "components": [{"type": "test_probe", "id": "d"}]}
  ]})");
  ASSERT_TRUE(world.load_scene_now("s"));
  // References are bound before the first hook runs.
  EXPECT_THAT(journal(), ::testing::ElementsAre("create a target=R2/kid", "create b", "create c"));
  // The load runs only creation steps; the first-frame steps wait for the next frame and then run
  // in the same order. "R3" is inactive and gets neither.
  world.frame(1 / 60.0f);
  EXPECT_THAT(journal(), ::testing::ElementsAre("create a target=R2/kid", "create b", "create c", "start a", "start b",
                                                "start c"));
  journal().clear();
  // The last object is "R3", as objects stand in the order of the file. Activating it brings the
  // creation step it has missed, and the frame after that its first-frame step.
  world.objects().back()->set_active(true);
  world.frame(1 / 60.0f);
  EXPECT_THAT(journal(), ::testing::ElementsAre("create d", "start d"));
}

// The file is overwritten with text that cannot be parsed, so the second load can only succeed
// from what the library kept of the first.
TEST_F(ContentTest, EachFileIsReadOnce) {
  dir.write("scenes/s.json", R"({"objects": [{"name": "A"}]})");
  ASSERT_TRUE(world.load_scene_now("s"));
  dir.write("scenes/s.json", "not json any more");
  ASSERT_TRUE(world.load_scene_now("s"));
  EXPECT_NE(world.find("A"), nullptr);
  // A new library has kept nothing and reads the disk. Its one error shows that the overwriting
  // did happen, so the test does not pass by a failed write.
  q::ContentLibrary fresh(dir.path());
  EXPECT_EQ(fresh.check_all().size(), 1u);
}

// One bad file must not hide the next: a broken scene, a broken template and a broken clip table
// give three errors, and the good scene adds none.
TEST_F(ContentTest, CheckAllReportsEveryBadFileWithoutLogging) {
  dir.write("scenes/good.json", R"({"objects": [{"name": "A", "components": [{"type": "Label", "text": "x"}]}]})");
  dir.write("scenes/bad.json", R"({"objects": [{"name": "A", "components": [{"type": "Label", "text": 3}]}]})");
  dir.write("templates/worse.json", R"({"object": {"components": [{"type": "Missing"}]}})");
  dir.write("audio/clips.json", R"({"clips": {"tap": {"length": "short"}}})");
  q::test::LogCapture log;
  q::ContentLibrary l(dir.path());
  auto errors = l.check_all();
  ASSERT_EQ(errors.size(), 3u);
  // The errors come scenes first, then templates, then the clip table, so they can be checked by
  // index.
  EXPECT_THAT(errors[0],
              HasSubstr("scenes/bad.json: object \"A\", component \"Label\", field \"text\": expected a string"));
  EXPECT_THAT(errors[1], HasSubstr("templates/worse.json: object \"worse\", component \"Missing\""));
  EXPECT_THAT(errors[2], HasSubstr("audio/clips.json: clip \"tap\": expected a \"length\""));
  // The errors are handed back to the caller and not logged, unlike those of a failed load or
  // spawn.
  EXPECT_TRUE(log.lines.empty());
  // The names come from the files that are there, in alphabetical order, whether or not they can
  // be loaded.
  EXPECT_THAT(l.scene_names(), ::testing::ElementsAre("bad", "good"));
}

// A plain name is tried first, to show that the file can be found. Taken as a path, "../scenes/s"
// leads to that same file from the scenes folder and from the templates folder too, so it has to
// be refused for its form and not because nothing is there.
TEST_F(ContentTest, NamesThatLeaveTheirFolderAreRefused) {
  dir.write("scenes/s.json", R"({"objects": []})");
  EXPECT_TRUE(lib.has_scene("s"));
  for (const char* n : {"", "../scenes/s", "sub/s", ".hidden"}) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(lib.has_scene(n));
    EXPECT_FALSE(lib.has_template(n));
  }
}

// Through the world: a scene name the folder has no file for, or one that leaves the
// folder, is refused with one line and the scene shown stays.
TEST_F(ContentTest, AMissingOrInvalidSceneNameLeavesTheSceneShown) {
  dir.write("scenes/s.json", R"({"objects": [{"name": "here"}]})");
  // A good scene file beside the scenes folder. "../elsewhere" would reach it if names were simply
  // joined to the path, and an object "outside" would then appear.
  dir.write("elsewhere.json", R"({"objects": [{"name": "outside"}]})");
  ASSERT_TRUE(world.load_scene_now("s"));
  // "S" differs from the existing scene only in case. Where the file system ignores case it would
  // open s.json, and the load must be refused there too.
  for (const char* n : {"nowhere", "", "../elsewhere", "sub/s", "S"}) {
    SCOPED_TRACE(n);
    // A new capture for each name, so that the counts do not add up over the loop.
    q::test::LogCapture log;
    // Two ways to ask: load_scene_now answers at once, while load_scene leaves the load to the
    // frame run after it.
    EXPECT_FALSE(world.load_scene_now(n));
    world.load_scene(n);
    world.frame(0.1f);
    EXPECT_EQ(world.scene_name(), "s");
    EXPECT_TRUE(world.find("here"));
    EXPECT_FALSE(world.find("outside"));
    // Once for each load, after the loader's own line on the file when there is one.
    const std::string said = "world: cannot load scene \"" + std::string(n) + "\"; staying in \"s\"";
    const long loads = *n ? 2 : 1;  // an empty name at the frame's end is no load at all
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), said), loads);
    // Two loads with at most two lines each, one from the loader and one from the world.
    EXPECT_LE(log.lines.size(), 4u);
  }
}

}  // namespace
