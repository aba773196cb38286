// Scene fields and HUD-bindable operations of the player.
#include "flow/ui_game_control.h"
#include "house/door_contr_script.h"
#include "house/hiding_cam.h"
#include "house/lock_control.h"
#include "platform/reflect.h"
#include "platform/ui/ui_event.h"
#include "player/first_person_controller.h"
#include "player/sound_contr.h"

namespace hh {

// Pairs a string key with a member pointer for each field. The key is separate text, so renaming a
// member does not change the key, and data stored under the old key depends on that text staying
// as it is. Live state such as isGameOver is listed beside the tuning values.
HH_COMPONENT(FirstPersonController) {
  using F = FirstPersonController;
  r.field("m_IsWalking", &F::m_IsWalking);
  r.field("m_WalkSpeed", &F::m_WalkSpeed);
  r.field("m_RunSpeed", &F::m_RunSpeed);
  // The key has the same spelling as the member, and both must be kept as they are for existing
  // data to match.
  r.field("m_RunstepLenghten", &F::m_RunstepLenghten);
  r.field("m_JumpSpeed", &F::m_JumpSpeed);
  r.field("m_StickToGroundForce", &F::m_StickToGroundForce);
  r.field("m_GravityMultiplier", &F::m_GravityMultiplier);
  // A nested struct: its own fields are described by the HH_STRUCT block in mouse_look.cpp, which
  // includes the two target rotations as well as the settings.
  r.field("m_MouseLook", &F::m_MouseLook);
  r.field("m_UseFovKick", &F::m_UseFovKick);
  r.field("m_FovKick", &F::m_FovKick);
  r.field("m_UseHeadBob", &F::m_UseHeadBob);
  r.field("m_HeadBob", &F::m_HeadBob);
  r.field("m_JumpBob", &F::m_JumpBob);
  r.field("m_StepInterval", &F::m_StepInterval);
  r.field("m_FootstepSounds", &F::m_FootstepSounds);
  r.field("m_JumpSound", &F::m_JumpSound);
  r.field("m_LandSound", &F::m_LandSound);
  r.field("m_PlayerCamera", &F::m_PlayerCamera);
  r.field("m_PlayerAudio", &F::m_PlayerAudio);
  r.field("m_Motor", &F::m_Motor);
  r.field("m_MoveInput", &F::m_MoveInput);
  r.field("m_MoveVelocity", &F::m_MoveVelocity);
  r.field("m_CameraRestPosition", &F::m_CameraRestPosition);
  r.field("m_JumpRequested", &F::m_JumpRequested);
  r.field("m_InJump", &F::m_InJump);
  r.field("m_WasGrounded", &F::m_WasGrounded);
  r.field("m_StepDistance", &F::m_StepDistance);
  r.field("m_NextFootstepAt", &F::m_NextFootstepAt);
  r.field("currentSpeed", &F::currentSpeed);
  r.field("isRunning", &F::isRunning);
  r.field("stamina", &F::stamina);
  r.field("maxStamina", &F::maxStamina);
  r.field("staminaRegen", &F::staminaRegen);
  r.field("staminaDrain", &F::staminaDrain);
  r.field("screenCentre", &F::screenCentre);
  r.field("hud", &F::hud);
  r.field("staminaSlider", &F::staminaSlider);
  r.field("staminaBar", &F::staminaBar);
  r.field("sensitivitySlider", &F::sensitivitySlider);
  r.field("volumeSlider", &F::volumeSlider);
  r.field("musicSlider", &F::musicSlider);
  r.field("throwPowerSlider", &F::throwPowerSlider);
  r.field("doorButton", &F::doorButton);
  r.field("lockButton", &F::lockButton);
  r.field("soundController", &F::soundController);
  r.field("levelNumber", &F::levelNumber);
  r.field("isChased", &F::isChased);
  r.field("isHidden", &F::isHidden);
  r.field("isGameOver", &F::isGameOver);
  r.field("levelWon", &F::levelWon);
  r.field("hidingSpot", &F::hidingSpot);
  r.field("finaleObject", &F::finaleObject);
  r.field("activationObject", &F::activationObject);
  r.field("deactivationTarget", &F::deactivationTarget);
  r.field("caughtSound", &F::caughtSound);
  r.field("pickTarget", &F::pickTarget);
  r.field("holdPoint", &F::holdPoint);
  r.field("isCarrying", &F::isCarrying);
  // throwCharging and throwPower are registered but the routine handle is not, so these values
  // alone do not say whether a charging routine is running.
  r.field("throwCharging", &F::throwCharging);
  r.field("throwPower", &F::throwPower);
  r.field("aimedDoor", &F::aimedDoor);
  r.field("aimedLock", &F::aimedLock);
  // The three listener flags are plain booleans. Setting one through its entry does not itself
  // attach a listener to a button.
  r.field("pickListenerAdded", &F::pickListenerAdded);
  r.field("doorListenerAdded", &F::doorListenerAdded);
  r.field("lockListenerAdded", &F::lockListenerAdded);
  r.field("hasKey", &F::hasKey);
  r.field("hasLoot", &F::hasLoot);
  r.field("hasActivateItem", &F::hasActivateItem);
  r.field("hasDeactivateItem", &F::hasDeactivateItem);
  r.field("objectActivated", &F::objectActivated);
  r.field("objectDeactivated", &F::objectDeactivated);
  r.field("foodCount", &F::foodCount);
  r.field("throwSound", &F::throwSound);
  r.field("eatSound", &F::eatSound);
  r.field("unlockSound", &F::unlockSound);
  r.field("doorSound", &F::doorSound);
}

namespace {
// The method is a template argument, so each instantiation gets its own lambda that captures
// nothing. Only methods taking no arguments and returning void fit; one with a parameter does not
// compile here.
template <void (FirstPersonController::*Op)()>
void Bind(const char* name) {
  // The integer passed with an action is ignored. The static_cast does no check at run time, so
  // the component handed in must really be a FirstPersonController, the class named in the first
  // argument.
  UiActions::Register("FirstPersonController", name, [](Component* c, int) { (static_cast<FirstPersonController*>(c)->*Op)(); });
}
// Registers the actions as a side effect of initialising a namespace-scope constant, so no
// function has to be called. The order of such initialisers between source files is unspecified,
// so Register must work before other files' globals are ready.
[[maybe_unused]] const bool kPlayerActions = [] {
  // The string is the name an action is looked up by, and nothing ties it to the method at compile
  // time. Renaming the method forces a change to the template argument but leaves the string as it
  // was.
  Bind<&FirstPersonController::RunButtonDown>("RunButtonDown");
  Bind<&FirstPersonController::RunButtonUp>("RunButtonUp");
  Bind<&FirstPersonController::DropButtonDown>("DropButtonDown");
  Bind<&FirstPersonController::DropButtonUp>("DropButtonUp");
  Bind<&FirstPersonController::EatFood>("EatFood");
  Bind<&FirstPersonController::ActivateObject>("ActivateObject");
  Bind<&FirstPersonController::DisActivateObject>("DisActivateObject");
  Bind<&FirstPersonController::Hide>("Hide");
  Bind<&FirstPersonController::UnHide>("UnHide");
  Bind<&FirstPersonController::UpdateSensitOptions>("UpdateSensitOptions");
  // The value carries no information; the lambda returns something only so that the constant has
  // an initialiser to run.
  return true;
}();
}  // namespace

}  // namespace hh
