/*
 * Checks the enter and exit notices that trigger volumes raise as objects come, go, vanish or are
 * switched off. Recorder components on both sides collect the notices as text such as
 * "enter:Visitor", and the tests compare whole lists, so a repeated, missing or misordered notice
 * fails. After each change the engine is stepped before the logs are read. A pair count of zero at
 * the end shows that the physics module has let go of every overlap.
 */
#include <gtest/gtest.h>

#include "tests/platform/physics_scene.h"

namespace hh::test {
namespace {

// A trigger volume at the origin and a kinematic visitor the test moves in and out of it.
class TriggerScene : public ::testing::Test {
 protected:
  // The zone spans -1 to 1 on each axis and the visitor waits at x = 5, well outside. Being
  // kinematic, it stays where the tests put it and does not fall.
  void SetUp() override {
    zone = MakeBox(e, "Zone", Vec3(0.f), Vec3(2.f));
    zone->getComponent<BoxCollider>()->isTrigger = true;
    zoneLog = zone->addComponent<Recorder>();
    Rigidbody* rb = MakeBody(e, "Visitor", Vec3(5.f, 0.f, 0.f), Vec3(0.5f));
    rb->isKinematic = true;
    visitor = rb->gameObject();
    visitorLog = visitor->addComponent<Recorder>();
    // One step with the visitor still outside, so that the tests begin from a world that has
    // already run.
    e.step(1.0 / 60.0);
  }
  // Jumps the visitor to x on the axis, with y and z back at 0, and then runs the world long
  // enough for the notices to arrive. Nothing between the old and the new place is visited.
  void moveVisitor(float x) {
    visitor->transform().setPosition(Vec3(x, 0.f, 0.f));
    Simulate(e, 0.1f);
  }

  Engine e;
  GameObject *zone, *visitor;
  Recorder *zoneLog, *visitorLog;
};

TEST_F(TriggerScene, EnterAndExitOnceEachOnBothSides) {
  moveVisitor(0.5f);
  moveVisitor(0.f);  // moving about inside raises nothing new
  Simulate(e, 1.f);
  moveVisitor(5.f);
  EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter:Visitor", "exit:Visitor"}));
  EXPECT_EQ(visitorLog->events, (std::vector<std::string>{"enter:Zone", "exit:Zone"}));
  EXPECT_EQ(e.module<PhysicsModule>()->triggerPairCount(), 0u);
}

// However a visitor goes, the zone must be told exactly once, and under the visitor's name even
// when the object was destroyed.
TEST_F(TriggerScene, LeavingInsideByAnyMeansSaysExitOnce) {
  struct Case {
    const char* how;
    std::function<void(GameObject*)> leave;
  } cases[] = {
      {"destroyed", [](GameObject* v) { Destroy(v); }},
      {"deactivated", [](GameObject* v) { v->setActive(false); }},
      {"collider off", [](GameObject* v) { v->getComponent<BoxCollider>()->setEnabled(false); }},
  };
  for (const Case& c : cases) {
    // Every case has its own engine and zone, which hide the fixture's members of the same names,
    // so no pair or log entry carries over.
    Engine e;
    GameObject* zone = MakeBox(e, "Zone", Vec3(0.f), Vec3(2.f));
    zone->getComponent<BoxCollider>()->isTrigger = true;
    auto* log = zone->addComponent<Recorder>();
    Rigidbody* rb = MakeBody(e, "Visitor", Vec3(0.f), Vec3(0.5f));
    // This body is not kinematic; without this it would fall out of the zone and raise the exit by
    // itself.
    rb->useGravity = false;
    Simulate(e, 0.1f);
    ASSERT_EQ(log->count("enter:Visitor"), 1) << c.how;
    c.leave(rb->gameObject());
    Simulate(e, 0.5f);
    EXPECT_EQ(log->count("exit:Visitor"), 1) << c.how;
    EXPECT_EQ(log->count("enter:Visitor"), 1) << c.how;
    EXPECT_EQ(e.module<PhysicsModule>()->triggerPairCount(), 0u) << c.how;
  }
}

TEST_F(TriggerScene, ReactivatedInsideEntersAgain) {
  moveVisitor(0.f);
  // The visitor never moves here: switching it off ends the pair, and switching it on again in the
  // same place must start a new one.
  visitor->setActive(false);
  Simulate(e, 0.1f);
  visitor->setActive(true);
  Simulate(e, 0.1f);
  EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter:Visitor", "exit:Visitor", "enter:Visitor"}));
}

TEST_F(TriggerScene, TriggerSwitchedOffOrDestroyedSaysExitToTheVisitor) {
  moveVisitor(0.f);
  // The reverse of the cases above: the volume goes away while the visitor stays. Destroy comes
  // last because the zone pointer is still needed to switch the collider on again.
  zone->getComponent<BoxCollider>()->setEnabled(false);
  Simulate(e, 0.1f);
  EXPECT_EQ(visitorLog->events, (std::vector<std::string>{"enter:Zone", "exit:Zone"}));
  zone->getComponent<BoxCollider>()->setEnabled(true);
  Simulate(e, 0.1f);
  Destroy(zone);
  Simulate(e, 0.1f);
  EXPECT_EQ(visitorLog->events, (std::vector<std::string>{"enter:Zone", "exit:Zone", "enter:Zone", "exit:Zone"}));
}

TEST_F(TriggerScene, TriggerAppearingOverAVisitorSaysEnter) {
  // Far from the first zone, so only the late volume can add to the visitor's log.
  moveVisitor(8.f);
  GameObject* late = MakeBox(e, "Late", Vec3(8.f, 0.f, 0.f), Vec3(3.f));
  late->getComponent<BoxCollider>()->isTrigger = true;
  auto* lateLog = late->addComponent<Recorder>();
  Simulate(e, 0.1f);
  EXPECT_EQ(lateLog->events, (std::vector<std::string>{"enter:Visitor"}));
  EXPECT_EQ(visitorLog->events, (std::vector<std::string>{"enter:Late"}));
}

TEST_F(TriggerScene, BoundingBoxesOverlappingIsNotEnough) {
  // Diagonal past the corner: the boxes' bounds overlap, the shapes do not.
  zone->transform().setRotation(AngleAxis(45.f, vec3::up));
  // Turned by 45 degrees, the zone's bounds reach 1.41 on x and z, and the visitor's box starts at
  // 1.05, so the bounds overlap. Along the diagonal the zone's face is at 1, while the visitor's
  // nearest corner is at 1.05 * 1.41 = 1.48.
  visitor->transform().setPosition(Vec3(1.3f, 0.f, 1.3f));
  Simulate(e, 0.2f);
  EXPECT_TRUE(zoneLog->events.empty());
  // This also puts z back to 0. The visitor spans 0.65 to 1.15 on x, inside the zone's corner at
  // 1.41.
  moveVisitor(0.9f);
  EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter:Visitor"}));
}

TEST(Triggers, StaticCollidersInsideAVolumeRaiseNothing) {
  Engine e;
  GameObject* zone = MakeBox(e, "Zone", Vec3(0.f), Vec3(4.f));
  zone->getComponent<BoxCollider>()->isTrigger = true;
  auto* log = zone->addComponent<Recorder>();
  // The wall lies wholly inside the zone, but no Rigidbody is added to either of them.
  MakeBox(e, "Wall", Vec3(1.f, 0.f, 0.f), Vec3(1.f));
  Simulate(e, 0.2f);
  EXPECT_TRUE(log->events.empty());
}

TEST(Triggers, FallingBodyPassesThroughAndTheBodysObjectHearsIt) {
  Engine e;
  MakeFloor(e, -10.f);
  GameObject* zone = MakeBox(e, "Pane", Vec3(0.f), Vec3(4.f, 0.2f, 4.f));
  zone->getComponent<BoxCollider>()->isTrigger = true;
  auto* zoneLog = zone->addComponent<Recorder>();
  // A body whose collider sits on a child object.
  GameObject* root = e.createGameObject("Crate");
  root->transform().setPosition(Vec3(0.f, 3.f, 0.f));
  root->addComponent<Rigidbody>();
  auto* rootLog = root->addComponent<Recorder>();
  GameObject* shell = e.createGameObject("Shell");
  shell->transform().setParent(&root->transform(), false);
  shell->addComponent<BoxCollider>()->size = Vec3(0.5f);
  auto* shellLog = shell->addComponent<Recorder>();
  Simulate(e, 3.f);
  EXPECT_LT(root->transform().position().y, -5.f);
  // The zone hears the name of the object that holds the collider, Shell, and not that of the
  // body, Crate.
  EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter:Shell", "exit:Shell"}));
  EXPECT_EQ(shellLog->events, (std::vector<std::string>{"enter:Pane", "exit:Pane"}));
  // The root has no collider of its own; it hears the same notices because it carries the body.
  EXPECT_EQ(rootLog->events, (std::vector<std::string>{"enter:Pane", "exit:Pane"}));
}

TEST(Triggers, MotorWalkingIntoAVolumeEntersIt) {
  Engine e;
  MakeFloor(e);
  GameObject* key = MakeBox(e, "Key", Vec3(0.f, 0.5f, 3.f), Vec3(1.f));
  key->getComponent<BoxCollider>()->isTrigger = true;
  auto* keyLog = key->addComponent<Recorder>();
  Player p = MakePlayer(e, Vec3(0.f, 0.02f, 0.f));
  // Two seconds at 3 per second come to about 6, past the volume, which spans z = 2.5 to 3.5. Both
  // notices must therefore have been raised by the end.
  p.walker->walk = Vec3(0.f, 0.f, 3.f);
  Simulate(e, 2.f);
  EXPECT_GT(p.go->transform().position().z, 5.f);  // walked through: a trigger never blocks
  EXPECT_EQ(p.recorder->events, (std::vector<std::string>{"enter:Key", "exit:Key"}));
  EXPECT_EQ(keyLog->events, (std::vector<std::string>{"enter:Player", "exit:Player"}));
}

// Destroys whatever enters, from inside the notice itself, while the physics module is still
// reporting the pair.
class Remover : public Component {
 public:
  void OnTriggerEnter(Collider* other) override { Destroy(other->gameObject()); }
};

TEST(Triggers, DestroyingTheVisitorFromTheEnterNoticeEndsThePairCleanly) {
  Engine e;
  GameObject* zone = MakeBox(e, "Key", Vec3(0.f), Vec3(2.f));
  zone->getComponent<BoxCollider>()->isTrigger = true;
  // Added to the same object as the Recorder, whose log must still show one enter and one exit
  // although the visitor is destroyed during the enter.
  zone->addComponent<Remover>();
  auto* log = zone->addComponent<Recorder>();
  Rigidbody* rb = MakeBody(e, "Visitor", Vec3(0.f), Vec3(0.5f));
  rb->useGravity = false;
  Simulate(e, 0.5f);
  EXPECT_EQ(log->events, (std::vector<std::string>{"enter:Visitor", "exit:Visitor"}));
  EXPECT_EQ(e.module<PhysicsModule>()->triggerPairCount(), 0u);
}

}  // namespace
}  // namespace hh::test
