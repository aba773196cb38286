// The neighbor's brain: patrol between points, a sight test every frame, a 13.5 s chase window,
// the catch, the stun by thrown objects, footsteps and the two floor markers.
//
// Lives on the neighbor's object next to its NavMeshAgent, Animator ("Neighbor" controller) and
// AudioSource; the object also carries a trigger volume that thrown objects can enter. Main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/component.h"
#include "platform/layers.h"
#include "platform/math.h"
#include "platform/nav/nav_mesh_agent.h"
#include "player/first_person_controller.h"

namespace hh {

class NeighborControl : public Component {
 public:
  int currentFloor = 1;  // written by the floor volumes
  Ref<GameObject> markerAnchor;
  Ref<GameObject> markerAbove;
  Ref<GameObject> markerBelow;
  Ref<GameObject> caughtObject;
  std::vector<Ref<GameObject>> waypoints;
  int waypointIndex = 0;
  bool isPursuing = false;
  bool isWaiting = false;
  bool isDizzy = false;
  bool isChasing = false;
  float sightDistance = 30.f;  // m, both sight rays
  float catchDistance = 0.6f;  // m; 3.05 from the start on
  Ref<AudioSource> stepAudio;
  LayerMask presenceIgnoreLayers;
  LayerMask sightIgnoreLayers;
  Ref<NavMeshAgent> navAgent;
  Ref<GameObject> playerPlacement;  // the player object; its transform is where he stands
  Ref<Animator> animController;
  Ref<FirstPersonController> player;
  AudioClipRef stepClip;

  // What this frame's sight test saw, for the debug overlay. Not part of the brain's state.
  struct SightTrace {
    bool ran = false;  // false until the first sight test with a player
    Vec3 origin{0.f};
    Vec3 direction{0.f};  // unit
    float viewAngle = 0.f;
    bool presenceHit = false;
    Vec3 presencePoint{0.f};
    bool sightHit = false;
    Vec3 sightPoint{0.f};
    bool sawPlayer = false;  // the second ray ended on the player
    std::uint64_t frame = 0;  // Time::frameCount() of the test
  };
  SightTrace lastSight;
  // Game time at which the open chase window closes (meaningful while isChasing).
  float chaseEndsAt = 0.f;

  static constexpr float kViewAngle = 161.f;
  static constexpr float kChaseWindow = 13.5f;
  static constexpr float kPatrolSpeed = 2.f;
  static constexpr float kChaseSpeed = 5.f;
  static constexpr float kStunSpeed = 2.8f;
  static constexpr float kCatchStoppingDistance = 3.2f;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnTriggerEnter(Collider* other) override;

  void UpdateStepSound();
  void Patrol();
  void WatchAndChase();
  void UpdateFloorMarkers();

 private:
  Routine WaypointWaitRoutine();
  Routine DizzyRoutine();
  Routine ChaseRoutine();
  float agentSpeedNow() const;
};

}  // namespace hh
