// The face every engine falls back on when a font cannot be opened: it measures text with
// the proportions of the sans cell (1854 + 434 units of 2048 above and below the
// baseline) and draws nothing, so layouts stay sensible without a font.
#include <algorithm>
#include <cmath>

#include "forms/render/font_engine.h"

namespace kalmira::render {

double EmPixels(const FaceRequest& r, double cellUnits, double unitsPerEm, bool& clamped) {
  const long long h = r.height;
  double em = h < 0 ? double(-h) : double(h) * unitsPerEm / cellUnits;
  const double limited = std::clamp(em, double(kMinEmPixels), double(kMaxEmPixels));
  clamped = limited != em;
  return limited;
}

namespace {

class StandInFace final : public FontFace {
 public:
  explicit StandInFace(const FaceRequest& r) {
    bool clamped = false;
    em_ = EmPixels(r, 2288, 2048, clamped);
    m_.ascent = static_cast<int>(std::lround(em_ * 1854 / 2048));
    m_.descent = (r.height > 0 && !clamped) ? std::max(0, r.height - m_.ascent)
                                            : static_cast<int>(std::lround(em_ * 434 / 2048));
    m_.underlineOffset = std::max(1, static_cast<int>(std::lround(em_ * 0.1)));
    m_.underlineThickness = std::max(1, static_cast<int>(std::lround(em_ * 0.07)));
    m_.strikeOffset = static_cast<int>(std::lround(em_ * 0.26));
    m_.strikeThickness = m_.underlineThickness;
  }
  FontMetrics Metrics() const override { return m_; }
  GlyphImage Glyph(char32_t cp) override {
    GlyphImage g;
    g.advance = static_cast<int>(std::lround(em_ * (cp == U' ' ? 0.28 : 0.56)));
    return g;
  }
  bool CanDraw() const override { return false; }

 private:
  double em_ = 11;
  FontMetrics m_;
};

}  // namespace

std::unique_ptr<FontFace> MakeStandInFace(const FaceRequest& request) {
  return std::make_unique<StandInFace>(request);
}

}  // namespace kalmira::render
