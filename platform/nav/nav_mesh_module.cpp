/*
 * Keeps the navigation mesh of the running level, answers point queries on it and moves agents
 * over it with a Detour crowd. A scene load gathers triangles, builds the mesh, then the query,
 * the island table and the crowd, and puts registered agents back. After that animate() places
 * waiting agents, updates the crowd, applies fed velocities and deferred destinations, stops
 * arrivals and writes transforms. An agent is tied to the crowd by crowdIndex_, where -1 means not
 * placed, so code that replaces or frees the crowd must first reset those indices.
 */
#include "platform/nav/nav_mesh_module.h"

#include <utility>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/debug_draw.h"
#include "platform/log.h"
#include "platform/nav/nav_builder.h"
#include "platform/nav/nav_mesh_agent.h"

namespace hh {

HH_ENGINE_MODULE(NavMeshModule);

namespace {

constexpr int kInitialCrowdCapacity = 128;
constexpr int kMaxStraightCorners = 256;
// How far from a requested point (a destination, an agent's feet) the mesh may be, in metres.
// Vertically this stays well under a storey so nothing lands on the floor above or below.
constexpr float kDestinationReach = 2.f;
constexpr float kPlacementReachUp = 1.f;
// With no stopping distance an agent stops this close to its destination: the crowd slows down
// near the end of a path and would otherwise creep toward it for a long time.
constexpr float kArriveEpsilon = 0.02f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// A destination that moves less than this (m) keeps its path: the path's end slides after it.
constexpr float kSlideReach = 1.f;

// One source for the whole process, made on first use, so it can be set before a module exists and
// outlives it.
std::function<void(NavInputGeometry&)>& geometrySource() {
  static std::function<void(NavInputGeometry&)> source;
  return source;
}

// findRandomPoint takes a plain function; the caller's generator is reached through this.
thread_local const std::function<float()>* t_rand01 = nullptr;
float callRand01() {
  float v = t_rand01 ? (*t_rand01)() : 0.f;
  return std::clamp(v, 0.f, 0.99999f);
}

Vec3 toVec(const float* p) { return Vec3(p[0], p[1], p[2]); }

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool isPending(unsigned char state) {
  return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Turns `from` toward `to` by at most `maxDegrees`.
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  // The absolute value treats q and -q as the same rotation, and the cap at 1 keeps a rounded-up
  // dot product from turning acos into NaN.
  float d = std::min(1.f, std::abs(glm::dot(from, to)));
  float angle = 2.f * std::acos(d) * kRad2Deg;
  // Also avoids dividing by a zero angle below. With 90 degrees to go and 2 allowed, the blend
  // factor there is 2 / 90, about 0.022.
  if (angle < 1e-3f) return to;
  return Slerp(from, to, std::min(1.f, maxDegrees / angle));
}

// The crowd's view of an agent's tuning.
dtCrowdAgentParams crowdParams(NavMeshAgent* a, int priority, int avoidance) {
  dtCrowdAgentParams p;
  std::memset(&p, 0, sizeof(p));
  p.radius = std::max(0.01f, a->radius);
  p.height = std::max(0.01f, a->height);
  p.maxAcceleration = std::max(0.f, a->acceleration);
  // A stopped agent gets a top speed of 0 rather than losing its target, so the crowd brakes it
  // and the path survives.
  p.maxSpeed = a->isStopped ? 0.f : std::max(0.f, a->speed);
  p.pathOptimizationRange = p.radius * 30.f;
  // Important agents (priority 0) hold their line; the others steer out of their way.
  p.separationWeight = 3.f * static_cast<float>(priority) / 99.f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (avoidance > 0) {
    p.collisionQueryRange = p.radius * 12.f;
    p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // Types 1 to 4 select the presets 0 to 3 that rebuildCrowd() installs; 0 takes the other
    // branch.
    p.obstacleAvoidanceType = static_cast<unsigned char>(avoidance - 1);
  } else {
    // No neighbours in range: the crowd neither steers nor pushes this agent.
    p.collisionQueryRange = 0.01f;
  }
  p.queryFilterType = 0;
  p.userData = a;
  return p;
}

}  // namespace

struct NavMeshModule::Impl {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  int crowdCapacity = 0;
  int polygons = 0;
  std::vector<int> island;  // per polygon of the single tile: index of its connected piece
  dtQueryFilter walkFilter;

  ~Impl() { release(); }
  // The crowd and the query point into the mesh, so they are freed before it. Agents keep their
  // crowd indices unless the caller has reset them, as clear() does.
  void release() {
    dtFreeCrowd(crowd);
    crowd = nullptr;
    dtFreeNavMeshQuery(query);
    query = nullptr;
    dtFreeNavMesh(mesh);
    mesh = nullptr;
    polygons = 0;
    island.clear();
  }
  // The builder makes a single tile, so it is at index 0. The cast selects the public const
  // overload of getTile().
  const dtMeshTile* tile() const { return mesh ? static_cast<const dtNavMesh*>(mesh)->getTile(0) : nullptr; }
  int islandOf(dtPolyRef ref) const {
    unsigned int ip = mesh->decodePolyIdPoly(ref);
    return ip < island.size() ? island[ip] : -1;
  }

  // Flood fill over polygon links so "reachable" is a table look-up.
  void computeIslands() {
    const dtMeshTile* t = tile();
    // -1 marks a polygon not yet visited. The links followed below exist only after the mesh was
    // initialised with its tile.
    island.assign(t ? static_cast<std::size_t>(t->header->polyCount) : 0, -1);
    int next = 0;
    std::vector<int> stack;
    for (std::size_t start = 0; start < island.size(); ++start) {
      if (island[start] >= 0) continue;
      island[start] = next;
      stack.assign(1, static_cast<int>(start));
      while (!stack.empty()) {
        int i = stack.back();
        stack.pop_back();
        const dtPoly& p = t->polys[i];
        for (unsigned int k = p.firstLink; k != DT_NULL_LINK; k = t->links[k].next) {
          unsigned int j = mesh->decodePolyIdPoly(t->links[k].ref);
          // Numbering a polygon when it is pushed, not when it is popped, puts it on the stack
          // once at most. Polygons 0, 1 and 2 linked in a chain with 3 apart give the table 0, 0,
          // 0, 1.
          if (j < island.size() && island[j] < 0) {
            island[j] = next;
            stack.push_back(static_cast<int>(j));
          }
        }
      }
      ++next;
    }
  }

  dtCrowdAgent* agent(const NavMeshAgent* a) const;
};

NavMeshModule::NavMeshModule(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
  impl_->walkFilter.setIncludeFlags(0xffff);
  impl_->walkFilter.setExcludeFlags(0);
}

NavMeshModule::~NavMeshModule() {
  // Registered agents may outlive the module; without this their later OnDisable or destructor
  // would call into a dead object.
  for (NavMeshAgent* a : agents_) {
    a->module_ = nullptr;
    a->crowdIndex_ = -1;
    a->registered_ = false;
  }
}

std::function<void(NavInputGeometry&)> NavMeshModule::SetGeometrySource(std::function<void(NavInputGeometry&)> source) {
  return std::exchange(geometrySource(), std::move(source));
}

void NavMeshModule::ToggleDebugView() {
  if (Engine* e = Engine::currentOrNull())
    if (auto* m = e->module<NavMeshModule>()) m->setDebugView(!m->debugView());
}

bool NavMeshModule::hasMesh() const { return impl_->mesh != nullptr; }
int NavMeshModule::polygonCount() const { return impl_->polygons; }

int NavMeshModule::activeAgentCount() const {
  int n = 0;
  for (NavMeshAgent* a : agents_) n += a->crowdIndex_ >= 0 ? 1 : 0;
  return n;
}

// ---------------------------------------------------------------------------------------------
// Building

void NavMeshModule::sceneLoaded() {
  // Without a source the current mesh stays as it is, whereas a source that yields no triangles
  // clears it.
  if (!geometrySource()) return;
  NavInputGeometry g;
  geometrySource()(g);
  if (g.empty()) {
    // Menus and loading screens have nothing to walk on.
    clear();
    return;
  }
  build(g);
}

void NavMeshModule::clear() {
  for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
  impl_->release();
}

bool NavMeshModule::build(const NavInputGeometry& geometry) {
  // The new mesh is built while the old one is still in place, but a failure does not bring the
  // old one back: clear() runs either way.
  NavBuildResult r = BuildSoloNavMesh(geometry, settings_);
  lastBuildMs_ = r.milliseconds;

  // Agents go back to where they stood (in world terms) once the new mesh is in.
  std::vector<Vec3> standing;
  standing.reserve(agents_.size());
  // Has to happen before clear(), after which agentPosition() can only read the transform.
  for (NavMeshAgent* a : agents_) standing.push_back(agentPosition(a));
  clear();
  if (!r.mesh) {
    Debug::LogWarning("NavMesh build failed: " + r.error);
    return false;
  }
  impl_->mesh = r.mesh;
  impl_->polygons = r.polygons;
  impl_->query = dtAllocNavMeshQuery();
  if (!impl_->query || dtStatusFailed(impl_->query->init(impl_->mesh, 2048))) {
    impl_->release();
    Debug::LogWarning("NavMesh build failed: query init");
    return false;
  }
  impl_->computeIslands();
  Debug::Logf("NavMesh built in {:.1f} ms: {} polygons", r.milliseconds, r.polygons);

  // Leaves room for twice the agents: 30 give the minimum of 128, 100 give 200. clear() has reset
  // the indices, so rebuildCrowd() finds nobody to carry over and the loop below does the placing.
  rebuildCrowd(std::max(kInitialCrowdCapacity, static_cast<int>(agents_.size()) * 2));
  for (std::size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent* a = agents_[i];
    Vec3 dest = a->destination_;
    bool wanted = a->hasDestination_ && !a->arrived_;
    // Cleared first so that an agent that cannot be placed, or whose target is off the new mesh,
    // ends without a destination. One that had already arrived is not sent off again.
    a->hasDestination_ = false;
    a->arrived_ = false;
    if (placeAgent(a, standing[i]) && wanted) requestDestination(a, dest);
  }
  return true;
}

std::vector<Vec3> NavMeshModule::polygonCenters() const {
  std::vector<Vec3> out;
  const dtMeshTile* t = impl_->tile();
  if (!t) return out;
  for (int i = 0; i < t->header->polyCount; ++i) {
    const dtPoly& p = t->polys[i];
    if (p.getType() != DT_POLYTYPE_GROUND || p.vertCount == 0) continue;
    Vec3 c(0.f);
    for (int j = 0; j < p.vertCount; ++j) c += toVec(&t->verts[p.verts[j] * 3]);
    out.push_back(c / static_cast<float>(p.vertCount));
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Queries

bool NavMeshModule::samplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance, int areaMask) const {
  // Reset up front so that the failure returns below leave a cleared hit.
  hit = NavMeshHit{};
  // The negated comparison also turns away a NaN distance.
  if (!impl_->query || !finite(source) || !(maxDistance > 0.f) || !std::isfinite(maxDistance)) return false;
  dtQueryFilter filter;
  // Area bits can serve as polygon flags because the builder sets flag bit 0 for area 0. AllAreas
  // (-1) becomes 0xffff, and a mask of 0 matches nothing.
  filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
  filter.setExcludeFlags(0);
  const float ext[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(impl_->query->findNearestPoly(&source.x, ext, &filter, &ref, nearest)) || !ref) return false;
  Vec3 p = toVec(nearest);
  // A point off by 0.9 m on each axis fits a box of 1 m but is about 1.56 m away.
  float d = glm::length(p - source);
  // The search box reaches into its corners; only the sphere counts.
  if (d > maxDistance) return false;
  unsigned char area = 0;
  impl_->mesh->getPolyArea(ref, &area);
  hit.position = p;
  hit.distance = d;
  hit.mask = 1 << area;
  hit.hit = true;
  return true;
}

bool NavMeshModule::randomReachablePoint(const Vec3& from, Vec3& out, const std::function<float()>& rand01) const {
  if (!impl_->query || !finite(from)) return false;
  const float ext[3] = {kDestinationReach, kPlacementReachUp, kDestinationReach};
  dtPolyRef fromRef = 0;
  float nearest[3];
  impl_->query->findNearestPoly(&from.x, ext, &impl_->walkFilter, &fromRef, nearest);
  if (!fromRef) return false;
  // Points on other islands are thrown away and drawn again, which keeps the accepted ones uniform
  // over this island. One that holds a tenth of the area is missed by all 32 tries about 3 % of
  // the time.
  const int want = impl_->islandOf(fromRef);
  t_rand01 = &rand01;
  bool found = false;
  // Points land on polygons by area; a few tries find the caller's island unless it is tiny.
  for (int attempt = 0; attempt < 32 && !found; ++attempt) {
    dtPolyRef ref = 0;
    float pt[3];
    if (dtStatusFailed(impl_->query->findRandomPoint(&impl_->walkFilter, callRand01, &ref, pt)) || !ref) break;
    if (impl_->islandOf(ref) == want) {
      out = toVec(pt);
      found = true;
    }
  }
  // The pointer refers to the caller's object and must not survive the call.
  t_rand01 = nullptr;
  return found;
}

bool NavMesh::SamplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
  Engine* e = Engine::currentOrNull();
  NavMeshModule* m = e ? e->module<NavMeshModule>() : nullptr;
  if (!m) {
    hit = NavMeshHit{};
    return false;
  }
  return m->samplePosition(source, hit, maxDistance, areaMask);
}

bool NavMesh::RandomReachablePoint(const Vec3& from, Vec3& out, const std::function<float()>& rand01) {
  Engine* e = Engine::currentOrNull();
  NavMeshModule* m = e ? e->module<NavMeshModule>() : nullptr;
  return m && m->randomReachablePoint(from, out, rand01);
}

// ---------------------------------------------------------------------------------------------
// Agents

dtCrowdAgent* NavMeshModule::Impl::agent(const NavMeshAgent* a) const {
  if (!crowd || a->crowdIndex_ < 0) return nullptr;
  dtCrowdAgent* ag = crowd->getEditableAgent(a->crowdIndex_);
  return ag && ag->active ? ag : nullptr;
}

void NavMeshModule::rebuildCrowd(int capacity) {
  // Agents in the old crowd keep their place and their walk.
  struct Kept {
    NavMeshAgent* agent;
    Vec3 position;
    Vec3 destination;
    bool walking;
  };
  std::vector<Kept> kept;
  for (NavMeshAgent* a : agents_) {
    if (a->crowdIndex_ < 0) continue;
    kept.push_back({a, agentPosition(a), a->destination_, a->hasDestination_ && !a->arrived_});
    a->crowdIndex_ = -1;
  }
  dtFreeCrowd(impl_->crowd);
  impl_->crowd = nullptr;
  impl_->crowdCapacity = 0;
  if (!impl_->mesh) return;

  dtCrowd* crowd = dtAllocCrowd();
  const float maxRadius = std::max(1.f, settings_.agentRadius * 2.f);
  if (!crowd || !crowd->init(capacity, maxRadius, impl_->mesh)) {
    dtFreeCrowd(crowd);
    Debug::LogWarning("NavMesh: the crowd could not be created");
    return;
  }
  // Avoidance presets low, medium, good, high (agents' obstacleAvoidanceType 1..4): more
  // sampled directions and refinement steps cost more per agent.
  const unsigned char presets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
  for (int i = 0; i < 4; ++i) {
    dtObstacleAvoidanceParams oap;
    // Starts from the crowd's first preset for the fields not set here. Overwriting preset 0 in
    // the first round does not matter, as the later rounds replace the same four fields.
    std::memcpy(&oap, crowd->getObstacleAvoidanceParams(0), sizeof(oap));
    oap.velBias = 0.5f;
    oap.adaptiveDivs = presets[i][0];
    oap.adaptiveRings = presets[i][1];
    oap.adaptiveDepth = presets[i][2];
    crowd->setObstacleAvoidanceParams(i, &oap);
  }
  // Filter 0 is the one crowdParams() selects; it is opened like walkFilter so that the crowd and
  // the direct queries accept the same polygons.
  crowd->getEditableFilter(0)->setIncludeFlags(0xffff);
  crowd->getEditableFilter(0)->setExcludeFlags(0);
  // Installed before the loop because placeAgent() works on impl_->crowd. Carried-over agents
  // start again from rest and plan their path anew.
  impl_->crowd = crowd;
  impl_->crowdCapacity = capacity;

  for (Kept& k : kept) {
    k.agent->hasDestination_ = false;
    k.agent->arrived_ = false;
    if (placeAgent(k.agent, k.position) && k.walking) requestDestination(k.agent, k.destination);
  }
}

void NavMeshModule::enableAgent(NavMeshAgent* a) {
  // Registration only: a place on the mesh is found later by ensurePlaced(), so an agent may be
  // enabled before any mesh exists.
  if (a->registered_) return;
  a->registered_ = true;
  a->module_ = this;
  a->crowdIndex_ = -1;
  a->hasDestination_ = false;
  a->arrived_ = false;
  a->velocityOverride_ = false;
  a->deferredTarget_ = false;
  a->wroteTransform_ = false;
  agents_.push_back(a);
}

void NavMeshModule::disableAgent(NavMeshAgent* a) {
  if (!a->registered_) return;
  removeFromCrowd(a);
  a->registered_ = false;
  a->hasDestination_ = false;
  a->arrived_ = false;
  agents_.erase(std::remove(agents_.begin(), agents_.end(), a), agents_.end());
}

void NavMeshModule::removeFromCrowd(NavMeshAgent* a) {
  if (impl_->crowd && a->crowdIndex_ >= 0) impl_->crowd->removeAgent(a->crowdIndex_);
  a->crowdIndex_ = -1;
}

bool NavMeshModule::ensurePlaced(NavMeshAgent* a) {
  if (a->crowdIndex_ >= 0) return true;
  if (!a->registered_ || !impl_->crowd) return false;
  // Feet are the origin minus the offset, the reverse of what animate() writes: an origin at y =
  // 1.5 with baseOffset 1 looks at y = 0.5.
  return placeAgent(a, a->transform().position() - vec3::up * a->baseOffset);
}

bool NavMeshModule::placeAgent(NavMeshAgent* a, const Vec3& feet) {
  if (!impl_->crowd || !finite(feet)) return false;
  const float reach = std::max(1.f, 2.f * a->radius);
  const float ext[3] = {reach, kPlacementReachUp, reach};
  dtPolyRef ref = 0;
  float nearest[3];
  impl_->query->findNearestPoly(&feet.x, ext, &impl_->walkFilter, &ref, nearest);
  if (!ref) {
    // Lazy placement retries each step, so the flag limits the warning to one until a placement
    // succeeds.
    if (!a->placementFailed_)
      Debug::LogWarning("NavMeshAgent on '" + a->gameObject()->path() + "' is not close enough to the NavMesh");
    a->placementFailed_ = true;
    return false;
  }
  const dtCrowdAgentParams params =
      crowdParams(a, std::clamp(a->avoidancePriority, 0, 99), std::clamp(a->obstacleAvoidanceType, 0, 4));
  int idx = impl_->crowd->addAgent(nearest, &params);
  // A negative index means the crowd is full. This agent still has index -1 and is left out of the
  // rebuild, and `nearest` stays valid because the mesh does not change.
  if (idx < 0) {
    rebuildCrowd(impl_->crowdCapacity * 2);
    if (!impl_->crowd) return false;
    idx = impl_->crowd->addAgent(nearest, &params);
    if (idx < 0) return false;
  }
  a->crowdIndex_ = idx;
  // addAgent() searches the mesh by itself and marks the agent invalid if it finds nothing. The
  // index is stored above so that removeFromCrowd() can free the slot.
  if (impl_->crowd->getAgent(idx)->state == DT_CROWDAGENT_STATE_INVALID) {
    removeFromCrowd(a);
    return false;
  }
  a->placementFailed_ = false;
  // Stops animate() from comparing the transform with a position written before this placement.
  a->wroteTransform_ = false;
  syncParams(a, true);
  return true;
}

void NavMeshModule::syncParams(NavMeshAgent* a, bool force) {
  if (!impl_->crowd || a->crowdIndex_ < 0) return;
  const int priority = std::clamp(a->avoidancePriority, 0, 99);
  const int avoidance = std::clamp(a->obstacleAvoidanceType, 0, 4);
  // The remembered priority and avoidance are the clamped values, so a priority of 150 compares as
  // 99 and is not resent each step. `force` is for a fresh slot, as the remembered values may
  // belong to an earlier one.
  if (!force && a->appliedSpeed_ == a->speed && a->appliedAcceleration_ == a->acceleration &&
      a->appliedRadius_ == a->radius && a->appliedHeight_ == a->height && a->appliedPriority_ == priority &&
      a->appliedAvoidance_ == avoidance && a->appliedStopped_ == a->isStopped)
    return;
  const dtCrowdAgentParams p = crowdParams(a, priority, avoidance);
  impl_->crowd->updateAgentParameters(a->crowdIndex_, &p);
  a->appliedSpeed_ = a->speed;
  a->appliedAcceleration_ = a->acceleration;
  a->appliedRadius_ = a->radius;
  a->appliedHeight_ = a->height;
  a->appliedPriority_ = priority;
  a->appliedAvoidance_ = avoidance;
  a->appliedStopped_ = a->isStopped;
}

bool NavMeshModule::requestDestination(NavMeshAgent* a, const Vec3& target) {
  if (!finite(target) || !ensurePlaced(a)) return false;
  dtCrowdAgent* ag = impl_->agent(a);
  if (!ag) return false;
  const float ext[3] = {kDestinationReach, kDestinationReach, kDestinationReach};
  dtPolyRef ref = 0;
  float nearest[3];
  impl_->query->findNearestPoly(&target.x, ext, &impl_->walkFilter, &ref, nearest);
  if (!ref) return false;
  // The snapped point is what gets compared and stored, so a target hovering over the same spot
  // counts as the same destination. After an arrival, asking for that point again returns true
  // without a new walk; resetAgentPath() first makes it a new request.
  const Vec3 p = toVec(nearest);

  // Callers set the same destination every frame: that must not restart the path each time.
  if (a->hasDestination_ && glm::distance(p, a->destination_) < 1e-3f &&
      (a->arrived_ || ag->targetState == DT_CROWDAGENT_TARGET_VALID || isPending(ag->targetState)))
    return true;

  // Still planning toward a point close by: keep that search going and move its end later.
  if (a->hasDestination_ && !a->arrived_ && isPending(ag->targetState) &&
      glm::distance(p, a->destination_) < kSlideReach) {
    // destination_ stays at the point being planned for, so drift is measured from there: with a
    // search for x = 10 running, x = 10.4 waits here while x = 11.5 starts over.
    a->deferredTarget_ = true;
    a->deferredDestination_ = p;
    return true;
  }
  a->deferredTarget_ = false;

  // A target that moved a little (a walking player) slides the end of the path along the mesh
  // instead of planning again.
  if (a->hasDestination_ && !a->arrived_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID && !ag->partial &&
      glm::distance(p, a->destination_) < kSlideReach) {
    // The slide can be caught at a wall, so it counts only if the end came within 1 cm of the
    // wanted point; otherwise a full request follows.
    if (ag->corridor.moveTargetPosition(nearest, impl_->query, &impl_->walkFilter) &&
        dtVdist(ag->corridor.getTarget(), nearest) < 0.01f) {
      // The crowd keeps its own copy of the target and replans from it; left stale, it would lead
      // back to the old point.
      ag->targetRef = ag->corridor.getLastPoly();
      dtVcopy(ag->targetPos, ag->corridor.getTarget());
      a->destination_ = p;
      return true;
    }
  }
  if (!impl_->crowd->requestMoveTarget(a->crowdIndex_, ref, nearest)) return false;
  a->destination_ = p;
  a->hasDestination_ = true;
  a->arrived_ = false;
  return true;
}

void NavMeshModule::resetAgentPath(NavMeshAgent* a) {
  a->deferredTarget_ = false;
  a->hasDestination_ = false;
  a->arrived_ = false;
  if (impl_->agent(a)) impl_->crowd->resetMoveTarget(a->crowdIndex_);
}

bool NavMeshModule::warpAgent(NavMeshAgent* a, const Vec3& position) {
  if (!a->registered_ || !impl_->crowd || !finite(position)) return false;
  const float reach = std::max(1.f, 2.f * a->radius);
  const float ext[3] = {reach, kPlacementReachUp, reach};
  dtPolyRef ref = 0;
  float nearest[3];
  impl_->query->findNearestPoly(&position.x, ext, &impl_->walkFilter, &ref, nearest);
  if (!ref) return false;
  // The crowd owns an agent's position: a jump is a new agent at the new place.
  removeFromCrowd(a);
  a->hasDestination_ = false;
  a->arrived_ = false;
  a->velocityOverride_ = false;
  if (!placeAgent(a, toVec(nearest))) return false;
  if (a->updatePosition) {
    a->transform().setPosition(agentPosition(a) + vec3::up * a->baseOffset);
    // Recorded so that the next step does not take this jump for a move by other code, which would
    // remove and place the agent once more.
    a->lastWritten_ = a->transform().position();
    a->wroteTransform_ = true;
  }
  return true;
}

Vec3 NavMeshModule::agentPosition(const NavMeshAgent* a) const {
  if (const dtCrowdAgent* ag = impl_->agent(a)) return toVec(ag->npos);
  return a->transform().position() - vec3::up * a->baseOffset;
}

Vec3 NavMeshModule::agentVelocity(const NavMeshAgent* a) const {
  if (const dtCrowdAgent* ag = impl_->agent(a)) return toVec(ag->vel);
  return vec3::zero;
}

Vec3 NavMeshModule::agentDesiredVelocity(const NavMeshAgent* a) const {
  if (const dtCrowdAgent* ag = impl_->agent(a)) return toVec(ag->dvel);
  return vec3::zero;
}

bool NavMeshModule::agentPathPending(const NavMeshAgent* a) const {
  const dtCrowdAgent* ag = impl_->agent(a);
  return ag && isPending(ag->targetState);
}

bool NavMeshModule::agentPathValid(const NavMeshAgent* a) const {
  const dtCrowdAgent* ag = impl_->agent(a);
  return ag && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshModule::agentPartial(const NavMeshAgent* a) const {
  const dtCrowdAgent* ag = impl_->agent(a);
  return ag && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->partial;
}

float NavMeshModule::agentRemaining(const NavMeshAgent* a) const {
  if (!a->registered_) return kInfinity;
  if (!a->hasDestination_) return 0.f;
  // Arrival clears the crowd's target, so the stored distance has to answer before the state test
  // below.
  if (a->arrived_) return a->arrivedRemaining_;
  const dtCrowdAgent* ag = impl_->agent(a);
  if (!ag) return kInfinity;
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return kInfinity;
  const float* target = ag->corridor.getTarget();
  const int npath = ag->corridor.getPathCount();
  if (npath == 0) return dtVdist(ag->npos, target);
  float corners[kMaxStraightCorners * 3];
  int ncorners = 0;
  if (dtStatusFailed(impl_->query->findStraightPath(ag->npos, target, ag->corridor.getPath(), npath, corners, nullptr,
                                                    nullptr, &ncorners, kMaxStraightCorners, 0)) ||
      ncorners == 0)
    return dtVdist(ag->npos, target);
  // The first corner is the start itself, so this adds next to nothing. A start at (0, 0, 0), a
  // bend at (3, 0, 0) and a target at (3, 0, 4) sum to 0 + 3 + 4 = 7 m.
  float d = dtVdist(ag->npos, corners);
  for (int i = 1; i < ncorners; ++i) d += dtVdist(&corners[(i - 1) * 3], &corners[i * 3]);
  // A straight path that filled the buffer stops short of the target.
  if (ncorners == kMaxStraightCorners) d += dtVdist(&corners[(ncorners - 1) * 3], target);
  return d;
}

// ---------------------------------------------------------------------------------------------
// The navigation step

void NavMeshModule::animate(float dt) {
  if (!impl_->crowd) return;

  // Place agents that joined since the last step; follow objects that other code moved.
  const std::vector<NavMeshAgent*> agents = agents_;
  for (NavMeshAgent* a : agents) {
    if (a->crowdIndex_ >= 0 && a->updatePosition && a->wroteTransform_) {
      Vec3 now = a->transform().position();
      // The squared limit of 1e-8 is 0.1 mm. Leaving the crowd makes ensurePlaced() below add the
      // agent at its new position, without its old path.
      if (glm::distance2(now, a->lastWritten_) > 1e-8f) {
        removeFromCrowd(a);
        a->hasDestination_ = false;
        a->arrived_ = false;
      }
    }
    if (ensurePlaced(a)) syncParams(a, false);
  }
  // Placing agents may have grown (replaced) the crowd.
  dtCrowd* crowd = impl_->crowd;
  if (!crowd) return;

  if (dt > 0.f) {
    // Agents fed a velocity (root motion) start from here.
    struct Fed {
      NavMeshAgent* agent;
      Vec3 start;
    };
    // The start must be noted before the update, which moves the agents.
    std::vector<Fed> fed;
    for (NavMeshAgent* a : agents_)
      if (a->velocityOverride_ && impl_->agent(a)) fed.push_back({a, agentPosition(a)});

    // Plan, steer and move every agent.
    crowd->update(dt, nullptr);

    // The fed velocity replaces the crowd's own move, along the mesh surface.
    for (Fed& f : fed) {
      dtCrowdAgent* ag = impl_->agent(f.agent);
      f.agent->velocityOverride_ = false;
      if (!ag) continue;
      const Vec3 v = f.agent->overrideVelocity_;
      // Measured from the noted start, so the crowd's own move does not add up: a start at x = 5,
      // 2 m/s and dt = 0.05 ask for x = 5.1 wherever the crowd went. The corridor then keeps the
      // move on the mesh.
      const Vec3 want = f.start + v * dt;
      ag->corridor.movePosition(&want.x, impl_->query, &impl_->walkFilter);
      dtVcopy(ag->npos, ag->corridor.getPos());
      dtVcopy(ag->vel, &v.x);
    }

    // Destinations that moved while their path was being planned.
    for (NavMeshAgent* a : agents_) {
      const dtCrowdAgent* ag = impl_->agent(a);
      if (!a->deferredTarget_ || !ag || isPending(ag->targetState)) continue;
      a->deferredTarget_ = false;
      if (a->hasDestination_ && !a->arrived_) requestDestination(a, a->deferredDestination_);
    }

    // Stop agents that are within their stopping distance.
    for (NavMeshAgent* a : agents_) {
      dtCrowdAgent* ag = impl_->agent(a);
      if (!ag || !a->hasDestination_ || a->arrived_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
      float left = agentRemaining(a);
      if (left > std::max(a->stoppingDistance, kArriveEpsilon)) continue;
      if (a->stoppingDistance < kArriveEpsilon) {
        // Close enough: step onto the destination itself.
        ag->corridor.movePosition(ag->corridor.getTarget(), impl_->query, &impl_->walkFilter);
        dtVcopy(ag->npos, ag->corridor.getPos());
        left = 0.f;
      }
      crowd->resetMoveTarget(a->crowdIndex_);
      // Zeroed by hand because without a target the crowd would brake gradually and let the agent
      // drift past its stopping distance.
      dtVset(ag->vel, 0.f, 0.f, 0.f);
      dtVset(ag->nvel, 0.f, 0.f, 0.f);
      dtVset(ag->dvel, 0.f, 0.f, 0.f);
      // The path state is now gone, so these two fields are what agentRemaining() and repeated
      // requests go by.
      a->arrived_ = true;
      a->arrivedRemaining_ = left;
    }
  }

  // Objects follow their agents.
  for (NavMeshAgent* a : agents_) {
    const dtCrowdAgent* ag = impl_->agent(a);
    if (!ag) continue;
    Transform& t = a->transform();
    if (a->updatePosition) {
      t.setPosition(toVec(ag->npos) + vec3::up * a->baseOffset);
      a->lastWritten_ = t.position();
      a->wroteTransform_ = true;
    }
    if (a->updateRotation && dt > 0.f) {
      // Only the heading counts, so a slope does not tilt the object. Below 0.01 m/s the direction
      // is mostly noise and the rotation is kept; 120 deg/s at dt = 0.05 turns by at most 6
      // degrees.
      Vec3 flat(ag->vel[0], 0.f, ag->vel[2]);
      if (glm::length2(flat) > 1e-4f)
        t.setRotation(rotateTowards(t.rotation(), LookRotation(flat), std::max(0.f, a->angularSpeed) * dt));
    }
  }

  if (debugView_) drawDebug();
}

void NavMeshModule::drawDebug() const {
  const dtMeshTile* t = impl_->tile();
  if (!t) return;
  const Vec3 lift(0.f, 0.03f, 0.f);
  const Vec4 border(0.1f, 0.7f, 1.f, 1.f), inner(0.1f, 0.45f, 0.8f, 0.5f), path(1.f, 0.8f, 0.1f, 1.f);
  for (int i = 0; i < t->header->polyCount; ++i) {
    const dtPoly& p = t->polys[i];
    if (p.getType() != DT_POLYTYPE_GROUND) continue;
    for (int j = 0; j < p.vertCount; ++j) {
      // 0 means an outer edge, otherwise it is the neighbour's index + 1. If polygons 4 and 7
      // share an edge, 4 sees 8 and draws it, while 7 sees 5 and skips it.
      const unsigned short nei = p.neis[j];
      // Shared edges once, from the lower-numbered side.
      if (nei != 0 && !(nei & DT_EXT_LINK) && static_cast<int>(nei) - 1 < i) continue;
      Vec3 a = toVec(&t->verts[p.verts[j] * 3]) + lift;
      Vec3 b = toVec(&t->verts[p.verts[(j + 1) % p.vertCount] * 3]) + lift;
      DebugDraw::Line(a, b, nei == 0 ? border : inner);
    }
  }
  for (NavMeshAgent* a : agents_) {
    const dtCrowdAgent* ag = impl_->agent(a);
    // The crowd keeps the last corners of a dropped path: only live paths are drawn.
    if (!ag || !a->hasDestination_ || a->arrived_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
    Vec3 from = toVec(ag->npos) + lift;
    // The crowd stores just the next few corners, so this shows the coming stretch and not the
    // whole path.
    for (int i = 0; i < ag->ncorners; ++i) {
      Vec3 to = toVec(&ag->cornerVerts[i * 3]) + lift;
      DebugDraw::Line(from, to, path);
      from = to;
    }
  }
}

}  // namespace hh
