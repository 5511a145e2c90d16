#include "media/picture_shrink.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kalmira {
namespace {

// Along one axis: which source pixels each output pixel covers and by how much. Output o
// covers [o * src, (o + 1) * src) in units of 1 / dst, source i covers [i * dst, (i + 1) *
// dst). Weights of one output pixel sum to 128: a combined row then fits signed 16-bit
// lanes (255 x 128), and the sums stay exact for a flat colour.
struct Taps {
  std::vector<int> first;
  std::vector<std::uint16_t> weight;  // `width` per output pixel, unused ones 0
  int width = 0;
};

Taps MakeTaps(int src, int dst) {
  Taps t;
  t.first.resize(static_cast<std::size_t>(dst));
  auto span = [&](int o, int& i0, int& i1) {
    const std::int64_t lo = std::int64_t(o) * src;
    i0 = static_cast<int>(lo / dst);
    i1 = static_cast<int>((lo + src - 1) / dst);
  };
  for (int o = 0, i0, i1; o < dst; ++o) {
    span(o, i0, i1);
    t.width = std::max(t.width, i1 - i0 + 1);
  }
  t.weight.assign(static_cast<std::size_t>(dst) * t.width, 0);
  for (int o = 0, i0, i1; o < dst; ++o) {
    span(o, i0, i1);
    t.first[static_cast<std::size_t>(o)] = i0;
    const std::int64_t lo = std::int64_t(o) * src, hi = lo + src;
    unsigned used = 0;
    for (int i = i0; i <= i1; ++i) {
      const std::int64_t a = std::max<std::int64_t>(lo, std::int64_t(i) * dst);
      const std::int64_t b = std::min<std::int64_t>(hi, std::int64_t(i + 1) * dst);
      const unsigned w = i == i1 ? 128 - used : static_cast<unsigned>(((b - a) << 7) / src);
      used += w;
      t.weight[static_cast<std::size_t>(o) * t.width + static_cast<std::size_t>(i - i0)] = static_cast<std::uint16_t>(w);
    }
  }
  return t;
}

// One output row from the vertically combined source row (channel sums times 128).
template <int kTaps>  // 0: any number
void HorizontalRow(const std::uint16_t* in, const Taps& h, int dw, unsigned char* out) {
  const int taps = kTaps ? kTaps : h.width;
  int x = 0;
#if defined(__SSE2__)
  if constexpr (kTaps == 2 || kTaps == 3) {
    // Both taps of one channel side by side, so one multiply-add sums them.
    const __m128i round = _mm_set1_epi32(1 << 13), zero = _mm_setzero_si128();
    for (; x < dw; ++x) {
      const std::uint16_t* p = in + 4 * h.first[static_cast<std::size_t>(x)];
      const std::uint16_t* w = h.weight.data() + static_cast<std::size_t>(x) * kTaps;
      const __m128i p0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
      const __m128i p1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 4));
      __m128i acc = _mm_add_epi32(round, _mm_madd_epi16(_mm_unpacklo_epi16(p0, p1),
                                                         _mm_set1_epi32(w[0] | w[1] << 16)));
      if constexpr (kTaps == 3) {
        const __m128i p2 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 8));
        acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_unpacklo_epi16(p2, zero), _mm_set1_epi32(w[2])));
      }
      acc = _mm_srli_epi32(acc, 14);
      const __m128i px = _mm_packus_epi16(_mm_packs_epi32(acc, zero), zero);
      const int v = _mm_cvtsi128_si32(px);
      std::memcpy(out + 4 * x, &v, 4);
    }
  }
#endif
  for (; x < dw; ++x) {
    const std::uint16_t* p = in + 4 * h.first[static_cast<std::size_t>(x)];
    const std::uint16_t* w = h.weight.data() + static_cast<std::size_t>(x) * taps;
    std::uint32_t acc[4] = {1u << 13, 1u << 13, 1u << 13, 1u << 13};
    for (int n = 0; n < taps; ++n)
      for (int c = 0; c < 4; ++c) acc[c] += std::uint32_t(p[4 * n + c]) * w[n];
    for (int c = 0; c < 4; ++c) out[4 * x + c] = static_cast<unsigned char>(acc[c] >> 14);
  }
}

}  // namespace

render::Bitmap ShrinkPicture(const render::Bitmap& src, int dw, int dh) {
  const int sw = src.Width(), sh = src.Height();
  if (dw <= 0 || dh <= 0 || src.Empty()) return render::Bitmap();
  if (dw >= sw && dh >= sh) return src;
  dw = std::min(dw, sw);
  dh = std::min(dh, sh);
  const Taps h = MakeTaps(sw, dw), v = MakeTaps(sh, dh);
  render::Bitmap dst(dw, dh);
  // The source rows of one output row combined, with room for taps past the row's end.
  std::vector<std::uint16_t> row(static_cast<std::size_t>(sw + h.width) * 4, 0);
  const std::size_t n = static_cast<std::size_t>(sw) * 4;
  for (int y = 0; y < dh; ++y) {
    std::fill(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(n), std::uint16_t(0));
    const int first = v.first[static_cast<std::size_t>(y)];
    for (int t = 0; t < v.width; ++t) {
      const std::uint16_t w = v.weight[static_cast<std::size_t>(y) * v.width + static_cast<std::size_t>(t)];
      if (w == 0) continue;
      const auto* in = reinterpret_cast<const unsigned char*>(src.Row(first + t));
      std::uint16_t* r = row.data();
      for (std::size_t i = 0; i < n; ++i) r[i] = static_cast<std::uint16_t>(r[i] + in[i] * w);
    }
    auto* out = reinterpret_cast<unsigned char*>(dst.Row(y));
    if (h.width == 2)
      HorizontalRow<2>(row.data(), h, dw, out);
    else if (h.width == 3)
      HorizontalRow<3>(row.data(), h, dw, out);
    else
      HorizontalRow<0>(row.data(), h, dw, out);
  }
  return dst;
}

render::Bitmap ShrinkToFit(render::Bitmap src, int w, int h) {
  const render::Rect fit = render::FitRect(src.Width(), src.Height(), render::Rect{0, 0, w, h},
                                           render::ImageFit::Proportional);
  if (fit.Width() >= src.Width() && fit.Height() >= src.Height()) return src;
  return ShrinkPicture(src, fit.Width(), fit.Height());
}

}  // namespace kalmira
