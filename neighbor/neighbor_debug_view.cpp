/*
 * Draws the neighbor's state over the game from what NeighborControl leaves in its public fields,
 * without changing any of them. Update handles the key, LateUpdate draws the lines after the
 * brain's Update has filled lastSight, and OnGUI prints the text line. All instances share one
 * shown flag, and an object without a NeighborControl draws nothing.
 */
#include "neighbor/neighbor_debug_view.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "neighbor/neighbor_control.h"
#include "platform/debug_draw.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/nav/nav_mesh_module.h"
#include "platform/reflect.h"
#include "platform/render/camera.h"
#include "platform/time.h"
#include "platform/ui/gui.h"

namespace hh {

namespace {
constexpr Vec4 kCone{0.9f, 0.8f, 0.2f, 1.f};
constexpr Vec4 kPresence{0.6f, 0.6f, 0.6f, 1.f};
constexpr Vec4 kSawPlayer{1.f, 0.15f, 0.1f, 1.f};
constexpr Vec4 kSawOther{0.2f, 0.6f, 1.f, 1.f};
constexpr Vec4 kMissed{0.4f, 0.4f, 0.4f, 0.5f};
constexpr Vec4 kPath{0.2f, 1.f, 0.3f, 1.f};

void Cross(const Vec3& p, float size, const Vec4& c) {
  DebugDraw::Line(p - Vec3(size, 0, 0), p + Vec3(size, 0, 0), c);
  DebugDraw::Line(p - Vec3(0, 0, size), p + Vec3(0, 0, size), c);
  DebugDraw::Line(p, p + Vec3(0, size * 2.f, 0), c);
}
}  // namespace

// The key is read once per frame even with several neighbors: only the first one toggles.
void NeighborDebugView::Update() {
  // Shared by all instances; without it two neighbors would flip shown twice in one frame and
  // leave it unchanged. The initial value is the largest 64-bit number, so it matches no early
  // frame.
  static std::uint64_t toggledAt = ~std::uint64_t{0};
  if (toggledAt == Time::frameCount()) return;
  if (Input::GetKeyDown("f4")) {
    shown = !shown;
    toggledAt = Time::frameCount();
    // His path's corners come from the navigation view, which goes on and off with this one.
    if (auto* nav = Engine::current().module<NavMeshModule>()) nav->setDebugView(shown);
  }
}

void NeighborDebugView::LateUpdate() {
  if (!shown) return;
  auto* brain = getComponent<NeighborControl>();
  if (!brain) return;
  const NeighborControl::SightTrace& s = brain->lastSight;
  const Vec3 origin = transform().position() + vec3::up;
  const float reach = brain->sightDistance;

  // The cone is the horizontal fan of headings he can see in (half the view angle each side).
  const float half = NeighborControl::kViewAngle * 0.5f;
  const Vec3 fwd = transform().forward();
  Vec3 prev = origin + AngleAxis(-half, vec3::up) * fwd * reach;
  DebugDraw::Line(origin, prev, kCone);
  // Sixteen chords approximate the arc. Each spans 161 / 16, about 10.06 degrees, so the headings
  // run from -80.5 through -70.4 and on to +80.5.
  for (int i = 1; i <= 16; ++i) {
    const float a = -half + NeighborControl::kViewAngle * static_cast<float>(i) / 16.f;
    const Vec3 p = origin + AngleAxis(a, vec3::up) * fwd * reach;
    DebugDraw::Line(prev, p, kCone);
    prev = p;
  }
  DebugDraw::Line(origin, prev, kCone);

  // The trace keeps its old content when the brain ran no test, for example with no player, so
  // only one stamped with this frame is drawn.
  if (s.ran && s.frame == Time::frameCount()) {
    const Vec3 lift(0.f, 0.03f, 0.f);  // keeps the two rays apart on screen
    DebugDraw::Line(s.origin, s.presenceHit ? s.presencePoint : s.origin + s.direction * reach,
                    s.presenceHit ? kPresence : kMissed);
    // The brain casts the second ray only after the first has hit, so otherwise there is nothing
    // more to draw.
    if (s.presenceHit) {
      const Vec3 end = s.sightHit ? s.sightPoint : s.origin + s.direction * reach;
      DebugDraw::Line(s.origin + lift, end + lift, !s.sightHit ? kMissed : s.sawPlayer ? kSawPlayer : kSawOther);
      if (s.sightHit) Cross(s.sightPoint, 0.1f, s.sawPlayer ? kSawPlayer : kSawOther);
    }
  }

  if (brain->navAgent && brain->navAgent->hasPath()) {
    const Vec3 dest = brain->navAgent->destination();
    DebugDraw::Line(transform().position(), dest, kPath);
    Cross(dest, 0.25f, kPath);
  }
}

void NeighborDebugView::OnGUI() {
  if (!shown) return;
  auto* brain = getComponent<NeighborControl>();
  if (!brain) return;
  char line[160];
  // With the window closing at 23.5 s and the time at 20 s this is 3.5. The max avoids a negative
  // figure if the time has passed but isChasing is not cleared yet.
  const float left = brain->isChasing ? std::max(0.f, brain->chaseEndsAt - Time::time()) : 0.f;
  // snprintf cuts a long object name off at the buffer's end instead of writing past it.
  std::snprintf(line, sizeof line, "%s  chase %s %.1f s  view %.1f deg%s%s%s  floor %d", name().c_str(),
                brain->isChasing ? "open" : "closed", static_cast<double>(left),
                static_cast<double>(brain->lastSight.viewAngle), brain->isDizzy ? "  dizzy" : "",
                brain->isWaiting ? "  waiting" : "", brain->isPursuing ? "  pursuing" : "", brain->currentFloor);
  GUIStyle style;
  style.fontSize = 16;
  style.color = brain->isChasing ? Vec4(1.f, 0.3f, 0.2f, 1.f) : Vec4(1.f, 1.f, 0.6f, 1.f);
  GUI::Label(Rect{10.f, 40.f, 600.f, 24.f}, line, style);
}

HH_COMPONENT(NeighborDebugView) {}

}  // namespace hh
