// Writes the first-run settings (look sensitivity, volumes) when a scene wakes and they were
// never written. The main menu does this on a real start; a level started on its own (the play
// command, tests, walkthroughs) carries one of these so that looking and sound work there too.
#pragma once

#include "platform/component.h"

namespace hh {

class FirstRunSettings : public Component {
 public:
  void Awake() override;
};

}  // namespace hh
