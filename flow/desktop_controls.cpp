/*
 * Turns key state into pointer events on the HUD's buttons once per frame. Start fetches the HUD
 * from the same object, and Update sends either a single click or, for the run and throw buttons,
 * a Down that a later frame pairs with an Up. The two held-by references carry that pairing
 * between frames.
 */
#include "flow/desktop_controls.h"

#include <initializer_list>

#include "flow/ui_game_control.h"
#include "platform/input/input.h"
#include "platform/reflect.h"
#include "platform/ui/ui_module.h"

namespace hh {

namespace {

bool Shown(GameObject* go) { return go && go->activeInHierarchy(); }

// Clicks the first shown button of the list; false when none is shown.
bool ClickFirstShown(std::initializer_list<GameObject*> buttons) {
  for (GameObject* b : buttons)
    if (Shown(b)) return UiPointer(b, PointerAction::Click);
  return false;
}

GameObject* ObjectOf(Component* c) { return c ? c->gameObject() : nullptr; }

}  // namespace

void DesktopControls::Start() {
  hud_ = getComponent<UIGameControl>();
  if (captureCursor) Input::SetCursorCaptured(true);
}

void DesktopControls::Update() {
  // Handled before the HUD check, so the cursor can be freed even when no HUD was found.
  if (Input::GetKeyDown("escape")) Input::SetCursorCaptured(!Input::CursorCaptured());
  UIGameControl* hud = hud_.get();
  if (!hud) return;

  GameObject* run = hud->playControl4.get();
  bool shift = Input::GetKey("left shift") || Input::GetKey("right shift");
  // Tried again each frame while Shift is down, so a run button that appears late still gets
  // pressed. The reference is set only when the Down reports success.
  if (shift && !runHeldBy_ && Shown(run) && UiPointer(run, PointerAction::Down)) runHeldBy_ = run;
  if (!shift && runHeldBy_) {
    // The Up goes to the object that took the Down, even if it has been hidden since.
    UiPointer(runHeldBy_.get(), PointerAction::Up);
    runHeldBy_ = nullptr;
  }

  GameObject* throwButton = ObjectOf(hud->throwButton.get());
  if (Input::GetKeyDown("e")) {
    // Aimed things first: a door or lock in reach wins over throwing what is carried.
    if (!ClickFirstShown({ObjectOf(hud->pickButton.get()), hud->lockButton.get(), hud->doorButton.get()}) &&
        Shown(throwButton) && UiPointer(throwButton, PointerAction::Down))
      throwHeldBy_ = throwButton;
  }
  // Tests the key's state, not a release event, so a missed release cannot leave the button held.
  if (throwHeldBy_ && !Input::GetKey("e")) {
    UiPointer(throwHeldBy_.get(), PointerAction::Up);
    throwHeldBy_ = nullptr;
  }

  if (Input::GetKeyDown("q")) ClickFirstShown({hud->eatButton.get()});
  if (Input::GetKeyDown("h")) ClickFirstShown({hud->hideButton.get(), hud->unhideButton.get()});
  if (Input::GetKeyDown("f")) ClickFirstShown({hud->activateButton.get(), hud->deactivateButton.get()});
}

HH_COMPONENT(DesktopControls) { r.field("captureCursor", &DesktopControls::captureCursor); }

}  // namespace hh
