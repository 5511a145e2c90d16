// The FreeType font engine over the Liberation font files, opened by path so that text
// looks the same on every machine regardless of the system's font configuration.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <set>

#include "forms/render/font_engine.h"

namespace kalmira::render {
namespace {

constexpr const char* kDefaultFontDir = "/usr/share/fonts/truetype/liberation2";

// Never destroyed: faces held by the font cache may be released during exit.
std::mutex& LibraryMutex() {
  static auto* mu = new std::mutex;
  return *mu;
}

// One library for the process; faces are created and destroyed under LibraryMutex.
FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

// Keyed on the path alone, so a second failure of the same file is silent even for another reason.
// Open calls this with LibraryMutex held, so it has a mutex of its own; locking LibraryMutex again
// here would deadlock.
void ReportOnce(const std::string& path, const char* what) {
  static std::mutex mu;
  static std::set<std::string> reported;
  std::lock_guard lock(mu);
  if (reported.insert(path).second)
    std::fprintf(stderr, "kalmira: cannot use font file %s (%s); text is measured but not drawn\n", path.c_str(),
                 what);
}

class FreeTypeFace final : public FontFace {
 public:
  FreeTypeFace(FT_Face face, const FaceRequest& r) : face_(face) {
    // The fallback keeps the later division by upem away from zero.
    const double upem = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    // FreeType gives the descender as negative below the baseline; here both values are positive
    // distances.
    double asc = face->ascender, desc = -face->descender;
    double strikePos = upem * 0.26, strikeSize = upem * 0.05;
    // FreeType marks a missing OS/2 table with version 0xFFFF. Without the table the header values
    // and the strike-out estimates above stay in use.
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
      if (os2->usWinAscent + os2->usWinDescent > 0) {
        asc = os2->usWinAscent;
        desc = os2->usWinDescent;
      }
      if (os2->yStrikeoutSize > 0) {
        strikePos = os2->yStrikeoutPosition;
        strikeSize = os2->yStrikeoutSize;
      }
    }
    // A font with no usable cell gets one of 1.1 em, so EmPixels is not handed a zero cell height.
    if (asc + desc <= 0) asc = upem * 0.9, desc = upem * 0.2;
    bool clamped = false;
    const double em = EmPixels(r, asc + desc, upem, clamped);
    // Sizes are in 1/64 point, and at 72 dpi a point is a pixel: an em of 11 pixels is passed as
    // 704.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(em * 64)), 72, 72);
    const double s = em / upem;
    m_.ascent = static_cast<int>(std::lround(asc * s));
    // For a cell height request the descent takes what the ascent leaves, so the two add up to the
    // request. With a height of 15 and scaled values of 12.5 and 2.5, separate rounding would give
    // 13 + 3 = 16; this gives 13 + 2. A clamped size cannot fill the requested cell, so it rounds
    // normally.
    m_.descent = (r.height > 0 && !clamped) ? std::max(0, r.height - m_.ascent)
                                            : static_cast<int>(std::lround(desc * s));
    // The position is negative below the baseline, hence the sign change; at least 1 keeps the
    // line off the baseline itself.
    m_.underlineOffset = std::max(1, static_cast<int>(std::lround(-face->underline_position * s)));
    m_.underlineThickness = std::max(1, static_cast<int>(std::lround(face->underline_thickness * s)));
    m_.strikeOffset = static_cast<int>(std::lround(strikePos * s));
    m_.strikeThickness = std::max(1, static_cast<int>(std::lround(strikeSize * s)));
  }
  ~FreeTypeFace() override {
    std::lock_guard lock(LibraryMutex());
    FT_Done_Face(face_);
  }
  FontMetrics Metrics() const override { return m_; }

  GlyphImage Glyph(char32_t cp) override {
    GlyphImage g;
    // A character the font lacks gives index 0, the font's missing-glyph shape, so it still takes
    // up room.
    const FT_UInt index = FT_Get_Char_Index(face_, cp);
    // Light hinting: crisp vertical metrics, shapes kept; whole-pixel advances.
    if (FT_Load_Glyph(face_, index, FT_LOAD_TARGET_LIGHT) != 0) return g;
    FT_GlyphSlot slot = face_->glyph;
    // Rounds 1/64 pixels to whole ones: 435 becomes (435 + 32) >> 6 = 7. It is set before
    // rendering, so a glyph that is blank or fails to render still moves the pen.
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) != 0) return g;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return g;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.coverage.resize(static_cast<std::size_t>(g.width) * g.height);
    for (int y = 0; y < g.height; ++y) {
      // A negative pitch means rows stored bottom up, so output row 0 is then read from the last
      // stored row.
      const int srcRow = bm.pitch >= 0 ? y : g.height - 1 - y;
      const unsigned char* in = bm.buffer + static_cast<std::ptrdiff_t>(srcRow) * std::abs(bm.pitch);
      // Stored rows may be padded beyond the width; the coverage is packed without gaps.
      std::copy_n(in, g.width, g.coverage.data() + static_cast<std::size_t>(y) * g.width);
    }
    return g;
  }

 private:
  FT_Face face_;
  FontMetrics m_;
};

class FreeTypeEngine final : public FontEngine {
 public:
  explicit FreeTypeEngine(std::string dir) : dir_(dir.empty() ? kDefaultFontDir : std::move(dir)) {}

  std::unique_ptr<FontFace> Open(const FaceRequest& r) override {
    // Indexed by the FontFamily value, so the order must match the enum.
    static constexpr const char* kFamilies[] = {"Sans", "Serif", "Mono"};
    static constexpr const char* kStyles[] = {"Regular", "Bold", "Italic", "BoldItalic"};
    // Bold adds 1 and italic 2, so both together pick entry 3, "BoldItalic".
    const std::string path = dir_ + "/Liberation" + kFamilies[static_cast<int>(r.family)] + "-" +
                             kStyles[(r.bold ? 1 : 0) + (r.italic ? 2 : 0)] + ".ttf";
    FT_Face face = nullptr;
    {
      std::lock_guard lock(LibraryMutex());
      FT_Library lib = Library();
      if (!lib) {
        ReportOnce(path, "the font library did not start");
        return MakeStandInFace(r);
      }
      if (FT_New_Face(lib, path.c_str(), 0, &face) != 0 || !face) {
        ReportOnce(path, "missing or unreadable");
        return MakeStandInFace(r);
      }
      // A font of fixed bitmaps cannot be set to an arbitrary size, so it is closed here, still
      // under the lock, and replaced.
      if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        ReportOnce(path, "not a scalable font");
        return MakeStandInFace(r);
      }
    }
    return std::make_unique<FreeTypeFace>(face, r);
  }

 private:
  std::string dir_;
};

}  // namespace

std::unique_ptr<FontEngine> MakeFreeTypeEngine(std::string fontDir) {
  return std::make_unique<FreeTypeEngine>(std::move(fontDir));
}

std::unique_ptr<FontEngine> MakePlatformFontEngine() { return MakeFreeTypeEngine(); }

}  // namespace kalmira::render
