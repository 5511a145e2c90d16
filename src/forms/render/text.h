#pragma once
// Fonts as the painter uses them: name mapping, a process-wide cache of faces with their
// glyphs (one slot per Windows-1250 byte), measurement and drawing of a text line.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "forms/render/font_engine.h"
#include "forms/render/painter.h"

namespace kalmira::render {

FaceRequest ResolveFont(const FontSpec& request);

class CachedFont {
 public:
  explicit CachedFont(std::unique_ptr<FontFace> face);
  const FontMetrics& Metrics() const { return metrics_; }
  bool CanDraw() const { return canDraw_; }
  // Width of the text line in pixels (sum of advances).
  int Width(std::string_view cp1250);
  // Draws the line with the cell's top-left at (x, y), device coordinates, inside clip.
  void Draw(Bitmap& target, const Rect& clip, long long x, long long y, std::string_view cp1250,
            std::uint32_t pixel, bool underline, bool strikeOut);

 private:
  // Caller holds mu_; the reference is valid until the next call.
  const GlyphImage& GlyphFor(unsigned char b);
  std::unique_ptr<FontFace> face_;
  FontMetrics metrics_;
  bool canDraw_;
  std::mutex mu_;
  std::array<std::unique_ptr<GlyphImage>, 256> glyphs_;
  std::size_t cachedBytes_ = 0;
  static constexpr std::size_t kGlyphBudget = 8u << 20;
};

std::shared_ptr<CachedFont> GetFont(const FontSpec& request);

// Replaces the engine (a test's or another platform's); null restores FreeType.
// Clears the cache.
void SetFontEngine(std::unique_ptr<FontEngine> engine);

}  // namespace kalmira::render
