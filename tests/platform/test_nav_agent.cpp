// NavMeshAgent on the reference house's mesh, stepped frame by frame through the real engine.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "bench/house_geometry.h"
#include "platform/debug_draw.h"
#include "platform/engine.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_module.h"
#include "platform/time.h"

using namespace hh;

namespace {

constexpr double kFrame = 1.0 / 60.0;

float horizontalDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

class NavAgent : public ::testing::Test {
 protected:
  void SetUp() override {
    nav = engine.module<NavMeshModule>();
    ASSERT_TRUE(nav->build(house::Geometry()));
  }

  NavMeshAgent* spawn(const Vec3& at, float speed = 3.5f) {
    GameObject* go = engine.createGameObject("Walker");
    go->transform().setPosition(at);
    auto* a = go->addComponent<NavMeshAgent>();
    a->speed = speed;
    return a;
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) engine.step(kFrame);
  }
  // Frames stepped until `done` holds, or -1 after `limit` frames.
  template <class F>
  int runUntil(F done, int limit) {
    for (int i = 1; i <= limit; ++i) {
      engine.step(kFrame);
      if (done()) return i;
    }
    return -1;
  }
  static bool arrived(const NavMeshAgent* a) {
    return !a->pathPending() && a->remainingDistance() <= a->stoppingDistance;
  }

  Engine engine;
  NavMeshModule* nav = nullptr;
};

TEST_F(NavAgent, ClimbsTheStairsToTheFloorAbove) {
  // From a ground-floor room to the room above it: out through the door, along the corridor, up
  // the flight and back. About 25 m; at 3.5 m/s well inside 20 s.
  NavMeshAgent* a = spawn({8.f, 0.f, 4.f});
  const Vec3 goal{8.f, 3.f, 4.f};
  ASSERT_TRUE(a->setDestination(goal));
  float highestOnStairs = 0.f;
  int frames = runUntil(
      [&] {
        const Vec3 p = a->transform().position();
        if (p.z < 1.3f) highestOnStairs = std::max(highestOnStairs, p.y);
        return arrived(a);
      },
      20 * 60);
  ASSERT_GT(frames, 0) << "still " << a->remainingDistance() << " m to go";
  const Vec3 p = a->transform().position();
  EXPECT_EQ(house::StoreyAt(p.y), 1) << p.y;
  EXPECT_LT(horizontalDistance(p, goal), 0.1f);
  EXPECT_GT(highestOnStairs, 2.f) << "it went up along the flight";
  // It keeps standing there.
  run(60);
  EXPECT_LT(glm::distance(a->transform().position(), p), 0.01f);
}

TEST_F(NavAgent, StopsAtItsStoppingDistanceAndStaysThere) {
  const float distances[] = {0.f, 0.5f, 2.f};
  for (float sd : distances) {
    SCOPED_TRACE(sd);
    NavMeshAgent* a = spawn({1.f, 0.f, 4.f});
    a->stoppingDistance = sd;
    const Vec3 goal{5.f, 0.f, 4.5f};
    ASSERT_TRUE(a->setDestination(goal));
    ASSERT_GT(runUntil([&] { return arrived(a); }, 10 * 60), 0);
    const Vec3 stop = a->transform().position();
    EXPECT_LE(a->remainingDistance(), sd);
    // It stops at that distance, not at the goal (a frame's walk of slack).
    EXPECT_NEAR(horizontalDistance(stop, goal), sd, 0.08f);
    EXPECT_FALSE(a->pathPending());
    EXPECT_FALSE(a->hasPath());
    EXPECT_LT(glm::length(a->velocity()), 1e-4f);
    run(120);
    EXPECT_LT(glm::distance(a->transform().position(), stop), 0.01f);
    EXPECT_LE(a->remainingDistance(), sd);
    // Setting the same destination again (as callers do every frame) keeps it there.
    ASSERT_TRUE(a->setDestination(goal));
    EXPECT_FALSE(a->pathPending());
    run(30);
    EXPECT_LT(glm::distance(a->transform().position(), stop), 0.01f);
    Destroy(a->gameObject());
    run(1);
  }
}

TEST_F(NavAgent, PathStateAndVelocitiesFollowThePath) {
  NavMeshAgent* a = spawn({1.f, 0.f, 4.f}, 2.f);
  // No destination yet: nothing to walk.
  EXPECT_FALSE(a->pathPending());
  EXPECT_FALSE(a->hasPath());
  EXPECT_EQ(a->remainingDistance(), 0.f);
  EXPECT_EQ(a->desiredVelocity(), vec3::zero);

  const Vec3 goal{5.f, 0.f, 4.f};
  ASSERT_TRUE(a->setDestination(goal));
  // Planned during the next navigation step: until then the distance is unknown.
  EXPECT_TRUE(a->pathPending());
  EXPECT_EQ(a->remainingDistance(), std::numeric_limits<float>::infinity());
  EXPECT_NEAR(a->destination().x, goal.x, 1e-3f);

  ASSERT_GT(runUntil([&] { return a->hasPath(); }, 10), 0);
  EXPECT_FALSE(a->pathPending());
  // A straight walk across the room: the path is as long as the line.
  float before = a->remainingDistance();
  EXPECT_NEAR(before, horizontalDistance(a->nextPosition(), goal), 0.05f);
  run(30);
  EXPECT_LT(a->remainingDistance(), before - 0.5f);
  // Heading for the goal at the agent's speed; the velocity catches up with it.
  Vec3 want = a->desiredVelocity();
  EXPECT_NEAR(glm::length(want), 2.f, 0.05f);
  EXPECT_GT(glm::dot(glm::normalize(want), glm::normalize(goal - a->nextPosition())), 0.99f);
  EXPECT_NEAR(glm::length(a->velocity()), 2.f, 0.1f);

  // Speed changes reach the crowd at the next step; isStopped brakes while keeping the path.
  a->speed = 1.f;
  run(30);
  EXPECT_NEAR(glm::length(a->velocity()), 1.f, 0.05f);
  a->isStopped = true;
  run(30);
  EXPECT_LT(glm::length(a->velocity()), 0.01f);
  EXPECT_TRUE(a->hasPath());
  a->isStopped = false;
  ASSERT_GT(runUntil([&] { return arrived(a); }, 10 * 60), 0);

  // Points far off the mesh are refused.
  EXPECT_FALSE(a->setDestination({30.f, 0.f, 4.f}));
}

TEST_F(NavAgent, ADisabledAgentStaysWhereItIs) {
  NavMeshAgent* a = spawn({1.f, 0.f, 4.f});
  ASSERT_TRUE(a->setDestination({5.f, 0.f, 4.f}));
  run(20);
  ASSERT_EQ(nav->activeAgentCount(), 1);
  a->setEnabled(false);
  EXPECT_EQ(nav->activeAgentCount(), 0);
  const Vec3 p = a->transform().position();
  run(60);
  EXPECT_EQ(a->transform().position(), p);
  EXPECT_FALSE(a->isOnNavMesh());
  EXPECT_FALSE(a->setDestination({5.f, 0.f, 4.f}));
  EXPECT_FALSE(a->warp({8.f, 0.f, 4.f}));

  // Switched on again it joins where its object stands, without the old path.
  a->setEnabled(true);
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_FALSE(a->hasPath());
  run(30);
  EXPECT_LT(glm::distance(a->transform().position(), p), 0.01f);

  // The same goes for the object being switched off, and destroyed.
  a->gameObject()->setActive(false);
  EXPECT_EQ(nav->activeAgentCount(), 0);
  a->gameObject()->setActive(true);
  run(1);
  EXPECT_EQ(nav->activeAgentCount(), 1);
  Destroy(a->gameObject());
  run(1);
  EXPECT_EQ(nav->activeAgentCount(), 0);
}

TEST_F(NavAgent, WarpAndTeleportMoveTheAgent) {
  NavMeshAgent* a = spawn({1.f, 0.f, 4.f});
  a->baseOffset = 0.9f;  // the object's origin sits at the capsule's centre
  ASSERT_TRUE(a->setDestination({5.f, 0.f, 4.f}));
  run(10);
  EXPECT_NEAR(a->transform().position().y, 0.9f, 0.05f);

  // Warp to the top storey: the path is dropped and the object is there at once.
  ASSERT_TRUE(a->warp({8.f, 6.f, 8.f}));
  EXPECT_FALSE(a->hasPath());
  EXPECT_LT(horizontalDistance(a->transform().position(), {8.f, 6.f, 8.f}), 0.01f);
  EXPECT_NEAR(a->transform().position().y, 6.9f, 0.05f);
  run(30);
  EXPECT_LT(horizontalDistance(a->transform().position(), {8.f, 6.f, 8.f}), 0.01f);
  EXPECT_NEAR(a->nextPosition().y, 6.f, 0.05f);

  // Nowhere near the mesh: refused, nothing moves.
  EXPECT_FALSE(a->warp({30.f, 0.f, 30.f}));
  EXPECT_LT(horizontalDistance(a->transform().position(), {8.f, 6.f, 8.f}), 0.01f);

  // Other code moving the object (a script's teleport) moves the agent with it.
  a->transform().setPosition({2.f, 3.9f, 8.f});
  run(5);
  EXPECT_LT(horizontalDistance(a->transform().position(), {2.f, 3.9f, 8.f}), 0.01f);
  EXPECT_NEAR(a->nextPosition().y, 3.f, 0.05f);
  ASSERT_TRUE(a->setDestination({2.f, 3.f, 9.f}));
  EXPECT_GT(runUntil([&] { return arrived(a); }, 5 * 60), 0);
}

TEST_F(NavAgent, FedVelocityMovesItAlongTheSurface) {
  // Root motion: the animation hands its movement to the agent as a velocity each frame.
  NavMeshAgent* a = spawn({8.f, 0.f, 4.f});
  for (int i = 0; i < 60; ++i) {
    a->setVelocity({1.f, 0.f, 0.f});
    engine.step(kFrame);
  }
  EXPECT_NEAR(a->transform().position().x, 9.f, 0.03f);
  EXPECT_NEAR(a->velocity().x, 1.f, 1e-4f);
  // Into the wall: the mesh edge holds it (the wall at x 11.8 minus the agent radius).
  for (int i = 0; i < 5 * 60; ++i) {
    a->setVelocity({1.f, 0.f, 0.f});
    engine.step(kFrame);
  }
  EXPECT_LT(a->transform().position().x, 11.55f);
  EXPECT_GT(a->transform().position().x, 11.3f);
  // A path keeps being planned under a fed velocity.
  ASSERT_TRUE(a->setDestination({7.f, 0.f, 4.f}));
  a->setVelocity(vec3::zero);
  run(1);
  EXPECT_TRUE(a->hasPath());
  EXPECT_LT(a->desiredVelocity().x, -1.f);
}

TEST_F(NavAgent, TurnsTowardItsVelocityAtItsAngularSpeed) {
  struct Case {
    bool updateRotation;
    float angularSpeed;
  };
  const Case cases[] = {{true, 120.f}, {true, 720.f}, {false, 120.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angularSpeed);
    NavMeshAgent* a = spawn({4.f, 0.f, 4.f});
    a->updateRotation = c.updateRotation;
    a->angularSpeed = c.angularSpeed;
    // Facing +z, sent toward +x: a quarter turn.
    ASSERT_TRUE(a->setDestination({10.f, 0.f, 4.f}));
    run(12);  // 0.2 s
    const float yaw = a->transform().eulerAngles().y;
    if (!c.updateRotation) {
      EXPECT_NEAR(Angle(a->transform().forward(), vec3::forward), 0.f, 0.01f);
    } else {
      EXPECT_LE(yaw, c.angularSpeed * 0.2f + 0.5f);
      run(60);
      EXPECT_LT(Angle(a->transform().forward(), vec3::right), 2.f);
    }
    Destroy(a->gameObject());
    run(1);
  }
}

TEST_F(NavAgent, WithoutUpdatePositionOnlyTheAgentMoves) {
  NavMeshAgent* a = spawn({1.f, 0.f, 4.f});
  a->updatePosition = false;
  ASSERT_TRUE(a->setDestination({5.f, 0.f, 4.f}));
  run(30);
  EXPECT_EQ(a->transform().position(), Vec3(1.f, 0.f, 4.f));
  EXPECT_GT(a->nextPosition().x, 2.f);
  // Switched back on, the object catches up with its agent (not the other way round).
  a->updatePosition = true;
  run(1);
  EXPECT_LT(horizontalDistance(a->transform().position(), a->nextPosition()), 1e-4f);
  EXPECT_GT(a->transform().position().x, 2.f);
}

TEST_F(NavAgent, PauseHoldsAgentsStill) {
  NavMeshAgent* a = spawn({1.f, 0.f, 4.f});
  ASSERT_TRUE(a->setDestination({5.f, 0.f, 4.f}));
  run(10);
  Time::setTimeScale(0.f);
  const Vec3 p = a->transform().position();
  run(60);
  EXPECT_EQ(a->transform().position(), p);
  Time::setTimeScale(1.f);
  run(10);
  EXPECT_GT(a->transform().position().x, p.x + 0.1f);
}

TEST_F(NavAgent, AgentsMadeBeforeTheMeshJoinWhenItIsBuilt) {
  // A scene's objects wake before its mesh is built; a rebuild places them again.
  Engine fresh;
  auto* m = fresh.module<NavMeshModule>();
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 150; ++i) {  // more than the crowd first holds
    GameObject* go = fresh.createGameObject("Walker");
    go->transform().setPosition({1.f + 0.07f * static_cast<float>(i % 140), 0.f, 4.f + 0.5f * static_cast<float>(i / 140)});
    agents.push_back(go->addComponent<NavMeshAgent>());
  }
  EXPECT_FALSE(agents[0]->isOnNavMesh());
  EXPECT_FALSE(agents[0]->setDestination({5.f, 0.f, 4.f}));
  ASSERT_TRUE(m->build(house::Geometry()));
  EXPECT_EQ(m->activeAgentCount(), 150);
  EXPECT_TRUE(agents[149]->setDestination({8.f, 0.f, 8.f}));
  // Rebuilding keeps walks going.
  ASSERT_TRUE(m->build(house::Geometry()));
  EXPECT_EQ(m->activeAgentCount(), 150);
  EXPECT_TRUE(agents[149]->pathPending() || agents[149]->hasPath());
  // Agents that join during play grow the crowd as they are placed.
  for (int i = 0; i < 200; ++i) {
    GameObject* go = fresh.createGameObject("Late");
    go->transform().setPosition({1.f + 0.05f * static_cast<float>(i % 100), 3.f, 4.f + 0.5f * static_cast<float>(i / 100)});
    go->addComponent<NavMeshAgent>();
  }
  for (int i = 0; i < 10; ++i) fresh.step(kFrame);
  EXPECT_EQ(m->activeAgentCount(), 350);
  EXPECT_TRUE(agents[149]->pathPending() || agents[149]->hasPath());
}

TEST_F(NavAgent, DebugViewDrawsTheMeshAndPaths) {
  NavMeshAgent* a = spawn({1.f, 0.f, 4.f});
  ASSERT_TRUE(a->setDestination({8.f, 3.f, 4.f}));
  DebugDraw::Clear();
  run(1);
  EXPECT_TRUE(DebugDraw::lines().empty());
  NavMeshModule::ToggleDebugView();
  EXPECT_TRUE(nav->debugView());
  DebugDraw::Clear();
  run(1);
  const std::size_t withPath = DebugDraw::lines().size();
  EXPECT_GT(withPath, static_cast<std::size_t>(nav->polygonCount()));
  a->resetPath();
  DebugDraw::Clear();
  run(1);
  EXPECT_LT(DebugDraw::lines().size(), withPath) << "the path's corners are gone";
  nav->setDebugView(false);
  DebugDraw::Clear();
  run(1);
  EXPECT_TRUE(DebugDraw::lines().empty());
}

}  // namespace

namespace {

TEST_F(NavAgent, FollowsATargetSetEveryFrame) {
  // The chase: the destination is the moving player's position, set again every frame. The agent
  // must keep closing in (not restart its path each frame) through a door and along the corridor.
  NavMeshAgent* a = spawn({2.f, 0.f, 4.f}, 3.f);
  const Vec3 legs[] = {{8.f, 0.9f, 4.f}, {9.f, 0.9f, 1.8f}, {3.f, 0.9f, 1.8f}};
  Vec3 target = legs[0];
  int leg = 1;
  int pendingRun = 0, longestPendingRun = 0;
  float closest = 1e9f;
  for (int frame = 0; frame < 12 * 60; ++frame) {
    if (leg < 3) {
      target = MoveTowards(target, legs[leg], 1.5f * static_cast<float>(kFrame));
      if (glm::distance(target, legs[leg]) < 1e-4f) ++leg;
    }
    ASSERT_TRUE(a->setDestination(target));
    engine.step(kFrame);
    pendingRun = a->pathPending() ? pendingRun + 1 : 0;
    longestPendingRun = std::max(longestPendingRun, pendingRun);
    if (leg == 3) closest = std::min(closest, horizontalDistance(a->transform().position(), target));
  }
  EXPECT_LT(closest, 0.1f);
  EXPECT_LE(longestPendingRun, 3);
}

TEST_F(NavAgent, FollowsATargetSetEveryFrameOnAnotherStorey) {
  // Too far for the crowd's quick search: the full path must get through although the target
  // moves (and is set again) every frame.
  NavMeshAgent* a = spawn({9.f, 0.f, 8.f}, 4.f);
  Vec3 target{10.f, 3.9f, 8.f};
  const Vec3 end{7.f, 3.9f, 8.f};
  float closest = 1e9f;
  for (int frame = 0; frame < 25 * 60; ++frame) {
    target = MoveTowards(target, end, 0.3f * static_cast<float>(kFrame));
    ASSERT_TRUE(a->setDestination(target));
    engine.step(kFrame);
    closest = std::min(closest, glm::distance(a->nextPosition() + Vec3(0.f, 0.9f, 0.f), target));
  }
  EXPECT_LT(closest, 0.2f) << "ended at " << a->nextPosition().x << ", " << a->nextPosition().y << ", "
                           << a->nextPosition().z;
}

TEST(NavMeshScene, ASceneLoadBuildsFromTheGeometrySource) {
  Engine engine;
  auto* nav = engine.module<NavMeshModule>();
  int calls = 0;
  auto programs = NavMeshModule::SetGeometrySource([&calls](NavInputGeometry& g) {
    ++calls;
    g.append(house::Geometry());
  });
  nav->sceneLoaded();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(nav->hasMesh());
  EXPECT_GT(nav->polygonCount(), 0);
  // Without a source a scene load leaves the mesh alone.
  NavMeshModule::SetGeometrySource(nullptr);
  nav->sceneLoaded();
  EXPECT_TRUE(nav->hasMesh());
  NavMeshModule::SetGeometrySource(std::move(programs));
}

}  // namespace

namespace {

// A hall of 4 x 4 m rooms with doors, split by a wall (x = 20, z 0..36) with no doors: two points
// a few metres apart across it are a long, many-polygon walk apart.
NavInputGeometry RoomGrid() {
  NavInputGeometry g;
  g.addBox({0.f, -0.2f, 0.f}, {40.f, 0.f, 40.f});
  auto wallZ = [&g](float x, float z0, float z1, bool doors) {
    float z = z0;
    for (float room = z0; doors && room < z1 - 1.f; room += 4.f) {
      g.addBox({x - 0.05f, 0.f, z}, {x + 0.05f, 2.8f, room + 1.3f});
      z = room + 2.7f;
    }
    g.addBox({x - 0.05f, 0.f, z}, {x + 0.05f, 2.8f, z1});
  };
  auto wallX = [&g](float z, float x0, float x1) {
    float x = x0;
    for (float room = x0; room < x1 - 1.f; room += 4.f) {
      g.addBox({x, 0.f, z - 0.05f}, {room + 1.3f, 2.8f, z + 0.05f});
      x = room + 2.7f;
    }
    g.addBox({x, 0.f, z - 0.05f}, {x1, 2.8f, z + 0.05f});
  };
  for (int k = 1; k < 10; ++k) {
    const float c = 4.f * static_cast<float>(k);
    if (k != 5) wallZ(c, 0.f, 40.f, true);
    wallX(c, 0.f, 40.f);
  }
  wallZ(20.f, 0.f, 36.f, false);
  return g;
}

TEST(NavAgentLongPaths, AMovingTargetAcrossAWallIsReached) {
  // The path around the wall takes the crowd several frames to plan; a destination set again
  // every frame must neither restart that search nor leave the agent at the wall.
  Engine engine;
  auto* nav = engine.module<NavMeshModule>();
  nav->settings().cellSize = 0.2f;
  ASSERT_TRUE(nav->build(RoomGrid()));
  GameObject* go = engine.createGameObject("Chaser");
  go->transform().setPosition({18.f, 0.f, 2.f});
  auto* a = go->addComponent<NavMeshAgent>();
  a->speed = 5.f;
  Vec3 target{22.f, 0.f, 2.f};
  float closest = 1e9f;
  for (int frame = 0; frame < 30 * 60; ++frame) {
    target.z = 2.f + 0.5f * std::sin(static_cast<float>(frame) * 0.05f);  // a fidgeting target
    ASSERT_TRUE(a->setDestination(target));
    engine.step(kFrame);
    closest = std::min(closest, horizontalDistance(a->nextPosition(), target));
  }
  EXPECT_LT(closest, 0.3f) << nav->polygonCount() << " polygons; ended at " << a->nextPosition().x << ", "
                           << a->nextPosition().z;
}

}  // namespace
