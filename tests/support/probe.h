// A component that records the engine's calls to it, for checking call order in tests.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"

namespace hh::test {

inline std::vector<std::string>& CallLog() {
  static std::vector<std::string> log;
  return log;
}

class Probe : public Component {
 public:
  std::string label = "probe";
  bool logFrames = false;  // Update/FixedUpdate/LateUpdate are noisy: off unless asked for
  int updates = 0, fixedUpdates = 0, lateUpdates = 0;

  void Awake() override { CallLog().push_back(label + ".Awake"); }
  void OnEnable() override { CallLog().push_back(label + ".OnEnable"); }
  void Start() override { CallLog().push_back(label + ".Start"); }
  void Update() override {
    ++updates;
    if (logFrames) CallLog().push_back(label + ".Update");
  }
  void FixedUpdate() override {
    ++fixedUpdates;
    if (logFrames) CallLog().push_back(label + ".FixedUpdate");
  }
  void LateUpdate() override {
    ++lateUpdates;
    if (logFrames) CallLog().push_back(label + ".LateUpdate");
  }
  void OnDisable() override { CallLog().push_back(label + ".OnDisable"); }
  void OnDestroy() override { CallLog().push_back(label + ".OnDestroy"); }
};

}  // namespace hh::test
