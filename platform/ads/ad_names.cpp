// Names of the ad SDK codes, as logs and content files spell them.
#include <array>
#include <utility>

#include "platform/ads/ad_fields.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/ad_overlay_events.h"

namespace hh {

// The switch has no default, so compilers can warn when a new enumerator lacks a name. The return
// after it serves values outside the enumeration, such as a cast integer.
std::string_view AdErrorName(AdInitializationError e) {
  switch (e) {
    case AdInitializationError::Unknown: return "Unknown";
    case AdInitializationError::InternalError: return "InternalError";
    case AdInitializationError::InvalidArgument: return "InvalidArgument";
    case AdInitializationError::AdBlockerDetected: return "AdBlockerDetected";
  }
  return "Unknown";
}

std::string_view AdErrorName(AdLoadError e) {
  switch (e) {
    case AdLoadError::Unknown: return "Unknown";
    case AdLoadError::Initialization: return "Initialization";
    case AdLoadError::InternalError: return "InternalError";
    case AdLoadError::InvalidArgument: return "InvalidArgument";
    case AdLoadError::NoFill: return "NoFill";
    case AdLoadError::Timeout: return "Timeout";
  }
  return "Unknown";
}

std::string_view AdErrorName(AdShowError e) {
  switch (e) {
    case AdShowError::Unknown: return "Unknown";
    case AdShowError::NotInitialized: return "NotInitialized";
    case AdShowError::NotReady: return "NotReady";
    case AdShowError::VideoPlayerError: return "VideoPlayerError";
    case AdShowError::InvalidArgument: return "InvalidArgument";
    case AdShowError::NoConnection: return "NoConnection";
    case AdShowError::AlreadyShowing: return "AlreadyShowing";
    case AdShowError::InternalError: return "InternalError";
    case AdShowError::Timeout: return "Timeout";
  }
  return "Unknown";
}

std::string_view AdCompletionName(AdShowCompletionState s) {
  switch (s) {
    case AdShowCompletionState::Skipped: return "Skipped";
    case AdShowCompletionState::Completed: return "Completed";
    case AdShowCompletionState::Unknown: return "Unknown";
  }
  return "Unknown";
}

namespace {
// One table serves both directions, so a name that is written can be read back. A new position
// needs an entry here and a larger array size.
constexpr std::array<std::pair<BannerPosition, std::string_view>, 7> kPositions{{
    {BannerPosition::TopLeft, "TopLeft"},
    {BannerPosition::TopCenter, "TopCenter"},
    {BannerPosition::TopRight, "TopRight"},
    {BannerPosition::BottomLeft, "BottomLeft"},
    {BannerPosition::BottomCenter, "BottomCenter"},
    {BannerPosition::BottomRight, "BottomRight"},
    {BannerPosition::Center, "Center"},
}};
}  // namespace

std::string_view BannerPositionName(BannerPosition p) {
  for (auto& [pos, name] : kPositions)
    if (pos == p) return name;
  // A value missing from the table gets this name, so after writing and reading it comes back as
  // BottomLeft.
  return "BottomLeft";
}

bool ParseBannerPosition(std::string_view name, BannerPosition& out) {
  // The match is exact, including case: "bottomleft" is not found, and out is written only on a
  // match.
  for (auto& [pos, n] : kPositions)
    if (n == name) {
      out = pos;
      return true;
    }
  return false;
}

void FieldTraits<BannerPosition>::read(const FieldNode& n, BannerPosition& v, LoadContext&) {
  // On an unknown name v keeps the value it had, and the message lists the accepted spellings.
  if (!ParseBannerPosition(n.asString(), v))
    n.fail("unknown banner position '" + n.asString() +
           "' (TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight or Center)");
}

void FieldTraits<BannerPosition>::write(FieldWriter& w, const BannerPosition& v) { w.string(BannerPositionName(v)); }

namespace {
// A static inside a function is built on first use, so a listener can be set even from another
// file's static initialization.
std::function<void(bool)>& fullscreenListener() {
  static std::function<void(bool)> f;
  return f;
}
// Kept apart from the listener, so the state can be asked for when none is set.
bool& fullscreenShowing() {
  static bool on = false;
  return on;
}
}  // namespace

// There is one slot: a new listener replaces the previous one, and an empty function removes it. A
// listener set while an ad is showing is not called until the next change is raised.
void AdOverlayEvents::SetFullscreenChanged(std::function<void(bool)> listener) {
  fullscreenListener() = std::move(listener);
}

void AdOverlayEvents::RaiseFullscreenChanged(bool showing) {
  // Stored before the call, so a listener that asks FullscreenShowing gets the new value. Raising
  // the same value twice calls the listener twice.
  fullscreenShowing() = showing;
  // Calling an empty std::function throws, hence the test.
  if (auto& f = fullscreenListener()) f(showing);
}

bool AdOverlayEvents::FullscreenShowing() { return fullscreenShowing(); }

}  // namespace hh
