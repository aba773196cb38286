/*
 * Runs coroutines and delayed calls from a clock that is set once per pass. A started routine runs
 * to its first co_await, whose awaitable notes in the routine's state what it waits for; resumeDue
 * later picks out the states that are due, while Signal::fire resumes its waiters directly through
 * wake. Both ways end in one private step that also frees the frame once the routine is done or
 * stopped. Dead states stay in the vector until resumeDue compacts it at its end, so a stop in the
 * middle of a pass shifts no index.
 */
#include "platform/routine.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <exception>

#include "platform/engine.h"

namespace hh {

void Routine::promise_type::unhandled_exception() {
  // Game code reports no errors by exception; one escaping a routine is a bug we want loudly.
  std::fputs("hushhouse: exception escaped a timed routine\n", stderr);
  std::terminate();
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    // The source must let go, or both objects would destroy the same frame.
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

RoutineScheduler& RoutineScheduler::current() { return Engine::current().routines(); }

RoutineScheduler::~RoutineScheduler() {
  // start() released these frames from their Routine objects, so the scheduler has to destroy the
  // ones still suspended.
  for (auto& s : states_)
    if (s->handle) s->handle.destroy();
}

RoutineHandle RoutineScheduler::start(Routine routine, Component* owner) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  auto st = std::make_unique<RoutineState>();
  st->id = nextId_++;
  st->handle = h;
  st->owner = owner;
  // Awaitables reach their state through the promise. The state sits behind a unique_ptr, so this
  // pointer survives growth of the vector.
  h.promise().state = st.get();
  RoutineState* s = st.get();
  states_.push_back(std::move(st));
  ++live_;
  RoutineHandle handle{s->id};
  resume(s);
  return handle;
}

void RoutineScheduler::resume(RoutineState* s) {
  s->wait = WaitKind::None;
  s->running = true;
  s->handle.resume();
  s->running = false;
  // A routine stopped from inside its own body cannot lose its frame while it executes; stop()
  // only sets the flag, and the frame goes here at the next suspension.
  if (s->handle.done() || s->stopped) finish(s);
}

void RoutineScheduler::finish(RoutineState* s) {
  // A null handle marks a dead state. A second call returns here, so live_ drops once per routine.
  if (!s->handle) return;
  s->handle.destroy();
  s->handle = {};
  s->stopped = true;
  --live_;
}

void RoutineScheduler::stop(const RoutineHandle& h) {
  if (!h) return;
  for (auto& s : states_) {
    if (s->id == h.id && s->handle) {
      s->stopped = true;
      if (!s->running) finish(s.get());
      return;
    }
  }
}

void RoutineScheduler::stopAllOwnedBy(const Component* owner) {
  for (auto& s : states_) {
    if (s->owner == owner && s->handle) {
      s->stopped = true;
      if (!s->running) finish(s.get());
    }
  }
}

bool RoutineScheduler::running(const RoutineHandle& h) const {
  for (auto& s : states_)
    if (s->id == h.id) return static_cast<bool>(s->handle);
  return false;
}

void RoutineScheduler::wake(std::uint64_t id) {
  for (auto& s : states_) {
    // Looked up by id, so a waiter that was stopped in the meantime, or already compacted away, is
    // passed over.
    if (s->id == id && s->handle && s->wait == WaitKind::Signal && !s->running) {
      resume(s.get());
      return;
    }
  }
}

void RoutineScheduler::resumeDue(double gameTime, double realTime, std::uint64_t frame) {
  setClock(gameTime, realTime, frame);
  // Routines started or re-suspended during this pass wait for a later frame (waitFrame == frame),
  // so iterating by index over a growing vector is safe and finite.
  for (std::size_t i = 0; i < states_.size(); ++i) {
    RoutineState* s = states_[i].get();
    if (!s->handle || s->running || s->waitFrame >= frame) continue;
    bool due = false;
    switch (s->wait) {
      case WaitKind::GameTime: due = gameTime >= s->wakeAt; break;
      case WaitKind::RealTime: due = realTime >= s->wakeAt; break;
      case WaitKind::NextFrame: due = true; break;
      // Signal waits have no due time; wake() resumes them.
      default: break;
    }
    if (due) resume(s);
  }
  compact();
}

void RoutineScheduler::compact() {
  // Sweeps once at least half of 64 or more states are dead: 100 states with 50 live are swept,
  // with 51 live (102 > 100) they stay.
  if (states_.size() < 64 || live_ * 2 > states_.size()) return;
  states_.erase(std::remove_if(states_.begin(), states_.end(), [](auto& s) { return !s->handle; }), states_.end());
}

void RoutineScheduler::invoke(Component* owner, std::string name, std::function<void()> fn, double at, double period) {
  invokes_.push_back(Invoke{owner, std::move(name), std::move(fn), at, period});
}

void RoutineScheduler::cancelInvoke(const Component* owner, std::string_view name) {
  // Only marks the entry, because a call may cancel while runDueInvokes walks the vector by index.
  for (auto& inv : invokes_)
    if (inv.owner == owner && (name.empty() || inv.name == name)) inv.cancelled = true;
}

bool RoutineScheduler::isInvoking(const Component* owner, std::string_view name) const {
  for (auto& inv : invokes_)
    if (!inv.cancelled && inv.owner == owner && (name.empty() || inv.name == name)) return true;
  return false;
}

void RoutineScheduler::runDueInvokes(double gameTime) {
  // Calls scheduled by a call run in a later frame at the earliest when their time is due; a
  // snapshot of the count keeps this pass finite.
  std::size_t n = invokes_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (invokes_[i].cancelled || gameTime < invokes_[i].at) continue;
    std::function<void()> fn = invokes_[i].fn;  // the vector may grow inside the call
    if (invokes_[i].period > 0.0) {
      // Steps from the planned time, not from now, and runs once per pass: due at 1.0 with period
      // 0.5 and the clock at 2.2, it moves to 1.5 and runs again in the next pass.
      invokes_[i].at += invokes_[i].period;
    } else {
      // Marked before the call, so inside fn this entry no longer counts for isInvoking and fn can
      // schedule itself again.
      invokes_[i].cancelled = true;
    }
    fn();
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const Invoke& v) { return v.cancelled; }),
                 invokes_.end());
}

// Awaitables ---------------------------------------------------------------------------

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  auto& sch = RoutineScheduler::current();
  RoutineState* s = h.promise().state;
  s->wait = WaitKind::GameTime;
  // At game time 10.0 a wait of 0.5 comes due in the first pass whose clock reads 10.5 or more.
  s->wakeAt = sch.gameTime() + seconds;
  s->waitFrame = sch.frame();
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  auto& sch = RoutineScheduler::current();
  RoutineState* s = h.promise().state;
  s->wait = WaitKind::RealTime;
  s->wakeAt = sch.realTime() + seconds;
  s->waitFrame = sch.frame();
}

void NextFrame::await_suspend(Routine::Handle h) const {
  auto& sch = RoutineScheduler::current();
  RoutineState* s = h.promise().state;
  s->wait = WaitKind::NextFrame;
  s->waitFrame = sch.frame();
}

Signal::Signal() : state_(std::make_shared<SignalState>()) {}
Signal::~Signal() = default;

void Signal::fire() {
  if (state_->fired) return;
  // Set before any waiter resumes: a routine that awaits this signal again passes straight through
  // await_ready.
  state_->fired = true;
  auto waiters = std::move(state_->waiters);
  if (Engine* e = Engine::currentOrNull())
    for (auto id : waiters) e->routines().wake(id);
}

bool Signal::Awaiter::await_ready() const noexcept { return s->fired; }

void Signal::Awaiter::await_suspend(Routine::Handle h) const {
  RoutineState* st = h.promise().state;
  st->wait = WaitKind::Signal;
  st->waitFrame = RoutineScheduler::current().frame();
  s->waiters.push_back(st->id);
}

}  // namespace hh
