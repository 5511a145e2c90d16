#include "forms/render/scale.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <mutex>
#include <vector>

namespace kalmira::render {
namespace {

constexpr int kWeightBits = 14;
constexpr int kOne = 1 << kWeightBits;

// Source taps of one output index.
struct Taps {
  int first = 0;
  std::vector<int> w;  // fixed point, summing to kOne
};

// Filter taps for output indices [o0, o1) of a scale from n source pixels to m.
std::vector<Taps> MakeTaps(int n, int m, int o0, int o1) {
  std::vector<Taps> taps(static_cast<std::size_t>(o1 - o0));
  const double scale = double(n) / m;
  for (int o = o0; o < o1; ++o) {
    Taps& t = taps[o - o0];
    std::vector<double> wf;
    if (n > m) {
      // Shrinking: each output pixel is the area average of the source span it covers.
      const double a = o * scale, b = (o + 1) * scale;
      const int i0 = static_cast<int>(std::floor(a));
      const int i1 = std::min(n, static_cast<int>(std::ceil(b)));
      t.first = i0;
      for (int i = i0; i < i1; ++i) wf.push_back(std::min<double>(b, i + 1) - std::max<double>(a, i));
      if (wf.empty()) t.first = std::min(i0, n - 1), wf.push_back(1);
    } else {
      // Enlarging (or same size): bilinear between the two nearest source centres.
      const double u = std::clamp((o + 0.5) * scale - 0.5, 0.0, double(n - 1));
      const int i0 = static_cast<int>(std::floor(u));
      const double f = u - i0;
      t.first = i0;
      wf.push_back(1 - f);
      if (i0 + 1 < n) wf.push_back(f);
    }
    double sum = 0;
    for (double v : wf) sum += v;
    int acc = 0;
    for (double v : wf) {
      const int q = static_cast<int>(std::lround(v / sum * kOne));
      t.w.push_back(q);
      acc += q;
    }
    // Exact unit sum, so a flat colour stays exactly flat.
    auto big = std::max_element(t.w.begin(), t.w.end());
    *big += kOne - acc;
  }
  return taps;
}

Bitmap ScaleDirect(const Bitmap& src, int w, int h, const Rect& win);

}  // namespace

Bitmap ScaleRegion(const Bitmap& src, int w, int h, const Rect& window) {
  const Rect win = window.Intersect(Rect{0, 0, w, h});
  if (src.Empty() || win.Empty()) return Bitmap();
  return ScaleDirect(src, w, h, win);
}

namespace {

// Two channels of a pixel in the 32-bit lanes of one 64-bit word, so one multiply weighs both.
inline std::uint64_t LanesRB(std::uint32_t p) { return (p & 0xFFu) | (std::uint64_t(p & 0xFF0000u) << 16); }
inline std::uint64_t LanesGA(std::uint32_t p) { return ((p >> 8) & 0xFFu) | (std::uint64_t(p >> 24) << 32); }

Bitmap ScaleDirect(const Bitmap& src, int w, int h, const Rect& win) {
  const auto xt = MakeTaps(src.Width(), w, win.left, win.right);
  const auto yt = MakeTaps(src.Height(), h, win.top, win.bottom);
  const int ow = win.Width(), oh = win.Height();
  // Source columns the window needs.
  int sx0 = src.Width(), sx1 = 0;
  for (const Taps& t : xt) {
    sx0 = std::min(sx0, t.first);
    sx1 = std::max(sx1, t.first + static_cast<int>(t.w.size()));
  }
  const int cols = sx1 - sx0;
  std::vector<std::uint64_t> rb(cols), ga(cols);
  Bitmap dst(ow, oh);
  std::uint32_t* pixels = dst.Pixels().data();
  constexpr std::uint64_t kLow16 = 0x0000FFFF0000FFFFull;
  for (int y = 0; y < oh; ++y) {
    // Vertical pass into one row: each lane holds value * weight, at most 255 * 2^14.
    const Taps& ty = yt[y];
    std::fill(rb.begin(), rb.end(), 0);
    std::fill(ga.begin(), ga.end(), 0);
    for (std::size_t k = 0; k < ty.w.size(); ++k) {
      const std::uint32_t* in = src.Row(ty.first + static_cast<int>(k)) + sx0;
      const std::uint64_t wk = static_cast<std::uint64_t>(ty.w[k]);
      for (int i = 0; i < cols; ++i) {
        rb[i] += LanesRB(in[i]) * wk;
        ga[i] += LanesGA(in[i]) * wk;
      }
    }
    // Down to value * 256 (16 bits a lane), so the horizontal weights fit as well.
    for (int i = 0; i < cols; ++i) {
      rb[i] = ((rb[i] + 0x0000002000000020ull) >> 6) & kLow16;
      ga[i] = ((ga[i] + 0x0000002000000020ull) >> 6) & kLow16;
    }
    std::uint32_t* out = pixels + static_cast<std::size_t>(y) * ow;
    constexpr int shift = kWeightBits + 8;
    constexpr std::uint64_t half = 1ull << (shift - 1);
    for (int x = 0; x < ow; ++x) {
      const Taps& tx = xt[x];
      const std::uint64_t* r = rb.data() + (tx.first - sx0);
      const std::uint64_t* g = ga.data() + (tx.first - sx0);
      std::uint64_t sr = 0, sg = 0;
      for (std::size_t k = 0; k < tx.w.size(); ++k) {
        const std::uint64_t wk = static_cast<std::uint64_t>(tx.w[k]);
        sr += r[k] * wk;
        sg += g[k] * wk;
      }
      auto lane = [](std::uint64_t v, int hi) {
        const std::uint64_t x = hi ? (v >> 32) : (v & 0xFFFFFFFFu);
        return std::min<std::uint64_t>(255, (x + half) >> shift);
      };
      out[x] = static_cast<std::uint32_t>(lane(sr, 0) | (lane(sg, 0) << 8) | (lane(sr, 1) << 16) | (lane(sg, 1) << 24));
    }
  }
  return dst;
}

}  // namespace

namespace {

struct CacheEntry {
  std::uint64_t stamp;
  int w, h;
  std::shared_ptr<const Bitmap> bitmap;
};

std::mutex cacheMu;
std::list<CacheEntry> cache;  // most recent first
std::size_t cacheBytes = 0;

std::size_t BytesOf(int w, int h) { return static_cast<std::size_t>(w) * h * 4; }

}  // namespace

std::shared_ptr<const Bitmap> CachedScale(const Bitmap& src, int w, int h) {
  if (src.Empty() || w <= 0 || h <= 0) return nullptr;
  if (static_cast<double>(w) * h * 4 > kScaleCacheBytes / 2) return nullptr;
  const std::uint64_t stamp = src.Stamp();
  {
    std::lock_guard lock(cacheMu);
    for (auto it = cache.begin(); it != cache.end(); ++it)
      if (it->stamp == stamp && it->w == w && it->h == h) {
        cache.splice(cache.begin(), cache, it);
        return it->bitmap;
      }
  }
  auto scaled = std::make_shared<const Bitmap>(Scale(src, w, h));
  std::lock_guard lock(cacheMu);
  cache.push_front({stamp, w, h, scaled});
  cacheBytes += BytesOf(w, h);
  while (cacheBytes > kScaleCacheBytes && cache.size() > 1) {
    cacheBytes -= BytesOf(cache.back().w, cache.back().h);
    cache.pop_back();
  }
  return scaled;
}

void ClearScaleCache() {
  std::lock_guard lock(cacheMu);
  cache.clear();
  cacheBytes = 0;
}

}  // namespace kalmira::render
