/*
 * Runs the player through a level: view, walking, stamina, carrying, pickups, hiding, and the won
 * and caught endings. Start() collects the HUD's widgets and saved settings. Update() casts rays
 * through the screen centre, updates stamina and latches a jump press; FixedUpdate() turns that
 * state into motion, then derives footsteps and camera bob from the resulting velocity. Button
 * handlers act on what the aim checks and trigger volumes last stored, such as pickTarget,
 * aimedDoor, aimedLock and hidingSpot. Endings are coroutines that wait, then show a panel.
 */
#include "player/first_person_controller.h"

#include <charconv>

#include "ads/ads_init.h"
#include "flow/ui_game_control.h"
#include "house/door_contr_script.h"
#include "house/hiding_cam.h"
#include "house/lock_control.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/layers.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/time.h"
#include "player/sound_contr.h"

namespace hh {

namespace {

// Accepts null, so callers can pass HUD references that a scene leaves unset.
void SetShown(GameObject* go, bool shown) {
  if (go) go->setActive(shown);
}
// Switches the component's whole object, not just the component.
void SetShown(Component* c, bool shown) {
  if (c) c->gameObject()->setActive(shown);
}

// The entire name must be a number: "12" gives 12, while "12b", "Level12" and an empty name give
// 1.
int LevelFromSceneName(const std::string& name) {
  int n = 0;
  auto [p, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
  return (ec == std::errc() && p == name.data() + name.size()) ? n : 1;
}

bool IsOneOf(int v, std::initializer_list<int> set) {
  for (int s : set)
    if (s == v) return true;
  return false;
}

// Skipped while no ad manager exists (tests, tools that start without one).
void RequestBanner() {
  if (ADSInit* ads = ADSInit::instance.get()) ads->ShowBanner();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Level start

void FirstPersonController::Start() {
  isChased = false;
  foodCount = 0;
  levelNumber = LevelFromSceneName(SceneManager::ActiveSceneName());

  if (GameObject* canvas = GameObject::find("Canvas")) hud = canvas->getComponent<UIGameControl>();
  if (hud) {
    staminaSlider = hud->staminaSlider;
    staminaBar = hud->staminaBar;
    sensitivitySlider = hud->sensitivitySlider;
    volumeSlider = hud->volumeSlider;
    musicSlider = hud->musicSlider;
    throwPowerSlider = hud->throwPowerSlider;
    // Must match the turning point in ThrowPowerRoutine. With a maximum of 1 the slider would
    // clamp there, never reach 2.3, and the sweep would never come back down.
    if (throwPowerSlider) throwPowerSlider->setMaxValue(2.3f);
  }
  soundController = getComponentInChildren<SoundContr>();
  if (hud && hud->doorButton) doorButton = hud->doorButton->getComponent<Button>();
  SetShown(staminaBar.get(), false);
  // Loads the saved sensitivity into its slider; this has to happen before UpdateSensitOptions()
  // below writes the slider back to the prefs.
  CheckStartSettings();
  // The bar shows a fraction: UpdateStamina() feeds it stamina / maxStamina.
  if (staminaSlider) staminaSlider->setMaxValue(1.f);
  stamina = maxStamina;
  if (hud && hud->lockButton) lockButton = hud->lockButton->getComponent<Button>();

  isGameOver = objectActivated = objectDeactivated = false;
  hasActivateItem = hasDeactivateItem = hasLoot = false;
  SetShown(activationObject.get(), false);
  if (hud) SetShown(hud->throwButton.get(), false);
  isCarrying = false;

  m_Motor = getComponent<CharacterController>();
  m_PlayerCamera = Camera::main();
  if (m_PlayerCamera) {
    Transform& cam = m_PlayerCamera->transform();
    m_CameraRestPosition = cam.localPosition();
    // The callbacks outlive this function, so they hold a Ref and test it on each call; 60 stands
    // in when the camera is gone.
    Ref<Camera> camera = m_PlayerCamera;
    m_FovKick.setup([camera] { return camera ? camera->fieldOfView : 60.f; },
                    [camera](float fov) {
                      if (camera) camera->fieldOfView = fov;
                    });
    m_HeadBob.setup(&cam, m_StepInterval);
  }
  m_InJump = false;
  m_StepDistance = 0.f;
  m_NextFootstepAt = 0.f;
  m_PlayerAudio = getComponent<AudioSource>();
  if (m_PlayerCamera) m_MouseLook.CaptureStartRotations(transform(), m_PlayerCamera->transform());
  // This order matters: the first call copies the saved volumes into the sliders, the second
  // copies the sliders into the prefs. Swapped, the scene's slider values would overwrite the
  // player's saved volumes.
  ApplyVolumeSetting();
  UpdateSensitOptions();
}

// ---------------------------------------------------------------------------------------------
// Every frame

void FirstPersonController::Update() {
  screenCentre = Vec3(static_cast<float>(Screen::width() / 2), static_cast<float>(Screen::height() / 2), 0.f);

  if (soundController) {
    if (isChased) {
      soundController->PlayCatchSound();
    } else {
      soundController->PlayMusicSound();
    }
  }

  if (m_PlayerCamera) {
    // The checks below share this ray and also aimHit, which each of them overwrites, so what a
    // button needs later is kept in its own field.
    aimRay = m_PlayerCamera->screenPointToRay(screenCentre);
    CheckPickAim();
    CheckDoorAim();
    CheckLockAim();
  }

  UpdateStamina();
  TurnView();

  // Latched because a frame may pass without a physics step, which would lose the press.
  // FixedUpdate() clears it when it starts the jump, so a press made in the air waits for the
  // first grounded step.
  if (!m_JumpRequested) m_JumpRequested = CrossPlatformInput::GetButtonDown("Jump");

  bool grounded = m_Motor && m_Motor->isGrounded();
  // True only in the frame of landing: in the air last frame, on the ground now.
  if (!m_WasGrounded && grounded) {
    startCoroutine(m_JumpBob.doBobCycle());
    PlayLandClip();
    m_MoveVelocity.y = 0.f;
    m_InJump = false;
  }
  // Walking off a ledge without a jump: the downward speed that held the player to the ground is
  // cleared, so the fall starts from zero.
  if (!grounded && !m_InJump && m_WasGrounded) m_MoveVelocity.y = 0.f;
  // Updated after both edge tests, which compare it with the current state.
  m_WasGrounded = grounded;

  FollowCarried();
}

void FirstPersonController::UpdateStamina() {
  float dt = Time::deltaTime();
  if (staminaSlider) staminaSlider->setValue(stamina / maxStamina);
  // Recovery also runs while sprinting, so the net change per second is then staminaRegen -
  // staminaDrain.
  stamina += dt * staminaRegen;
  if (stamina <= 0.f) stamina = 0.f;
  if (stamina >= maxStamina) {
    stamina = maxStamina;
    // The bar is visible only while stamina is below its maximum.
    SetShown(staminaBar.get(), false);
  } else {
    SetShown(staminaBar.get(), true);
  }
  // Spent after the clamp: a physics step may see it below 0 and fall back to walking.
  if (isRunning) stamina -= dt * staminaDrain;
}

void FirstPersonController::TurnView() {
  if (m_PlayerCamera) m_MouseLook.ApplyLook(transform(), m_PlayerCamera->transform());
}

// ---------------------------------------------------------------------------------------------
// Every physics step

void FirstPersonController::FixedUpdate() {
  if (!m_Motor) return;
  const float step = Time::fixedDeltaTime();

  // m_MoveInput keeps its last value after the game ends; the zero speed is what stops the player
  // walking.
  if (isGameOver) {
    currentSpeed = 0.f;
    m_WalkSpeed = 0.f;
  } else {
    // Exactly 0 still runs. Only the negative value left by the drain in UpdateStamina() drops the
    // speed from 7 to 4.2.
    currentSpeed = (isRunning && stamina >= 0.f) ? 7.0f : 4.2f;
    m_WalkSpeed = currentSpeed;
    ReadMoveInput();
  }

  Vec3 wanted = transform().forward() * m_MoveInput.y + transform().right() * m_MoveInput.x;

  RaycastHit ground;
  Vec3 normal(0.f);
  // A sphere as wide as the motor, cast down by half its height, finds the slope underfoot.
  if (Physics::SphereCast(transform().position(), m_Motor->radius, vec3::down, ground, m_Motor->height / 2.f,
                          LayerMask::all(), QueryTriggerInteraction::Ignore))
    normal = ground.normal;
  // Tilts the direction along the slope, then keeps only the direction: a half-pushed stick moves
  // as fast as a fully pushed one.
  wanted = Normalized(ProjectOnPlane(wanted, normal));

  m_MoveVelocity.x = wanted.x * currentSpeed;
  m_MoveVelocity.z = wanted.z * currentSpeed;

  if (m_Motor->isGrounded()) {
    // A steady downward speed keeps the motor in contact with the floor, so it stays grounded on
    // slopes and steps. A jump replaces it in the same step.
    m_MoveVelocity.y = -m_StickToGroundForce;
    if (m_JumpRequested) {
      m_MoveVelocity.y = m_JumpSpeed;
      PlayJumpClip();
      m_JumpRequested = false;
      m_InJump = true;
    }
  } else {
    // Gravity is an acceleration, so it is scaled by the step here and the resulting velocity is
    // scaled again for the move.
    m_MoveVelocity += Physics::gravity() * m_GravityMultiplier * step;
  }

  // Move takes a displacement, hence velocity times step. The flags are kept for
  // OnControllerColliderHit(), and the two calls below read the motor's velocity, so they follow
  // the move.
  m_LastCollisions = m_Motor->Move(m_MoveVelocity * step);
  AdvanceStepCycle(currentSpeed);
  ApplyCameraBob(currentSpeed);
}

void FirstPersonController::ReadMoveInput() {
  float horizontal = CrossPlatformInput::GetAxis("Horizontal");
  // Holding the run button walks the player forward on its own.
  float vertical = isRunning ? 1.f : CrossPlatformInput::GetAxis("Vertical");
  m_MoveInput = Vec2(horizontal, vertical);
  // Caps diagonals: (1, 1) has length 1.41 and becomes about (0.71, 0.71). Shorter input is left
  // alone.
  if (glm::dot(m_MoveInput, m_MoveInput) > 1.f) m_MoveInput = glm::normalize(m_MoveInput);
}

void FirstPersonController::AdvanceStepCycle(float speed) {
  Vec3 v = m_Motor->velocity();
  // Adds the measured speed and the nominal one, so this is not a distance in world units: walking
  // at 4.2 with m_IsWalking set advances it by 8.4 per second. m_StepInterval is measured on the
  // same scale. Standing still or having no input stops the count.
  if (glm::dot(v, v) > 0.f && glm::dot(m_MoveInput, m_MoveInput) > 0.f)
    m_StepDistance += (glm::length(v) + speed * (m_IsWalking ? 1.f : m_RunstepLenghten)) * Time::fixedDeltaTime();
  if (m_StepDistance > m_NextFootstepAt) {
    m_NextFootstepAt = m_StepDistance + m_StepInterval;
    PlayFootstepClip();
  }
}

void FirstPersonController::PlayFootstepClip() {
  // At least two clips are needed because the draw starts at index 1.
  if (!m_Motor || !m_Motor->isGrounded() || m_FootstepSounds.size() < 2 || !m_PlayerAudio) return;
  int n = Random::Range(1, static_cast<int>(m_FootstepSounds.size()));
  AudioClipRef clip = m_FootstepSounds[static_cast<std::size_t>(n)];
  m_PlayerAudio->playOneShot(clip);
  // The clip just played moves to slot 0, out of the draw, so it never sounds twice in a row.
  m_FootstepSounds[static_cast<std::size_t>(n)] = m_FootstepSounds[0];
  m_FootstepSounds[0] = clip;
}

void FirstPersonController::PlayJumpClip() {
  if (!m_PlayerAudio) return;
  m_PlayerAudio->setClip(m_JumpSound);
  m_PlayerAudio->play();
}

void FirstPersonController::PlayLandClip() {
  if (m_PlayerAudio) {
    m_PlayerAudio->setClip(m_LandSound);
    m_PlayerAudio->play();
  }
  // Pushes the next footstep a little ahead, so it does not sound on top of the landing.
  m_NextFootstepAt = m_StepDistance + 0.5f;
}

void FirstPersonController::ApplyCameraBob(float speed) {
  if (!m_UseHeadBob || !m_PlayerCamera) return;
  Transform& cam = m_PlayerCamera->transform();
  float motorSpeed = glm::length(m_Motor->velocity());
  if (motorSpeed > 0.f && m_Motor->isGrounded()) {
    // The bob advances with the same sum of measured and nominal speed as the step count.
    Vec3 p = m_HeadBob.doHeadBob(motorSpeed + speed * (m_IsWalking ? 1.f : m_RunstepLenghten));
    // m_JumpBob is the landing dip started in Update(); it is subtracted in both branches so it
    // also plays while standing still.
    p.y -= m_JumpBob.offset();
    cam.setLocalPosition(p);
  } else {
    Vec3 p = cam.localPosition();
    // Only the height returns to rest; x and z stay where the last bob left them.
    cam.setLocalPosition(Vec3(p.x, m_CameraRestPosition.y - m_JumpBob.offset(), p.z));
  }
}

void FirstPersonController::OnControllerColliderHit(const ControllerColliderHit& hit) {
  // Standing on the ground alone pushes nothing.
  if (m_LastCollisions == CollisionFlags::Below) return;
  Rigidbody* body = hit.rigidbody;
  if (!body || body->isKinematic) return;
  // A tenth of the motor's velocity, applied at the contact point so off-centre hits also turn the
  // body: at speed 4.2 the impulse is 0.42.
  body->AddForceAtPosition(m_Motor->velocity() * 0.1f, hit.point, ForceMode::Impulse);
}

// ---------------------------------------------------------------------------------------------
// Settings

void FirstPersonController::CheckStartSettings() {
  if (sensitivitySlider) {
    // The bound goes up first because setValue() clamps: under a maximum of 1, a saved 20 would be
    // stored as 1.
    sensitivitySlider->setMaxValue(40.f);
    sensitivitySlider->setValue(5.f);
    sensitivitySlider->setValue(PlayerPrefs::GetFloat("Sensitivity"));
  }
  if (volumeSlider) volumeSlider->setMaxValue(1.f);
  if (musicSlider) musicSlider->setMaxValue(1.f);
}

// Copies the sliders to the prefs and then applies the prefs to the view and audio. A missing
// slider leaves its saved value in force.
void FirstPersonController::UpdateSensitOptions() {
  if (sensitivitySlider) PlayerPrefs::SetFloat("Sensitivity", sensitivitySlider->value());
  float s = sensitivitySlider ? sensitivitySlider->value() : PlayerPrefs::GetFloat("Sensitivity");
  m_MouseLook.XSensitivity = s;
  // Vertical look is slower than horizontal: a setting of 5 gives 5 across and 3 up and down.
  m_MouseLook.YSensitivity = 0.6f * s;
  if (volumeSlider) PlayerPrefs::SetFloat("Volume", volumeSlider->value());
  if (musicSlider) PlayerPrefs::SetFloat("MusicVolume", musicSlider->value());
  if (soundController && soundController->musicAudio) soundController->musicAudio->setVolume(PlayerPrefs::GetFloat("MusicVolume"));
  if (m_PlayerAudio) m_PlayerAudio->setVolume(PlayerPrefs::GetFloat("Volume"));
}

void FirstPersonController::ApplyVolumeSetting() {
  // Both values are read before either slider moves. setValue() can fire a change event, and a
  // handler that calls UpdateSensitOptions() would write the not yet loaded music slider over its
  // saved value.
  float volume = PlayerPrefs::GetFloat("Volume");
  float music = PlayerPrefs::GetFloat("MusicVolume");
  if (m_PlayerAudio) m_PlayerAudio->setVolume(volume);
  if (volumeSlider) volumeSlider->setValue(volume);
  if (musicSlider) musicSlider->setValue(music);
  if (soundController && soundController->musicAudio) soundController->musicAudio->setVolume(music);
}

void FirstPersonController::RunButtonDown() { isRunning = true; }
void FirstPersonController::RunButtonUp() { isRunning = false; }

// ---------------------------------------------------------------------------------------------
// Aim checks: the ray through the screen centre offers what it rests on.

void FirstPersonController::CheckPickAim() {
  Button* pick = hud ? hud->pickButton.get() : nullptr;
  if (!Physics::Raycast(aimRay, 2.8f, aimHit, LayerMask::all(), QueryTriggerInteraction::Ignore)) {
    SetShown(pick, false);
    return;
  }
  GameObject* hitObject = aimHit.collider->gameObject();
  Debug::Log(hitObject->name());
  // pickTarget must not change while something is carried, since FollowCarried() and
  // ThrowCarried() act on it.
  if (!hitObject->compareTag("Pick") || isCarrying) return;
  pickTarget = hitObject;
  SetShown(pick, true);
  // This runs every frame; without the flag each frame would add another listener and one tap
  // would call PickUpTarget() many times.
  if (!pickListenerAdded && pick) {
    pick->onClick.addListener([this] { PickUpTarget(); });
    pickListenerAdded = true;
  }
}

void FirstPersonController::CheckDoorAim() {
  GameObject* buttonObject = hud ? hud->doorButton.get() : nullptr;
  // The mask limits the ray to the door layer, so colliders on other layers are ignored; the tag
  // then picks the door itself.
  if (Physics::Raycast(aimRay, 2.5f, aimHit, LayerMask::GetMask({"DoorMainLayer"})) &&
      aimHit.collider->compareTag("Door")) {
    aimedDoor = aimHit.collider->getComponentInParent<DoorContrScript>();
    // A locked door is still remembered as aimedDoor, but the button is not offered for it.
    if (aimedDoor && aimedDoor->isUnlocked) SetShown(buttonObject, true);
    if (!doorListenerAdded && doorButton) {
      doorButton->onClick.addListener([this] { ControlDoor(); });
      doorListenerAdded = true;
    }
    return;
  }
  aimedDoor = nullptr;
  SetShown(buttonObject, false);
  // The listeners and the flag are cleared together, so aiming at a door again adds exactly one
  // listener.
  if (doorButton) doorButton->onClick.removeAllListeners();
  doorListenerAdded = false;
}

void FirstPersonController::CheckLockAim() {
  GameObject* buttonObject = hud ? hud->lockButton.get() : nullptr;
  if (Physics::Raycast(aimRay, 2.5f, aimHit, LayerMask::GetMask({"LockLayer"})) && aimHit.collider->compareTag("Lock")) {
    // hasKey is set by touching the key in OnTriggerEnter(); until then a lock in view offers
    // nothing.
    if (!hasKey) return;
    aimedLock = aimHit.collider->getComponentInParent<LockControl>();
    SetShown(buttonObject, true);
    if (!lockListenerAdded && lockButton) {
      lockButton->onClick.addListener([this] { OpenLock(); });
      lockListenerAdded = true;
    }
    return;
  }
  aimedLock = nullptr;
  SetShown(buttonObject, false);
  if (lockButton) lockButton->onClick.removeAllListeners();
  lockListenerAdded = false;
}

// ---------------------------------------------------------------------------------------------
// Doors and locks

void FirstPersonController::ControlDoor() {
  if (aimedDoor) {
    if (aimedDoor->isOpen) {
      aimedDoor->CloseDoor();
    } else {
      aimedDoor->OpenDoor();
    }
  }
  if (m_PlayerAudio) m_PlayerAudio->playOneShot(doorSound);
}

void FirstPersonController::OpenLock() {
  if (!aimedLock) return;
  aimedLock->OpenLock();
  if (m_PlayerAudio) m_PlayerAudio->playOneShot(unlockSound);
  // On these levels opening a lock completes the level.
  if (IsOneOf(levelNumber, {1, 6, 12})) WinGame();
}

// ---------------------------------------------------------------------------------------------
// Pick up, carry, throw

void FirstPersonController::PickUpTarget() {
  if (!pickTarget || !holdPoint) return;
  if (auto* body = pickTarget->getComponent<Rigidbody>()) {
    // High drag and no gravity keep physics from pulling the object away while FollowCarried()
    // places it. ThrowCarried() writes fixed values to the same four settings, so the object's
    // scene values do not survive a pickup.
    body->angularDrag = 10.f;
    body->drag = 10.f;
    body->useGravity = false;
    body->mass = 0.f;
  }
  isCarrying = true;
  Transform& t = pickTarget->transform();
  Transform& hold = holdPoint->transform();
  t.setPosition(hold.position());
  t.setLocalRotation(hold.rotation());
  // Becomes a sibling of holdPoint and keeps its world pose. FollowCarried() depends on this
  // through its child count.
  t.setParent(hold.parent(), true);
  // Reset along with removing the listeners, so the next aimed object can add its own.
  pickListenerAdded = false;
  if (hud && hud->pickButton) {
    hud->pickButton->onClick.removeAllListeners();
    SetShown(hud->pickButton.get(), false);
  }
  if (hud) SetShown(hud->throwButton.get(), true);
  SetShown(throwPowerSlider.get(), false);
}

void FirstPersonController::FollowCarried() {
  // Where holdPoint is the only child of the player's first child, a pickup raises that child's
  // count from 1 to 2, and this test lets the code below run. A throw detaches the object and the
  // count drops again.
  Transform* first = transform().child(0);
  if (!first || first->childCount() != 2 || !pickTarget || !holdPoint) return;
  Transform& t = pickTarget->transform();
  Transform& hold = holdPoint->transform();
  Vec3 target = hold.position();
  Quat targetRot = hold.rotation();
  // Close enough to leave alone: within 0.00001 units and nearly the same rotation. The absolute
  // value is needed because q and -q are the same rotation.
  if (glm::distance2(t.position(), target) < 1e-10f && std::abs(glm::dot(t.rotation(), targetRot)) > 0.999999f) return;
  // At most 3 units per second, or 0.05 in a frame of 1/60 s.
  t.setPosition(MoveTowards(t.position(), target, 3.f * Time::deltaTime()));
  t.setRotation(Slerp(t.rotation(), targetRot, 1.5f * Time::time()));
  // Too far behind to catch up smoothly, so it snaps to the hold point.
  if (glm::distance(t.position(), target) >= 3.f) {
    t.setPosition(target);
    t.setRotation(targetRot);
  }
}

void FirstPersonController::DropButtonDown() {
  if (throwCharging) return;
  throwPowerRoutine = startCoroutine(ThrowPowerRoutine());
  SetShown(throwPowerSlider.get(), true);
}

// Sweeps the throw slider up and down until DropButtonUp() stops it. From 0, steps of 0.07 reach
// 2.31 on the 33rd, which the slider clamps to 2.3 and so ends the rise; the fall ends the same
// way at 0.
Routine FirstPersonController::ThrowPowerRoutine() {
  throwCharging = true;
  Slider* slider = throwPowerSlider.get();
  if (!slider) co_return;
  slider->setValue(0.f);
  bool rising = true;
  while (slider->value() <= 2.3f && rising) {
    co_await WaitForSeconds(Time::deltaTime() * 0.01f);
    slider->setValue(slider->value() + 0.07f);
    if (slider->value() >= 2.3f) rising = false;
  }
  while (slider->value() >= 0.f && !rising) {
    co_await WaitForSeconds(Time::deltaTime() * 0.01f);
    slider->setValue(slider->value() - 0.07f);
    if (slider->value() <= 0.f) rising = true;
  }
  throwCharging = false;
  // Starts the next sweep and stores its handle, so DropButtonUp() stops the sweep now running and
  // not the finished one.
  throwPowerRoutine = startCoroutine(ThrowPowerRoutine());
}

void FirstPersonController::DropButtonUp() {
  // Stopped first, so the slider rests at the power shown on release.
  stopCoroutine(throwPowerRoutine);
  throwCharging = false;
  throwPower = throwPowerSlider ? throwPowerSlider->value() : 0.f;
  SetShown(throwPowerSlider.get(), false);
  ThrowCarried();
}

void FirstPersonController::ThrowCarried() {
  if (!pickTarget) return;
  Rigidbody* body = pickTarget->getComponent<Rigidbody>();
  if (body) {
    body->useGravity = true;
    body->mass = 1.f;
    body->drag = 0.05f;
    body->angularDrag = 0.f;
  }
  isCarrying = false;
  if (m_PlayerAudio) m_PlayerAudio->playOneShot(throwSound);
  // Detached with its world pose kept, so it flies from where it was held and no longer moves with
  // the player.
  pickTarget->transform().setParent(nullptr, true);
  if (body && m_PlayerCamera) {
    Vec3 f = m_PlayerCamera->transform().forward();
    // The added 5 gives lift even on a level view: facing (0, 0, 1) with power 2, the impulse is
    // (0, 10, 20). With the mass set to 1 above, that is also the change in velocity.
    body->AddForce(Vec3(f.x * 10.f * throwPower, (f.y + 5.f) * throwPower, f.z * 10.f * throwPower), ForceMode::Impulse);
  }
  pickListenerAdded = false;
  if (hud) SetShown(hud->throwButton.get(), false);
}

// ---------------------------------------------------------------------------------------------
// Trigger volumes: keys, items, loot, food, beds, home

void FirstPersonController::OnTriggerEnter(Collider* other) {
  if (!other) return;
  GameObject* go = other->gameObject();
  const std::string& name = go->name();
  if (name == "Bed") {
    if (hud) SetShown(hud->hideButton.get(), true);
    hidingSpot = go->getComponent<HidingCam>();
  }
  if (name == "Key") {
    Destroy(go, 0.3f);
    if (hud) SetShown(hud->keyIndicator.get(), true);
    hasKey = true;
  }
  if (name == "ItemForActivate") {
    hasActivateItem = true;
    Destroy(go, 0.4f);
    if (hud) SetShown(hud->itemIndicator.get(), true);
  }
  if (name == "ItemForDisactivate") {
    hasDeactivateItem = true;
    Destroy(go, 0.4f);
    if (hud) SetShown(hud->itemIndicator.get(), true);
  }
  if (name == "Loot") {
    Destroy(go, 0.4f);
    hasLoot = true;
    if (hud) SetShown(hud->itemIndicator.get(), true);
  }
  // The item must be collected before entering: this is checked only on entry, so a player who
  // arrives without it has to come back in.
  if (name == "ActivateObj" && !objectActivated && hasActivateItem) {
    if (hud) SetShown(hud->activateButton.get(), true);
  }
  if (name == "DisActivateObj" && !objectDeactivated && hasDeactivateItem) {
    if (hud) SetShown(hud->deactivateButton.get(), true);
  }
  // Levels won by bringing the loot home. Level 15 plays its finale first, and that routine calls
  // WinGame() itself.
  if (name == "Home" && IsOneOf(levelNumber, {2, 7, 8, 9, 10, 14, 15}) && hasLoot) {
    if (levelNumber == 15) {
      startCoroutine(FinaleRoutine());
    } else {
      WinGame();
    }
  }
  // Food is recognised by tag, not by object name like the items above.
  if (go->compareTag("Donut")) {
    ++foodCount;
    Destroy(go);
    if (hud) {
      SetShown(hud->eatButton.get(), true);
      if (hud->foodCountText) hud->foodCountText->text = std::to_string(foodCount);
    }
  }
}

void FirstPersonController::OnTriggerExit(Collider* other) {
  if (!other) return;
  const std::string& name = other->gameObject()->name();
  if (name == "ActivateObj" && hud) SetShown(hud->activateButton.get(), false);
  if (name == "DisActivateObj" && hud) SetShown(hud->deactivateButton.get(), false);
  if (name == "Bed" && !isHidden) {
    // Leaving while hidden keeps the hiding place, so the unhide button still works.
    if (hud) SetShown(hud->hideButton.get(), false);
    hidingSpot = nullptr;
  }
}

// ---------------------------------------------------------------------------------------------
// Food and level objects

void FirstPersonController::EatFood() {
  if (foodCount > 0) {
    --foodCount;
    // May exceed the maximum for a moment; the next UpdateStamina() cuts it back.
    stamina += 25.f;
    if (m_PlayerAudio) m_PlayerAudio->playOneShot(eatSound);
  }
  Text* text = hud ? hud->foodCountText.get() : nullptr;
  if (text) text->text = std::to_string(foodCount);
  if (foodCount <= 0) {
    if (hud) SetShown(hud->eatButton.get(), false);
    // Replaces the "0" written just above, so an empty stock shows no number.
    if (text) text->text = "";
  }
}

void FirstPersonController::ActivateObject() {
  // Set at once, so re-entering the trigger does not offer the button a second time.
  objectActivated = true;
  startCoroutine(ActivationRoutine());
  if (hud) SetShown(hud->activateButton.get(), false);
}

Routine FirstPersonController::ActivationRoutine() {
  SetShown(activationObject.get(), true);
  co_await WaitForSeconds(10.f);
  // WinGame() only starts its own waiting routine, so the object is hidden right away while the
  // win panel is still seconds off.
  WinGame();
  SetShown(activationObject.get(), false);
}

void FirstPersonController::DisActivateObject() {
  objectDeactivated = true;
  SetShown(deactivationTarget.get(), false);
  if (hud) SetShown(hud->deactivateButton.get(), false);
  if (IsOneOf(levelNumber, {3, 4, 13})) WinGame();
}

// ---------------------------------------------------------------------------------------------
// Hiding, caught, won

void FirstPersonController::ShowPlayControls(std::initializer_list<int> which, bool show) {
  if (!hud) return;
  const Ref<GameObject>* controls[] = {&hud->playControl1, &hud->playControl2, &hud->playControl3, &hud->playControl4,
                                       &hud->playControl5, &hud->playControl6, &hud->playControl7};
  // Numbers are 1-based and must lie in 1..7, the size of the table above.
  for (int i : which) SetShown(controls[i - 1]->get(), show);
}

void FirstPersonController::Hide() {
  if (!hidingSpot) return;
  Time::setTimeScale(1.f);
  hidingSpot->ActivateHideCamera();
  isHidden = true;
  // UnHide() must list the same controls, or one would stay hidden after leaving the bed.
  ShowPlayControls({1, 3, 2, 4, 7, 6}, false);
  if (hud) {
    SetShown(hud->unhideButton.get(), true);
    SetShown(hud->hideButton.get(), false);
  }
}

void FirstPersonController::UnHide() {
  // Relies on OnTriggerExit() keeping hidingSpot while isHidden is set.
  if (!hidingSpot) return;
  Time::setTimeScale(1.f);
  hidingSpot->DisActivateHideCamera();
  isHidden = false;
  if (hud) SetShown(hud->unhideButton.get(), false);
  ShowPlayControls({1, 3, 2, 4, 7, 6}, true);
}

void FirstPersonController::GameOver() { startCoroutine(CaughtRoutine()); }

Routine FirstPersonController::CaughtRoutine() {
  // Set before the wait, so FixedUpdate() stops the player from the next physics step.
  isGameOver = true;
  ShowPlayControls({4, 5, 6, 7, 1, 2, 3}, false);
  if (isCarrying && pickTarget) pickTarget->setActive(false);
  if (m_PlayerAudio) m_PlayerAudio->playOneShot(caughtSound);
  co_await WaitForSeconds(3.5f);
  if (hud) SetShown(hud->gameOverPanel.get(), true);
  RequestBanner();
}

void FirstPersonController::WinGame() {
  levelWon = true;
  // Progress only goes up: replaying level 3 with 7 stored keeps 7.
  if (PlayerPrefs::GetInt("CompletedLevels") < levelNumber) PlayerPrefs::SetInt("CompletedLevels", levelNumber);
  if (levelNumber == 6 || levelNumber == 12) {
    startCoroutine(LongWinRoutine());
  } else {
    startCoroutine(ShortWinRoutine());
  }
}

Routine FirstPersonController::ShortWinRoutine() {
  co_await WaitForSeconds(5.f);
  if (hud) SetShown(hud->winPanel.get(), true);
  RequestBanner();
}

Routine FirstPersonController::LongWinRoutine() {
  co_await WaitForSeconds(10.f);
  if (hud) SetShown(hud->winPanel.get(), true);
  RequestBanner();
}

Routine FirstPersonController::FinaleRoutine() {
  SetShown(finaleObject.get(), true);
  ShowPlayControls({4, 5, 6, 1, 2, 3}, false);
  co_await WaitForSeconds(10.f);
  // Level 15 takes the short win routine, so the panel appears about 15 seconds after the finale
  // starts: 10 here and 5 there.
  WinGame();
}

}  // namespace hh
