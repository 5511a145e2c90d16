/*
 * Tests DecodeBmp on files built in memory. One colour function fills each generated picture and
 * also predicts the packed pixels expected back. The parameterised suite makes that round trip for
 * several depths and row orders; the last test breaks one good file by length or by single header
 * fields and expects a refusal with a reason.
 */
#include "media/bmp_decoder.h"

#include <gtest/gtest.h>

#include "media/picture_fixtures.h"

namespace kalmira {
namespace {

using testpics::Rgb;

// Red grows with x and green with y, so no two pixels match and a swapped row or column shows. The
// casts wrap from x = 7 or y = 6 on.
Rgb Pattern(int x, int y) {
  return Rgb{static_cast<unsigned char>(x * 40), static_cast<unsigned char>(y * 50), static_cast<unsigned char>((x + y) % 2 ? 255 : 7)};
}
// Red is the lowest byte, alpha the highest: {10, 20, 30} packs to 0xFF1E140A.
std::uint32_t PixelOf(Rgb c) { return 0xFF000000u | c.b << 16 | c.g << 8 | c.r; }

struct Layout {
  const char* name;
  int bpp;
  bool topDown;
};

// By name: printing the struct's bytes would read its padding.
void PrintTo(const Layout& layout, std::ostream* os) { *os << layout.name; }

class BmpLayouts : public ::testing::TestWithParam<Layout> {};

// Odd widths exercise the row padding of every depth.
TEST_P(BmpLayouts, DecodesEveryPixelExactlyAndOpaque) {
  // Five pixels take 15 bytes at 24 bits, padded to 16, and 5 at 8 bits, padded to 8.
  const int w = 5, h = 3;
  auto bmp = testpics::MakeBmp(w, h, GetParam().bpp, Pattern, GetParam().topDown);
  render::Bitmap out;
  std::string error;
  ASSERT_TRUE(DecodeBmp(bmp.data(), bmp.size(), out, &error)) << error;
  ASSERT_EQ(out.Width(), w);
  ASSERT_EQ(out.Height(), h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) EXPECT_EQ(out.At(x, y), PixelOf(Pattern(x, y))) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(All, BmpLayouts,
                         ::testing::Values(Layout{"rgb24", 24, false}, Layout{"rgb24_top_down", 24, true},
                                           Layout{"rgb32_zero_alpha", 32, false}, Layout{"palette8", 8, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BmpDecoder, AcceptsOnlyCompleteSaneBmpFiles) {
  const auto good = testpics::SolidBmp(7, 6, {10, 20, 30});
  // Overwrites one 32-bit header field, at its byte offset, in a copy of the good file.
  auto with = [&](std::size_t at, std::uint32_t v) {
    auto b = good;
    testpics::Put32(b, at, v);
    return b;
  };
  // n must not exceed good.size(). A row here is 21 bytes of pixels and 3 of padding, so cutting
  // 24 loses a whole row.
  auto cut = [&](std::size_t n) { return std::vector<unsigned char>(good.begin(), good.begin() + n); };
  const std::vector<unsigned char> jpeg = testpics::QuadrantJpeg(8, 8);
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  png.resize(200);
  std::vector<unsigned char> gif = {'G', 'I', 'F', '8', '9', 'a', 8, 0, 8, 0};
  gif.resize(200);

  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {"empty", {}},
      {"signature only", cut(2)},
      {"header cut", cut(30)},
      {"last row missing", cut(good.size() - 24)},
      {"jpeg", jpeg},
      {"png", png},
      {"gif", gif},
      {"huge declared size", with(18, 100000)},
      {"huge top-down height", with(22, 0x80000000u)},
      {"zero width", with(18, 0)},
      {"rle compression", with(30, 1)},
      {"unknown header size", with(14, 77)},
      {"pixel data offset past the end", with(10, 5000)},
  };
  for (const Case& c : cases) {
    // Starts with pixels in it, so Empty() below shows that a failed decode clears the bitmap.
    render::Bitmap out(3, 3);
    std::string error;
    EXPECT_FALSE(DecodeBmp(c.bytes.data(), c.bytes.size(), out, &error)) << c.name;
    EXPECT_TRUE(out.Empty()) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
  render::Bitmap out;
  EXPECT_FALSE(DecodeBmp(nullptr, 0, out));
  // Only the final row's padding missing: every pixel is present.
  auto noPad = cut(good.size() - 3);
  EXPECT_TRUE(DecodeBmp(noPad.data(), noPad.size(), out));
  EXPECT_EQ(out.At(6, 5), PixelOf({10, 20, 30}));
}

}  // namespace
}  // namespace kalmira
