/*
 * Checks that FitToParent turns a TLInfo into a transparent, centred band one sixth as high as its
 * parent, that later caption and font changes leave its bounds alone, and that a non-windowed
 * owner is refused.
 */
#include "screen/info_label.h"

#include <gtest/gtest.h>

#include "driver/test_driver.h"
#include "forms/ext_ctrls.h"
#include "forms/form.h"

namespace kalmira {
namespace {

TEST(InfoLabel, BandOfASixthAcrossTheParent) {
  TestDriver d;
  d.OnFailure = [](const std::string& m) { ADD_FAILURE() << m; };
  auto* form = new TForm(&d.App());
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  auto* line = new TLInfo(panel);
  EXPECT_EQ(line->Parent(), panel);
  EXPECT_FALSE(line->AutoSize());
  EXPECT_TRUE(line->Transparent());
  EXPECT_EQ(line->Alignment(), taCenter);
  EXPECT_EQ(line->Layout(), tlCenter);
  // Height is h / 6 and top is (h - height) / 2, both truncated: 601 gives 100, then 501 / 2 =
  // 250. Left stays at 40 although the width is the parent's full width.
  struct Case {
    int w, h, top, height;
  } cases[] = {{1024, 700, 292, 116}, {1024, 768, 320, 128}, {5, 5, 2, 0}, {800, 601, 250, 100}};
  for (const Case& c : cases) {
    panel->SetBounds(0, 0, c.w, c.h);
    line->SetLeft(40);
    line->FitToParent();
    EXPECT_EQ(line->BoundsRect(), Rect::XYWH(40, c.top, c.w, c.height)) << c.w << "x" << c.h;
  }
  // The band keeps its size whatever the text.
  panel->SetBounds(0, 0, 1024, 700);
  line->SetLeft(0);
  line->FitToParent();
  line->SetCaption(AnsiString(400, 'W'));
  line->Font().SetSize(32);
  EXPECT_EQ(line->BoundsRect(), Rect::XYWH(0, 292, 1024, 116));
  delete form;
}

TEST(InfoLabel, NeedsAWindowedOwner) {
  TestDriver d;
  d.OnFailure = [](const std::string& m) { ADD_FAILURE() << m; };
  EXPECT_THROW(TLInfo{&d.App()}, std::invalid_argument);
}

}  // namespace
}  // namespace kalmira
