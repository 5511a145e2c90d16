/*
 * Checks the bar's button by rendering a blue window and reading pixels back, so that face,
 * margin, frame and caption can be told apart by colour. The fixture puts one button on the form,
 * a test sets its size and colours, and the probes are given in the button's own coordinates.
 */
#include "screen/control_button.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "driver/test_driver.h"
#include "forms/form.h"

namespace kalmira {
namespace {

class Button : public ::testing::Test {
 protected:
  Button() {
    d.OnFailure = [](const std::string& m) { ADD_FAILURE() << m; };
    form = new TForm(&d.App());
    form->SetBorderStyle(bsNone);
    form->SetColor(clBlue);
    form->SetBounds(0, 0, 200, 100);
    b = new ControlButton(form);
    b->SetParent(form);
  }
  ~Button() override { delete form; }
  TColor At(int x, int y) {
    form->Show();
    const render::Bitmap& f = form->RenderFull();
    const std::uint32_t p = f.Row(b->Top() + y)[b->Left() + x];
    // The mask drops the alpha byte; the remaining 0xBBGGRR has the byte order of a TColor and can
    // be compared directly.
    return p & 0xFFFFFFu;  // pixels are 0xAABBGGRR
  }
  TestDriver d;
  TForm* form;
  ControlButton* b;
};

TEST_F(Button, StartsAsAPlainFacedButton) {
  EXPECT_EQ(b->ClassName(), "ControlButton");
  EXPECT_EQ(b->Width(), 100);
  EXPECT_EQ(b->Height(), 20);
  EXPECT_EQ(b->Color(), clBtnFace);
  EXPECT_EQ(b->FrameWidth(), 1);
  EXPECT_EQ(b->FrameColor(), clBlack);
}

// The face leaves a 3-pixel margin; the frame is drawn over it, centred on the rectangle
// inset by half the pen width.
TEST_F(Button, FaceMarginAndFrame) {
  b->SetBounds(10, 10, 60, 40);
  b->SetColor(clWhite);
  // With a frame of 1 the window shows blue between frame and face, at pixels 1 and 2. A frame of
  // 3 just covers that margin, and one of 6 also covers the face up to pixel 5.
  struct Probe {
    int frameWidth, x, y;
    TColor colour;
  } probes[] = {
      {1, 0, 0, clBlack},  {1, 59, 39, clBlack}, {1, 1, 1, clBlue},  {1, 2, 20, clBlue},
      {1, 3, 3, clWhite},  {1, 56, 36, clWhite}, {1, 57, 20, clBlue},
      {3, 0, 0, clBlack},  {3, 2, 2, clBlack},   {3, 3, 3, clWhite}, {3, 57, 37, clBlack},
      {6, 5, 20, clBlack}, {6, 6, 20, clWhite},
  };
  for (const Probe& p : probes) {
    b->SetFrameWidth(p.frameWidth);
    EXPECT_EQ(At(p.x, p.y), p.colour) << p.frameWidth << " at " << p.x << ", " << p.y;
  }
}

TEST_F(Button, CaptionIsPaintedWithTheDrawingFontOnly) {
  b->SetBounds(10, 10, 120, 60);
  b->SetColor(clWhite);
  b->SetCaption("DOBRZE");
  // A button painting with Font instead of DrawingFont would draw tiny letters that are not red,
  // and the count below would fail.
  b->Font().SetSize(1);
  b->DrawingFont().SetName("Arial");
  b->DrawingFont().SetSize(20);
  b->DrawingFont().SetColor(clRed);
  form->Show();
  const render::Bitmap& f = form->RenderFull();
  const render::TextSize ts = b->Canvas().TextExtent("DOBRZE");
  int red = 0, left = 1000, right = -1;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x) {
      const std::uint32_t p = f.Row(10 + y)[10 + x];
      if ((p & 0xFF) > 200 && ((p >> 8) & 0xFF) < 80) {
        ++red;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  // This check must stay: with no red pixel found, left is 1000 and right is -1, and both limits
  // below would pass.
  EXPECT_GT(red, 100);
  // Centred: the ink lies inside the measured cell at ((w - cx) / 2).
  EXPECT_GE(left, (120 - ts.cx) / 2);
  EXPECT_LE(right, (120 - ts.cx) / 2 + ts.cx);
}

}  // namespace
}  // namespace kalmira
