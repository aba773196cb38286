// Base of everything that lives in a scene (game objects and components), and the safe reference
// type that game code keeps between them.
//
// Lifetime: objects are owned by the engine (game objects) or by their game object (components).
// Destroying one expires every Ref to it at once; the memory itself is released at the end of the
// frame, so a `this` pointer stays valid until the callback that destroyed it returns.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace hh {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique for the process; never reused.
  std::uint64_t instanceId() const { return id_; }

  // False once destroyed (Refs to it already read as null).
  bool alive() const { return life_ != nullptr; }

  // Token whose expiry tells Refs that this object is gone.
  const std::shared_ptr<int>& lifeToken() const { return life_; }

 protected:
  // Called by the engine when the object is destroyed; expires all Refs.
  void expire() { life_.reset(); }
  friend class Engine;
  friend class GameObject;

 private:
  std::uint64_t id_;
  std::shared_ptr<int> life_;
};

// A reference to a scene object or component that reads as null once its target is destroyed.
// Copyable, cheap (a pointer and a weak count), not thread-safe: main thread only.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) life_ = p->lifeToken();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<int> life_;
};

}  // namespace hh
