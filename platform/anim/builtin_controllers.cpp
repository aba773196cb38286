// The controllers the game's characters and doors use.
#include "platform/anim/animator_controller.h"

namespace hh {

namespace {

using C = Condition;

AnimatorController Humanoid() {
  AnimatorController c;
  c.name = "Humanoid";
  c.addFloat("Speed").addFloat("AngularSpeed").addFloat("Direction").addTrigger("shoot");

  auto& base = c.addLayer("Base Layer", "Locomotion");
  base.addState("Idle", MotionType::Idle).length = 4.f;
  auto& walk = base.addState("WalkRun", MotionType::WalkRun);
  walk.speedParameter = "Speed";
  walk.turnParameter = "AngularSpeed";
  walk.rootMotion = true;
  auto& turn = base.addState("TurnOnSpot", MotionType::TurnOnSpot);
  turn.turnParameter = "AngularSpeed";
  turn.rootMotion = true;
  for (auto [name, motion] : {std::pair{"PlantNTurnLeft", MotionType::PlantNTurnLeft},
                              std::pair{"PlantNTurnRight", MotionType::PlantNTurnRight}}) {
    auto& s = base.addState(name, motion);
    s.length = 0.8f;
    s.loop = false;
    s.speedParameter = "Speed";
    s.turnParameter = "AngularSpeed";
    s.rootMotion = true;
  }

  // Starting and stopping keep a little hysteresis so a speed hovering at the edge does not flicker.
  base.addTransition("Idle", "WalkRun", 0.25f).when(C::Greater("Speed", 0.1f));
  base.addTransition("Idle", "TurnOnSpot", 0.2f).when(C::Greater("AngularSpeed", 30.f));
  base.addTransition("Idle", "TurnOnSpot", 0.2f).when(C::Less("AngularSpeed", -30.f));
  base.addTransition("TurnOnSpot", "WalkRun", 0.25f).when(C::Greater("Speed", 0.1f));
  base.addTransition("TurnOnSpot", "Idle", 0.2f).when(C::Greater("AngularSpeed", -20.f)).when(C::Less("AngularSpeed", 20.f));
  // A goal far behind while walking: plant a foot and turn rather than circling round.
  base.addTransition("WalkRun", "PlantNTurnLeft", 0.15f).when(C::Less("Direction", -100.f));
  base.addTransition("WalkRun", "PlantNTurnRight", 0.15f).when(C::Greater("Direction", 100.f));
  base.addTransition("WalkRun", "Idle", 0.25f).when(C::Less("Speed", 0.05f));
  for (const char* plant : {"PlantNTurnLeft", "PlantNTurnRight"}) {
    base.addTransition(plant, "WalkRun", 0.2f).atExitTime(0.9f).when(C::Greater("Speed", 0.1f));
    base.addTransition(plant, "Idle", 0.2f).atExitTime(0.9f);
  }

  // Weight 0 until an armed character raises it.
  auto& weapon = c.addLayer("Weapon", "Weapon", 0.f);
  weapon.addState("Hold", MotionType::WeaponHold);
  auto& shoot = weapon.addState("Shoot", MotionType::WeaponShoot);
  shoot.length = 0.3f;
  shoot.loop = false;
  weapon.addTransition("Hold", "Shoot", 0.05f).when(C::Trigger("shoot"));
  weapon.addTransition("Shoot", "Hold", 0.1f).atExitTime(1.f);
  return c;
}

AnimatorController Neighbor() {
  AnimatorController c;
  c.name = "Neighbor";
  c.addFloat("WalkSpeed").addBool("Dizzy").addBool("Catch");

  // No root motion: the navigation agent moves him and the gait only follows its speed.
  auto& base = c.addLayer("Base Layer", "Base");
  base.addState("Idle", MotionType::Idle).length = 4.f;
  base.addState("Walk", MotionType::Walk).speedParameter = "WalkSpeed";
  base.addState("Run", MotionType::Run).speedParameter = "WalkSpeed";
  base.addState("Dizzy", MotionType::Dizzy).length = 1.6f;
  base.addState("Catch", MotionType::Catch).length = 1.f;

  base.addAnyStateTransition("Dizzy", 0.2f).when(C::IsTrue("Dizzy"));
  base.addAnyStateTransition("Catch", 0.2f).when(C::IsTrue("Catch")).when(C::IsFalse("Dizzy"));
  base.addTransition("Dizzy", "Idle", 0.3f).when(C::IsFalse("Dizzy"));
  base.addTransition("Catch", "Idle", 0.3f).when(C::IsFalse("Catch"));
  // Gait changes give way at once to a stun or a catch (any-state transitions cut in).
  base.addTransition("Idle", "Walk", 0.2f).when(C::Greater("WalkSpeed", 0.1f)).canBeInterrupted();
  base.addTransition("Walk", "Run", 0.25f).when(C::Greater("WalkSpeed", 3.5f)).canBeInterrupted();
  base.addTransition("Walk", "Idle", 0.2f).when(C::Less("WalkSpeed", 0.05f)).canBeInterrupted();
  base.addTransition("Run", "Walk", 0.25f).when(C::Less("WalkSpeed", 3.f)).canBeInterrupted();
  return c;
}

AnimatorController Door() {
  AnimatorController c;
  c.name = "Door";
  c.addBool("OpenDoor");
  // The cross-fade is the swing: the leaf turns about its own origin, which the door places at
  // the hinge.
  auto& base = c.addLayer("Base Layer", "Base");
  base.addState("Closed", MotionType::DoorClosed);
  base.addState("Open", MotionType::DoorOpen).amount = 90.f;
  // A door told to close while still opening swings back from where it is.
  base.addTransition("Closed", "Open", 0.6f).when(C::IsTrue("OpenDoor")).canBeInterrupted();
  base.addTransition("Open", "Closed", 0.6f).when(C::IsFalse("OpenDoor")).canBeInterrupted();
  return c;
}

[[maybe_unused]] const bool kRegistered = [] {
  AnimatorControllers::Register("Humanoid", Humanoid);
  AnimatorControllers::Register("Neighbor", Neighbor);
  AnimatorControllers::Register("Door", Door);
  return true;
}();

}  // namespace

}  // namespace hh
