/*
 * Compares a drawn bitmap with a stored PNG and turns the outcome into a gtest assertion result.
 * The name is checked first, then joined to the reference folder and the output folder, which come
 * from the environment, a build macro or a default, in that order. Sizes are compared before
 * pixels, and the count of differing pixels decides the result. A mismatch either replaces the
 * reference in update mode or leaves images of the failure in the output folder.
 */
#include "support/golden.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "forms/render/png.h"

namespace kalmira::testing {
namespace fs = std::filesystem;
using render::Bitmap;

namespace {

// An unset variable and an empty one both give an empty string, so callers fall back to their
// default in either case.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

bool UpdateMode() { return Env("KALMIRA_UPDATE_GOLDEN") == "1"; }

std::string Hex(std::uint32_t p) {
  char buf[16];
  // Pixels are 0xAABBGGRR; show them as #RRGGBBAA.
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF, p >> 24);
  return buf;
}

// Takes the largest difference, not the sum, and alpha counts like a colour. For 0xFF102030 and
// 0xFF132031 the channels differ by 1, 0, 3 and 0, so the result is 3.
int ChannelDiff(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int ch = 0; ch < 4; ++ch)
    worst = std::max(worst, std::abs(int((a >> (8 * ch)) & 0xFF) - int((b >> (8 * ch)) & 0xFF)));
  return worst;
}

// A leading slash would make the path's / operator drop the folder in front of it, and ".." would
// climb out of it. Names with subfolders, such as "page/start", pass.
bool ValidName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  for (const auto& part : fs::path(name)) if (part == "..") return false;
  return true;
}

bool WriteReference(const Bitmap& actual, const fs::path& ref) {
  std::error_code ec;
  // The error code only keeps this from throwing; a folder that could not be made shows up as a
  // failed save on the next line.
  fs::create_directories(ref.parent_path(), ec);
  if (!render::SavePng(actual, ref.string())) return false;
  std::printf("[golden] wrote %s\n", ref.string().c_str());
  return true;
}

}  // namespace

std::string GoldenDir() {
  std::string src = Env("KALMIRA_SOURCE_DIR");
#ifdef KALMIRA_SOURCE_DIR
  if (src.empty()) src = KALMIRA_SOURCE_DIR;
#endif
  fs::path dir = fs::path(src.empty() ? "." : src) / "tests" / "golden";
#ifdef _WIN32
  // GDI draws text other than FreeType does: the Windows build has references of its own.
  dir /= "win32";
#endif
  return dir.string();
}

std::string GoldenOutputDir() {
  std::string out = Env("KALMIRA_TEST_OUTPUT");
#ifdef KALMIRA_TEST_OUTPUT_DIR
  if (out.empty()) out = KALMIRA_TEST_OUTPUT_DIR;
#endif
  return (fs::path(out.empty() ? "test-output" : out) / "golden").string();
}

::testing::AssertionResult MatchesGolden(const Bitmap& actual, std::string_view name, const GoldenOptions& opt) {
  if (!ValidName(name)) return ::testing::AssertionFailure() << "golden name '" << name << "' is not a relative path";
  // The extension is appended as text, so a dot in the name survives: "a.b" gives "a.b.png".
  const fs::path ref = fs::path(GoldenDir()) / (std::string(name) + ".png");
  const fs::path outBase = fs::path(GoldenOutputDir()) / std::string(name);
  if (actual.Empty()) return ::testing::AssertionFailure() << "golden '" << name << "': the bitmap is empty";
  Bitmap want;
  const bool haveRef = render::LoadPng(ref.string(), want);
  if (!haveRef) {
    if (UpdateMode() && WriteReference(actual, ref)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "golden '" << name << "': no reference at " << ref.string()
                                         << " (run ./kalmira.sh golden to create it, then look at it)";
  }

  std::ostringstream why;
  long long differing = 0;
  if (want.Width() != actual.Width() || want.Height() != actual.Height()) {
    why << "size " << actual.Width() << "x" << actual.Height() << " differs from the reference's " << want.Width()
        << "x" << want.Height();
    // -1 marks a size mismatch: there is no pixel count, and no difference image is drawn further
    // down.
    differing = -1;
  } else {
    int fx = -1, fy = -1;
    for (int y = 0; y < actual.Height(); ++y)
      for (int x = 0; x < actual.Width(); ++x)
        if (ChannelDiff(actual.At(x, y), want.At(x, y)) > opt.tolerance) {
          // Rows are scanned from the top, so this keeps the topmost differing pixel, leftmost in
          // its row. The message below reads fx and fy, which relies on maxDifferingPixels being 0
          // or more.
          if (differing++ == 0) fx = x, fy = y;
        }
    if (differing <= opt.maxDifferingPixels) return ::testing::AssertionSuccess();
    why << differing << " pixels differ by more than " << opt.tolerance << " (allowed " << opt.maxDifferingPixels
        << "); first at (" << fx << ", " << fy << "): got " << Hex(actual.At(fx, fy)) << ", want "
        << Hex(want.At(fx, fy));
  }
  // Reached only after a mismatch, so update mode leaves references within tolerance untouched. If
  // the write fails, the check goes on to fail as usual.
  if (UpdateMode() && WriteReference(actual, ref)) return ::testing::AssertionSuccess();

  std::error_code ec;
  fs::create_directories(outBase.parent_path(), ec);
  const std::string errPath = outBase.string() + "_err.png", diffPath = outBase.string() + "_diff.png";
  render::SavePng(actual, errPath);
  if (differing >= 0) {
    Bitmap diff(actual.Width(), actual.Height());
    for (int y = 0; y < actual.Height(); ++y) {
      std::uint32_t* row = diff.Row(y);
      for (int x = 0; x < actual.Width(); ++x) {
        const std::uint32_t a = actual.At(x, y), w = want.At(x, y);
        if (ChannelDiff(a, w) > opt.tolerance) {
          row[x] = 0xFF0000FFu;  // red
        } else {
          // Faded reference for orientation.
          const std::uint32_t g = ((w & 0xFF) + ((w >> 8) & 0xFF) + ((w >> 16) & 0xFF)) / 3;
          // Squeezes the grey average into 192 to 255, so black becomes 192 and white 255, and the
          // red marks stand out.
          const std::uint32_t v = 192 + g / 4;
          row[x] = 0xFF000000u | (v << 16) | (v << 8) | v;
        }
      }
    }
    render::SavePng(diff, diffPath);
  }
  return ::testing::AssertionFailure() << "golden '" << name << "': " << why.str() << "; wrote " << errPath
                                       << (differing >= 0 ? " and " + diffPath : std::string());
}

}  // namespace kalmira::testing
