/*
 * Keeps process-wide lists of callbacks for SDL events, UI start-up and per-frame UI passes, and
 * runs them when the window code asks. Listeners and passes are sorted on insertion, so running
 * them is a plain loop.
 */
#include <algorithm>
#include <vector>

#include "platform/window.h"

namespace hh {

namespace {
template <class F>
struct Ordered {
  int order;
  F fn;
};
// Built on first use, so registering from another file's static initializer works whatever the
// initialization order.
std::vector<Ordered<std::function<void(const SDL_Event&)>>>& listeners() {
  static std::vector<Ordered<std::function<void(const SDL_Event&)>>> v;
  return v;
}
std::vector<std::function<void()>>& inits() {
  static std::vector<std::function<void()>> v;
  return v;
}
std::vector<Ordered<std::function<void()>>>& passes() {
  static std::vector<Ordered<std::function<void()>>> v;
  return v;
}
}  // namespace

void WindowHooks::AddEventListener(int order, std::function<void(const SDL_Event&)> listener) {
  auto& v = listeners();
  v.push_back({order, std::move(listener)});
  // Stable, so callbacks with equal order run in the order they were added.
  std::stable_sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.order < b.order; });
}

void WindowHooks::DispatchEvent(const SDL_Event& e) {
  // Loops over the live vector: a listener must not add listeners or call Clear().
  for (auto& l : listeners()) l.fn(e);
}

void WindowHooks::AddUiInit(std::function<void()> init) { inits().push_back(std::move(init)); }
void WindowHooks::RunUiInits() {
  for (auto& f : inits()) f();
}

void WindowHooks::AddUiPass(int order, std::function<void()> pass) {
  auto& v = passes();
  v.push_back({order, std::move(pass)});
  std::stable_sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.order < b.order; });
}

void WindowHooks::RunUiPasses() {
  for (auto& p : passes()) p.fn();
}

void WindowHooks::Clear() {
  listeners().clear();
  inits().clear();
  passes().clear();
}

}  // namespace hh
