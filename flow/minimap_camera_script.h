// The minimap camera: keeps its object a fixed height above the player, turned the way the scene
// set it (looking down). Also holds the floor the player stands on, which the floor triggers write
// and the neighbor reads. Main thread only.
#pragma once

#include "platform/component.h"

namespace hh {

class MinimapCameraScript : public Component {
 public:
  // Floor the player stands on: 1 at program start, kept across level loads.
  static inline int playerFloor = 1;

  Ref<GameObject> player;  // found by the name "Player" at start; its placement is followed
  float height = 110.f;   // metres above the player

  void Start() override;
  // After every update and move of the frame, so the map never lags the player.
  void LateUpdate() override;
};

// Shows a camera's render target in the Image on the same object, once the renderer has made it.
class MinimapView : public Component {
 public:
  Ref<GameObject> cameraObject;  // an object with a Camera that renders into a texture

  void LateUpdate() override;
};

}  // namespace hh
