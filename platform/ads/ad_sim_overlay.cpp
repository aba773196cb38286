// The stand-in ads on screen: full-screen interstitial and rewarded ads, and the two banners.
#include <cmath>
#include <string>

#include <imgui.h>

#include "platform/ads/ad_sim.h"
#include "platform/ads/ad_sim_state.h"

namespace hh {

namespace {

constexpr float kBannerWidth = 320.f;
constexpr float kBannerHeight = 50.f;

// Lines the rectangle up by the space left over on each axis: a 320x50 banner on a 1280x720 screen
// at column 1, row 2 gets x = (1280 - 320) / 2 = 480 and y = 720 - 50 = 670. Rounding down keeps
// edges on whole pixels when that space is odd. On a screen narrower than the rectangle, the
// centre and end columns give a negative x, so its left part is cut off.
ImVec2 placeRect(ImVec2 screen, ImVec2 size, int column, int row) {
  // column and row: 0 start, 1 centre, 2 end.
  float x = column == 0 ? 0.f : column == 1 ? (screen.x - size.x) * 0.5f : screen.x - size.x;
  float y = row == 0 ? 0.f : row == 1 ? (screen.y - size.y) * 0.5f : screen.y - size.y;
  return ImVec2(std::floor(x), std::floor(y));
}

ImVec2 bannerCorner(BannerPosition p, ImVec2 screen, ImVec2 size) {
  switch (p) {
    case BannerPosition::TopLeft: return placeRect(screen, size, 0, 0);
    case BannerPosition::TopCenter: return placeRect(screen, size, 1, 0);
    case BannerPosition::TopRight: return placeRect(screen, size, 2, 0);
    case BannerPosition::BottomLeft: return placeRect(screen, size, 0, 2);
    case BannerPosition::BottomCenter: return placeRect(screen, size, 1, 2);
    case BannerPosition::BottomRight: return placeRect(screen, size, 2, 2);
    case BannerPosition::Center: return placeRect(screen, size, 1, 1);
  }
  // Reached only by a value that is none of the enumerators, such as a cast integer. With no
  // default label above, a compiler that checks enum switches can still point out a newly added
  // position.
  return placeRect(screen, size, 0, 2);
}

// Same mapping for the mediation enum, which is a separate type; overload resolution picks the
// right table from the banner's position field.
ImVec2 bannerCorner(MediationBannerPosition p, ImVec2 screen, ImVec2 size) {
  switch (p) {
    case MediationBannerPosition::TopLeft: return placeRect(screen, size, 0, 0);
    case MediationBannerPosition::TopCenter: return placeRect(screen, size, 1, 0);
    case MediationBannerPosition::TopRight: return placeRect(screen, size, 2, 0);
    case MediationBannerPosition::Centered: return placeRect(screen, size, 1, 1);
    case MediationBannerPosition::BottomLeft: return placeRect(screen, size, 0, 2);
    case MediationBannerPosition::BottomCenter: return placeRect(screen, size, 1, 2);
    case MediationBannerPosition::BottomRight: return placeRect(screen, size, 2, 2);
  }
  return placeRect(screen, size, 0, 2);
}

ImU32 rgba(float r, float g, float b, float a) { return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, a)); }

// The frame colour is used for the label too, so both stay readable over a fully transparent fill.
// A label 100 wide and 14 high starts 110 right of and 18 below the corner.
void drawBanner(ImDrawList* dl, ImVec2 at, ImU32 fill, ImU32 frame, const char* label) {
  ImVec2 end(at.x + kBannerWidth, at.y + kBannerHeight);
  dl->AddRectFilled(at, end, fill);
  dl->AddRect(at, end, frame, 0.f, 0, 2.f);
  ImVec2 ts = ImGui::CalcTextSize(label);
  dl->AddText(ImVec2(at.x + (kBannerWidth - ts.x) * 0.5f, at.y + (kBannerHeight - ts.y) * 0.5f), frame, label);
}

// The text is measured at the window's current font scale, so SetWindowFontScale has to come
// before this call or the line ends up off centre. y is relative to the window.
void centredText(const std::string& text, float y) {
  ImVec2 ts = ImGui::CalcTextSize(text.c_str());
  ImGui::SetCursorPos(ImVec2((ImGui::GetWindowWidth() - ts.x) * 0.5f, y));
  ImGui::TextUnformatted(text.c_str());
}

}  // namespace

namespace {
void drawBannersOf(const AdSimState& s, ImDrawList* dl, ImVec2 screen) {
  ImVec2 size(kBannerWidth, kBannerHeight);
  for (auto& [id, b] : s.mediationBanners) {
    // A banner made visible before its load has succeeded stays undrawn until both flags are set.
    if (!b.visible || !b.loaded) continue;
    const MediationColor& c = b.background;
    drawBanner(dl, bannerCorner(b.position, screen, size), rgba(c.r, c.g, c.b, c.a), rgba(0.2f, 0.5f, 1.f, 1.f),
               "Mediation banner");
  }
  // Drawn last, so it lies over a mediation banner placed in the same spot.
  if (s.bannerVisible)
    drawBanner(dl, bannerCorner(s.bannerPosition, screen, size), rgba(1.f, 0.85f, 0.2f, 1.f),
               rgba(0.1f, 0.1f, 0.1f, 1.f), "Ad network banner");
}
}  // namespace

void AdSimModule::drawOverlays() {
  AdSimState& s = *state_;
  ImGuiIO& io = ImGui::GetIO();
  ImVec2 screen = io.DisplaySize;
  // The foreground list is painted over every ImGui window, so banners put there would also cover
  // the full-screen ad; they are drawn only on the path that returns early.
  ImDrawList* dl = ImGui::GetForegroundDrawList();

  // Banners sit on top of the game (a full-screen ad covers them, as on a phone); the mediation
  // one has its own, usually transparent, backdrop.
  if (!s.showing) {
    drawBannersOf(s, dl, screen);
    return;
  }
  // A copy, so the ad's fields stay readable for the rest of the frame whatever a button's call
  // does to s.showing.
  AdSimShowing ad = *s.showing;
  // Read once, so the countdown text and the state reported by a click in the same frame agree.
  double left = ad.remaining(s.now());
  bool rewarded = ad.kind == AdSimKind::Rewarded;

  // The full-screen ad covers the game and its widgets and takes every touch, as on a phone.
  ImGui::SetNextWindowFocus();
  ImGui::SetNextWindowPos(ImVec2(0.f, 0.f));
  ImGui::SetNextWindowSize(screen);
  // Replaces the alpha of the pushed background colour, so the 1.0 in the colours below is not
  // what shows.
  ImGui::SetNextWindowBgAlpha(0.96f);
  // Begin reads this colour, so it is pushed first; the pop after End balances it.
  ImGui::PushStyleColor(ImGuiCol_WindowBg, rewarded ? ImVec4(0.10f, 0.18f, 0.12f, 1.f) : ImVec4(0.10f, 0.12f, 0.22f, 1.f));
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                           ImGuiWindowFlags_NoNav;
  ImGui::Begin("##ad-fullscreen", nullptr, flags);
  ImGui::SetWindowFontScale(2.f);
  centredText(rewarded ? "Rewarded ad" : "Interstitial ad", screen.y * 0.35f);
  // Back to normal size before the smaller lines and the buttons, which would otherwise be laid
  // out with doubled text.
  ImGui::SetWindowFontScale(1.f);
  centredText(std::string(ad.network ? "ad network: " : "mediation: ") + ad.id, screen.y * 0.35f + 50.f);

  const ImVec2 button(160.f, 48.f);
  float top = 16.f;
  // Keeps the button 16 from the right edge: on a 1280 wide screen it starts at 1104.
  float right = screen.x - button.x - 16.f;
  if (rewarded) {
    if (left > 0.0) {
      // Rounded up, so 4.2 seconds left reads as 5 and 0.3 as 1; the text cannot show 0 while
      // closing would still count as a skip.
      centredText("Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s", screen.y * 0.35f + 90.f);
      ImGui::SetCursorPos(ImVec2(right, top));
      if (ImGui::Button("Skip", button)) closeShowing(AdShowCompletionState::Skipped);
    } else {
      centredText("Reward earned", screen.y * 0.35f + 90.f);
      ImGui::SetCursorPos(ImVec2(right, top));
      if (ImGui::Button("Close", button)) closeShowing(AdShowCompletionState::Completed);
    }
  } else {
    ImGui::SetCursorPos(ImVec2(right, top));
    // Closed before it has run its course, an interstitial counts as skipped.
    if (ImGui::Button("Close", button))
      closeShowing(left > 0.0 ? AdShowCompletionState::Skipped : AdShowCompletionState::Completed);
  }
  // The 240 here is the button's width from the next line; change both together to keep it
  // centred.
  ImGui::SetCursorPos(ImVec2((screen.x - 240.f) * 0.5f, screen.y * 0.35f + 140.f));
  if (ImGui::Button("Learn more", ImVec2(240.f, 48.f))) clickShowing();
  ImGui::End();
  ImGui::PopStyleColor();
}

}  // namespace hh
