// The neighbor's sight test, chase window and catch, driven frame by frame in a small level.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/neighbor_scene.h"

using namespace hh;
using hh::test::NeighborScene;

namespace {

Vec3 AtHeading(float degrees, float distance) {
  const double r = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
  return Vec3(static_cast<float>(std::sin(r) * distance), 0.f, static_cast<float>(std::cos(r) * distance));
}

TEST(NeighborSight, SeesOnlyInsideTheViewAngle) {
  struct Case {
    float heading;
    bool seen;
  } cases[] = {{0.f, true}, {90.f, true}, {-120.f, true}, {160.9f, true}, {161.001f, false}, {-161.5f, false}, {180.f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    NeighborScene s;
    s.addPlayer(AtHeading(c.heading, 8.f));
    s.addNeighbor(Vec3(0.f));
    // The geometry really is on the side of 161 degrees it claims to be (161 itself comes out a
  // hair under in float placement, hence 161.001).
    const float measured = Angle(s.player->transform().position(), vec3::forward);
    ASSERT_EQ(measured < NeighborControl::kViewAngle, c.seen) << measured;

    s.step();
    EXPECT_EQ(s.brain->isChasing, c.seen);
    EXPECT_EQ(s.player->isChased, c.seen);
    EXPECT_EQ(s.brain->isPursuing, c.seen);
    EXPECT_FLOAT_EQ(s.agent->speed, c.seen ? 5.f : 2.f);
    if (c.seen) {
      EXPECT_LT(glm::distance(s.agent->destination(), s.player->transform().position()), 0.2f);
    }
    // Unseen from behind, even after many frames standing in a clear line.
    s.step(120);
    EXPECT_EQ(s.player->isChased, c.seen);
  }
}

TEST(NeighborSight, SeesOnlyWithinSightDistance) {
  struct Case {
    float sightDistance, playerDistance;
    bool seen;
  } cases[] = {{30.f, 12.f, true}, {10.f, 9.5f, true}, {10.f, 10.5f, false}, {6.f, 12.f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sightDistance << " " << c.playerDistance);
    NeighborScene s;
    s.addPlayer(Vec3(0.f, 0.f, c.playerDistance));
    s.addNeighbor(Vec3(0.f))->sightDistance = c.sightDistance;
    s.step(3);
    EXPECT_EQ(s.player->isChased, c.seen);
  }
}

TEST(NeighborSight, BothRaysMustHitAndTheSecondMustEndOnThePlayer) {
  // What each ray passes through decides: the first must hit something, the second the player.
  struct Case {
    const char* what;
    LayerMask presenceIgnore, sightIgnore;
    bool wall;  // a wall on the Default layer between them
    bool seen;
  } cases[] = {
      {"clear line", LayerMask(), LayerMask(), false, true},
      {"first ray passes the player: hits nothing", LayerMask(1u << layers::Player), LayerMask(), false, false},
      {"second ray passes the player: hits nothing", LayerMask(), LayerMask(1u << layers::Player), false, false},
      {"wall in the way", LayerMask(), LayerMask(), true, false},
      {"second ray sees through the wall", LayerMask(), LayerMask(1u << layers::Default), true, true},
      {"first ray sees through the wall onto the player", LayerMask(1u << layers::Default), LayerMask(), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NeighborScene s;
    s.addPlayer(Vec3(0.f, 0.f, 10.f));
    NeighborControl* n = s.addNeighbor(Vec3(0.f));
    n->presenceIgnoreLayers = c.presenceIgnore;
    n->sightIgnoreLayers = c.sightIgnore;
    if (c.wall) s.addWall({-2.f, 0.f, 5.f}, {2.f, 3.f, 5.3f});
    s.step(3);
    EXPECT_EQ(s.player->isChased, c.seen);
  }
}

TEST(NeighborSight, NeverSightsAHiddenPlayer) {
  NeighborScene s;
  s.addPlayer(Vec3(0.f, 0.f, 5.f))->isHidden = true;
  s.addNeighbor(Vec3(0.f));
  s.seconds(3.0);
  EXPECT_FALSE(s.brain->isChasing);
  EXPECT_FALSE(s.player->isChased);
  EXPECT_FALSE(s.player->isGameOver);
  EXPECT_FALSE(s.caught->activeSelf());
}

TEST(NeighborSight, AWindowOpenedBeforeHidingKeepsHimComingWithoutACatch) {
  NeighborScene s;
  s.addPlayer(Vec3(0.f, 0.f, 8.f));
  s.addNeighbor(Vec3(0.f));
  s.agent->stoppingDistance = 1.f;  // he stops a metre short of whatever he walks to
  s.step();
  ASSERT_TRUE(s.player->isChased);
  s.player->isHidden = true;
  // He runs up to the hidden player (his stopping distance keeps him a metre off), well inside
  // the catch distance, and stays there for the rest of the window.
  s.seconds(5.0);
  EXPECT_LT(glm::distance(s.brain->transform().position(), s.player->transform().position()), 1.3f);
  EXPECT_FLOAT_EQ(s.agent->speed, 5.f);
  EXPECT_TRUE(s.brain->isPursuing);
  EXPECT_TRUE(s.player->isChased) << "the chase music stays on";
  EXPECT_FALSE(s.player->isGameOver);
  EXPECT_FALSE(s.caught->activeSelf());
  // The window closes 13.5 s after it opened and no new one opens on a hidden player.
  s.seconds(9.0);
  EXPECT_FALSE(s.player->isChased);
  EXPECT_FALSE(s.brain->isChasing);
  EXPECT_FLOAT_EQ(s.agent->speed, 2.f);
  EXPECT_FALSE(s.brain->isPursuing);
  EXPECT_FALSE(s.player->isGameOver);
}

TEST(NeighborCatch, ASightingInsideCatchDistanceCatchesInTheSameFrame) {
  struct Case {
    float distance;
    bool caught;
  } cases[] = {{2.5f, true}, {3.0f, true}, {3.1f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    NeighborScene s;
    s.addPlayer(Vec3(0.f, 0.f, c.distance));
    s.addNeighbor(Vec3(0.f));
    const float stopping = s.agent->stoppingDistance;
    s.step();
    EXPECT_TRUE(s.player->isChased);
    EXPECT_EQ(s.player->isGameOver, c.caught);
    EXPECT_EQ(s.caught->activeSelf(), c.caught);
    EXPECT_FLOAT_EQ(s.agent->stoppingDistance, c.caught ? 3.2f : stopping);
  }
}

TEST(NeighborCatch, CatchesOnceAndKeepsTheLongerStoppingDistance) {
  NeighborScene s;
  s.addPlayer(Vec3(0.f, 0.f, 2.f));
  s.addNeighbor(Vec3(0.f));
  s.step();
  ASSERT_TRUE(s.player->isGameOver);
  ASSERT_TRUE(s.caught->activeSelf());
  // Whoever resets the presentation, he never calls the game over again: it already started.
  s.caught->setActive(false);
  s.seconds(2.0);
  EXPECT_FALSE(s.caught->activeSelf());
  // He keeps running to the player's position, stopping 3.2 m off, for the rest of the level.
  EXPECT_FLOAT_EQ(s.agent->stoppingDistance, 3.2f);
  s.player->transform().setPosition(Vec3(0.f, 0.f, 12.f));
  s.seconds(20.0);
  EXPECT_FLOAT_EQ(s.agent->stoppingDistance, 3.2f);
  EXPECT_FALSE(s.caught->activeSelf());
}

TEST(NeighborCatch, NoGameOverAfterTheLevelIsWon) {
  NeighborScene s;
  s.addPlayer(Vec3(0.f, 0.f, 2.f))->levelWon = true;
  s.addNeighbor(Vec3(0.f));
  s.step(30);
  EXPECT_FALSE(s.player->isGameOver);
  EXPECT_FALSE(s.caught->activeSelf());
  EXPECT_FLOAT_EQ(s.agent->stoppingDistance, 3.2f);
}

// A player he cannot reach: on a block too high to step onto, in clear sight of its foot.
struct OutOfReach : NeighborScene {
  OutOfReach() {
    addPlatform({-3.f, 0.f, 9.f}, {3.f, 0.6f, 16.f});
    addPlayer(Vec3(0.f, 0.6f, 12.5f));
    addNeighbor(Vec3(0.f));
  }
};

TEST(NeighborChase, TheWindowLastsThirteenAndAHalfSecondsAndReopensAtOnceInSight) {
  OutOfReach s;
  s.step();
  ASSERT_TRUE(s.player->isChased);
  const std::uint64_t opened = Time::frameCount();
  // Count the frames without the chase flag while he keeps the player in sight for 30 s.
  int frameOff = -1, framesOff = 0, windows = 1;
  bool wasChased = true;
  for (int i = 0; i < 30 * 60; ++i) {
    s.step();
    if (!s.player->isChased) {
      ++framesOff;
      if (frameOff < 0) frameOff = static_cast<int>(Time::frameCount() - opened);
    }
    if (s.player->isChased && !wasChased) ++windows;
    wasChased = s.player->isChased;
  }
  // 13.5 s is 810 frames: the wait ends in that frame, the next frame's sight test reopens it.
  EXPECT_EQ(frameOff, 810);
  EXPECT_EQ(framesOff, 2) << "one frame closed per window end";
  EXPECT_EQ(windows, 3);
  EXPECT_FALSE(s.player->isGameOver);
}

TEST(NeighborChase, AFrameWithoutARayHitChangesNothing) {
  OutOfReach s;
  s.step();
  ASSERT_TRUE(s.brain->isChasing);
  s.step(30);
  const Vec3 chasedTo = s.agent->destination();
  // The player leaves for a ledge out of sight range: no ray reaches anything on its way there.
  s.addWall({-2.f, 0.f, 58.f}, {2.f, 0.6f, 62.f}, "Ledge");
  s.player->transform().setPosition(Vec3(0.f, 0.6f, 60.f));
  s.seconds(20.0);
  // The window closed, but without a hit nothing in the chase step ran again.
  EXPECT_FALSE(s.player->isChased);
  EXPECT_FALSE(s.brain->isChasing);
  EXPECT_TRUE(s.brain->isPursuing);
  EXPECT_FLOAT_EQ(s.agent->speed, 5.f);
  EXPECT_LT(glm::distance(s.agent->destination(), chasedTo), 1e-3f);
}

TEST(NeighborChase, ReturnsToThePatrolPointAfterTheChase) {
  NeighborScene s;
  s.addPlatform({5.f, 0.f, -10.f}, {11.f, 1.5f, -4.f});
  s.addPlayer(Vec3(0.f, 0.f, 40.f));  // out of sight for now
  s.addNeighbor(Vec3(0.f), 90.f);
  GameObject* east = s.addWaypoint(Vec3(12.f, 0.f, 0.f));
  s.addWaypoint(Vec3(-12.f, 0.f, 0.f));
  s.step(60);
  ASSERT_EQ(s.brain->waypointIndex, 0);
  EXPECT_LT(glm::distance(s.agent->destination(), east->transform().position()), 0.2f);
  EXPECT_GT(glm::length(s.agent->velocity()), 1.f);
  // The player shows up on a raised block beside the path and hides right after he is seen.
  s.player->transform().setPosition(Vec3(8.f, 1.5f, -7.f));
  s.step();
  ASSERT_TRUE(s.brain->isChasing);
  s.player->isHidden = true;
  s.seconds(3.0);
  EXPECT_FLOAT_EQ(s.agent->speed, 5.f);
  EXPECT_TRUE(s.brain->isPursuing);
  // After the window he walks back at patrol speed to the point he was heading for.
  s.seconds(11.0);
  EXPECT_FALSE(s.brain->isChasing);
  EXPECT_FALSE(s.brain->isPursuing);
  EXPECT_FLOAT_EQ(s.agent->speed, 2.f);
  EXPECT_EQ(s.brain->waypointIndex, 0);
  EXPECT_LT(glm::distance(s.agent->destination(), east->transform().position()), 0.2f);
  const int frames = s.stepUntil([&] { return s.brain->isWaiting; }, 10 * 60);
  ASSERT_GT(frames, 0);
  EXPECT_LT(glm::distance(s.brain->transform().position(), east->transform().position()), 0.51f);
  EXPECT_FLOAT_EQ(s.animator->GetFloat("WalkSpeed"), 0.f);
}

TEST(NeighborChase, PauseStopsTheWindowButNotTheSightTest) {
  OutOfReach s;
  s.addWall({-2.f, 0.f, 58.f}, {2.f, 0.6f, 62.f}, "Ledge");
  s.step(5);
  s.player->transform().setPosition(Vec3(0.f, 0.6f, 60.f));  // out of range: unseen
  s.step(5);
  s.seconds(14.0);
  ASSERT_FALSE(s.player->isChased);
  Time::setTimeScale(0.f);
  s.player->transform().setPosition(Vec3(0.f, 0.6f, 12.5f));
  s.step();
  EXPECT_TRUE(s.player->isChased) << "seen while paused";
  EXPECT_TRUE(s.brain->isChasing);
  const Vec3 at = s.brain->transform().position();
  s.player->transform().setPosition(Vec3(0.f, 0.6f, 60.f));
  s.seconds(30.0);
  EXPECT_TRUE(s.player->isChased) << "the window's seconds stand still";
  EXPECT_LT(glm::distance(s.brain->transform().position(), at), 1e-3f) << "agents stand still too";
  Time::setTimeScale(1.f);
  s.seconds(13.4);
  EXPECT_TRUE(s.player->isChased);
  s.seconds(0.2);
  EXPECT_FALSE(s.player->isChased);
}

}  // namespace
