// Lists of the currently enabled components of one kind (cameras, renderers, lights), kept by
// the components' own OnEnable/OnDisable so the renderer and Camera::main() never walk the
// whole scene. Enable order is kept: "the first camera" means the first one switched on.
// Main thread only.
#pragma once

#include <algorithm>
#include <vector>

namespace hh {

template <class T>
class EnabledList {
 public:
  static void Add(T* c) {
    auto& v = items();
    if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
  }
  static void Remove(T* c) {
    auto& v = items();
    auto it = std::find(v.begin(), v.end(), c);
    if (it != v.end()) v.erase(it);
  }
  static const std::vector<T*>& All() { return items(); }

 private:
  static std::vector<T*>& items() {
    static std::vector<T*> v;
    return v;
  }
};

}  // namespace hh
