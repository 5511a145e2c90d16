/*
 * Resolves font requests to faces, keeps recently used ones open, and measures and draws single
 * lines of text with them. GetFont maps the request to a FaceRequest, searches a most-recent-first
 * list for it and opens a face through the engine only on a miss. The CachedFont it returns fills
 * one glyph slot per byte on first use, so Width and Draw share the same advances. The registry's
 * mutex guards the list and the engine, while each font's own mutex guards its glyph slots.
 */
#include "forms/render/text.h"

#include <algorithm>
#include <list>

#include "forms/render/raster.h"
#include "text/cp1250.h"

namespace kalmira::render {

FaceRequest ResolveFont(const FontSpec& request) {
  FaceRequest r;
  const AnsiString name = request.Name.LowerCase();
  // n points into name's buffer, so the lower-cased copy has to stay a named local for as long as
  // n is used.
  const std::string_view n = name.view();
  // Everything not recognised is drawn in the sans face, like "MS Sans Serif" and "Arial".
  if (n.starts_with("times") || n == "liberation serif" || n == "georgia" || n == "serif")
    r.family = FontFamily::Serif;
  else if (n.starts_with("courier") || n == "liberation mono" || n == "consolas" || n == "lucida console" ||
           n == "monospace")
    r.family = FontFamily::Mono;
  r.bold = request.Bold;
  r.italic = request.Italic;
  // Negative heights ask for an em size and positive ones for a whole cell, so 0 becomes an em of
  // 11 pixels. Replacing it here also lets requests for 0 and -11 share one cache entry.
  r.height = request.Height == 0 ? -11 : request.Height;
  return r;
}

// Relies on face_ being declared before metrics_ and canDraw_: members initialise in declaration
// order, and both read through the pointer just moved in.
CachedFont::CachedFont(std::unique_ptr<FontFace> face)
    : face_(std::move(face)), metrics_(face_->Metrics()), canDraw_(face_->CanDraw()) {}

namespace {
// Control characters take no room and draw nothing, rather than a box.
bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }
}  // namespace

const GlyphImage& CachedFont::GlyphFor(unsigned char b) {
  auto& slot = glyphs_[b];
  if (!slot) {
    const char32_t cp = cp1250::ToUnicode(b);
    auto g = std::make_unique<GlyphImage>(IsControl(cp) ? GlyphImage{} : face_->Glyph(cp));
    // Huge sizes would keep hundreds of megabytes; start over instead. Callers use a glyph
    // before asking for the next one, so dropping the others is safe.
    if (cachedBytes_ + g->coverage.size() > kGlyphBudget) {
      // The new glyph is still held by g and its slot is empty, so it survives this sweep. A glyph
      // larger than the whole budget is therefore still stored.
      for (auto& other : glyphs_) other.reset();
      cachedBytes_ = 0;
    }
    cachedBytes_ += g->coverage.size();
    slot = std::move(g);
  }
  return *slot;
}

int CachedFont::Width(std::string_view text) {
  std::lock_guard lock(mu_);
  long long w = 0;
  for (char ch : text) w += GlyphFor(static_cast<unsigned char>(ch)).advance;
  return static_cast<int>(std::min<long long>(w, INT32_MAX));
}

void CachedFont::Draw(Bitmap& target, const Rect& clip, long long x, long long y, std::string_view text,
                      std::uint32_t pixel, bool underline, bool strikeOut) {
  if (clip.Empty() || text.empty()) return;
  std::lock_guard lock(mu_);
  const long long baseline = y + metrics_.ascent;
  std::uint32_t* base = target.Pixels().data();
  const std::size_t stride = static_cast<std::size_t>(target.Width());
  long long pen = x;
  // A line whose cell lies wholly above or below the clip skips its glyphs but still goes on to
  // the bars below, which do their own clipping.
  if (canDraw_ && baseline + metrics_.descent > clip.top && y < clip.bottom) {
    for (char ch : text) {
      if (pen >= clip.right) break;
      const GlyphImage& g = GlyphFor(static_cast<unsigned char>(ch));
      const long long gx = pen + g.left, gy = baseline - g.top;
      // The pen moves before the checks that skip a glyph, so blanks and glyphs left of the clip
      // still take up their width.
      pen += g.advance;
      if (g.width <= 0 || gx + g.width <= clip.left) continue;
      // The glyph box is cut to the clip in 64 bits. With gx = -3, width 8 and clip.left = 0,
      // pixels 0 to 4 are drawn from coverage columns 3 to 7.
      const long long x0 = std::max<long long>(gx, clip.left), x1 = std::min<long long>(gx + g.width, clip.right);
      const long long y0 = std::max<long long>(gy, clip.top), y1 = std::min<long long>(gy + g.height, clip.bottom);
      for (long long py = y0; py < y1; ++py) {
        const std::uint8_t* cov = g.coverage.data() + (py - gy) * g.width;
        std::uint32_t* row = base + py * stride;
        for (long long px = x0; px < x1; ++px) raster::BlendPixel(row + px, pixel, cov[px - gx]);
      }
    }
  }
  if (!canDraw_ || (!underline && !strikeOut)) return;
  // Lines span the whole advance width of the text.
  long long total = 0;
  // The pen can't serve as the end of the line, because the glyph loop may have been skipped or
  // have stopped at the clip's right edge.
  for (char ch : text) total += GlyphFor(static_cast<unsigned char>(ch)).advance;
  auto bar = [&](long long top, int thickness) {
    const long long l = std::max<long long>(x, clip.left), r = std::min<long long>(x + total, clip.right);
    const long long t = std::max<long long>(top, clip.top), b = std::min<long long>(top + thickness, clip.bottom);
    for (long long py = t; py < b; ++py)
      if (l < r) std::fill(base + py * stride + l, base + py * stride + r, pixel);
  };
  if (underline) bar(baseline + metrics_.underlineOffset, metrics_.underlineThickness);
  if (strikeOut) bar(baseline - metrics_.strikeOffset, metrics_.strikeThickness);
}

namespace {

struct Registry {
  std::mutex mu;
  std::unique_ptr<FontEngine> engine;
  struct Entry {
    FaceRequest req;
    std::shared_ptr<CachedFont> font;
  };
  std::list<Entry> fonts;  // most recent first
};

// Never destroyed, so no face outlives the font library during exit.
Registry& TheRegistry() {
  static auto* r = new Registry;
  return *r;
}

// Faces kept at once; a screen uses a handful.
constexpr std::size_t kMaxFonts = 24;

}  // namespace

std::shared_ptr<CachedFont> GetFont(const FontSpec& request) {
  const FaceRequest req = ResolveFont(request);
  Registry& reg = TheRegistry();
  std::lock_guard lock(reg.mu);
  for (auto it = reg.fonts.begin(); it != reg.fonts.end(); ++it)
    if (it->req == req) {
      // Splicing relinks the node without copying it, so the iterator stays valid for the return.
      reg.fonts.splice(reg.fonts.begin(), reg.fonts, it);
      return it->font;
    }
  if (!reg.engine) reg.engine = MakePlatformFontEngine();
  // Opened under the registry lock, so two threads asking for the same font can't both open it.
  auto font = std::make_shared<CachedFont>(reg.engine->Open(req));
  reg.fonts.push_front({req, font});
  // Only the list's reference goes; a caller still holding the evicted font can keep using it.
  if (reg.fonts.size() > kMaxFonts) reg.fonts.pop_back();
  return font;
}

void SetFontEngine(std::unique_ptr<FontEngine> engine) {
  Registry& reg = TheRegistry();
  std::lock_guard lock(reg.mu);
  // Cached faces are released before the engine that opened them is replaced. After a null engine
  // the next GetFont miss creates the platform's own.
  reg.fonts.clear();
  reg.engine = std::move(engine);
}

}  // namespace kalmira::render
