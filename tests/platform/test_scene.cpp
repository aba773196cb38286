/*
 * Loads scenes from YAML text into a live engine and checks either the resulting objects or the
 * error message. Each test gets its own temporary content folder holding one good and one broken
 * prefab, and an environment variable points the loader at it. One test follows values, object
 * references and prefab overrides into component fields. The other loads a good scene first, then
 * feeds in malformed ones and expects the good scene to survive each failure.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/dump.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "tests/support/holder.h"

using namespace hh;
using hh::test::Holder;
using hh::test::Probe;

namespace fs = std::filesystem;

namespace {

// A private content folder with prefabs for these tests.
struct SceneFileTest : ::testing::Test {
  // Built before the constructor body sets the content variable, so the tests rely on that path
  // being read later, when something is loaded.
  Engine engine;
  // The process id keeps test runs that go on at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("hh_scene_test_" + std::to_string(::getpid()));
  SceneFileTest() {
    // The folder must exist before the first write: ofstream creates no directories, and a failed
    // open would pass silently here.
    fs::create_directories(dir / "test_prefabs");
    // Paths in a prefab start at its own root, so Leaf/Lock becomes Door/Leaf/Lock in a plain
    // copy.
    write("test_prefabs/door.yaml", R"(
name: Door
tag: Door
layer: DoorMainLayer
components:
  - {type: Holder, count: 1, target: Leaf/Lock, probe: Leaf}
children:
  - name: Leaf
    components: [{type: Probe, label: leaf}]
    children:
      - name: Lock
        tag: Lock
)");
    // The bad value sits on the prefab's third line, which the error has to name along with the
    // scene line that used the prefab.
    write("test_prefabs/broken.yaml", "name: Broken\ncomponents:\n  - {type: Holder, count: many}\n");
    ::setenv("HUSHHOUSE_CONTENT", dir.c_str(), 1);
  }
  ~SceneFileTest() override {
    ::unsetenv("HUSHHOUSE_CONTENT");
    fs::remove_all(dir);
  }
  void write(const std::string& rel, const std::string& text) {
    std::ofstream(dir / rel) << text;
  }
  std::string load(const std::string& text) {
    std::string err;
    // The scene name "T" is what turns up as "T.yaml" in the error messages.
    SceneManager::LoadSceneTextNow(text, err, "T");
    return err;
  }
};

}  // namespace

TEST_F(SceneFileTest, FieldsReferencesAndPrefabOverrides) {
  std::string err = load(R"(
objects:
  - name: Canvas
    children:
      - name: Panel
        components: [{type: Probe, label: panel}]
  - name: Player
    tag: Player
    position: [1, 2, 3]
    rotation: [0, 90, 0]
    components:
      - type: Holder
        count: 7
        speed: 4.2
        flag: true
        text: hello
        offset: [0, 1.6, 0]
        turn: [0, 0, 0, 1]
        target: Canvas/Panel
        probe: Canvas/Panel
        list: [Canvas, Canvas/Panel, Front]
        mask: [Default, LockLayer]
        spawn: test_prefabs/door
  - prefab: test_prefabs/door
    name: Front
    position: [4, 0, 0]
    set:
      "Holder.count": 5
      "Holder.target": ./Leaf
      "Leaf/Lock:active": false
)");
  ASSERT_EQ(err, "");
  GameObject* player = GameObject::find("Player");
  ASSERT_TRUE(player);
  auto* h = player->getComponent<Holder>();
  EXPECT_EQ(h->count, 7);
  EXPECT_FLOAT_EQ(h->speed, 4.2f);
  EXPECT_TRUE(h->flag);
  EXPECT_EQ(h->text, "hello");
  EXPECT_EQ(h->target->name(), "Panel");
  EXPECT_EQ(h->probe->label, "panel");
  ASSERT_EQ(h->list.size(), 3u);
  // Front stands after Player in the text, so references can only be resolved once all objects
  // have been created.
  EXPECT_EQ(h->list[2]->name(), "Front");
  // Default is layer 0 and LockLayer is 9; layer 8 is the door's DoorMainLayer, which the mask
  // does not list.
  EXPECT_TRUE(h->mask.contains(0) && h->mask.contains(9) && !h->mask.contains(8));
  // A yaw of 90 degrees turns forward from +Z to +X.
  EXPECT_NEAR(player->transform().forward().x, 1.f, 1e-5f);

  GameObject* door = GameObject::find("Front");
  ASSERT_TRUE(door);
  auto* dh = door->getComponent<Holder>();
  EXPECT_EQ(dh->count, 5);
  EXPECT_EQ(dh->target->path(), "Front/Leaf");       // the override, relative to the instance
  EXPECT_EQ(dh->probe->gameObject()->path(), "Front/Leaf");  // the prefab's own reference
  EXPECT_EQ(door->layer(), 8);
  // In override keys a dot picks a component field and a colon a property of the object itself,
  // here the child's own active flag.
  EXPECT_FALSE(door->transform().find("Leaf/Lock")->gameObject()->activeSelf());

  // A prefab field instantiates at run time, with its references inside the new copy.
  GameObject* copy = h->spawn->instantiate(Vec3(0, 5, 0), QuatIdentity());
  ASSERT_TRUE(copy);
  // The overrides belong to Front alone, so a fresh copy keeps the prefab's name and its original
  // target.
  EXPECT_EQ(copy->getComponent<Holder>()->target->path(), "Door/Leaf/Lock");

  // The dump shows fields, references as paths.
  std::string dump = DumpState(engine);
  EXPECT_NE(dump.find("\"target\": \"Canvas/Panel\""), std::string::npos);
}

TEST_F(SceneFileTest, BrokenFilesNameTheLineAndLoadNothing) {
  ASSERT_EQ(load("objects:\n  - name: Keep\n"), "");
  struct Case {
    const char* text;
    const char* expect;  // "T.yaml:LINE: ..." start
  } cases[] = {
      {"objects:\n  - name: A\n    components:\n      - {type: Nope}\n", "T.yaml:4: unknown component type 'Nope'"},
      {"objects:\n  - name: A\n    components:\n      - {type: Holder, speed: fast}\n", "T.yaml:4: expected a number"},
      {"objects:\n  - name: A\n    components:\n      - {type: Holder, nope: 1}\n", "T.yaml:4: Holder has no field 'nope'"},
      {"objects:\n  - name: A\n\n    components:\n      - {type: Holder, target: Missing}\n", "T.yaml:5: no object 'Missing'"},
      {"objects:\n  - name: A\n    tag: Martian\n", "T.yaml:3: unknown tag 'Martian'"},
      {"objects:\n  - name: A\n    layer: Attic\n", "T.yaml:3: unknown layer 'Attic'"},
      {"objects:\n  - name: A\n    positoin: [0, 0, 0]\n", "T.yaml:3: unknown object key 'positoin'"},
      {"objects:\n  - name: A\n    position: [0, 0]\n", "T.yaml:3: expected a list of 3 numbers"},
      {"objects:\n  - name: A\n    components: [{type: Holder, probe: B}]\n  - name: B\n", "T.yaml:3: object 'B' has no component"},
      {"objects:\n  - name: [unclosed\n", "T.yaml:3:"},
      {"objects:\n  - prefab: test_prefabs/broken\n", "T.yaml:2: in prefab 'test_prefabs/broken': content/test_prefabs/broken.yaml:3: expected an integer"},
      {"objects:\n  - prefab: ../../etc/passwd\n", "T.yaml:2: in prefab"},
      {"garden: 3\n", "T.yaml:1: unknown scene section 'garden'"},
  };
  for (const Case& c : cases) {
    std::string err = load(c.text);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // Short entries such as "T.yaml:3:" leave the rest of the wording open.
    EXPECT_EQ(err.rfind(c.expect, 0), 0u) << "for:\n" << c.text << "\ngot: " << err;
    // Nothing of the broken scene exists, and the running scene is untouched.
    EXPECT_TRUE(GameObject::find("Keep"));
    EXPECT_FALSE(GameObject::find("A"));
  }
}
