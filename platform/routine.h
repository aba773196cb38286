// Timed routines as C++20 coroutines.
//
//   Routine Blink() {
//     light->setActive(true);
//     co_await WaitForSeconds(0.5f);   // game time: stands still while the time scale is 0
//     light->setActive(false);
//   }
//   RoutineHandle h = startCoroutine(Blink());   // runs up to the first co_await inside this call
//
// Waits resume in the frame's routine phase (after every Update). A routine belongs to the
// component that started it and ends with it. Main thread only.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hh {

class Component;
struct RoutineState;

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();
  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  Handle h_;
};

// Names a running routine so it can be stopped. A default handle names nothing.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// What a suspended routine waits for.
enum class WaitKind { None, GameTime, RealTime, NextFrame, Signal };

struct RoutineState {
  std::uint64_t id = 0;
  Routine::Handle handle;
  Component* owner = nullptr;  // null for engine-owned routines (tests, tools)
  WaitKind wait = WaitKind::None;
  double wakeAt = 0.0;          // game or real seconds, for timed waits
  std::uint64_t waitFrame = 0;  // frame in which the wait began: never resumed in that frame
  bool signalled = false;
  bool running = false;
  bool stopped = false;
};

// Awaitables -------------------------------------------------------------------------

// Resumes once `seconds` of game time have passed (time scale applies; 0 stands still), never in
// the frame in which the wait began.
struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Unscaled (real) seconds: keeps running during a pause.
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes in the next frame's routine phase, paused or not.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct SignalState {
  bool fired = false;
  std::vector<std::uint64_t> waiters;  // routine ids
};

// A one-shot event a routine can wait for: web requests and SDK stand-ins complete through it.
// fire() is main-thread only; the waiting routine resumes inside fire().
class Signal {
 public:
  Signal();
  ~Signal();
  void fire();
  bool fired() const { return state_->fired; }

  struct Awaiter {
    std::shared_ptr<SignalState> s;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const { return Awaiter{state_}; }
  std::shared_ptr<SignalState> state() const { return state_; }

 private:
  std::shared_ptr<SignalState> state_;
};

// Runs routines and delayed calls for one engine.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();

  // Registers the routine and runs it to its first suspension.
  RoutineHandle start(Routine routine, Component* owner);
  void stop(const RoutineHandle& h);
  void stopAllOwnedBy(const Component* owner);
  bool running(const RoutineHandle& h) const;
  std::size_t count() const { return live_; }

  // Resumes every routine whose wait has passed (the frame's routine phase).
  void resumeDue(double gameTime, double realTime, std::uint64_t frame);

  // Delayed calls.
  void invoke(Component* owner, std::string name, std::function<void()> fn, double at, double period);
  void cancelInvoke(const Component* owner, std::string_view name);  // empty name: all of owner's
  bool isInvoking(const Component* owner, std::string_view name) const;
  void runDueInvokes(double gameTime);

  // Used by awaitables.
  RoutineState* stateOf(Routine::Handle h) const { return h.promise().state; }
  void wake(std::uint64_t id);  // resume a Signal waiter now
  double gameTime() const { return gameTime_; }
  double realTime() const { return realTime_; }
  std::uint64_t frame() const { return frame_; }
  void setClock(double gameTime, double realTime, std::uint64_t frame) {
    gameTime_ = gameTime;
    realTime_ = realTime;
    frame_ = frame;
  }

  static RoutineScheduler& current();

 private:
  void resume(RoutineState* s);
  void finish(RoutineState* s);
  void compact();

  std::vector<std::unique_ptr<RoutineState>> states_;
  std::size_t live_ = 0;
  std::uint64_t nextId_ = 1;
  double gameTime_ = 0.0, realTime_ = 0.0;
  std::uint64_t frame_ = 0;
  bool resuming_ = false;

  struct Invoke {
    Component* owner;
    std::string name;
    std::function<void()> fn;
    double at;
    double period;  // <= 0: once
    bool cancelled = false;
  };
  std::vector<Invoke> invokes_;
};

}  // namespace hh
