// The font engine of the Windows build: the system's own fonts through GDI. A face is a
// GDI font selected into a memory device context of its own; glyphs come as 65-level
// coverage bitmaps from GetGlyphOutlineW, so blending stays in our painter as on Linux.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "forms/render/font_engine.h"

namespace kalmira::render {
namespace {

const wchar_t* FaceName(FontFamily f) {
  switch (f) {
    case FontFamily::Serif:
      return L"Times New Roman";
    case FontFamily::Mono:
      return L"Courier New";
    case FontFamily::Sans:
    default:
      return L"Arial";
  }
}

// Clamped request height, keeping its sign convention (negative: em, positive: cell).
int ClampedHeight(int h, bool& clamped) {
  const long long v = h;
  const long long mag = std::clamp<long long>(v < 0 ? -v : v, kMinEmPixels, kMaxEmPixels);
  clamped = mag != (v < 0 ? -v : v);
  return static_cast<int>(v < 0 ? -mag : mag);
}

class GdiFace final : public FontFace {
 public:
  GdiFace(HDC dc, HFONT font, HGDIOBJ old) : dc_(dc), font_(font), old_(old) {
    TEXTMETRICW tm{};
    GetTextMetricsW(dc_, &tm);
    m_.ascent = tm.tmAscent;
    m_.descent = tm.tmDescent;
    m_.underlineOffset = std::max(1, static_cast<int>(std::lround(tm.tmHeight * 0.1)));
    m_.underlineThickness = std::max(1, static_cast<int>(std::lround(tm.tmHeight * 0.06)));
    m_.strikeOffset = static_cast<int>(std::lround(tm.tmAscent * 0.3));
    m_.strikeThickness = m_.underlineThickness;
    const UINT size = GetOutlineTextMetricsW(dc_, 0, nullptr);
    if (size >= sizeof(OUTLINETEXTMETRICW)) {
      std::vector<unsigned char> buf(size);
      auto* otm = reinterpret_cast<OUTLINETEXTMETRICW*>(buf.data());
      if (GetOutlineTextMetricsW(dc_, size, otm) != 0) {
        m_.underlineOffset = std::max(1, -otm->otmsUnderscorePosition);
        m_.underlineThickness = std::max<int>(1, otm->otmsUnderscoreSize);
        m_.strikeOffset = otm->otmsStrikeoutPosition;
        m_.strikeThickness = std::max<int>(1, static_cast<int>(otm->otmsStrikeoutSize));
      }
    }
  }
  ~GdiFace() override {
    SelectObject(dc_, old_);
    DeleteObject(font_);
    DeleteDC(dc_);
  }
  FontMetrics Metrics() const override { return m_; }

  GlyphImage Glyph(char32_t cp) override {
    GlyphImage g;
    if (cp > 0xFFFF) return g;  // every text of ours is Windows-1250, all in the BMP
    const UINT ch = static_cast<UINT>(cp);
    static const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS gm{};
    const DWORD need = GetGlyphOutlineW(dc_, ch, GGO_GRAY8_BITMAP, &gm, 0, nullptr, &identity);
    if (need == GDI_ERROR) {
      // No outline (a bitmap font): the advance alone keeps the layout right.
      SIZE s{};
      const wchar_t w = static_cast<wchar_t>(ch);
      if (GetTextExtentPoint32W(dc_, &w, 1, &s)) g.advance = s.cx;
      return g;
    }
    g.advance = gm.gmCellIncX;
    if (need == 0 || gm.gmBlackBoxX == 0 || gm.gmBlackBoxY == 0) return g;  // blank: a space
    std::vector<unsigned char> raw(need);
    if (GetGlyphOutlineW(dc_, ch, GGO_GRAY8_BITMAP, &gm, need, raw.data(), &identity) == GDI_ERROR) return g;
    g.left = gm.gmptGlyphOrigin.x;
    g.top = gm.gmptGlyphOrigin.y;
    g.width = static_cast<int>(gm.gmBlackBoxX);
    g.height = static_cast<int>(gm.gmBlackBoxY);
    const std::size_t pitch = (static_cast<std::size_t>(g.width) + 3) & ~std::size_t{3};  // DWORD rows
    if (pitch * g.height > raw.size()) {
      g.width = g.height = 0;
      return g;
    }
    g.coverage.resize(static_cast<std::size_t>(g.width) * g.height);
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x) {
        const unsigned v = std::min<unsigned>(raw[y * pitch + x], 64);  // 0..64
        g.coverage[static_cast<std::size_t>(y) * g.width + x] = static_cast<std::uint8_t>((v * 255 + 32) / 64);
      }
    return g;
  }

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ old_;
  FontMetrics m_;
};

class GdiEngine final : public FontEngine {
 public:
  std::unique_ptr<FontFace> Open(const FaceRequest& r) override {
    bool clamped = false;
    LOGFONTW lf{};
    // GDI's own convention: negative is the em height, positive the cell height.
    lf.lfHeight = ClampedHeight(r.height, clamped);
    lf.lfWeight = r.bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = r.italic ? TRUE : FALSE;
    lf.lfCharSet = EASTEUROPE_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = ANTIALIASED_QUALITY;
    lf.lfPitchAndFamily = r.family == FontFamily::Mono ? FIXED_PITCH | FF_MODERN
                          : r.family == FontFamily::Serif ? VARIABLE_PITCH | FF_ROMAN
                                                          : VARIABLE_PITCH | FF_SWISS;
    wcsncpy(lf.lfFaceName, FaceName(r.family), LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&lf);
    if (!font) return MakeStandInFace(r);
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) {
      DeleteObject(font);
      return MakeStandInFace(r);
    }
    HGDIOBJ old = SelectObject(dc, font);
    return std::make_unique<GdiFace>(dc, font, old);
  }
};

}  // namespace

std::unique_ptr<FontEngine> MakePlatformFontEngine() { return std::make_unique<GdiEngine>(); }

}  // namespace kalmira::render
