/*
 * Checks how UI events, sliders and toggles behave, both when set up from scene YAML and when
 * driven by code or finger input. A small component records the integers passed to its registered
 * action, so a test can read back which scene-bound calls ran and in what order. YAML snippets go
 * through a load context that queues object references and resolves them after the read, so the
 * objects a snippet names must exist in the engine first. The slider and toggle tests place
 * widgets on the fixture's canvas and compare values and event counts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "platform/reflect.h"
#include "platform/ui/widgets.h"
#include "tests/ui/ui_test_util.h"

using namespace hh;
using hh::uitest::UiFixture;

namespace {

// A scene-bindable handler, as a game component would offer one.
struct UiTestTarget : Component {
  // One entry per Hit call, in call order, so the contents show both how many calls ran and with
  // which argument.
  std::vector<int> args;
};

}  // namespace

HH_COMPONENT(UiTestTarget) {}
// Runs during static initialisation, so the action is known before any test reads an event. The
// cast relies on the action being invoked only with a UiTestTarget.
[[maybe_unused]] static const bool hitRegistered = UiActions::Register(
    "UiTestTarget", "Hit", [](Component* c, int arg) { static_cast<UiTestTarget*>(c)->args.push_back(arg); });

namespace {

// Reference resolution as the scene loader does it: after the whole list is read.
struct TestLoad : LoadContext {
  struct Pending {
    FieldNode where;
    std::string path;
    // Runs only in resolve, so whatever it captures must still be alive then.
    std::function<void(GameObject*)> assign;
  };
  std::vector<Pending> pending;
  void deferReference(const FieldNode& where, std::string path, std::function<void(GameObject*)> assign) override {
    pending.push_back({where, std::move(path), std::move(assign)});
  }
  std::shared_ptr<const Prefab> prefab(const FieldNode& where, const std::string&) override { where.fail("no prefabs here"); }
  // Relies on where.fail throwing: otherwise assign would receive null. The list is not cleared,
  // so a second call would assign everything again.
  void resolve() {
    for (auto& p : pending) {
      GameObject* go = FindObjectByPath(p.path);
      if (!go) p.where.fail("no object '" + p.path + "'");
      p.assign(go);
    }
  }
};

FieldNode parse(const std::string& yaml) {
  return FieldNode(YAML::Load(yaml), std::make_shared<const std::string>("hud.scene"));
}

// Resolves before returning, while both ev and the context the callbacks may refer to are alive.
void readEvent(const std::string& yaml, UIEvent& ev) {
  TestLoad ctx;
  FieldTraits<UIEvent>::read(parse(yaml), ev, ctx);
  ctx.resolve();
}

}  // namespace

class Widgets : public UiFixture {};

TEST_F(Widgets, ClickRunsSceneBoundThenRunTimeListenersAndRemoveKeepsSceneBound) {
  auto* target = canvas->addComponent<UiTestTarget>();
  auto* button = place("Play", 0, 0, 100, 50)->addComponent<Button>();
  readEvent("[{target: Canvas, component: UiTestTarget, method: Hit, arg: 3}, "
            "{target: Canvas, component: UiTestTarget, method: Hit}]",
            button->onClick);
  std::vector<std::string> order;
  // Records how many scene-bound calls have already run: "runtime 2" proves both came before this
  // listener.
  button->onClick.addListener([&] { order.push_back("runtime " + std::to_string(target->args.size())); });

  EXPECT_TRUE(UiPointer(button->gameObject(), PointerAction::Click));
  // The second entry gives no arg, so its call passes 0.
  EXPECT_EQ(target->args, (std::vector<int>{3, 0}));
  EXPECT_EQ(order, (std::vector<std::string>{"runtime 2"}));

  button->onClick.removeAllListeners();
  // Counts run-time listeners only; the two scene-bound calls are still there and run on the next
  // click.
  EXPECT_EQ(button->onClick.listenerCount(), 0u);
  EXPECT_TRUE(UiPointer(button->gameObject(), PointerAction::Click));
  EXPECT_EQ(target->args, (std::vector<int>{3, 0, 3, 0}));
  EXPECT_EQ(order.size(), 1u);
}

TEST_F(Widgets, SceneBoundCallErrorsNameTheLine) {
  canvas->addComponent<UiTestTarget>();
  // Exists but has no UiTestTarget, so its case fails on the component and not on the path lookup.
  engine.createGameObject("Plain");
  struct Case {
    const char* yaml;
    const char* mentions;
  };
  const Case cases[] = {
      {"[{target: Canvas, component: UiTestTarget, method: Miss}]", "Miss"},
      {"[{target: Canvas, component: Nobody, method: Hit}]", "Nobody"},
      {"[{target: Plain, component: UiTestTarget, method: Hit}]", "Plain"},
      {"[{target: Nowhere, component: UiTestTarget, method: Hit}]", "Nowhere"},
      {"[{component: UiTestTarget, method: Hit}]", "target"},
      {"[{target: Canvas, component: UiTestTarget, method: Hit, args: 1}]", "args"},
      {"[{target: Canvas, component: UiTestTarget, method: Hit, arg: x}]", "integer"},
      {"{target: Canvas}", "list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaml);
    UIEvent ev;
    try {
      readEvent(std::string("\n") + c.yaml, ev);
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& err) {
      std::string what = err.what();
      EXPECT_NE(what.find("hud.scene:2"), std::string::npos) << what;
      EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
    }
  }
}

TEST_F(Widgets, SceneBoundCallWritesBack) {
  canvas->addComponent<UiTestTarget>();
  UIEvent ev;
  readEvent("[{target: Canvas, component: UiTestTarget, method: Hit, arg: 2}]", ev);
  ASSERT_EQ(ev.persistentCalls().size(), 1u);
  EXPECT_EQ(ev.persistentCalls()[0].target.get(), canvas);
  EXPECT_EQ(ev.persistentCalls()[0].arg, 2);
  // A destroyed target is skipped, not called.
  auto* other = engine.createGameObject("Other");
  other->addComponent<UiTestTarget>();
  UIEvent late;
  late.addPersistent({other, "UiTestTarget", "Hit", 1});
  engine.destroyImmediate(other);
  late.invoke();
}

TEST_F(Widgets, SliderValueStaysInRange) {
  struct Case {
    const char* name;
    float min, max, value;
    std::function<void(Slider&)> act;
    float expected;
    int changes;
  };
  const Case cases[] = {
      {"set above max", 0, 1, 0.5f, [](Slider& s) { s.setValue(4.f); }, 1.f, 1},
      {"set below min", 0, 1, 0.5f, [](Slider& s) { s.setValue(-2.f); }, 0.f, 1},
      {"inside range", 0, 40, 5, [](Slider& s) { s.setValue(12.5f); }, 12.5f, 1},
      {"max shrinks below value", 0, 40, 30, [](Slider& s) { s.setMaxValue(2.3f); }, 2.3f, 1},
      {"max grows: value kept", 0, 1, 0.8f, [](Slider& s) { s.setMaxValue(40.f); }, 0.8f, 0},
      {"min rises above value", 0, 1, 0.2f, [](Slider& s) { s.setMinValue(0.5f); }, 0.5f, 1},
      {"max below min collapses to min", 0.5f, 1, 0.7f, [](Slider& s) { s.setMaxValue(0.f); }, 0.5f, 1},
      {"same value: no event", 0, 1, 0.3f, [](Slider& s) { s.setValue(0.3f); }, 0.3f, 0},
      {"not a number goes to min", 0, 1, 0.3f, [](Slider& s) { s.setValue(std::nanf("")); }, 0.f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* s = place("S", 0, 0, 200, 40)->addComponent<Slider>();
    // The range goes first because a value is clamped on being set: 30 set before the maximum of
    // 40 would be cut to the default maximum of 1.
    s->setMinValue(c.min);
    s->setMaxValue(c.max);
    s->setValue(c.value);
    int changes = 0;
    // Added after the setup so that only changes made by the case's action are counted.
    s->onValueChanged.addListener([&] { ++changes; });
    c.act(*s);
    EXPECT_FLOAT_EQ(s->value(), c.expected);
    EXPECT_GE(s->value(), s->minValue());
    EXPECT_LE(s->value(), s->maxValue());
    EXPECT_EQ(changes, c.changes);
  }
}

TEST_F(Widgets, SliderInAHiddenWindowReadsInRange) {
  // A slider that never woke (its window was never shown) with a scene value past its maximum.
  GameObject* window = place("Options", 0, 0, 400, 400);
  // Must come before the slider is added, so that the slider never wakes.
  window->setActive(false);
  auto* s = place("Volume", 0, 0, 200, 40, window)->addComponent<Slider>();
  TestLoad ctx;
  const ComponentType* t = ComponentRegistry::find("Slider");
  ASSERT_NE(t, nullptr);
  t->field("value")->read(s, parse("7"), ctx);
  EXPECT_FLOAT_EQ(s->value(), 1.f);
  s->setMaxValue(10.f);
  EXPECT_FLOAT_EQ(s->value(), 1.f);  // what was read stays; a wider range does not bring back 7
}

TEST_F(Widgets, SliderFollowsTheFingerAndIgnoresItWhenDisabled) {
  auto* s = place("Sensitivity", 100, 100, 400, 40)->addComponent<Slider>();
  s->setMaxValue(40.f);
  // The track runs from x 100 to 500, so 200 gives (200 - 100) / 400 = 0.25, and 0.25 of 40 is 10.
  ui->fingerDown(1, {200, 120});  // a quarter of the way along
  EXPECT_FLOAT_EQ(s->value(), 10.f);
  ui->fingerMove(1, {900, 120});  // far past the end
  EXPECT_FLOAT_EQ(s->value(), 40.f);
  ui->fingerUp(1, {900, 120});
  s->interactable = false;
  // This is the left end, which would give 0 if the press were followed, so a value still at 40
  // shows it was ignored.
  ui->fingerDown(2, {100, 120});
  ui->fingerUp(2, {100, 120});
  EXPECT_FLOAT_EQ(s->value(), 40.f);
}

TEST_F(Widgets, ToggleFlipsOnClick) {
  auto* t = place("Mute", 0, 0, 60, 60)->addComponent<Toggle>();
  std::vector<bool> seen;
  // Reads the state inside the event, so the recorded values also show that the flip happens
  // before listeners run.
  t->onValueChanged.addListener([&] { seen.push_back(t->isOn()); });
  ui->fingerDown(1, {30, 30});
  ui->fingerUp(1, {30, 30});
  EXPECT_TRUE(t->isOn());
  t->setIsOn(true);  // unchanged: no event
  EXPECT_TRUE(UiPointer(t->gameObject(), PointerAction::Click));
  EXPECT_FALSE(t->isOn());
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}
