// Controls that paint every pixel of their rectangle: what lies beneath is left unpainted,
// and the frame must come out exactly as if it had been painted.
#include <gtest/gtest.h>

#include <functional>

#include "forms/forms.h"
#include "forms_test_support.h"

namespace kalmira {
namespace {

using testing_support::DriverTest;

render::Bitmap Pattern(int w, int h) {
  render::Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.Row(y)[x] = 0xFF000000u | static_cast<std::uint32_t>(x * 5 + y * 3) * 0x010203u;
  return b;
}

TEST(OpaqueTest, CoverIsTheLargestOpaqueDescendantClippedByItsParents) {
  TPanel root(nullptr);
  root.SetBounds(0, 0, 400, 300);
  auto* panel = new TPanel(&root);
  panel->SetParent(&root);
  panel->SetBounds(100, 100, 100, 50);
  auto* inner = new TImage(panel);  // sticks out of the panel on the left
  inner->SetParent(panel);
  inner->SetBounds(-20, 10, 80, 30);
  inner->Picture().Assign(Pattern(80, 30));
  auto* small = new TImage(&root);
  small->SetParent(&root);
  small->SetBounds(0, 0, 40, 40);
  small->Picture().Assign(Pattern(40, 40));

  EXPECT_TRUE(inner->Opaque());
  EXPECT_EQ(OpaqueCover(root, {0, 0, 400, 300}), (Rect{100, 110, 160, 140}));
  // Only what lies inside the asked area counts.
  EXPECT_EQ(OpaqueCover(root, {0, 0, 120, 120}), (Rect{0, 0, 40, 40}));
  EXPECT_EQ(OpaqueCover(root, {300, 200, 400, 300}), Rect{});

  // Each of these leaves the panel's image no longer painting all its rectangle.
  struct Case {
    const char* what;
    std::function<void()> change, undo;
  } cases[] = {
      {"hidden", [&] { inner->Hide(); }, [&] { inner->Show(); }},
      {"parent hidden", [&] { panel->Hide(); }, [&] { panel->Show(); }},
      {"blended", [&] { inner->SetTransparent(true); }, [&] { inner->SetTransparent(false); }},
      {"no picture", [&] { inner->Picture().Clear(); }, [&] { inner->Picture().Assign(Pattern(80, 30)); }},
      {"picture smaller", [&] { inner->Picture().Assign(Pattern(79, 30)); },
       [&] { inner->Picture().Assign(Pattern(80, 30)); }},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_FALSE(OpaqueCover(root, {0, 0, 400, 300}) == (Rect{100, 110, 160, 140})) << c.what;
    c.undo();
  }
  // A picture shrunk or stretched to the whole control covers it as well.
  inner->Picture().Assign(Pattern(160, 60));
  inner->SetProportional(true);
  EXPECT_TRUE(inner->Opaque());
  inner->Picture().Assign(Pattern(160, 50));  // proportions leave a strip free
  EXPECT_FALSE(inner->Opaque());
  inner->SetProportional(false);
  inner->SetStretch(true);
  EXPECT_TRUE(inner->Opaque());
}

// The same screen twice, one copy's pictures blended (fully opaque pixels, so they look
// the same, but the parents paint beneath them): every frame must match.
struct Screen {
  explicit Screen(TestDriver& d, bool blended) {
    form = new TForm(&d.App());
    form->SetBounds(0, 0, 320, 240);  // with a border and caption
    form->SetColor(0x3060C0);
    panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetBounds(20, 20, 150, 100);
    panel->SetColor(0x20A020);
    inPanel = new TImage(panel);
    inPanel->SetParent(panel);
    inPanel->SetBounds(-10, 30, 200, 50);  // clipped by the panel on both sides
    inPanel->Picture().Assign(Pattern(200, 50));
    onForm = new TImage(form);
    onForm->SetParent(form);
    onForm->SetBounds(200, 100, 60, 60);
    onForm->SetStretch(true);
    onForm->Picture().Assign(Pattern(30, 20));
    inPanel->SetTransparent(blended);
    onForm->SetTransparent(blended);
    form->Show();
  }
  TForm* form;
  TPanel* panel;
  TImage *inPanel, *onForm;
};

TEST_F(DriverTest, FramesMatchWithAndWithoutPaintingBeneathOpaqueControls) {
  Screen fast(d, false), full(d, true);
  ASSERT_TRUE(fast.onForm->Opaque());
  ASSERT_FALSE(full.onForm->Opaque());
  struct Step {
    const char* what;
    std::function<void(Screen&)> change;
  } steps[] = {
      {"first frame", [](Screen&) {}},
      {"picture hidden", [](Screen& s) { s.inPanel->Hide(); }},
      {"picture back", [](Screen& s) { s.inPanel->Show(); }},
      {"no longer stretched", [](Screen& s) { s.onForm->SetStretch(false); }},
      {"moved half out of the form", [](Screen& s) { s.onForm->SetBounds(280, 150, 60, 60); s.onForm->SetStretch(true); }},
      {"panel moved", [](Screen& s) { s.panel->SetBounds(60, 90, 150, 100); }},
      {"only part repainted", [](Screen& s) { s.form->InvalidateFrameRect({0, 60, 320, 70}); }},
      {"panel hidden", [](Screen& s) { s.panel->Hide(); }},
  };
  for (const Step& step : steps) {
    step.change(fast);
    step.change(full);
    const render::Bitmap& a = d.Frame(fast.form);
    const render::Bitmap& b = d.Frame(full.form);
    // Only one of the two forms is active, so only their client areas are alike.
    const Rect nc = fast.form->NonClient();
    int differ = 0;
    for (int y = nc.top; y < a.Height() - nc.bottom; ++y)
      for (int x = nc.left; x < a.Width() - nc.right; ++x) differ += a.At(x, y) != b.At(x, y);
    EXPECT_EQ(differ, 0) << step.what;
  }
  delete fast.form;
  delete full.form;
}

}  // namespace
}  // namespace kalmira
