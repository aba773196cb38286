// The navigation module: one navigation mesh built from the scene's static geometry, and one crowd
// that steers every enabled NavMeshAgent over it. Main thread only.
//
// The mesh is rebuilt when a scene has loaded, from the geometry source (set once by whoever owns
// the static colliders). Tests and tools call build() directly. Every build logs one line:
//   "NavMesh built in 4.2 ms: 312 polygons"
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_mesh.h"

namespace hh {

class NavMeshAgent;

class NavMeshModule : public EngineModule {
 public:
  explicit NavMeshModule(Engine& engine);
  ~NavMeshModule() override;

  // Fills the geometry the mesh is built from when a scene has loaded (static level triangles).
  // Program-wide; set before scenes load. Without a source, scene loads build nothing.
  // Returns the source it replaces, so a test can put the program's own back.
  static std::function<void(NavInputGeometry&)> SetGeometrySource(std::function<void(NavInputGeometry&)> source);

  // Agents move before animation steps, so root motion and animation see this frame's positions.
  int order() const override { return 10; }
  void animate(float dt) override;
  void sceneLoaded() override;

  // Replaces the mesh with one built from `geometry` with settings(); agents are placed again
  // on the new mesh (their destinations are asked for again). False, with the old mesh dropped
  // and a log line saying why, when nothing walkable comes out.
  bool build(const NavInputGeometry& geometry);
  void clear();
  NavMeshSettings& settings() { return settings_; }

  bool hasMesh() const;
  int polygonCount() const;
  double lastBuildMilliseconds() const { return lastBuildMs_; }
  // Centre of every polygon (for checks and overlays).
  std::vector<Vec3> polygonCenters() const;

  bool samplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance, int areaMask) const;
  bool randomReachablePoint(const Vec3& from, Vec3& out, const std::function<float()>& rand01) const;

  // Overlay of the mesh's polygon edges and each agent's path corners, added to DebugDraw every
  // frame while on. The key binding calls ToggleDebugView on the running engine's module.
  void setDebugView(bool on) { debugView_ = on; }
  bool debugView() const { return debugView_; }
  static void ToggleDebugView();

  // Agents currently in the crowd.
  int activeAgentCount() const;

 private:
  friend class NavMeshAgent;
  struct Impl;

  // Agent bookkeeping, called by NavMeshAgent.
  void enableAgent(NavMeshAgent* a);
  void disableAgent(NavMeshAgent* a);
  bool ensurePlaced(NavMeshAgent* a);
  bool placeAgent(NavMeshAgent* a, const Vec3& feet);
  void removeFromCrowd(NavMeshAgent* a);
  bool requestDestination(NavMeshAgent* a, const Vec3& target);
  void resetAgentPath(NavMeshAgent* a);
  bool warpAgent(NavMeshAgent* a, const Vec3& position);
  void syncParams(NavMeshAgent* a, bool force);
  float agentRemaining(const NavMeshAgent* a) const;
  bool agentPathPending(const NavMeshAgent* a) const;
  bool agentPathValid(const NavMeshAgent* a) const;
  bool agentPartial(const NavMeshAgent* a) const;
  Vec3 agentVelocity(const NavMeshAgent* a) const;
  Vec3 agentDesiredVelocity(const NavMeshAgent* a) const;
  Vec3 agentPosition(const NavMeshAgent* a) const;
  void rebuildCrowd(int capacity);
  void drawDebug() const;

  Engine& engine_;
  NavMeshSettings settings_;
  std::unique_ptr<Impl> impl_;
  std::vector<NavMeshAgent*> agents_;  // every enabled agent, placed or not
  double lastBuildMs_ = 0.0;
  bool debugView_ = false;
};

}  // namespace hh
