// The Windows build's JPEG decoder (stb_image behind the decoder interface), run here in
// the Linux build on pictures made with libjpeg's encoder, which the cross toolchain lacks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "media/jpeg_checks.h"
#include "media/jpeg_decoder.h"
#include "media/picture_fixtures.h"
#include "media/picture_shrink.h"

namespace kalmira {
namespace {

using testpics::JpegKind;
using namespace jpegchecks;

TEST(StbJpegDecoder, EveryColourLayoutDecodesOpaqueAndInPlace) {
  for (const KindCase& c : kColourLayouts) ExpectQuadrantsDecoded(c);
}

TEST(StbJpegDecoder, HeaderAndScaledSizesMatchTheLinuxDecoders) {
  auto prog = testpics::QuadrantJpeg(40, 24, JpegKind::Progressive);
  JpegInfo info;
  ASSERT_TRUE(ReadJpegInfo(prog.data(), prog.size(), info));
  EXPECT_EQ(info.width, 40);
  EXPECT_EQ(info.height, 24);
  EXPECT_EQ(info.components, 3);
  EXPECT_TRUE(info.progressive);

  // Sizes as libjpeg's DCT scaling gives them (sides rounded up), content in place.
  auto jpg = testpics::QuadrantJpeg(401, 241);
  ExpectScaledForAreas(
      jpg, {{100, 100, 101, 61}, {50, 50, 51, 31}, {200, 200, 201, 121}, {300, 300, 401, 241}, {0, 0, 401, 241}});
  // Shrunk to fit while decoding: what shrinking the scaled picture afterwards gives.
  render::Bitmap fused;
  JpegInfo header;
  ASSERT_TRUE(DecodeJpeg(jpg.data(), jpg.size(), {150, 150, true}, fused, nullptr, &header));
  EXPECT_EQ(header.width, 401);
  const render::Bitmap twoSteps = ShrinkToFit(Decoded(jpg, {150, 150}), 150, 150);
  ASSERT_EQ(fused.Width(), 150);
  EXPECT_TRUE(fused.Pixels() == twoSteps.Pixels());
}

TEST(StbJpegDecoder, BrokenAndTruncatedPicturesAreErrors) {
  const auto good = GradientJpeg();
  const auto prog = testpics::QuadrantJpeg(64, 64, JpegKind::Progressive);
  std::vector<BrokenCase> cases = BrokenJpegs(good);
  cases.push_back({"progressive cut after a third", Cut(prog, prog.size() / 3)});
  cases.push_back({"progressive cut after two thirds", Cut(prog, prog.size() * 2 / 3)});
  cases.push_back({"progressive end marker missing", Cut(prog, prog.size() - 2)});
  for (const BrokenCase& c : cases)
    for (JpegDecodeOptions o : {JpegDecodeOptions{}, JpegDecodeOptions{32, 32, true}}) ExpectRefused(c.bytes, o, c.name);
  ExpectHugeHeaderAndNullBytesRefused(good);
  // Bytes after the end marker do not matter.
  auto trailing = good;
  trailing.insert(trailing.end(), {0, 1, 2, 3});
  EXPECT_EQ(Decoded(trailing).Width(), 64);
}

// Inputs the fuzzer found (now its seeds): a DHT whose counts add to more than 256 wrote
// past stb's table, scans naming tables no DHT defined decoded with leftover heap bytes.
TEST(StbJpegDecoder, FuzzFindingsAreRefused) {
  const std::filesystem::path dir = std::filesystem::path(KALMIRA_SOURCE_DIR) / "fuzz/seeds/fuzz_jpeg_stb";
  int found = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().filename().string().rfind("crash-", 0) != 0) continue;
    ++found;
    std::ifstream in(e.path(), std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    const std::string name = e.path().filename().string();
    for (JpegDecodeOptions o : {JpegDecodeOptions{}, JpegDecodeOptions{32, 32, true}}) ExpectRefused(bytes, o, name.c_str());
  }
  EXPECT_GE(found, 3) << dir;
}

}  // namespace
}  // namespace kalmira
