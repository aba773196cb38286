// Animator parameters, damped floats and the state machine, on the real engine and module.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/animation_module.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/reflect_util.h"
#include "platform/time.h"

using namespace hh;

namespace {

// Tests here set parameters on an animator, step a real engine in frames of a sixtieth of a second
// and read back the state name, the transition flag or the parameter. The fixture registers a
// small machine with one route per condition type, and other tests name controllers such as
// Humanoid, Neighbor and Door. Parameter values can be read back straight after they are set, but
// a state change by condition is looked for only after frames have run.
constexpr float kDt = 1.f / 60.f;

// Four states reached by one condition type each, a one-shot reached by a trigger from any state.
AnimatorController TestMachine() {
  AnimatorController c;
  // The conditions below refer to these parameters by name, so a renamed parameter has to be
  // renamed there as well.
  c.addBool("Go").addFloat("Level").addInt("Mode").addTrigger("Fire");
  auto& l = c.addLayer("Base Layer", "Test");
  l.addState("A", MotionType::Idle);
  l.addState("B", MotionType::Idle);
  l.addState("C", MotionType::Idle);
  l.addState("D", MotionType::Idle);
  auto& shot = l.addState("Shot", MotionType::Idle);
  // Without looping the state has an end, which the exit time of 1 below relies on: it is a
  // fraction of the one-second length, so the state leaves after about 60 frames.
  shot.loop = false;
  shot.length = 1.f;
  l.addAnyStateTransition("Shot", 0.f).when(Condition::Trigger("Fire"));
  l.addTransition("Shot", "A", 0.f).atExitTime(1.f);
  // This is the one transition with a cross-fade that lasts; the others take 0 seconds, so tests
  // of the transition flag go from A to B.
  l.addTransition("A", "B", 0.25f).when(Condition::IsTrue("Go"));
  l.addTransition("B", "A", 0.f).when(Condition::IsFalse("Go"));
  // Entering C needs more than 2 and leaving it needs less than 1, so a level between the two
  // keeps whichever state is current.
  l.addTransition("A", "C", 0.f).when(Condition::Greater("Level", 2.f));
  l.addTransition("C", "A", 0.f).when(Condition::Less("Level", 1.f));
  l.addTransition("A", "D", 0.f).when(Condition::Equals("Mode", 3));
  l.addTransition("D", "A", 0.f).when(Condition::NotEqual("Mode", 3));
  return c;
}

class AnimTest : public ::testing::Test {
 protected:
  void SetUp() override { AnimatorControllers::Register("TestMachine", TestMachine); }
  // The controller name is set after the component is added, so the animator has to look it up
  // later, by the first parameter call or frame.
  Animator* make(const std::string& controller) {
    GameObject* go = e.createGameObject("Character");
    auto* a = go->addComponent<Animator>();
    a->controller = controller;
    return a;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.step(kDt);
  }
  // The full name carries the prefix given to addLayer, so state A reads "Test.A".
  std::string state(Animator* a, int layer = 0) { return a->GetCurrentAnimatorStateInfo(layer).fullName; }

  Engine e;
};

// Step response of the damped update: 1 - (1 + 2t/T) e^(-2t/T).
float DampLaw(float t, float T) { return 1.f - (1.f + 2.f * t / T) * std::exp(-2.f * t / T); }

}  // namespace

TEST_F(AnimTest, DampedFloatFollowsItsLawMonotonically) {
  struct Case {
    float damp, dt;
  };
  for (Case c : {Case{0.1f, 1.f / 60.f}, Case{0.1f, 1.f / 20.f}, Case{0.25f, 1.f / 144.f}}) {
    SCOPED_TRACE(testing::Message() << "damp " << c.damp << " dt " << c.dt);
    Animator* a = make("Humanoid");
    float prev = 0.f;
    // Runs for four damp times, about 24 steps for 0.1 s at 60 frames a second, where the law has
    // reached 1 - 9e^-8, or about 0.997.
    for (int i = 1; i * c.dt <= 4.f * c.damp; ++i) {
      a->SetFloat("Speed", 1.f, c.damp, c.dt);
      float v = a->GetFloat("Speed");
      // Rising without ever passing 1 rules out overshoot and wobble, which the tolerance of the
      // law check alone could let through.
      ASSERT_GE(v, prev);
      ASSERT_LE(v, 1.f);
      EXPECT_NEAR(v, DampLaw(i * c.dt, c.damp), 0.01f) << "at step " << i;
      prev = v;
    }
  }
}

TEST_F(AnimTest, DampTimeZeroSetsAtOnceAndHugeDampTimeFreezes) {
  Animator* a = make("Humanoid");
  a->SetFloat("Direction", 40.f, 0.f, kDt);
  EXPECT_EQ(a->GetFloat("Direction"), 40.f);
  // Ten seconds of calls against a damp time of a million seconds must leave the value almost
  // where it was, even with a target 160 away.
  for (int i = 0; i < 600; ++i) a->SetFloat("Direction", -120.f, 1000000.f, kDt);
  EXPECT_NEAR(a->GetFloat("Direction"), 40.f, 0.05f);
  // A zero frame time changes nothing; damp time 0 afterwards still sets at once.
  a->SetFloat("Direction", 0.f, 0.2f, 0.f);
  EXPECT_NEAR(a->GetFloat("Direction"), 40.f, 0.05f);
  a->SetFloat("Direction", 7.f, 0.f, 0.f);
  EXPECT_EQ(a->GetFloat("Direction"), 7.f);
}

TEST_F(AnimTest, ParametersByNameAndHashAreTheSame) {
  Animator* a = make("Humanoid");
  int speedId = Animator::StringToHash("Speed");
  EXPECT_EQ(speedId, Animator::StringToHash("Speed"));
  EXPECT_NE(speedId, Animator::StringToHash("AngularSpeed"));
  a->SetFloat(speedId, 2.5f);
  EXPECT_EQ(a->GetFloat("Speed"), 2.5f);
  a->SetFloat("AngularSpeed", -30.f);
  EXPECT_EQ(a->GetFloat(Animator::StringToHash("AngularSpeed")), -30.f);

  std::vector<std::string> lines;
  Debug::SetObserver([&](std::string_view l) { lines.emplace_back(l); });
  // Two writes and a read use a parameter that does not exist: the read gives 0, and the three
  // uses together may log just one warning.
  a->SetFloat("Sped", 1.f);
  a->SetFloat("Sped", 2.f);
  EXPECT_EQ(a->GetFloat("Sped"), 0.f);
  // The observer holds a reference to the local list of lines, so it must be removed before that
  // list goes out of scope.
  Debug::SetObserver(nullptr);
  int warnings = 0;
  for (auto& l : lines) warnings += l.find("'Sped' does not exist") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

TEST_F(AnimTest, TransitionsFollowTheirConditions) {
  struct Case {
    const char* what;
    std::function<void(Animator*)> set;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"bool true", [](Animator* a) { a->SetBool("Go", true); }, "Test.B"},
      {"float above threshold", [](Animator* a) { a->SetFloat("Level", 2.5f); }, "Test.C"},
      {"float at threshold", [](Animator* a) { a->SetFloat("Level", 2.f); }, "Test.A"},
      {"int equal", [](Animator* a) { a->SetInteger("Mode", 3); }, "Test.D"},
      {"int other", [](Animator* a) { a->SetInteger("Mode", 2); }, "Test.A"},
      {"trigger from any state", [](Animator* a) { a->SetTrigger("Fire"); }, "Test.Shot"},
      {"reset trigger", [](Animator* a) { a->SetTrigger("Fire"); a->ResetTrigger("Fire"); }, "Test.A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new animator per case starts with default parameters, so nothing set by an earlier row can
    // satisfy a condition here.
    Animator* a = make("TestMachine");
    frames(2);
    ASSERT_EQ(state(a), "Test.A");
    c.set(a);
    frames(30);  // half a second: longer than every cross-fade, shorter than the one-shot
    EXPECT_EQ(state(a), c.expected);
    // The state name alone would not show a fade that is still running, since the current state
    // stays the old one until the fade ends.
    EXPECT_FALSE(a->IsInTransition(0));
  }
  // And back again when the condition lifts.
  Animator* a = make("TestMachine");
  a->SetFloat("Level", 3.f);
  frames(2);
  ASSERT_EQ(state(a), "Test.C");
  // 1.5 is below the threshold for entering C but above the one for leaving it, so C must hold;
  // 0.5 then falls below 1 and releases it.
  a->SetFloat("Level", 1.5f);
  frames(2);
  EXPECT_EQ(state(a), "Test.C");
  a->SetFloat("Level", 0.5f);
  frames(2);
  EXPECT_EQ(state(a), "Test.A");
}

TEST_F(AnimTest, TriggerIsConsumedByOneTransition) {
  Animator* a = make("TestMachine");
  a->SetTrigger("Fire");
  // A trigger can be read like a bool while it waits; the transition that uses it clears it, as
  // the second read shows.
  EXPECT_TRUE(a->GetBool("Fire"));
  frames(1);
  EXPECT_EQ(state(a), "Test.Shot");
  EXPECT_FALSE(a->GetBool("Fire"));
  frames(70);  // the one-shot ends after a second and leaves by its exit time
  EXPECT_EQ(state(a), "Test.A");
  frames(70);
  EXPECT_EQ(state(a), "Test.A");
}

TEST_F(AnimTest, InTransitionDuringTheCrossFadeOnly) {
  Animator* a = make("TestMachine");
  frames(1);
  a->SetBool("Go", true);
  frames(1);
  EXPECT_TRUE(a->IsInTransition(0));
  // During a fade the source is still the current state and the destination is reported as the
  // next one.
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Test.A"));
  EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Test.B"));
  // 0.25 s cross-fade at 60 frames a second: 15 frames in all.
  frames(13);
  // Fourteen frames have run since Go was set, which is 14/60 = 0.233 s and just short of the 0.25
  // s fade.
  EXPECT_TRUE(a->IsInTransition(0));
  // This makes sixteen frames, one more than the fade needs, so rounding in the summed frame times
  // cannot decide the result.
  frames(2);
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Test.B"));
  EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).fullName.empty());
  // Out-of-range layers answer plainly.
  EXPECT_FALSE(a->IsInTransition(3));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(-1).fullName.empty());
}

TEST_F(AnimTest, StateNamesAndHashes) {
  Animator* a = make("Humanoid");
  frames(1);
  AnimatorStateInfo s = a->GetCurrentAnimatorStateInfo(0);
  EXPECT_EQ(s.fullName, "Locomotion.Idle");
  EXPECT_EQ(s.fullPathHash, Animator::StringToHash("Locomotion.Idle"));
  EXPECT_EQ(s.shortNameHash, Animator::StringToHash("Idle"));
  EXPECT_TRUE(s.IsName("Locomotion.Idle"));
  EXPECT_TRUE(s.IsName("Idle"));
  // A name matches as the full path or as the bare state name; another state of the same layer,
  // the layer prefix alone and an empty name do not match.
  EXPECT_FALSE(s.IsName("Locomotion.WalkRun"));
  EXPECT_FALSE(s.IsName("Locomotion"));
  EXPECT_FALSE(s.IsName(""));
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(1).fullName, "Weapon.Hold");
  // Jumps by full or short name; an unknown name changes nothing.
  for (auto [name, expected] : {std::pair{"Locomotion.TurnOnSpot", "Locomotion.TurnOnSpot"}, std::pair{"WalkRun", "Locomotion.WalkRun"},
                                std::pair{"Locomotion.Swim", "Locomotion.WalkRun"}, std::pair{"Weapon.Hold", "Locomotion.WalkRun"}}) {
    // The rows run in order on one animator, so the last two expect the WalkRun left by the
    // second. Weapon.Hold does exist, but in layer 1, and a jump asked of layer 0 must not find
    // it. No frame runs before the check, so Play has to take effect at once.
    a->Play(name, 0);
    EXPECT_EQ(state(a), expected) << name;
  }
  a->Play("Idle", 0);

  // The locomotion machine by speed and turning rate.
  struct Case {
    float speed, angular;
    const char* expected;
  };
  for (Case c : {Case{0.f, 0.f, "Locomotion.Idle"}, Case{1.5f, 0.f, "Locomotion.WalkRun"},
                 Case{0.f, 200.f, "Locomotion.TurnOnSpot"}, Case{0.f, -200.f, "Locomotion.TurnOnSpot"}}) {
    SCOPED_TRACE(c.expected);
    Animator* h = make("Humanoid");
    h->SetFloat("Speed", c.speed);
    h->SetFloat("AngularSpeed", c.angular);
    // Half a second leaves time for the fade out of the starting state to finish.
    frames(30);
    EXPECT_EQ(state(h), c.expected);
  }
  // Walking with the goal far behind plants a foot and turns, then walks on.
  Animator* h = make("Humanoid");
  h->SetFloat("Speed", 1.5f);
  frames(30);
  h->SetFloat("Direction", 150.f);
  frames(12);
  EXPECT_EQ(state(h), "Locomotion.PlantNTurnRight");
  // Bringing the goal back to straight ahead keeps a further turn from starting once this one has
  // finished.
  h->SetFloat("Direction", 0.f);
  frames(60);
  EXPECT_EQ(state(h), "Locomotion.WalkRun");
}

TEST_F(AnimTest, NeighborControllerWalksRunsAndStaggers) {
  Animator* a = make("Neighbor");
  struct Step {
    std::function<void(Animator*)> set;
    const char* expected;
  };
  const std::vector<Step> steps = {
      {[](Animator* n) { n->SetFloat("WalkSpeed", 2.f); }, "Base.Walk"},
      {[](Animator* n) { n->SetFloat("WalkSpeed", 5.f); }, "Base.Run"},
      {[](Animator* n) { n->SetBool("Dizzy", true); }, "Base.Dizzy"},
      {[](Animator* n) { n->SetBool("Catch", true); }, "Base.Dizzy"},  // a stunned neighbor catches no one
      {[](Animator* n) { n->SetBool("Dizzy", false); }, "Base.Catch"},
      {[](Animator* n) { n->SetBool("Catch", false); n->SetFloat("WalkSpeed", 0.f); }, "Base.Idle"},
  };
  // The steps share one animator and parameters stay set. Catch is raised while Dizzy still holds,
  // so it shows only when Dizzy drops, and the last step must clear WalkSpeed too, because the 5
  // from the second step would lead to running instead of Idle.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "step " << i);
    steps[i].set(a);
    frames(40);
    EXPECT_EQ(state(a), steps[i].expected);
  }
}

TEST_F(AnimTest, NothingHappensWhilePaused) {
  Animator* a = make("TestMachine");
  frames(1);
  Time::setTimeScale(0.f);
  // Both Fire and Go are raised during the pause, so the first frame afterwards also shows that
  // the transition from any state comes before the one from A to B.
  a->SetTrigger("Fire");
  a->SetBool("Go", true);
  frames(30);
  EXPECT_EQ(state(a), "Test.A");
  EXPECT_FALSE(a->IsInTransition(0));
  // The trigger must still be waiting after thirty paused frames, or the order given during the
  // pause would be lost.
  EXPECT_TRUE(a->GetBool("Fire"));
  Time::setTimeScale(1.f);
  frames(1);
  EXPECT_EQ(state(a), "Test.Shot");
}

TEST_F(AnimTest, UnknownOrBrokenControllerIsReportedAndPlaysNothing) {
  AnimatorControllers::Register("Broken", [] {
    AnimatorController c;
    c.addBool("Flag");
    auto& l = c.addLayer("Base Layer", "Base");
    l.addState("Only", MotionType::Idle);
    // This line is wrong in two ways on purpose: the target state does not exist, and a numeric
    // comparison is used on a bool.
    l.addTransition("Only", "Nowhere", 0.1f).when(Condition::Greater("Flag", 1.f));
    return c;
  });
  std::vector<std::string> lines;
  Debug::SetObserver([&](std::string_view l) { lines.emplace_back(l); });
  for (const char* name : {"Broken", "NoSuchController"}) {
    SCOPED_TRACE(name);
    // Lines are cleared for each name, so a report about the first controller cannot pass for one
    // about the second.
    lines.clear();
    Animator* a = make(name);
    frames(3);
    EXPECT_EQ(a->layerCount(), 0);
    EXPECT_EQ(state(a), "");
    EXPECT_FALSE(lines.empty());
  }
  Debug::SetObserver(nullptr);
  // A controller that was registered but failed its checks is not handed out, while the other
  // controllers can still be found.
  EXPECT_EQ(AnimatorControllers::Find("Broken"), nullptr);
  EXPECT_NE(AnimatorControllers::Find("Door"), nullptr);
}

TEST_F(AnimTest, FieldsSetFromYamlText) {
  GameObject* root = e.createGameObject("Root");
  GameObject* child = e.createGameObject("Child");
  // The path Root/Child in the table needs this parent link; the link is made before the table is
  // run.
  child->transform().setParent(&root->transform(), false);
  Animator* a = make("Door");
  struct Case {
    const char* field;
    const char* text;
    bool ok;
  };
  for (Case c : {Case{"controller", "Humanoid", true}, Case{"speed", "0.5", true}, Case{"applyRootMotion", "true", true},
                 Case{"rigRoot", "Root/Nobody", false}, Case{"rigRoot", "Root/Child", true},
                 Case{"speed", "[1, 2]", false}, Case{"speed", "fast", false}, Case{"noSuchField", "1", false}, Case{"speed", "{unclosed", false}}) {
    SCOPED_TRACE(testing::Message() << c.field << ": " << c.text);
    EXPECT_EQ(SetFieldFromYaml(a, c.field, c.text), c.ok);
  }
  // The refused texts for speed came after 0.5 was accepted, so finding 0.5 here shows that a
  // failed set leaves the old value alone.
  EXPECT_EQ(a->controller, "Humanoid");
  EXPECT_EQ(a->speed, 0.5f);
  EXPECT_TRUE(a->applyRootMotion);
  EXPECT_EQ(a->rigRoot.get(), child);
  EXPECT_FALSE(SetFieldFromYaml(nullptr, "speed", "1"));
}
