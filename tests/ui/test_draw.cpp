// The widget drawing on a real ImGui context without a window: the font atlas is built on the CPU
// and the draw lists are read back.
#include <gtest/gtest.h>

#include <imgui/imgui.h>

#include "platform/ui/gui.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/widgets.h"
#include "tests/ui/ui_test_util.h"

using namespace hh;
using hh::uitest::UiFixture;

namespace {

// Starts inside out, so the first vertex sets all four sides. A range without vertices keeps x0
// above x1 instead of looking like a box at the origin.
struct Bounds {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};
// Measures from index `first` to the end of the buffer. Vertices pile up through a test because
// the frame stays open, so the caller must note the buffer size just before it draws.
Bounds verticesFrom(const ImDrawList* dl, int first) {
  Bounds b;
  for (int i = first; i < dl->VtxBuffer.Size; ++i) {
    const ImVec2& p = dl->VtxBuffer[i].pos;
    b.x0 = std::min(b.x0, p.x);
    b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x);
    b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

}  // namespace

class Drawing : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(1280, 720);
    io.DeltaTime = 1.f / 60.f;
    InitUiDrawing();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Called for its effect: asking for the pixels builds the font atlas, which NewFrame and the
    // text drawing need. The pixels themselves are not used.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    ImGui::NewFrame();
  }
  void TearDown() override {
    // Closes the frame that SetUp opened, while the context still exists.
    ImGui::Render();
    ImGui::DestroyContext();
    UiFixture::TearDown();
  }
};

TEST_F(Drawing, FontCoversLatinAndCyrillic) {
  ImGuiIO& io = ImGui::GetIO();
  ASSERT_GE(io.Fonts->Fonts.Size, 2) << "DejaVuSans did not load";
  for (ImFont* f : io.Fonts->Fonts) {
    // The lookup without fallback returns null for a missing glyph; the ordinary one would hand
    // back a substitute and hide the gap.
    EXPECT_NE(f->FindGlyphNoFallback(L'A'), nullptr);
    EXPECT_NE(f->FindGlyphNoFallback(0x0416), nullptr);  // Cyrillic Zhe
  }
  EXPECT_EQ(io.IniFilename, nullptr);
}

TEST_F(Drawing, FilledImageDrawsItsShare) {
  struct Case {
    float amount;
    int origin;
    float x0, x1;
  };
  // The bar spans x 100 to 500. A quarter from origin 0 ends at 100 + 0.25 * 400 = 200; half from
  // origin 1 grows from the right edge, so it starts at 500 - 200 = 300. An amount of 3 is cut to
  // the full bar.
  const Case cases[] = {{0.25f, 0, 100, 200}, {1.f, 0, 100, 500}, {0.5f, 1, 300, 500}, {3.f, 0, 100, 500}};
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    GameObject* go = place("Bar", 100, 100, 400, 20);
    auto* img = go->addComponent<Image>();
    img->filled = true;
    img->fillAmount = c.amount;
    img->fillOrigin = c.origin;
    int first = dl->VtxBuffer.Size;
    DrawWidgets(ui->drawOrder());
    Bounds b = verticesFrom(dl, first);
    EXPECT_NEAR(b.x0, c.x0, 0.01f);
    EXPECT_NEAR(b.x1, c.x1, 0.01f);
    EXPECT_NEAR(b.y0, 100.f, 0.01f);
    EXPECT_NEAR(b.y1, 120.f, 0.01f);
    // Without this, the next case's DrawWidgets would draw the old bar as well and widen the
    // measured bounds.
    engine.destroyImmediate(go);
  }
  // Nothing of an empty bar.
  auto* empty = place("Empty", 0, 0, 100, 10)->addComponent<Image>();
  empty->filled = true;
  empty->fillAmount = 0.f;
  int first = dl->VtxBuffer.Size;
  DrawWidgets(ui->drawOrder());
  EXPECT_EQ(dl->VtxBuffer.Size, first);
}

TEST_F(Drawing, LabelsFollowTheirAlignment) {
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  const Rect r{0, 0, 1280, 14};
  struct Case {
    TextAnchor a;
    bool left, right;
  };
  // The centred text has both flags false: at under 200 px wide around x = 640 it comes near
  // neither edge.
  const Case cases[] = {{TextAnchor::UpperLeft, true, false}, {TextAnchor::UpperRight, false, true},
                        {TextAnchor::MiddleCenter, false, false}};
  for (const Case& c : cases) {
    int first = dl->VtxBuffer.Size;
    GUI::Label(r, "16.7 ms (60 fps)", GUIStyle{14, c.a, Vec4(1.f)});
    Bounds b = verticesFrom(dl, first);
    // An empty range has a width of -2e9 and would slip through the width check below.
    ASSERT_GT(dl->VtxBuffer.Size, first);
    EXPECT_LT(b.x1 - b.x0, 200.f);
    EXPECT_EQ(b.x0 < 5.f, c.left);
    EXPECT_EQ(b.x1 > 1275.f, c.right);
    if (c.a == TextAnchor::MiddleCenter) {
      EXPECT_NEAR((b.x0 + b.x1) * 0.5f, 640.f, 10.f);
    }
    EXPECT_GE(b.y0, -1.f);
    EXPECT_LE(b.y1, 18.f);
  }
}

TEST_F(Drawing, LongTextWrapsInsideItsWidth) {
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  auto* t = place("Hint", 100, 100, 300, 200)->addComponent<Text>();
  t->text = "Keep out of the neighbor's sight and reach the goal of the level";
  t->fontSize = 32.f;
  int first = dl->VtxBuffer.Size;
  DrawWidgets(ui->drawOrder());
  Bounds b = verticesFrom(dl, first);
  EXPECT_GE(b.x0, 100.f);
  EXPECT_LE(b.x1, 400.f);
  // Two lines of 32 px are about 64 px high and three about 96, so the limit of 80 tells them
  // apart.
  EXPECT_GT(b.y1 - b.y0, 2.5f * 32.f);  // at least three lines
  // Without wrapping it runs past the box on one line.
  t->wrap = false;
  // Taken again, or the wrapped text's vertices would be measured together with the new ones.
  first = dl->VtxBuffer.Size;
  DrawWidgets(ui->drawOrder());
  b = verticesFrom(dl, first);
  EXPECT_GT(b.x1 - b.x0, 300.f);
  EXPECT_LT(b.y1 - b.y0, 40.f);
}
