// Debug overlay for tuning a level's neighbor: his view cone, this frame's two sight rays and
// where they ended, his destination, and the chase window's seconds left; the navigation view
// (mesh edges and every agent's path corners) goes on and off with it. Off by default; the "f4"
// key switches it for every neighbor. Headless the lines are collected and dropped.
#pragma once

#include "platform/component.h"

namespace hh {

class NeighborDebugView : public Component {
 public:
  static inline bool shown = false;

  void Update() override;
  void LateUpdate() override;
  void OnGUI() override;
};

}  // namespace hh
