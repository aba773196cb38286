// The shards of a broken pane: when they are switched on, every piece with a body flies off with a
// small random push, so the pane bursts instead of dropping as one slab.
#pragma once

#include "platform/component.h"

namespace hh {

class GlassShards : public Component {
 public:
  float burstSpeed = 1.5f;  // m/s, largest push a piece gets

  void OnEnable() override;
};

}  // namespace hh
