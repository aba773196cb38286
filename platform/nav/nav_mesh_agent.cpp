/*
 * Exposes an agent's tuning to reflection and passes its calls on to the navigation module, which
 * does the path and movement work. Enabling registers the agent and sets module_; commands need
 * that registration, while the getters fall back to a neutral answer without a module. Path state
 * combines the agent's own destination flags with the crowd's view.
 */
#include "platform/nav/nav_mesh_agent.h"

#include <limits>

#include "platform/engine.h"
#include "platform/nav/nav_mesh_module.h"
#include "platform/reflect.h"

namespace hh {

HH_COMPONENT(NavMeshAgent) {
  r.field("speed", &NavMeshAgent::speed);
  r.field("acceleration", &NavMeshAgent::acceleration);
  r.field("angularSpeed", &NavMeshAgent::angularSpeed);
  r.field("stoppingDistance", &NavMeshAgent::stoppingDistance);
  r.field("radius", &NavMeshAgent::radius);
  r.field("height", &NavMeshAgent::height);
  r.field("baseOffset", &NavMeshAgent::baseOffset);
  r.field("updateRotation", &NavMeshAgent::updateRotation);
  r.field("updatePosition", &NavMeshAgent::updatePosition);
  r.field("avoidancePriority", &NavMeshAgent::avoidancePriority);
  r.field("obstacleAvoidanceType", &NavMeshAgent::obstacleAvoidanceType);
  r.field("autoBraking", &NavMeshAgent::autoBraking);
  r.field("isStopped", &NavMeshAgent::isStopped);
}

// Disabling twice is harmless: disableAgent() returns at once for an unregistered agent, so
// OnDisable, OnDestroy and this destructor can all call it.
NavMeshAgent::~NavMeshAgent() {
  if (module_) module_->disableAgent(this);
}

void NavMeshAgent::OnEnable() {
  Engine* e = Engine::currentOrNull();
  NavMeshModule* m = e ? e->module<NavMeshModule>() : nullptr;
  if (m) m->enableAgent(this);
}

void NavMeshAgent::OnDisable() {
  if (module_) module_->disableAgent(this);
}

void NavMeshAgent::OnDestroy() {
  if (module_) module_->disableAgent(this);
}

bool NavMeshAgent::setDestination(const Vec3& target) {
  return registered_ && module_ && module_->requestDestination(this, target);
}

void NavMeshAgent::resetPath() {
  if (registered_ && module_) module_->resetAgentPath(this);
}

Vec3 NavMeshAgent::velocity() const { return module_ ? module_->agentVelocity(this) : vec3::zero; }

// Only stored here. The next step with a frame time above 0 uses it once, so of several calls
// before that the last one counts.
void NavMeshAgent::setVelocity(const Vec3& v) {
  velocityOverride_ = true;
  overrideVelocity_ = v;
}

Vec3 NavMeshAgent::desiredVelocity() const { return module_ ? module_->agentDesiredVelocity(this) : vec3::zero; }

float NavMeshAgent::remainingDistance() const {
  return module_ ? module_->agentRemaining(this) : std::numeric_limits<float>::infinity();
}

bool NavMeshAgent::pathPending() const {
  if (!module_ || !hasDestination_ || arrived_) return false;
  return module_->agentPathPending(this);
}

bool NavMeshAgent::hasPath() const {
  return module_ && hasDestination_ && !arrived_ && module_->agentPathValid(this);
}

bool NavMeshAgent::pathPartial() const { return module_ && hasDestination_ && module_->agentPartial(this); }

bool NavMeshAgent::warp(const Vec3& position) { return registered_ && module_ && module_->warpAgent(this, position); }

// Not a pure look-up: it may place a waiting agent on the mesh, which is why the const is cast
// away.
bool NavMeshAgent::isOnNavMesh() const {
  return registered_ && module_ && module_->ensurePlaced(const_cast<NavMeshAgent*>(this));
}

Vec3 NavMeshAgent::nextPosition() const {
  return module_ ? module_->agentPosition(this) : transform().position() - vec3::up * baseOffset;
}

}  // namespace hh
