/*
 * Steps an engine by hand and checks when coroutines, delayed calls and fixed updates run. The
 * routines of one component append a line to a shared list as they go, so the tests read order and
 * timing from that list. Time moves only when the frame helper steps the engine, which lets a
 * number of frames stand for an exact stretch of game time. Setting the global time scale to zero
 * separates what follows the game clock from what follows frames.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "tests/support/probe.h"

using namespace hh;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class Runner : public Component {
 public:
  std::vector<std::string> steps;
  Routine Waits(float seconds) {
    steps.push_back("first");
    co_await WaitForSeconds(seconds);
    steps.push_back("after wait at " + std::to_string(Time::frameCount()));
  }
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      steps.push_back("frame " + std::to_string(Time::frameCount()));
      co_await NextFrame{};
    }
    steps.push_back("done");
  }
  Routine Forever() {
    for (;;) {
      // The await comes before the push, so starting adds no entry and two frames give exactly two
      // ticks.
      co_await NextFrame{};
      steps.push_back("tick");
    }
  }
};

struct RoutineTest : ::testing::Test {
  Engine engine;
  Runner* runner = engine.createGameObject("Runner")->addComponent<Runner>();
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(kFrame);
  }
};

}  // namespace

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
  runner->startCoroutine(runner->Waits(1.f));
  ASSERT_EQ(runner->steps.size(), 1u);
  EXPECT_EQ(runner->steps[0], "first");
}

TEST_F(RoutineTest, WaitsCountGameTimeAndStandStillWhilePaused) {
  runner->startCoroutine(runner->Waits(0.5f));
  frames(29);  // 0.483 s
  EXPECT_EQ(runner->steps.size(), 1u);
  Time::setTimeScale(0.f);
  frames(600);  // ten seconds of real time while paused
  EXPECT_EQ(runner->steps.size(), 1u);
  Time::setTimeScale(1.f);
  frames(1);  // 0.5 s of game time reached
  ASSERT_EQ(runner->steps.size(), 2u);
  // Paused frames still raise the frame count: 29 + 600 + 1 = 630.
  EXPECT_EQ(runner->steps[1], "after wait at 630");
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrameEvenWhenPaused) {
  Time::setTimeScale(0.f);
  runner->startCoroutine(runner->Frames(3));
  frames(3);
  // "frame 0" is pushed inside the start call, before any step. The third step ends the loop and
  // pushes "done" in the same resume.
  EXPECT_EQ(runner->steps, (std::vector<std::string>{"frame 0", "frame 1", "frame 2", "done"}));
}

TEST_F(RoutineTest, StopByHandleAndEndWithComponentOrDeactivation) {
  RoutineHandle h = runner->startCoroutine(runner->Forever());
  frames(2);
  EXPECT_EQ(runner->steps.size(), 2u);
  runner->stopCoroutine(h);
  frames(2);
  EXPECT_EQ(runner->steps.size(), 2u);
  EXPECT_FALSE(engine.routines().running(h));

  runner->startCoroutine(runner->Forever());
  runner->gameObject()->setActive(false);  // switched off: its routines end
  runner->gameObject()->setActive(true);
  frames(2);
  // Switching the object back on does not restart the routine; a survivor would have raised the
  // count to 4.
  EXPECT_EQ(runner->steps.size(), 2u);

  h = runner->startCoroutine(runner->Forever());
  Destroy(runner);
  frames(1);
  EXPECT_FALSE(engine.routines().running(h));
  EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, DelayedAndRepeatingCallsUseTheScaledClock) {
  std::vector<double> at;
  runner->invoke([&] { at.push_back(Time::timeAsDouble()); }, 0.1f);
  runner->invokeRepeating("Show", [&] { at.push_back(-Time::timeAsDouble()); }, 0.2f, 0.3f);
  frames(6);  // 0.1 s
  ASSERT_EQ(at.size(), 1u);
  Time::setTimeScale(0.f);
  frames(120);
  EXPECT_EQ(at.size(), 1u);
  Time::setTimeScale(1.f);
  frames(60);  // up to 1.1 s game time: repeats at 0.2, 0.5, 0.8, 1.1
  EXPECT_EQ(at.size(), 5u);
  EXPECT_TRUE(runner->isInvoking("Show"));
  // The next repeat would fall at 1.4 s, within the 60 frames that follow, so an unchanged count
  // proves the cancel.
  runner->cancelInvoke("Show");
  frames(60);
  EXPECT_EQ(at.size(), 5u);
}

TEST_F(RoutineTest, FixedStepsFollowGameTime) {
  auto* probe = engine.createGameObject("P")->addComponent<test::Probe>();
  frames(60);  // one second: 50 fixed steps of 0.02 s
  EXPECT_EQ(probe->fixedUpdates, 50);
  EXPECT_EQ(probe->updates, 60);
  Time::setTimeScale(0.f);
  frames(60);
  EXPECT_EQ(probe->fixedUpdates, 50);  // no fixed steps while paused
  EXPECT_EQ(probe->updates, 120);      // frames still run, with a frame time of 0
  EXPECT_EQ(Time::deltaTime(), 0.f);
}
