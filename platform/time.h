// Game clock of the running engine. All values in seconds.
#pragma once

#include <cstdint>

namespace hh {

struct TimeState {
  float deltaTime = 0.f;          // this frame's step, scaled (0 while paused)
  float unscaledDeltaTime = 0.f;  // this frame's real step (capped at 1/3 s)
  double time = 0.0;              // game time since start: sum of scaled steps
  double unscaledTime = 0.0;      // real time since start: sum of unscaled steps
  double fixedTime = 0.0;         // game time at the current or last fixed step
  float fixedDeltaTime = 0.02f;   // fixed physics step length
  float timeScale = 1.f;          // 0 pauses: no fixed steps, waits stand still
  std::uint64_t frameCount = 0;   // frames begun since start; the first frame is 1
  bool inFixedStep = false;
};

// Facade over the running engine's clock, read the way game code expects.
class Time {
 public:
  // Inside FixedUpdate this is the fixed step length, elsewhere the frame's scaled step.
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static std::uint64_t frameCount();
  static float timeScale();
  static void setTimeScale(float s);
};

}  // namespace hh
