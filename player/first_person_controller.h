// The player as the neighbor sees him: his state flags and his game over. Stand-in until the
// full controller (movement, look, interaction) lands; it keeps the same names.
#pragma once

#include "platform/component.h"

namespace hh {

class FirstPersonController : public Component {
 public:
  bool isChased = false;
  bool isHidden = false;
  bool isGameOver = false;
  bool levelWon = false;

  void GameOver();
};

}  // namespace hh
