#pragma once
// The font engine: opens a face at a size, gives its metrics, measures and rasterises one
// glyph. FreeType on Linux; a Windows build puts the platform's own text behind the same
// interface. Caching and blending live above it (text.cpp), so every engine gets them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kalmira::render {

enum class FontFamily { Sans, Serif, Mono };

// A face request in pixels: Height < 0 is the em size, > 0 the cell height, as in FontSpec.
struct FaceRequest {
  FontFamily family = FontFamily::Sans;
  bool bold = false, italic = false;
  int height = -11;
  friend bool operator==(const FaceRequest&, const FaceRequest&) = default;
};

struct FontMetrics {
  int ascent = 0, descent = 0;                  // cell = ascent + descent
  int underlineOffset = 0, underlineThickness = 1;  // offset below the baseline
  int strikeOffset = 0, strikeThickness = 1;        // offset above the baseline
};

// One glyph's coverage: width x height bytes, row-major, placed with its top-left at
// (pen + left, baseline - top).
struct GlyphImage {
  int advance = 0;
  int left = 0, top = 0;
  int width = 0, height = 0;
  std::vector<std::uint8_t> coverage;
};

class FontFace {
 public:
  virtual ~FontFace() = default;
  virtual FontMetrics Metrics() const = 0;
  virtual GlyphImage Glyph(char32_t codePoint) = 0;
  // False when the face is a stand-in for a font that could not be opened.
  virtual bool CanDraw() const { return true; }
};

class FontEngine {
 public:
  virtual ~FontEngine() = default;
  // Never null: a face that cannot be opened comes back as a stand-in that measures text
  // sensibly and draws nothing.
  virtual std::unique_ptr<FontFace> Open(const FaceRequest& request) = 0;
};

// FreeType over the Liberation files in fontDir (empty: the system's fonts-liberation2 folder).
std::unique_ptr<FontEngine> MakeFreeTypeEngine(std::string fontDir = {});
// The engine of this platform's build (FreeType on Linux, GDI on Windows).
std::unique_ptr<FontEngine> MakePlatformFontEngine();
// A face that measures text without drawing it, for when no font can be opened; every
// engine's fallback (stand_in_face.cpp).
std::unique_ptr<FontFace> MakeStandInFace(const FaceRequest& request);
// The em size in pixels a request asks for, given a face's design cell (ascent + descent)
// and its em in font units, held to the limits below; `clamped` when it had to be.
double EmPixels(const FaceRequest& request, double cellUnits, double unitsPerEm, bool& clamped);

// Em size limits; larger requests are drawn at the limit rather than exhausting memory.
inline constexpr int kMinEmPixels = 1;
inline constexpr int kMaxEmPixels = 1024;

}  // namespace kalmira::render
