/*
 * Draws a fixed scene and compares it with a stored reference, then tests the comparison helper
 * itself. The helper's tests steer it through three environment variables, which the fixture
 * saves, points at a scratch folder and puts back afterwards. Inside a test a reference is saved
 * or found missing, MatchesGolden is called, and its result, its message and the files it wrote
 * are examined.
 */
#include "support/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "forms/render/painter.h"
#include "forms/render/png.h"
#include "platform/temp_folder.h"

namespace kalmira::render {
namespace {

#ifdef _WIN32
// The Windows runtime has no setenv or unsetenv. The overwrite flag is ignored because _putenv_s
// replaces the value regardless, and giving it an empty value removes the variable.
int setenv(const char* name, const char* value, int) { return _putenv_s(name, value); }
int unsetenv(const char* name) { return _putenv_s(name, ""); }
#endif

// A small exercise-like screen: question text with Polish letters, a framed picture made of
// stripes and dots (scaled down), an ellipse, a button bar.
Bitmap Scene() {
  Bitmap picture(400, 400, ToPixel(RGB(255, 255, 255)));
  {
    Painter p(picture);
    // Stripes 20 wide every 40 pixels. The last column of dots is centred on x 390 with radius 12,
    // so it runs past the right edge and must be clipped at 400.
    for (int x = 0; x < 400; x += 40) p.FillRect({x, 0, x + 20, 400}, RGB(30, 90, 200));
    for (int y = 20; y < 400; y += 60)
      for (int x = 30; x < 400; x += 60) p.FillEllipse({x - 12, y - 12, x + 12, y + 12}, RGB(250, 200, 0));
    p.FrameEllipse({60, 60, 340, 340}, RGB(200, 0, 0), 12);
  }
  Bitmap screen(320, 200, ToPixel(RGB(236, 233, 216)));
  Painter p(screen);
  FontSpec arial;
  arial.Name = "Arial";
  arial.Height = -37;
  p.SetFont(arial);
  p.TextOut(8, 4, AnsiString::FromUtf8("Jaki? Źle, żółć"), RGB(0, 0, 128));
  arial.Height = -16;
  arial.Bold = true;
  arial.Underline = true;
  p.SetFont(arial);
  p.TextOut(8, 52, AnsiString::FromUtf8("ĄĘŁŃÓŚŹŻ ąęłńóśźż"), RGB(0, 0, 0));
  p.FillRect({8, 80, 128, 200}, RGB(0, 128, 0));
  // Inset by 4 on each side of the green square, which therefore remains as a border around the
  // 112x112 picture.
  p.DrawImage(picture, {12, 84, 124, 196}, ImageFit::Stretch);
  p.FrameRect({140, 80, 230, 170}, RGB(0, 128, 0), 4);
  p.DrawImage(picture, {144, 84, 226, 166}, ImageFit::Proportional);
  p.FillEllipse({240, 84, 312, 140}, RGB(230, 0, 0));
  p.FrameEllipse({240, 84, 312, 140}, RGB(0, 0, 0), 2);
  p.Line({240, 160}, {312, 190}, RGB(0, 0, 200), 3);
  p.Save();
  p.Translate(0, 176);
  // The clip is given after the translation and so in moved coordinates: it covers y 176 to 200 of
  // the screen. The third button spans x 208 to 238 and loses its last 8 pixels at 230.
  p.ClipTo({0, 0, 230, 24});  // cuts the last button
  arial.Height = -13;
  arial.Bold = false;
  arial.Underline = false;
  p.SetFont(arial);
  for (int i = 0; i < 3; ++i) {
    const Rect b = Rect::XYWH(140 + i * 34, 0, 30, 22);
    p.FillRect(b, RGB(212, 208, 200));
    p.FrameRect(b, RGB(64, 64, 64));
    const AnsiString label = AnsiString::FromUtf8(i == 0 ? "Tak" : i == 1 ? "Nie" : "Dalej");
    p.TextOut(b.left + (b.Width() - p.TextWidth(label)) / 2, b.top + (b.Height() - p.TextHeight(label)) / 2, label,
              RGB(0, 0, 0));
  }
  p.Restore();
  return screen;
}

TEST(GoldenScene, ExerciseLikeScreen) { testing::ExpectMatchesGolden(Scene(), "render/scene"); }

// The helper itself, on references in a scratch folder.
class GoldenHelper : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old values must be saved before anything is overwritten, and the variables set before
    // Ref is used, since it asks GoldenDir for the folder.
    Keep("KALMIRA_SOURCE_DIR", source_);
    Keep("KALMIRA_TEST_OUTPUT", output_);
    Keep("KALMIRA_UPDATE_GOLDEN", update_);
    setenv("KALMIRA_SOURCE_DIR", tmp.native().c_str(), 1);
    setenv("KALMIRA_TEST_OUTPUT", (tmp / "out").c_str(), 1);
    // In update mode a missing reference is written instead of reported, so a setting inherited
    // from the caller's environment would upset the tests that expect a failure.
    unsetenv("KALMIRA_UPDATE_GOLDEN");
    std::filesystem::create_directories(Ref(""));
  }
  std::string Ref(const char* name) const { return (std::filesystem::path(testing::GoldenDir()) / name).string(); }
  // The environment belongs to the whole process; without this, later tests would look for their
  // references in the scratch folder. GoogleTest calls it even after a failed ASSERT, and before
  // tmp is destroyed.
  void TearDown() override {
    Put("KALMIRA_SOURCE_DIR", source_);
    Put("KALMIRA_TEST_OUTPUT", output_);
    Put("KALMIRA_UPDATE_GOLDEN", update_);
  }
  // Leaves the optional empty when the variable is not set, which tells Put to unset it again. The
  // text is copied at once because a later setenv may invalidate the pointer from getenv.
  static void Keep(const char* name, std::optional<std::string>& into) {
    if (const char* v = std::getenv(name)) into = v;
  }
  static void Put(const char* name, const std::optional<std::string>& v) {
    if (v) setenv(name, v->c_str(), 1);
    else unsetenv(name);
  }
  testing::TempFolder tmp;
  std::optional<std::string> source_, output_, update_;
};

TEST_F(GoldenHelper, MismatchNamesTheFirstPixelAndWritesErrorAndDiff) {
  const Bitmap ref(8, 6, 0xFF808080u);
  ASSERT_TRUE(SavePng(ref, Ref("g.png")));
  EXPECT_TRUE(testing::MatchesGolden(ref, "g"));
  Bitmap near = ref;
  // Each colour channel moves from 0x80 to 0x82, a difference of 2, which the default tolerance
  // still accepts.
  near.Row(2)[3] = 0xFF828282u;  // within the tolerance
  EXPECT_TRUE(testing::MatchesGolden(near, "g"));
  Bitmap off = ref;
  off.Row(2)[3] = 0xFF8080F0u;
  // Comes after the pixel at x 3, y 2 in row order, so the message must name that one as the first
  // while counting both.
  off.Row(4)[1] = 0xFF000000u;
  const auto r = testing::MatchesGolden(off, "g");
  ASSERT_FALSE(r);
  EXPECT_NE(std::string(r.message()).find("2 pixels differ"), std::string::npos) << r.message();
  EXPECT_NE(std::string(r.message()).find("(3, 2)"), std::string::npos) << r.message();
  Bitmap err, diff;
  ASSERT_TRUE(LoadPng(tmp / "out/golden/g_err.png", err));
  // The error image is the picture as it was drawn, while the diff image marks the differing
  // pixels in one fixed colour.
  EXPECT_EQ(err.Pixels(), off.Pixels());
  ASSERT_TRUE(LoadPng(tmp / "out/golden/g_diff.png", diff));
  EXPECT_EQ(diff.At(3, 2), 0xFF0000FFu);
  EXPECT_NE(diff.At(0, 0), 0xFF0000FFu);
  // The same two pixels are still beyond the tolerance, but a limit of two differing pixels lets
  // them pass.
  EXPECT_TRUE(testing::MatchesGolden(off, "g", {.tolerance = 2, .maxDifferingPixels = 2}));
  EXPECT_FALSE(testing::MatchesGolden(Bitmap(8, 7, 0xFF808080u), "g"));  // size differs
}

TEST_F(GoldenHelper, MissingReferenceFailsUnlessUpdating) {
  const Bitmap b(4, 4, 0xFF112233u);
  EXPECT_FALSE(testing::MatchesGolden(b, "sub/new"));
  EXPECT_FALSE(std::filesystem::exists(Ref("sub/new.png")));
  EXPECT_FALSE(testing::MatchesGolden(b, "../escape"));
  setenv("KALMIRA_UPDATE_GOLDEN", "1", 1);
  // Writing the reference also has to create the folder sub, as SetUp makes only the golden folder
  // itself.
  EXPECT_TRUE(testing::MatchesGolden(b, "sub/new"));
  const auto written = std::filesystem::last_write_time(Ref("sub/new.png"));
  EXPECT_TRUE(testing::MatchesGolden(b, "sub/new"));  // unchanged: left alone
  EXPECT_EQ(std::filesystem::last_write_time(Ref("sub/new.png")), written);
  unsetenv("KALMIRA_UPDATE_GOLDEN");
  // Back in normal mode the comparison passes only if the update really stored a readable
  // reference with matching pixels.
  EXPECT_TRUE(testing::MatchesGolden(b, "sub/new"));
}

}  // namespace
}  // namespace kalmira::render
