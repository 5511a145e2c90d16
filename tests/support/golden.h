#pragma once
// Golden images: a bitmap compared with tests/golden/<name>.png (tests/golden/win32/<name>.png
// in the Windows build, whose GDI text differs from FreeType's).
//
// A pixel differs when any channel is off by more than `tolerance`; the comparison fails when
// more than `maxDifferingPixels` differ. On failure <name>_err.png (what was drawn) and
// <name>_diff.png (differences in red over a faded reference) are written to the test output
// folder (<build>/test-output/golden, or $KALMIRA_TEST_OUTPUT/golden) and the message names
// the first differing pixel. A missing reference fails, unless KALMIRA_UPDATE_GOLDEN=1: then
// a missing or differing reference is (re)written and the check passes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "forms/render/painter.h"

namespace kalmira::testing {

struct GoldenOptions {
  int tolerance = 2;
  int maxDifferingPixels = 0;
};

::testing::AssertionResult MatchesGolden(const render::Bitmap& actual, std::string_view name,
                                         const GoldenOptions& options = {});

inline void ExpectMatchesGolden(const render::Bitmap& actual, std::string_view name,
                                const GoldenOptions& options = {}) {
  EXPECT_TRUE(MatchesGolden(actual, name, options));
}

// Where references live and where failures are written; overridable for tests of the helper.
std::string GoldenDir();
std::string GoldenOutputDir();

}  // namespace kalmira::testing
