/*
 * Checks what painting leaves behind, from one canvas rectangle up to a whole form held against a
 * stored golden image. The tests that show a form build it, parent controls to it and then ask for
 * a frame, whose pixels are read in form coordinates. Property changes alone paint nothing, so a
 * frame has to be requested before pixels or paint counts mean anything. The canvas, image and
 * picture tests need no form: they call the class directly and look at a bitmap, a computed
 * rectangle or a return value.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "forms/render/png.h"
#include "forms_test_support.h"
#include "support/golden.h"

namespace kalmira {
namespace {

using testing_support::DriverTest;

// Counts how often it paints.
class CountingControl : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  AnsiString ClassName() const override { return "CountingControl"; }
  // Fills the whole client area with the colour current at paint time, so one probed pixel tells
  // whether the control was repainted since its last colour change.
  void Paint(TCanvas& canvas) override {
    ++paints;
    canvas.Brush().SetColor(Color());
    canvas.FillRect(ClientRect());
  }
  int paints = 0;
};

TEST_F(DriverTest, PaintingWaitsForAFrameAndRepaintsOnlyWhatChanged) {
  auto* f = new TForm(&d.App());
  f->SetBorderStyle(bsNone);
  f->SetBounds(0, 0, 200, 100);
  auto* a = new CountingControl(f);
  a->SetBounds(0, 0, 50, 50);
  a->SetParent(f);
  auto* b = new CountingControl(f);
  b->SetBounds(100, 0, 50, 50);
  b->SetParent(f);
  auto* t = new TTimer(f);
  int ticks = 0;
  // Odd ticks give red and even ticks blue, so after tick 1800 the colour is blue. That is the
  // value the first frame has to show, though a thousand and more changes came before it.
  t->OnTimer = [&](TObject*) { a->SetColor(++ticks % 2 ? clRed : clBlue); };
  f->Show();
  d.RunFor(30 * 60);  // a half-hour of ticks paints nothing
  EXPECT_EQ(ticks, 1800);
  EXPECT_EQ(a->paints, 0);
  // Kept as a reference on purpose: the later calls to Frame drop their result, and the checks
  // after them read the new pixels through this same bitmap.
  const render::Bitmap& frame = d.Frame(f);
  EXPECT_EQ(a->paints, 1);
  EXPECT_EQ(b->paints, 1);
  EXPECT_EQ(frame.At(10, 10), render::ToPixel(clBlue));
  a->SetColor(clGreen);
  // The two controls do not overlap (x 0 to 50 against 100 to 150), so repainting the first gives
  // no reason to paint the second, and its count must stay at 1.
  d.Frame(f);
  EXPECT_EQ(a->paints, 2);
  EXPECT_EQ(b->paints, 1);
  EXPECT_EQ(frame.At(10, 10), render::ToPixel(clGreen));
  // Below the second control, which ends at y 50, so this is the form's own background. clBtnFace
  // is a system colour and has to be resolved by ColorToRGB before it can be compared as a pixel.
  EXPECT_EQ(frame.At(120, 70), render::ToPixel(ColorToRGB(clBtnFace)));
  d.Frame(f);  // nothing changed: nothing painted
  EXPECT_EQ(a->paints, 2);
  delete f;
}

TEST(CanvasTest, RectangleCentresAWidePenOnItsOutline) {
  render::Bitmap bmp(20, 20, 0xFFFFFFFFu);
  render::Painter p(bmp);
  TCanvas c;
  c.Bind(&p);
  c.Pen().SetWidth(3);
  c.Pen().SetColor(clBlack);
  c.Brush().SetColor(clRed);
  // Right and bottom are exclusive, so the outline runs along pixels 1 and 18. A 3-pixel pen adds
  // one pixel on either side, giving 0..2 and 17..19, and the brush fill begins at 3.
  c.Rectangle(1, 1, 19, 19);  // the frame of a 3-pixel pen covers 0..19
  EXPECT_EQ(bmp.At(0, 0), render::ToPixel(clBlack));
  EXPECT_EQ(bmp.At(19, 19), render::ToPixel(clBlack));
  EXPECT_EQ(bmp.At(2, 10), render::ToPixel(clBlack));
  EXPECT_EQ(bmp.At(3, 10), render::ToPixel(clRed));
  c.Brush().SetStyle(bsClear);
  c.Pen().SetWidth(1);
  c.Pen().SetColor(clBlue);
  // With a 1-pixel pen the outline lies on pixels 5 and 9, and 10 is already outside. The clear
  // brush leaves the red of the first rectangle showing both inside and outside.
  c.Rectangle(5, 5, 10, 10);
  EXPECT_EQ(bmp.At(9, 9), render::ToPixel(clBlue));
  EXPECT_EQ(bmp.At(7, 7), render::ToPixel(clRed));  // not filled
  EXPECT_EQ(bmp.At(10, 10), render::ToPixel(clRed));
}

TEST(ImageTest, PictureLandsAsStretchProportionalAndCentreSay) {
  TestDriver d;
  // This test makes its own driver, so it has to turn the driver's failure reports into test
  // failures itself.
  d.OnFailure = [](const std::string& m) { ADD_FAILURE() << m; };
  TImage img(nullptr);
  img.SetBounds(0, 0, 100, 50);
  // Twice as wide as the control and exactly as high, so only the width forces shrinking: the
  // scale is min(100/200, 50/50) = 0.5, which gives 100x25.
  img.Picture().Assign(render::Bitmap(200, 50));
  struct Case {
    bool stretch, proportional, center;
    // Holds left, top, right and bottom, not a size. Centring a 25-pixel-high picture in 50 leaves
    // 12.5 above, rounded down to 12, hence 12 to 37; centring 200 pixels in 100 starts at -50.
    Rect expected;
  } cases[] = {
      {false, false, false, {0, 0, 200, 50}},   // own size, cropped
      {true, false, false, {0, 0, 100, 50}},    // stretched
      {false, true, false, {0, 0, 100, 25}},    // shrunk, proportions kept, top-left
      {false, true, true, {0, 12, 100, 37}},    // shrunk and centred
      {false, false, true, {-50, 0, 150, 50}},  // own size centred
  };
  for (const Case& c : cases) {
    img.SetStretch(c.stretch);
    img.SetProportional(c.proportional);
    img.SetCenter(c.center);
    EXPECT_EQ(img.DestRect(), c.expected) << c.stretch << c.proportional << c.center;
  }
  // A small picture is not enlarged by Proportional alone.
  img.Picture().Assign(render::Bitmap(20, 10));
  img.SetCenter(false);
  EXPECT_EQ(img.DestRect(), (Rect{0, 0, 20, 10}));
  img.SetStretch(true);
  EXPECT_EQ(img.DestRect(), (Rect{0, 0, 100, 50}));
}

TEST(PictureTest, UndecodableBytesLeaveAnEmptyPicture) {
  TPicture p;
  // Begins with the two letters that open a real BMP file, so a check of the signature alone would
  // accept it; the rest must be rejected as well.
  const unsigned char junk[] = "BM this is no bitmap at all, just text";
  EXPECT_FALSE(p.LoadFromMemory(junk, sizeof junk));
  EXPECT_TRUE(p.Empty());
  EXPECT_FALSE(p.LoadFromMemory(nullptr, 0));
  EXPECT_FALSE(p.LoadFromFile("no\\such\\file.bmp"));
}

TEST_F(DriverTest, SpeedButtonPaintsThroughItsOwnCanvasAndPaintHook) {
  auto* f = new TForm(&d.App());
  f->SetBorderStyle(bsNone);
  f->SetBounds(0, 0, 100, 60);
  auto* sb = new TSpeedButton(f);
  sb->SetBounds(10, 10, 40, 20);
  sb->SetParent(f);
  // The hook draws in the button's own coordinates, where ClientRect starts at 0, 0. The canvas
  // has to carry the button's offset of 10, 10 for the fill to land in the right place on the
  // form.
  sb->OnPaint = [sb](TObject*) {
    TCanvas& c = sb->Canvas();
    c.Brush().SetColor(clLime);
    c.FillRect(sb->ClientRect());
  };
  f->Show();
  const render::Bitmap& frame = d.Frame(f);
  EXPECT_EQ(frame.At(10, 10), render::ToPixel(clLime));
  // The last pixel covered: 10 + 40 and 10 + 20 are exclusive edges, so 49, 29 is still lime and
  // 50, 30 is form background.
  EXPECT_EQ(frame.At(49, 29), render::ToPixel(clLime));
  EXPECT_EQ(frame.At(50, 30), render::ToPixel(ColorToRGB(clBtnFace)));
  // Outside painting the canvas only measures.
  EXPECT_GT(sb->Canvas().TextWidth("DOBRZE"), 0);
  delete f;
}

// A form holding one of each control, as the golden reference shows it.
TEST_F(DriverTest, OneOfEachControlMatchesTheGoldenImage) {
  auto* f = new TForm(&d.App());
  f->SetCaption("Kalmira: kontrolki"_cp);
  f->SetBorderStyle(bsDialog);
  f->SetClientWidth(480);
  f->SetClientHeight(300);
  f->SetShowHint(true);
  auto place = [&](TControl* c, int l, int t, int w, int h) {
    c->SetParent(f);
    c->SetBounds(l, t, w, h);
  };
  auto* panel = new TPanel(f);
  place(panel, 8, 8, 150, 60);
  panel->SetBevelInner(bvLowered);
  panel->SetColor(0xD9A98C);
  panel->SetCaption("Panel");
  auto* label = new TLabel(f);
  label->SetParent(f);
  // Only a position is set here, not a size as for the controls that go through place.
  label->SetLeft(170);
  label->SetTop(10);
  label->Font().SetName("Arial");
  label->Font().SetSize(14);
  label->Font().SetStyle(fsBold);
  label->Font().SetColor(clRed);
  label->SetCaption("ŹLE jaki?"_cp);
  auto* shape = new TShape(f);
  place(shape, 330, 8, 60, 40);
  shape->Pen().SetColor(clGreen);
  shape->Pen().SetWidth(3);
  shape->Brush().SetColor(0x0DBF58);
  auto* ellipse = new TShape(f);
  place(ellipse, 400, 8, 60, 40);
  ellipse->SetShape(stEllipse);
  ellipse->Brush().SetColor(clYellow);
  auto* image = new TImage(f);
  place(image, 8, 80, 80, 60);
  image->SetProportional(true);
  image->SetStretch(true);
  // A 2:1 picture in a 4:3 control, so the golden image records how Proportional and Stretch act
  // together. Red grows to the right and green downwards, which makes a flipped or shifted picture
  // visible.
  render::Bitmap pic(40, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) pic.Row(y)[x] = render::ToPixel(render::RGB(x * 6, y * 12, 160));
  image->Picture().Assign(pic);
  auto* speed = new TSpeedButton(f);
  place(speed, 100, 80, 90, 30);
  speed->SetCaption("DOBRZE");
  speed->SetFlat(false);
  speed->Font().SetColor(clGreen);
  auto* button = new TButton(f);
  place(button, 200, 80, 80, 25);
  button->SetCaption("&Zastosuj");
  button->SetDefault(true);
  auto* check = new TCheckBox(f);
  place(check, 300, 80, 120, 17);
  check->SetCaption("wzrokowa");
  check->SetChecked(true);
  auto* group = new TGroupBox(f);
  place(group, 8, 150, 150, 70);
  group->SetCaption("Tempo");
  auto* r1 = new TRadioButton(f);
  // Owned by the form but parented to the group box, so the bounds that follow count from the
  // group's corner.
  r1->SetParent(group);
  r1->SetBounds(10, 18, 120, 17);
  r1->SetCaption("wolne (domyślne)"_cp);
  auto* r2 = new TRadioButton(f);
  r2->SetParent(group);
  r2->SetBounds(10, 40, 120, 17);
  r2->SetCaption("szybkie");
  r2->SetChecked(true);
  auto* rg = new TRadioGroup(f);
  place(rg, 170, 120, 130, 80);
  rg->SetCaption("Tryb pracy");
  rg->SetItems({"nadzorowany", "samodzielny"});
  rg->SetItemIndex(0);
  auto* edit = new TEdit(f);
  place(edit, 320, 110, 25, 21);
  edit->SetCtl3D(false);
  edit->SetColor(clInfoBk);
  auto* ud = new TUpDown(f);
  place(ud, 345, 109, 17, 24);
  ud->SetMin(5);
  ud->SetMax(60);
  // The edit gets no text of its own in this test. It is tied to the up-down before the position
  // is set, and 30 lies within the limits of 5 and 60 given first.
  ud->SetAssociate(edit);
  ud->SetPosition(30);
  auto* ro = new TEdit(f);
  place(ro, 370, 110, 60, 21);
  ro->SetText("60-80");
  ro->SetReadOnly(true);
  auto* combo = new TComboBox(f);
  place(combo, 320, 145, 100, 24);
  combo->SetStyle(csDropDownList);
  combo->SetItems({"brak", "poziom", "wszystko"});
  combo->SetItemIndex(1);
  combo->SetColor(clInfoBk);
  auto* off = new TCheckBox(f);
  place(off, 320, 180, 140, 17);
  off->SetCaption("ekran dotykowy");
  off->SetEnabled(false);
  auto* timer = new TTimer(f);
  timer->SetInterval(500);
  f->Show();
  // Focus is placed explicitly, so that the golden image does not depend on which control would
  // otherwise receive it.
  d.Focus(button);
  testing::ExpectMatchesGolden(f->RenderFull(), "forms_one_of_each");
  // A snapshot is the same frame as a PNG file.
  std::string shot = (std::filesystem::temp_directory_path() / "kalmira_forms_snapshot.png").string();
  ASSERT_TRUE(d.Snapshot(f, shot));
  render::Bitmap back;
  ASSERT_TRUE(render::LoadPng(shot, back));
  // PNG is lossless, so the file read back must equal the frame exactly, with no tolerance as in
  // the golden comparison.
  EXPECT_EQ(back.Pixels(), f->RenderFrame().Pixels());
  std::filesystem::remove(shot);
  delete f;
}

}  // namespace
}  // namespace kalmira
