// The control bar as the exercise window sets it up, against reference images.
#include <string>

#include "bar_dress.h"
#include "bar_fixture.h"
#include "support/golden.h"

namespace kalmira::bartest {
namespace {

// The two ints are cast to ControlPanel::Layout and InfoShown. The name serves twice, as the
// reference image's name and as the test's suffix, so it must be unique and hold only letters,
// digits and underscores.
struct Look {
  const char* name;
  int type, infoMode;
  int banner;  // -1: none
};

class BarLooks : public BarTest, public ::testing::WithParamInterface<Look> {};

TEST_P(BarLooks, AsTheWindowSetsItUp) {
  const Look& look = GetParam();
  ControlPanel* bar = MakeBar(1024, 96, WriteBarData(tmp));
  DressAsTheExerciseWindow(*bar, static_cast<ControlPanel::Layout>(look.type),
                           static_cast<ControlPanel::InfoShown>(look.infoMode));
  // Set before the banner, so the clock already stands at two thirds when the banner covers the
  // bar.
  bar->SetClockFraction(40.0f / 60);
  if (look.banner >= 0) bar->ShowBanner(static_cast<ControlPanel::Banner>(look.banner));
  form->Show();
  // Only the bar's rectangle is compared, and the crop needs the bar alive, so the delete comes
  // last.
  kalmira::testing::ExpectMatchesGolden(Crop(form->RenderFull(), *bar), look.name);
  delete bar;
}

INSTANTIATE_TEST_SUITE_P(Bar, BarLooks,
                         ::testing::Values(Look{"bar_11_info_none", 11, 0, -1}, Look{"bar_11_info_level", 11, 1, -1},
                                           Look{"bar_11_info_all", 11, 2, -1}, Look{"bar_14_info_none", 14, 0, -1},
                                           Look{"bar_14_info_level", 14, 1, -1}, Look{"bar_14_info_all", 14, 2, -1},
                                           Look{"bar_banner_dobrze", 11, 2, 0}, Look{"bar_banner_zle", 14, 1, 1}),
                         [](const ::testing::TestParamInfo<Look>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace kalmira::bartest
