// What the rest of the platform hears about the ad overlays. A phone pauses the game's sounds
// while a full-screen ad covers the game; the audio module connects here to do the same.
// Main thread only.
#pragma once

#include <functional>

namespace hh {

class AdOverlayEvents {
 public:
  // Called with true when a full-screen ad starts showing and with false when it ends (once
  // each). One listener; a new one replaces the old, an empty function removes it.
  static void SetFullscreenChanged(std::function<void(bool)> listener);
  static void RaiseFullscreenChanged(bool showing);
  // True while a full-screen ad covers the game: touches belong to the ad, not to the game.
  static bool FullscreenShowing();
};

}  // namespace hh
