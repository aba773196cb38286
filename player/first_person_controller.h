// The player: movement on stamina, looking, footsteps and music, everything he does to the house
// (aim, pick up, carry, throw, doors, locks, items, food, activation), hiding, being caught and
// winning the level by its goal.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/camera_utils.h"
#include "platform/component.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/widgets.h"
#include "player/mouse_look.h"

namespace hh {

// Forward declarations are enough because the class holds these types only inside Ref and the
// header calls none of their members. A source file that needs the full types includes their
// headers, as player_registration.cpp does.
class UIGameControl;
class SoundContr;
class HidingCam;
class DoorContrScript;
class LockControl;

// Tuning, live state and scene references sit together as public fields, and
// player_registration.cpp names nearly all of them. The methods bound there to HUD actions must
// stay public too, because their addresses are taken outside the class.
class FirstPersonController : public Component {
 public:
  // Tuning set in the level -------------------------------------------------------------
  bool m_IsWalking = true;
  float m_WalkSpeed = 4.2f;  // overwritten every physics step with that step's speed
  float m_RunSpeed = 7.f;    // not used
  float m_RunstepLenghten = 0.7f;
  float m_JumpSpeed = 5.f;            // m/s at take-off
  float m_StickToGroundForce = 10.f;  // m/s downward while grounded
  float m_GravityMultiplier = 2.f;
  // Held by value, so this player carries its own look settings and target rotations instead of
  // sharing them.
  MouseLook m_MouseLook;
  bool m_UseFovKick = false;
  FovKick m_FovKick;
  bool m_UseHeadBob = true;
  HeadBob m_HeadBob;
  LandingBob m_JumpBob;
  float m_StepInterval = 5.f;
  std::vector<AudioClipRef> m_FootstepSounds;
  AudioClipRef m_JumpSound;
  AudioClipRef m_LandSound;

  // Movement state ----------------------------------------------------------------------------
  Ref<Camera> m_PlayerCamera;
  Ref<AudioSource> m_PlayerAudio;
  Ref<CharacterController> m_Motor;
  Vec2 m_MoveInput{0.f};
  Vec3 m_MoveVelocity{0.f};
  // Has no entry in the registration, unlike the movement fields around it. The same is true of
  // aimRay, aimHit and throwPowerRoutine.
  CollisionFlags m_LastCollisions = CollisionFlags::None;
  Vec3 m_CameraRestPosition{0.f};
  bool m_JumpRequested = false;
  bool m_InJump = false;
  bool m_WasGrounded = false;
  float m_StepDistance = 0.f;
  float m_NextFootstepAt = 0.f;
  float currentSpeed = 3.f;
  bool isRunning = false;
  // Starts full because its default equals that of maxStamina, but the two are separate registered
  // fields. Raising maxStamina to 150 alone leaves this initial value at 100, which is two thirds
  // of the new maximum.
  float stamina = 100.f;
  float maxStamina = 100.f;
  float staminaRegen = 9.f;
  float staminaDrain = 25.f;
  Vec3 screenCentre{0.f};

  // References found at start ----------------------------------------------------------------
  Ref<UIGameControl> hud;
  Ref<Slider> staminaSlider;
  Ref<GameObject> staminaBar;
  Ref<Slider> sensitivitySlider;
  Ref<Slider> volumeSlider;
  Ref<Slider> musicSlider;
  Ref<Slider> throwPowerSlider;
  Ref<Button> doorButton;
  Ref<Button> lockButton;
  Ref<SoundContr> soundController;

  // Game state ----------------------------------------------------------------------------------
  int levelNumber = 1;
  bool isChased = false;
  bool isHidden = false;
  bool isGameOver = false;
  bool levelWon = false;
  Ref<HidingCam> hidingSpot;
  Ref<GameObject> finaleObject;
  Ref<GameObject> activationObject;
  Ref<GameObject> deactivationTarget;
  AudioClipRef caughtSound;
  Ray aimRay;
  RaycastHit aimHit;
  Ref<GameObject> pickTarget;
  Ref<GameObject> holdPoint;
  bool isCarrying = false;
  bool throwCharging = false;
  // The one routine handle the class stores, although six routines are declared below. The others
  // leave no handle in a field here.
  RoutineHandle throwPowerRoutine;
  float throwPower = 1.f;
  Ref<DoorContrScript> aimedDoor;
  Ref<LockControl> aimedLock;
  bool pickListenerAdded = false;
  bool doorListenerAdded = false;
  bool lockListenerAdded = false;
  bool hasKey = false;
  bool hasLoot = false;
  bool hasActivateItem = false;
  bool hasDeactivateItem = false;
  bool objectActivated = false;
  bool objectDeactivated = false;
  int foodCount = 0;
  AudioClipRef throwSound;
  AudioClipRef eatSound;
  AudioClipRef unlockSound;
  AudioClipRef doorSound;

  // Engine entry points.
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnControllerColliderHit(const ControllerColliderHit& hit) override;
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;

  // Settings and run button.
  void UpdateSensitOptions();
  void CheckStartSettings();
  void RunButtonDown();
  void RunButtonUp();

  // House actions, bound to HUD buttons.
  void ControlDoor();
  // Neither this nor ControlDoor is among the actions registered by name in
  // player_registration.cpp, so that table gives a HUD element no way to reach them.
  void OpenLock();
  void DropButtonDown();
  void DropButtonUp();
  void EatFood();
  void ActivateObject();
  void DisActivateObject();

  // Hiding and the end of a level.
  void Hide();
  void UnHide();
  // GameOver and WinGame are not registered as HUD actions either, whereas Hide and UnHide are.
  void GameOver();
  void WinGame();

 private:
  void ReadMoveInput();
  void AdvanceStepCycle(float speed);
  void PlayFootstepClip();
  void PlayJumpClip();
  void PlayLandClip();
  void ApplyCameraBob(float speed);
  void TurnView();
  void ApplyVolumeSetting();
  void UpdateStamina();
  void CheckPickAim();
  void CheckDoorAim();
  void CheckLockAim();
  void PickUpTarget();
  void ThrowCarried();
  void FollowCarried();
  // The array behind an initializer_list lives only as long as the caller's expression. The
  // indices must be used during the call, and a copy of the list kept for later would point at
  // dead storage.
  void ShowPlayControls(std::initializer_list<int> which, bool show);

  Routine ThrowPowerRoutine();
  Routine ActivationRoutine();
  Routine CaughtRoutine();
  Routine ShortWinRoutine();
  Routine LongWinRoutine();
  Routine FinaleRoutine();
};

}  // namespace hh
