// The navigation mesh of the reference house: what gets built, and nearest-point sampling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/house_geometry.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_module.h"

using namespace hh;

namespace {

class NavHouse : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetObserver([this](std::string_view l) { log.emplace_back(l); });
    nav = engine.module<NavMeshModule>();
    ASSERT_NE(nav, nullptr);
    ASSERT_TRUE(nav->build(house::Geometry()));
  }
  void TearDown() override { Debug::SetObserver(nullptr); }

  Engine engine;
  NavMeshModule* nav = nullptr;
  std::vector<std::string> log;
};

TEST_F(NavHouse, HasPolygonsOnEveryStoreyAndLogsTheBuild) {
  // The benchmarks' fixed workload: exactly these boxes.
  EXPECT_EQ(house::Boxes().size(), 77u);
  int perStorey[house::kStoreys] = {0, 0, 0};
  for (const Vec3& c : nav->polygonCenters()) {
    int k = house::StoreyAt(c.y);
    if (k >= 0) ++perStorey[k];
  }
  for (int k = 0; k < house::kStoreys; ++k) EXPECT_GT(perStorey[k], 0) << "storey " << k;
  EXPECT_GT(nav->polygonCount(), 0);

  ASSERT_FALSE(log.empty());
  const std::string& line = log.back();
  EXPECT_EQ(line.rfind("NavMesh built in ", 0), 0u) << line;
  EXPECT_NE(line.find(std::to_string(nav->polygonCount()) + " polygons"), std::string::npos) << line;
}

TEST_F(NavHouse, StoreysAreConnectedByTheStairs) {
  // Every storey reaches every other one: a random point drawn from the ground floor's island
  // lands on all three storeys.
  std::uint32_t seed = 12345;
  auto rand01 = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.f;
  };
  bool seen[house::kStoreys] = {false, false, false};
  for (int i = 0; i < 400; ++i) {
    Vec3 p;
    ASSERT_TRUE(NavMesh::RandomReachablePoint({8.f, 0.f, 4.f}, p, rand01));
    int k = house::StoreyAt(p.y);
    if (k >= 0) seen[k] = true;
  }
  for (int k = 0; k < house::kStoreys; ++k) EXPECT_TRUE(seen[k]) << "storey " << k;
}

struct SampleCase {
  const char* what;
  Vec3 source;
  float maxDistance;
  bool found;
  float expectY;  // when found
};

TEST_F(NavHouse, SamplePositionFindsTheNearestPointWithinTheRadius) {
  const SampleCase cases[] = {
      {"above the ground floor snaps down", {8.f, 0.8f, 4.f}, 1.f, true, 0.f},
      {"above the first floor snaps down", {8.f, 3.9f, 4.f}, 1.f, true, 3.f},
      {"nearer the floor below than the one above", {8.f, 1.2f, 4.f}, 2.f, true, 0.f},
      {"nearer the floor above than the one below", {8.f, 4.6f, 4.f}, 2.f, true, 6.f},
      {"too high above the floor", {8.f, 1.5f, 4.f}, 1.f, false, 0.f},
      {"under the ceiling, a small radius reaches neither floor", {8.f, 1.9f, 4.f}, 1.f, false, 0.f},
      {"outside the house, too far", {20.f, 0.f, 4.f}, 3.f, false, 0.f},
      {"outside the house, within reach", {13.f, 0.f, 4.f}, 3.f, true, 0.f},
  };
  for (const SampleCase& c : cases) {
    SCOPED_TRACE(c.what);
    NavMeshHit hit;
    bool ok = NavMesh::SamplePosition(c.source, hit, c.maxDistance, NavAreas::Walkable);
    EXPECT_EQ(ok, c.found);
    EXPECT_EQ(hit.hit, c.found);
    if (!ok || !c.found) continue;
    EXPECT_NEAR(hit.position.y, c.expectY, 0.1f);
    EXPECT_LE(hit.distance, c.maxDistance);
    EXPECT_NEAR(hit.distance, glm::length(hit.position - c.source), 1e-4f);
    EXPECT_EQ(hit.mask, NavAreas::Walkable);
  }
}

TEST_F(NavHouse, SamplePositionHonoursTheAreaMaskAndBadInput) {
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({8.f, 0.5f, 4.f}, hit, 1.f, 0)) << "no area selected";
  EXPECT_TRUE(NavMesh::SamplePosition({8.f, 0.5f, 4.f}, hit, 1.f, NavAreas::AllAreas));
  EXPECT_FALSE(NavMesh::SamplePosition({8.f, 0.5f, 4.f}, hit, 0.f, NavAreas::AllAreas));
  EXPECT_FALSE(NavMesh::SamplePosition({8.f, 0.5f, 4.f}, hit, -1.f, NavAreas::AllAreas));
  EXPECT_FALSE(NavMesh::SamplePosition({NAN, 0.5f, 4.f}, hit, 1.f, NavAreas::AllAreas));
}

TEST(NavMeshBuild, EmptyOrBrokenGeometryFailsWithALogLine) {
  Engine engine;
  auto* nav = engine.module<NavMeshModule>();
  std::vector<std::string> log;
  Debug::SetObserver([&log](std::string_view l) { log.emplace_back(l); });

  NavInputGeometry broken;
  broken.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  broken.indices = {0, 1, 7};
  NavInputGeometry wall;  // a thin upright box: nothing to stand on
  wall.addBox({0, 0, 0}, {0.1f, 3.f, 4.f});

  NavInputGeometry empty;
  for (const NavInputGeometry* g : {&broken, &wall, &empty}) {
    log.clear();
    EXPECT_FALSE(nav->build(*g));
    EXPECT_FALSE(nav->hasMesh());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("NavMesh build failed: ", 0), 0u) << log[0];
  }
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({0.f, 0.f, 0.f}, hit, 5.f, NavAreas::AllAreas));
  Debug::SetObserver(nullptr);
}

}  // namespace

namespace {

TEST(NavMeshBuild, TurnedBoxesAreWalkableOnTopUpToTheSlopeLimit) {
  // Colliders come as turned boxes: whichever way a box is turned, its upward face is what
  // counts, and only while it is no steeper than the 45 degree limit. Blocks are thick, so the
  // face below lies beyond climbing reach and cannot pass for the top; the tilted ones are thin
  // slabs, so their edges are too narrow to stand on.
  struct Case {
    const char* what;
    Quat rotation;
    float halfHeight;
    bool walkable;
  };
  const Case cases[] = {
      {"level", QuatIdentity(), 0.5f, true},
      {"turned about up", AngleAxis(37.f, vec3::up), 0.5f, true},
      {"upside down", AngleAxis(180.f, vec3::right), 0.5f, true},
      {"on its side, then level again", AngleAxis(90.f, vec3::forward) * AngleAxis(90.f, vec3::forward), 0.5f, true},
      {"tilted 30 degrees", AngleAxis(30.f, vec3::right), 0.05f, true},
      {"tilted 60 degrees", AngleAxis(60.f, vec3::right), 0.05f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    auto* nav = engine.module<NavMeshModule>();
    NavInputGeometry g;
    g.addOrientedBox({0.f, 0.f, 0.f}, {3.f, c.halfHeight, 3.f}, c.rotation);
    EXPECT_EQ(nav->build(g), c.walkable);
    // Straight above the centre the top face is at most 0.58 m up.
    NavMeshHit hit;
    EXPECT_EQ(NavMesh::SamplePosition({0.f, 0.8f, 0.f}, hit, 0.9f, NavAreas::AllAreas), c.walkable);
  }
}

}  // namespace

namespace {

TEST(NavMeshBuild, AnAgentFitsUnderACeilingAsHighAsItIsTall) {
  struct Case {
    float ceiling;  // m above the floor
    bool walkable;
  };
  const Case cases[] = {{1.7f, false}, {1.75f, false}, {1.8f, true}, {1.85f, true}, {2.5f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ceiling);
    Engine engine;
    auto* nav = engine.module<NavMeshModule>();
    ASSERT_EQ(nav->settings().agentHeight, 1.8f);
    NavInputGeometry g;
    g.addBox({0.f, -0.2f, 0.f}, {6.f, 0.f, 6.f});
    g.addBox({2.f, c.ceiling, 2.f}, {4.f, c.ceiling + 0.2f, 4.f});  // a low ceiling over the middle
    ASSERT_TRUE(nav->build(g));
    NavMeshHit hit;
    EXPECT_EQ(NavMesh::SamplePosition({3.f, 0.1f, 3.f}, hit, 0.2f, NavAreas::AllAreas), c.walkable);
  }
}

}  // namespace
