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

Bitmap ScaleDirect(const Bitmap& src, int w, int h, const Rect& win) {
  const auto xt = MakeTaps(src.Width(), w, win.left, win.right);
  const auto yt = MakeTaps(src.Height(), h, win.top, win.bottom);
  const int ow = win.Width(), oh = win.Height();
  const int sy0 = yt.front().first;
  const int sy1 = yt.back().first + static_cast<int>(yt.back().w.size());

  // Horizontal pass over the source rows the window needs; 8 extra bits of precision.
  std::vector<std::uint16_t> mid(static_cast<std::size_t>(sy1 - sy0) * ow * 4);
  for (int sy = sy0; sy < sy1; ++sy) {
    const std::uint32_t* in = src.Row(sy);
    std::uint16_t* out = mid.data() + static_cast<std::size_t>(sy - sy0) * ow * 4;
    for (int x = 0; x < ow; ++x) {
      const Taps& t = xt[x];
      std::uint32_t c[4] = {0, 0, 0, 0};
      for (std::size_t k = 0; k < t.w.size(); ++k) {
        const std::uint32_t p = in[t.first + k];
        const std::uint32_t wk = t.w[k];
        c[0] += (p & 0xFF) * wk;
        c[1] += ((p >> 8) & 0xFF) * wk;
        c[2] += ((p >> 16) & 0xFF) * wk;
        c[3] += (p >> 24) * wk;
      }
      for (int ch = 0; ch < 4; ++ch) out[x * 4 + ch] = static_cast<std::uint16_t>((c[ch] + 32) >> 6);
    }
  }
  Bitmap dst(ow, oh);
  std::uint32_t* pixels = dst.Pixels().data();
  std::vector<std::uint32_t> acc(static_cast<std::size_t>(ow) * 4);
  for (int y = 0; y < oh; ++y) {
    const Taps& t = yt[y];
    std::fill(acc.begin(), acc.end(), 0u);
    for (std::size_t k = 0; k < t.w.size(); ++k) {
      const std::uint16_t* in = mid.data() + static_cast<std::size_t>(t.first + k - sy0) * ow * 4;
      const std::uint32_t wk = t.w[k];
      for (int i = 0; i < ow * 4; ++i) acc[i] += in[i] * wk;
    }
    std::uint32_t* out = pixels + static_cast<std::size_t>(y) * ow;
    constexpr int shift = kWeightBits + 8;
    constexpr std::uint32_t half = 1u << (shift - 1);
    for (int x = 0; x < ow; ++x) {
      std::uint32_t p = 0;
      for (int ch = 0; ch < 4; ++ch) p |= std::min<std::uint32_t>(255, (acc[x * 4 + ch] + half) >> shift) << (8 * ch);
      out[x] = p;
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
