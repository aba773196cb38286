// The logo screen: hands over to "MainMenu" once the program has run 180 frames, however late
// the logo scene itself started.
#pragma once

#include "platform/component.h"
#include "platform/routine.h"

namespace hh {

class Logo : public Component {
 public:
  void Start() override;

 private:
  Routine WaitFramesRoutine();
};

}  // namespace hh
