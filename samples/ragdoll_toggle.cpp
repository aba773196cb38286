/*
 * Hands the body back and forth between animation and physics. Start caches the hierarchy once and
 * puts it in the animated state; each key press then walks that cache to switch the rigid bodies,
 * and turns the driving components the other way.
 */
#include "samples/ragdoll_toggle.h"

#include "platform/anim/animator.h"
#include "platform/input/input.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "platform/random.h"
#include "platform/reflect.h"
#include "samples/agent.h"

namespace hh {

namespace {
// Parents come before their children, and objects without a Rigidbody are included; the callers
// filter them.
void Collect(Transform& t, std::vector<Ref<GameObject>>& out) {
  out.emplace_back(t.gameObject());
  for (Transform* c : t.children()) Collect(*c, out);
}
}  // namespace

void RagdollToggle::Start() {
  bodyParts.clear();
  Collect(transform(), bodyParts);
  DisableRagDoll();
}

void RagdollToggle::SetCharacterDriven(bool on) {
  // Each component is optional, so a character without navigation still toggles.
  if (auto* a = getComponent<Animator>()) a->setEnabled(on);
  if (auto* n = getComponent<NavMeshAgent>()) n->setEnabled(on);
  if (auto* w = getComponent<Agent>()) w->setEnabled(on);
}

void RagdollToggle::DisableRagDoll() {
  for (auto& part : bodyParts) {
    if (!part) continue;
    if (auto* body = part->getComponent<Rigidbody>()) {
      body->isKinematic = true;
      body->detectCollisions = false;
    }
  }
  SetCharacterDriven(true);
}

void RagdollToggle::EnableRagDoll() {
  Vec3 root = transform().position();
  for (auto& part : bodyParts) {
    if (!part) continue;
    if (auto* body = part->getComponent<Rigidbody>()) {
      // Must precede the push, because a kinematic body ignores forces.
      body->isKinematic = false;
      body->detectCollisions = true;
      body->drag = 1.f;
      // Up plus a point in the unit sphere has a height of 0 to 2, so no push points downwards.
      Vec3 push = (vec3::up + Random::insideUnitSphere()) * static_cast<float>(Random::Range(2000, 6000));
      // Applied at the root's position, so a limb away from it also spins.
      body->AddForceAtPosition(push, root, ForceMode::Force);
    }
  }
  SetCharacterDriven(false);
}

void RagdollToggle::Update() {
  if (!Input::GetKeyDown("r")) return;
  if (isRagdoll) {
    DisableRagDoll();
    isRagdoll = false;
  } else {
    EnableRagDoll();
    isRagdoll = true;
  }
}

HH_COMPONENT(RagdollToggle) {
  r.field("bodyParts", &RagdollToggle::bodyParts);
  r.field("isRagdoll", &RagdollToggle::isRagdoll);
}

}  // namespace hh
