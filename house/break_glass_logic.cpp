/*
 * Start picks the intact pane and the shards by child order and hides the shards. The trigger
 * handler filters contacts and passes the one that counts to Break, whose isBroken flag then turns
 * away later ones.
 */
#include "house/break_glass_logic.h"

#include "platform/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs.h"
#include "platform/reflect.h"

namespace hh {

void BreakGlassLogic::Start() {
  Transform& t = transform();
  if (t.childCount() > 0) intactGlass = t.child(0)->gameObject();
  if (t.childCount() > 1) brokenGlass = t.child(1)->gameObject();
  if (brokenGlass) brokenGlass->setActive(false);
}

void BreakGlassLogic::OnTriggerEnter(Collider* other) {
  if (!other || !other->compareTag("Pick") || isBroken) return;
  Rigidbody* body = other->attachedRigidbody();
  if (!body || !body->useGravity) return;
  Break();
}

void BreakGlassLogic::Break() {
  if (intactGlass) intactGlass->setActive(false);
  // The source goes on this object, not on the shards, so removing them leaves it in place. The
  // volume is read at this moment, so a setting changed during play is heard.
  breakAudio = gameObject()->addComponent<AudioSource>();
  breakAudio->setVolume(PlayerPrefs::GetFloat("Volume"));
  breakAudio->setClip(breakClip);
  breakAudio->play();
  isBroken = true;
  if (brokenGlass) {
    brokenGlass->setActive(true);
    Destroy(brokenGlass.get(), 8.f);
  }
}

HH_COMPONENT(BreakGlassLogic) {
  r.field("intactGlass", &BreakGlassLogic::intactGlass);
  r.field("brokenGlass", &BreakGlassLogic::brokenGlass);
  r.field("breakAudio", &BreakGlassLogic::breakAudio);
  r.field("breakClip", &BreakGlassLogic::breakClip);
  r.field("isBroken", &BreakGlassLogic::isBroken);
}

}  // namespace hh
