// The neighbor's debug overlay: off by default, "f4" switches it, and its lines show this frame's
// sight rays ending where they really hit.
#include <gtest/gtest.h>

#include "neighbor/neighbor_debug_view.h"
#include "platform/debug_draw.h"
#include "platform/input/input.h"
#include "tests/game/neighbor_scene.h"

using namespace hh;
using hh::test::NeighborScene;

namespace {

// The lines the overlay adds for the frame just stepped (the renderer clears them every frame,
// so they are drawn again here).
std::vector<DebugLine> OverlayLines(NeighborDebugView* view) {
  DebugDraw::Clear();
  view->LateUpdate();
  return DebugDraw::lines();
}

bool EndsNear(const DebugLine& l, const Vec3& origin, const Vec3& end, float tolerance) {
  return glm::distance(l.a, origin) < tolerance && glm::distance(l.b, end) < tolerance;
}

TEST(NeighborDebugView, F4ShowsTheSightRaysWhereTheyEnd) {
  struct Case {
    const char* what;
    bool wall;
    float endZ;  // where the deciding ray stops
    bool red;    // it ended on the player
  } cases[] = {{"player in sight", false, 7.6f, true}, {"wall in the way", true, 4.f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NeighborScene s;
    s.addPlayer(Vec3(0.f, 0.f, 8.f));
    s.addNeighbor(Vec3(0.f));
    if (c.wall) s.addWall({-2.f, 0.f, 4.f}, {2.f, 3.f, 4.3f});
    auto* view = s.brain->gameObject()->addComponent<NeighborDebugView>();
    s.step();
    EXPECT_FALSE(NeighborDebugView::shown);
    EXPECT_TRUE(OverlayLines(view).empty()) << "off by default";

    Input::SimulateKeyDown("f4");
    s.step();
    ASSERT_TRUE(NeighborDebugView::shown);
    EXPECT_TRUE(s.engine.module<NavMeshModule>()->debugView()) << "his path comes with it";
    const auto lines = OverlayLines(view);
    EXPECT_GT(lines.size(), 18u) << "the cone's fan and edges";
    const Vec3 origin(0.f, 1.f, 0.f), end(0.f, 1.f, c.endZ);
    int rays = 0, red = 0;
    for (const DebugLine& l : lines) {
      if (!EndsNear(l, origin, end, 0.1f)) continue;
      ++rays;
      red += l.color.x > 0.9f && l.color.y < 0.3f;
    }
    EXPECT_EQ(rays, 2) << "both rays stop at the same place";
    EXPECT_EQ(red, c.red ? 1 : 0) << "the deciding ray is red when it ends on the player";

    Input::SimulateKeyDown("f4");
    s.step();
    EXPECT_FALSE(NeighborDebugView::shown);
    EXPECT_FALSE(s.engine.module<NavMeshModule>()->debugView());
    EXPECT_TRUE(OverlayLines(view).empty());
  }
}

}  // namespace
