// The ears of the scene: usually on the main camera. The last listener switched on hears the
// scene; with none, the world origin does. Volume and pause are global and outlive scenes.
#pragma once

#include "platform/component.h"

namespace hh {

class AudioListener : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  // Master volume over every sound, 0..1 (values outside are clamped). Default 1.
  static float volume();
  static void setVolume(float v);
  // Holds every playing sound where it is (full-screen ads do this); false resumes them. Sounds
  // started while paused wait for the resume. isPlaying stays true for held sounds.
  static bool pause();
  static void setPause(bool paused);
};

}  // namespace hh
