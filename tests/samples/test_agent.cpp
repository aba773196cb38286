// Wandering agents on the real navigation mesh and animation: arrival, the scheduled pick, a
// switched-off agent, and the locomotion parameters' damping by state.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/time.h"
#include "tests/samples/humanoid_fixture.h"

using namespace hh;
using namespace hh::test;

namespace {

// Records every call and passes it on, so the parameters still move as they would.
struct RecordingDriver : LocomotionDriver {
  using LocomotionDriver::LocomotionDriver;
  struct Call {
    float speed, direction;
    std::uint64_t frame;
  };
  std::vector<Call> calls;
  void Drive(float speed, float direction) override {
    calls.push_back({speed, direction, Time::frameCount()});
    LocomotionDriver::Drive(speed, direction);
  }
};

// Swaps the agent's driver for a recording one on the same animator. The agent must already hold
// its animator, so the tests step at least one frame first. The raw pointer is taken before the
// move, which empties `d`, and stays valid while the agent keeps this driver.
RecordingDriver* Record(Agent* a) {
  auto d = std::make_unique<RecordingDriver>(a->animController.get());
  RecordingDriver* raw = d.get();
  a->locomotion = std::move(d);
  return raw;
}

// A pending path counts as not arrived, whatever distance is reported. The bound is inclusive:
// with the fixture's stopping distance of 0.5, exactly 0.5 left is an arrival.
bool Arrived(const NavMeshAgent* n) { return !n->pathPending() && n->remainingDistance() <= n->stoppingDistance; }

}  // namespace

using AgentWander = Courtyard;

// Watches 90 simulated seconds and reads events from the edges of `awaitingDestination`: false to
// true is an arrival, true to false is a pick.
TEST_F(AgentWander, EachArrivalDrivesToAStopOnceAndSchedulesOnePickWithinFourSeconds) {
  GameObject* go = humanoid({0.f, 0.f, 0.f});
  run(1);
  auto* agent = go->getComponent<Agent>();
  ASSERT_TRUE(agent->locomotion);
  RecordingDriver* rec = Record(agent);

  int arrivals = 0, picks = 0;
  float arrivedAt = 0.f, longestWait = 0.f;
  Vec3 start = go->transform().position();
  float farthest = 0.f;
  // Starting from the present state keeps a wait already under way from being counted as an
  // arrival.
  bool waiting = agent->awaitingDestination;
  for (int f = 0; f < 90 * 60; ++f) {
    std::size_t before = rec->calls.size();
    engine.step(kFrame);
    // Exactly one new call also means that `calls.back()` below belongs to this frame and not to
    // an earlier one.
    ASSERT_EQ(rec->calls.size(), before + 1) << "one Drive a frame, frame " << f;
    // The maximum is kept because a wanderer may end the run close to where it began.
    farthest = std::max(farthest, glm::distance(go->transform().position(), start));
    if (agent->awaitingDestination && !waiting) {
      ++arrivals;
      arrivedAt = Time::time();
      EXPECT_EQ(rec->calls.back().speed, 0.f);
      EXPECT_EQ(rec->calls.back().direction, 0.f);
    }
    if (!agent->awaitingDestination && waiting) {
      ++picks;
      longestWait = std::max(longestWait, Time::time() - arrivedAt);
    }
    waiting = agent->awaitingDestination;
  }
  EXPECT_GE(arrivals, 3) << "it keeps walking somewhere and arriving";
  // The run may end during a wait, so picks can trail by one: five arrivals with the last wait
  // still open give four picks.
  EXPECT_GE(picks, arrivals - 1);
  EXPECT_LE(picks, arrivals) << "one pick per arrival";
  // The flag is sampled once a frame, so two frames of slack are allowed: 4 + 2/60, about 4.03 s.
  EXPECT_LE(longestWait, 4.f + 2 * kFrame);
  EXPECT_GT(farthest, 3.f) << "root motion moved the body";
}

TEST_F(AgentWander, WhileWaitingTheParametersFollowTheDesiredVelocity) {
  GameObject* go = humanoid({0.f, 0.f, 0.f});
  run(1);
  auto* agent = go->getComponent<Agent>();
  auto* nav = go->getComponent<NavMeshAgent>();
  // The cap of 3600 frames, a minute of simulated time, makes an agent that does not arrive fail
  // the assertion below instead of hanging the test.
  int frames = 0;
  while (!agent->awaitingDestination && frames++ < 60 * 60) engine.step(kFrame);
  ASSERT_TRUE(agent->awaitingDestination);
  // Installed only after the arrival, so the list holds nothing but the calls made from here on.
  RecordingDriver* rec = Record(agent);
  // Someone else sends it off during the wait: it walks there as it would after a pick, and the
  // wait is not restarted by a second stop.
  agent->cancelInvoke();
  Vec3 goal = go->transform().position() + Vec3(0.f, 0.f, -12.f);
  ASSERT_TRUE(nav->setDestination(goal));
  run(30);
  // Thirty calls for thirty frames: waiting for a destination does not pause the driving.
  ASSERT_EQ(rec->calls.size(), 30u);
  EXPECT_TRUE(agent->awaitingDestination);
  EXPECT_GT(rec->calls.back().speed, 0.5f);
  EXPECT_FALSE(Arrived(nav));
  // The direction is the desired velocity's angle in the body's own frame.
  Vec3 local = glm::inverse(go->transform().rotation()) * nav->desiredVelocity();
  // atan2(x, z) gives 0 for straight ahead and 90 for a velocity purely along the body's +X. The 5
  // degrees leave room for the body and its velocity changing between the Drive call and this
  // read.
  EXPECT_NEAR(rec->calls.back().direction, std::atan2(local.x, local.z) * kRad2Deg, 5.f);
}

TEST_F(AgentWander, ASwitchedOffNavigationAgentStopsEverythingAndThePickSetsNoDestination) {
  GameObject* go = humanoid({0.f, 0.f, 0.f});
  run(1);
  auto* agent = go->getComponent<Agent>();
  auto* nav = go->getComponent<NavMeshAgent>();
  auto* anim = go->getComponent<Animator>();
  int frames = 0;
  // Wait for an arrival, so a pick is scheduled.
  bool sawWalk = false;
  while (frames++ < 60 * 60) {
    engine.step(kFrame);
    // The flag ends the loop only after a frame of walking was seen, so a wait present from the
    // start is not mistaken for an arrival.
    if (!agent->awaitingDestination) sawWalk = true;
    if (sawWalk && agent->awaitingDestination) break;
  }
  ASSERT_TRUE(agent->awaitingDestination);
  RecordingDriver* rec = Record(agent);
  Vec3 destination = nav->destination();
  // A marker value: a later write to the parameter would show, even one that went around the
  // recorder.
  anim->SetFloat("Speed", 0.75f);
  nav->setEnabled(false);
  // Five seconds outlast the longest wait of four, so the scheduled pick falls inside this run.
  run(5 * 60);
  EXPECT_TRUE(rec->calls.empty());
  EXPECT_FALSE(agent->awaitingDestination) << "the scheduled pick ran";
  EXPECT_EQ(nav->destination(), destination) << "but changed no destination";
  EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 0.75f);
}

// The fixture seeds Random before each test, and the final bounds ask only for at least one of
// each kind among the 24.
TEST_F(AgentWander, AboutHalfAreArmedWithTheWeaponLayerUpAndAllTurnByTheAnimation) {
  int armed = 0, unarmed = 0;
  for (int i = 0; i < 24; ++i) {
    // A grid of six columns, three units apart. The integer division gives the row: i = 23 is
    // column 5, row 3, placed at x = 7, z = 1.
    GameObject* go = humanoid({float(i % 6) * 3.f - 8.f, 0.f, float(i / 6) * 3.f - 8.f});
    run(1);
    auto* agent = go->getComponent<Agent>();
    auto* anim = go->getComponent<Animator>();
    EXPECT_FALSE(go->getComponent<NavMeshAgent>()->updateRotation);
    int priority = go->getComponent<NavMeshAgent>()->avoidancePriority;
    EXPECT_GE(priority, 0);
    EXPECT_LE(priority, 99);
    if (agent->isArmed) {
      ++armed;
      // The exact comparison after a single frame rules out a weight that is still fading in.
      EXPECT_EQ(anim->GetLayerWeight(1), 1.f);
    } else {
      ++unarmed;
      EXPECT_EQ(anim->GetLayerWeight(1), 0.f);
    }
  }
  EXPECT_GT(armed, 0);
  EXPECT_GT(unarmed, 0);
}

// Drive in each locomotion state: which parameter jumps, which follows, which holds still.
struct DriveCase {
  const char* state;  // "" : in the fade from Idle to WalkRun
  // True when one Drive call puts the parameter right on its target; false when it only moves part
  // of the way.
  bool speedAtOnce;
  bool angularAtOnce;
  bool directionFrozen;
};

class DriveByState : public Courtyard, public ::testing::WithParamInterface<DriveCase> {};

// Brings the animator into the wanted state, zeroes the parameters, makes a single Drive call and
// reads back how far each one got.
TEST_P(DriveByState, DampsTheParametersByTheStateItIsIn) {
  const DriveCase& c = GetParam();
  // No wandering agent here, so its own driver cannot write the same parameters.
  GameObject* go = humanoid({0.f, 0.f, 0.f}, false);
  auto* anim = go->getComponent<Animator>();
  run(1);
  if (*c.state) {
    anim->Play(c.state);
  } else {
    // Raising Speed starts the fade out of Idle, and two frames later it must still be in
    // progress.
    anim->SetFloat("Speed", 1.f);
    run(2);
    ASSERT_TRUE(anim->IsInTransition(0));
  }
  // The fade case has just set Speed to 1. Without the reset the value read back would not be the
  // work of the one Drive call.
  anim->SetFloat("Speed", 0.f);
  anim->SetFloat("AngularSpeed", 0.f);
  anim->SetFloat("Direction", 0.f);
  // Damping depends on the frame time; with a zero delta a damped parameter could not be told from
  // a frozen one.
  ASSERT_GT(Time::deltaTime(), 0.f);
  LocomotionDriver driver(anim);
  driver.Drive(2.f, 60.f);

  float speed = anim->GetFloat("Speed"), angular = anim->GetFloat("AngularSpeed"), dir = anim->GetFloat("Direction");
  if (c.speedAtOnce) EXPECT_FLOAT_EQ(speed, 2.f);
  else EXPECT_TRUE(speed > 0.f && speed < 1.f) << speed;
  // The angular target is five times the direction: 60 degrees gives 300. A damped value must have
  // started moving but still be under half of that.
  if (c.angularAtOnce) EXPECT_FLOAT_EQ(angular, 300.f);
  else EXPECT_TRUE(angular > 0.f && angular < 150.f) << angular;
  if (c.directionFrozen) EXPECT_NEAR(dir, 0.f, 1e-3f);
  else EXPECT_FLOAT_EQ(dir, 60.f);
}

INSTANTIATE_TEST_SUITE_P(Samples, DriveByState,
                         ::testing::Values(DriveCase{"Locomotion.Idle", true, true, false},
                                           DriveCase{"Locomotion.WalkRun", false, false, false},
                                           DriveCase{"Locomotion.TurnOnSpot", false, true, true},
                                           DriveCase{"Locomotion.PlantNTurnLeft", false, true, true},
                                           DriveCase{"Locomotion.PlantNTurnRight", false, true, true},
                                           DriveCase{"", true, false, true}),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so the part up to the dot is cut: "Locomotion.Idle" becomes
                           // "Idle". The empty state needs a name of its own.
                           std::string s = info.param.state;
                           if (s.empty()) return std::string("InTransition");
                           return s.substr(s.find('.') + 1);
                         });
