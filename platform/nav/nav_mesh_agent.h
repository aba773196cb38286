// A navigation agent: walks its object over the navigation mesh to a destination, steered by the
// navigation module's crowd. Main thread only.
//
// Lifetime: the agent joins the crowd when it is enabled (at the mesh point nearest its object's
// feet, looked for lazily: at the next navigation step or the first call that needs it) and
// leaves it when disabled or destroyed; a disabled agent keeps its object where it is.
//
// Each frame's navigation step (after Update, before animation) moves the agent, then writes its
// position (mesh point + baseOffset up) to the transform unless `updatePosition` is false, and
// turns the transform toward its velocity at `angularSpeed` when `updateRotation` is set. A
// transform moved by other code (a teleport) is followed: the agent is placed there.
// While the game is paused (frame time 0) agents stand still and paths wait.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace hh {

class NavMeshModule;

class NavMeshAgent : public Component {
 public:
  // Tuning, read every navigation step (changes take effect at the next one).
  float speed = 3.5f;          // m/s, top speed along the path
  float acceleration = 8.f;    // m/s^2
  float angularSpeed = 120.f;  // deg/s, turning toward the velocity when updateRotation
  // m: the agent stops once the distance left along its path is at most this much (at once: its
  // velocity drops to zero). At 0 it walks onto the destination itself.
  float stoppingDistance = 0.f;
  float radius = 0.3f;      // m, for steering around other agents (the mesh keeps walls away)
  float height = 1.8f;      // m
  float baseOffset = 0.f;   // m from the mesh surface up to the object's origin
  bool updateRotation = true;
  bool updatePosition = true;
  // 0 (most important) .. 99. Mapped to how hard the agent steers away from others: priority 0
  // holds its line and priority 99 makes way (separation weight 0 .. 3).
  int avoidancePriority = 50;
  // How carefully it steers around other agents: 0 not at all (it neither avoids nor pushes
  // others, and walks through them), 1 low .. 4 high quality (costlier velocity sampling).
  int obstacleAvoidanceType = 4;
  // The crowd always slows within two radii of the end of the path; false is kept for content
  // but does not change that.
  bool autoBraking = true;
  // Holds the agent where it is (it brakes at `acceleration`); the path is kept.
  bool isStopped = false;

  ~NavMeshAgent() override;

  // Asks for a path to the mesh point nearest `target` (within a few metres). The path is worked
  // out during the next navigation step: pathPending() is true until then. False when the agent is
  // disabled, not on the mesh, or no mesh point is near `target`.
  bool setDestination(const Vec3& target);
  Vec3 destination() const { return destination_; }
  // Drops the path; the agent brakes to a stop.
  void resetPath();

  // m/s. The agent's current velocity.
  Vec3 velocity() const;
  // Replaces the crowd's velocity for the next navigation step: the agent then moves by
  // velocity x dt along the mesh surface (root motion feeds it this way) while the path is
  // still followed for desiredVelocity().
  void setVelocity(const Vec3& v);
  // m/s. The velocity the path asks for now (zero without a path).
  Vec3 desiredVelocity() const;

  // m along the path from the agent to its destination (to the end of a partial path); infinity
  // while a path is pending or failed; 0 without a destination. After the agent stopped at its
  // stopping distance, the distance that was left at that moment.
  float remainingDistance() const;
  bool pathPending() const;
  bool hasPath() const;
  // The path ends short of the destination (it is not reachable).
  bool pathPartial() const;

  // Moves the agent (and its object) to the mesh point nearest `position`; the path is dropped.
  // False when disabled or no mesh point is near.
  bool warp(const Vec3& position);
  bool isOnNavMesh() const;

  // Where the agent stands on the mesh (without baseOffset); the object's position when off it.
  Vec3 nextPosition() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class NavMeshModule;
  NavMeshModule* module_ = nullptr;
  int crowdIndex_ = -1;
  bool registered_ = false;
  bool placementFailed_ = false;  // logged once until the next try succeeds
  Vec3 destination_{0.f};
  bool hasDestination_ = false;
  bool arrived_ = false;  // stopped by stoppingDistance; the destination is kept
  // A small move of the destination asked for while its path is still being planned: applied
  // once the path is in, so a target set every frame does not restart the search every frame.
  bool deferredTarget_ = false;
  Vec3 deferredDestination_{0.f};
  float arrivedRemaining_ = 0.f;
  bool velocityOverride_ = false;
  Vec3 overrideVelocity_{0.f};
  Vec3 lastWritten_{0.f};  // transform position after the last navigation step
  bool wroteTransform_ = false;
  // Parameters as last handed to the crowd.
  float appliedSpeed_ = -1.f, appliedAcceleration_ = -1.f, appliedRadius_ = -1.f, appliedHeight_ = -1.f;
  int appliedPriority_ = -1, appliedAvoidance_ = -1;
  bool appliedStopped_ = false;
};

}  // namespace hh
