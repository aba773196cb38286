#include "player/first_person_controller.h"

#include "platform/reflect.h"

namespace hh {

void FirstPersonController::GameOver() { isGameOver = true; }

HH_COMPONENT(FirstPersonController) {
  r.field("isChased", &FirstPersonController::isChased);
  r.field("isHidden", &FirstPersonController::isHidden);
  r.field("isGameOver", &FirstPersonController::isGameOver);
  r.field("levelWon", &FirstPersonController::levelWon);
}

}  // namespace hh
