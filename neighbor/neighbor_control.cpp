/*
 * Runs the neighbor's behaviour from per-frame methods and timed coroutines that share a few
 * flags. Patrol yields while isPursuing or isDizzy is set; WatchAndChase opens a chase window on
 * sight of the player and steers him while isChasing holds. A coroutine sets its flag, waits and
 * clears it again, and the per-frame methods act on whatever the flags say at that moment. A fast
 * thrown object starts the stun through OnTriggerEnter. Without playerPlacement there is no sight
 * test, and so no chase.
 */
#include "neighbor/neighbor_control.h"

#include "flow/minimap_camera_script.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/reflect.h"
#include "platform/time.h"

namespace hh {

namespace {
void SetShown(const Ref<GameObject>& go, bool shown) {
  if (go) go->setActive(shown);
}

// The player's object sits at the centre of his capsule; the rays aim at the soles of his motor
// (his position itself when he has none). Aimed at the centre from a metre up, they would pass
// over his head at every distance.
Vec3 PlayerFeet(const GameObject& player) {
  const Vec3 at = player.transform().position();
  // For an object at height 0.9 with a motor 1.8 high and a zero center offset, the soles come out
  // at 0.9 - 0.9 = 0.
  if (auto* cc = player.getComponent<CharacterController>()) return at + cc->center - vec3::up * (cc->height * 0.5f);
  return at;
}
}  // namespace

void NeighborControl::Start() {
  SetShown(markerAbove, false);
  SetShown(markerBelow, false);
  SetShown(caughtObject, false);

  if (GameObject* p = GameObject::findWithTag("Player")) {
    player = p->getComponent<FirstPersonController>();
    playerPlacement = p;
  }
  stepAudio = getComponent<AudioSource>();
  navAgent = getComponent<NavMeshAgent>();
  animController = getComponent<Animator>();

  // Both values are also registered fields, so whatever a scene gave them is replaced here.
  waypointIndex = 0;
  catchDistance = 3.05f;
}

// Patrol goes before WatchAndChase, so on the frame a chase begins the player's position replaces
// the waypoint as destination.
void NeighborControl::Update() {
  UpdateStepSound();
  Patrol();
  WatchAndChase();
}

void NeighborControl::LateUpdate() { UpdateFloorMarkers(); }

float NeighborControl::agentSpeedNow() const { return navAgent ? glm::length(navAgent->velocity()) : 0.f; }

void NeighborControl::UpdateStepSound() {
  // A clip has to finish before it can start again, so the step rhythm comes from the clip's
  // length and not from his speed.
  if (!stepAudio || agentSpeedNow() <= 0.21f || stepAudio->isPlaying()) return;
  stepAudio->setClip(stepClip);
  stepAudio->play();
}

void NeighborControl::Patrol() {
  if (isPursuing || isDizzy) return;
  if (waypoints.empty()) return;
  if (waypointIndex < 0 || waypointIndex >= static_cast<int>(waypoints.size())) return;
  GameObject* point = waypoints[static_cast<std::size_t>(waypointIndex)].get();
  if (!point) return;
  const Vec3 target = point->transform().position();
  if (!isWaiting) {
    // Sent again on every walking frame, which lets a moved waypoint be followed and brings him
    // back on his round after a chase.
    if (navAgent) navAgent->setDestination(target);
    if (animController) animController->SetFloat("WalkSpeed", agentSpeedNow());
  }
  if (glm::distance(target, transform().position()) < 0.51f && !isWaiting) {
    if (animController) animController->SetFloat("WalkSpeed", 0.f);
    startCoroutine(WaypointWaitRoutine());
  }
}

Routine NeighborControl::WaypointWaitRoutine() {
  isWaiting = true;
  // The stored volume is read at each stop, so a changed setting reaches his footsteps at the next
  // waypoint.
  if (stepAudio) stepAudio->setVolume(PlayerPrefs::GetFloat("Volume"));
  co_await WaitForSeconds(Random::Range(1.1f, 5.2f));
  // The same point can come again; an empty list (emptied meanwhile) keeps the index.
  if (!waypoints.empty()) waypointIndex = Random::Range(0, static_cast<int>(waypoints.size()));
  isWaiting = false;
}

void NeighborControl::WatchAndChase() {
  if (!playerPlacement) return;
  const Vec3 feet = transform().position();
  const Vec3 toPlayer = PlayerFeet(*playerPlacement) - feet;
  const float viewAngle = Angle(toPlayer, transform().forward());

  // Both rays leave from a metre above his feet but keep the feet-to-feet direction, so they
  // cross the player at a metre up whatever the distance.
  const Vec3 origin = feet + vec3::up;
  const Vec3 dir = Normalized(toPlayer);
  // Start from an empty trace, or a ray that misses now would still show the hit of an earlier
  // frame.
  lastSight = SightTrace{};
  lastSight.ran = true;
  lastSight.frame = Time::frameCount();
  lastSight.origin = origin;
  lastSight.direction = dir;
  lastSight.viewAngle = viewAngle;

  RaycastHit presence;
  // The masks name the layers to ignore, hence the ~. A miss by either ray ends the method,
  // leaving the agent's speed, its destination and the pursuit flag as they were.
  if (!Physics::Raycast(origin, dir, presence, sightDistance, ~presenceIgnoreLayers)) return;
  lastSight.presenceHit = true;
  lastSight.presencePoint = presence.point;
  RaycastHit sight;
  if (!Physics::Raycast(origin, dir, sight, sightDistance, ~sightIgnoreLayers)) return;
  lastSight.sightHit = true;
  lastSight.sightPoint = sight.point;
  GameObject* seen = sight.transform ? sight.transform->gameObject() : nullptr;
  // The ray reports what it meets first, so anything nearer on a layer this mask keeps hides the
  // player.
  const bool hitPlayer = seen && seen == playerPlacement.get();
  lastSight.sawPlayer = hitPlayer;

  const bool hidden = player && player->isHidden;
  bool chaseStarted = false;
  if (hitPlayer && viewAngle < kViewAngle && !isDizzy && !isChasing && !hidden) {
    startCoroutine(ChaseRoutine());
    chaseStarted = true;
  }
  // Back to patrol once no window is open. chaseStarted keeps this from undoing a chase begun a
  // few lines above, without relying on isChasing being set already.
  if (!chaseStarted && !isChasing && !isDizzy) {
    if (navAgent) navAgent->speed = kPatrolSpeed;
    isPursuing = false;
  }

  // A stunned neighbor gets no new destination or speed here, even with the window still open.
  if (!isChasing || isDizzy) return;
  const Vec3 playerAt = playerPlacement->transform().position();
  // Hiding during a chase prevents only the catch; the lines after this block still send him to
  // the player's position.
  if (!(player && player->isHidden)) {
    if (glm::distance(feet, playerAt) < catchDistance) {
      if (navAgent) navAgent->stoppingDistance = kCatchStoppingDistance;
      // The distance test can pass on many frames in a row, so a game already lost or won must not
      // end again.
      if (player && !player->isGameOver && !player->levelWon) {
        SetShown(caughtObject, true);
        player->GameOver();
      }
    }
  }
  isPursuing = true;
  isWaiting = false;
  if (navAgent) {
    navAgent->setDestination(playerAt);
    navAgent->speed = kChaseSpeed;
  }
  if (animController) animController->SetFloat("WalkSpeed", agentSpeedNow());
}

// The window has a fixed length and is not extended by further sightings, because WatchAndChase
// starts no second one while isChasing is set. Opened at 10 s, it closes at 23.5 s; seeing the
// player after that opens a new one.
Routine NeighborControl::ChaseRoutine() {
  if (player && player->isHidden) co_return;
  isChasing = true;
  if (player) player->isChased = true;
  chaseEndsAt = Time::time() + kChaseWindow;
  co_await WaitForSeconds(kChaseWindow);
  if (player) player->isChased = false;
  isChasing = false;
}

void NeighborControl::OnTriggerEnter(Collider* other) {
  // A hit during a stun neither restarts nor lengthens it.
  if (!other || !other->compareTag("Pick") || isDizzy) return;
  Rigidbody* body = other->attachedRigidbody();
  if (!body || !body->useGravity) return;
  // The speed must exceed kStunSpeed: at exactly 2.8 he is not stunned.
  if (glm::length(body->velocity()) > kStunSpeed) startCoroutine(DizzyRoutine());
}

// Nothing here restores the agent's speed. Once isDizzy is cleared, WatchAndChase sets the patrol
// or chase speed on the next frame in which both rays hit. A chase window keeps running down
// during the stun.
Routine NeighborControl::DizzyRoutine() {
  if (navAgent) navAgent->speed = 0.f;
  isDizzy = true;
  if (animController) animController->SetBool("Dizzy", true);
  co_await WaitForSeconds(Random::Range(2.8f, 7.2f));
  if (animController) animController->SetBool("Dizzy", false);
  isDizzy = false;
}

void NeighborControl::UpdateFloorMarkers() {
  const int playerFloor = MinimapCameraScript::playerFloor;
  const Vec3 anchor = markerAnchor ? markerAnchor->transform().position() : transform().position();
  auto place = [&](const Ref<GameObject>& marker, bool shown) {
    if (!marker) return;
    marker->setActive(shown);
    if (shown) marker->transform().setPosition(anchor);
  };
  // The markers tell where he is relative to the player: with him on floor 2 and the player on
  // floor 1, markerAbove shows. On the same floor both are hidden.
  place(markerAbove, playerFloor < currentFloor);
  place(markerBelow, playerFloor > currentFloor);
}

HH_COMPONENT(NeighborControl) {
  r.field("currentFloor", &NeighborControl::currentFloor);
  r.field("markerAnchor", &NeighborControl::markerAnchor);
  r.field("markerAbove", &NeighborControl::markerAbove);
  r.field("markerBelow", &NeighborControl::markerBelow);
  r.field("caughtObject", &NeighborControl::caughtObject);
  r.field("waypoints", &NeighborControl::waypoints);
  r.field("waypointIndex", &NeighborControl::waypointIndex);
  r.field("isPursuing", &NeighborControl::isPursuing);
  r.field("isWaiting", &NeighborControl::isWaiting);
  r.field("isDizzy", &NeighborControl::isDizzy);
  r.field("isChasing", &NeighborControl::isChasing);
  r.field("sightDistance", &NeighborControl::sightDistance);
  r.field("catchDistance", &NeighborControl::catchDistance);
  r.field("stepAudio", &NeighborControl::stepAudio);
  r.field("presenceIgnoreLayers", &NeighborControl::presenceIgnoreLayers);
  r.field("sightIgnoreLayers", &NeighborControl::sightIgnoreLayers);
  r.field("navAgent", &NeighborControl::navAgent);
  r.field("playerPlacement", &NeighborControl::playerPlacement);
  r.field("animController", &NeighborControl::animController);
  r.field("player", &NeighborControl::player);
  r.field("stepClip", &NeighborControl::stepClip);
}

}  // namespace hh
