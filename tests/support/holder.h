// A component with one field of each kind the scene loader reads, for loader tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/layers.h"
#include "platform/scene.h"
#include "tests/support/probe.h"

namespace hh::test {

class Holder : public Component {
 public:
  int count = 0;
  float speed = 0.f;
  bool flag = false;
  std::string text;
  Vec3 offset{0.f};
  Quat turn{1.f, 0.f, 0.f, 0.f};
  Ref<GameObject> target;
  Ref<Probe> probe;
  std::vector<Ref<GameObject>> list;
  LayerMask mask;
  std::shared_ptr<const Prefab> spawn;
};

}  // namespace hh::test
