#pragma once
// The control bar's tests: a borderless window with a bar along its bottom, and data files
// holding the clock tiles and the loudspeaker bitmap.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "driver/test_driver.h"
#include "forms/form.h"
#include "media/picture_fixtures.h"
#include "media/resdat_writer.h"
#include "platform/temp_folder.h"
#include "screen/clock_face.h"
#include "screen/control_panel.h"

namespace kalmira::bartest {

using testpics::AsString;
using testpics::Rgb;

// A clock tile: grey face, the filled share dark red by the code.
inline std::string TileBmp(int code) {
  return AsString(testpics::MakeBmp(16, 16, 24, [=](int x, int y) {
    if (x == 0 || y == 0 || x == 15 || y == 15) return Rgb{60, 60, 60};
    return x * 60 < code * 16 ? Rgb{190, 30, 30} : Rgb{235, 235, 235};
  }));
}

// A loudspeaker: a dark cone on white.
inline std::string LoudspeakerBmp() {
  return AsString(testpics::MakeBmp(32, 32, 24, [](int x, int y) {
    const bool box = x >= 6 && x < 14 && y >= 11 && y < 21;
    const bool cone = x >= 14 && x < 24 && y >= 16 - (x - 12) && y < 16 + (x - 12);
    const bool wave = x >= 26 && x < 28 && y >= 8 && y < 24;
    return box || cone || wave ? Rgb{30, 30, 30} : Rgb{255, 255, 255};
  }));
}

// A data file with every clock tile and the loudspeaker.
inline AnsiString WriteBarData(const kalmira::testing::TempFolder& tmp, bool withLoudspeaker = true) {
  ResDatWriter w;
  std::set<std::string> names;
  for (int n = 0; n < clockface::kStates; ++n)
    for (int i = 0; i < clockface::kTiles; ++i) names.insert(std::string(clockface::TileName(n, i)));
  for (const std::string& name : names) w.Add(name, 255, TileBmp(std::stoi(name.substr(12, 2), nullptr, 16)));
  if (withLoudspeaker) w.Add(ControlPanel::LoudspeakerBitmapName(), 255, LoudspeakerBmp());
  const AnsiString path = ModulePath(tmp / "bar.dat");
  std::string error;
  EXPECT_TRUE(w.WriteFile(path, error)) << error;
  return path;
}

// A child's place in its parent.
struct Box {
  int left, top, width, height;
  bool operator==(const Box&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "(" << b.left << ", " << b.top << ", " << b.width << ", " << b.height << ")";
}

// The part of a frame under a control of the window.
inline render::Bitmap Crop(const render::Bitmap& frame, const TControl& c) {
  const Point o = c.FormOrigin();
  render::Bitmap out(c.Width(), c.Height());
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) out.Row(y)[x] = frame.Row(o.y + y)[o.x + x];
  return out;
}

class BarTest : public ::testing::Test {
 protected:
  BarTest() {
    d.OnFailure = [](const std::string& m) { ADD_FAILURE() << m; };
    d.SetScreenSize(1024, 768);
    form = new TForm(&d.App());
    form->SetBorderStyle(bsNone);
    form->SetColor(10801789);
    form->SetBounds(0, 0, 1024, 768);
  }
  ~BarTest() override { delete form; }

  // A bar on `path` along the bottom of the window, `w` x `h`.
  ControlPanel* MakeBar(int w, int h, const AnsiString& path) {
    if (form->Width() < w) form->SetBounds(0, 0, w, form->Height());
    auto* bar = new ControlPanel(form);
    bar->OpenDataFile(path);
    bar->SetParent(form);
    bar->SetBounds(0, form->ClientHeight() - h, w, h);
    return bar;
  }
  AnsiString MissingData() const { return ModulePath(tmp / "missing.dat"); }

  TestDriver d;
  kalmira::testing::TempFolder tmp;
  TForm* form;
};

}  // namespace kalmira::bartest
