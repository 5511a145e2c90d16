#include "media/picture_shrink.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// 64-bit x86 builds also carry an AVX2 copy of the inner loops, taken where the processor
// has it; the arithmetic is the same integer arithmetic, so the pixels are too.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(_WIN32)
#define KALMIRA_SHRINK_AVX2 1
#include <immintrin.h>
#endif

namespace kalmira {
namespace {

// Along one axis: which source pixels each output pixel covers and by how much. Output o
// covers [o * src, (o + 1) * src) in units of 1 / dst, source i covers [i * dst, (i + 1) *
// dst). Weights of one output pixel sum to 128: a combined row then fits signed 16-bit
// lanes (255 x 128), and the sums stay exact for a flat colour.
struct Taps {
  std::vector<int> first, last;
  std::vector<std::uint16_t> weight;  // `width` per output pixel, unused ones 0
  int width = 0;
  // Two taps: each output pixel's weight pair (w0 | w1 << 16) four times over, ready for
  // one multiply-add; `groups` the same for eight pixels at a time, pixel k and k + 4
  // side by side. Three taps: `groups` holds the first two, `thirds` the third (w2, its
  // pair partner 0) laid out alike.
  std::vector<std::uint32_t> pairs, groups, thirds;
  std::vector<std::size_t> at;  // 4 x first: where each output pixel's taps start in a row of sums
};

Taps MakeTaps(int src, int dst) {
  Taps t;
  t.first.resize(static_cast<std::size_t>(dst));
  t.last.resize(static_cast<std::size_t>(dst));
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
    t.last[static_cast<std::size_t>(o)] = i1;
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
  t.at.resize(static_cast<std::size_t>(dst));
  for (int o = 0; o < dst; ++o) t.at[static_cast<std::size_t>(o)] = 4 * static_cast<std::size_t>(t.first[static_cast<std::size_t>(o)]);
  if (t.width == 2 || t.width == 3) {
    const std::size_t n = static_cast<std::size_t>(t.width);
    auto pair = [&t, n](int o) {
      return std::uint32_t(t.weight[n * static_cast<std::size_t>(o)]) | std::uint32_t(t.weight[n * static_cast<std::size_t>(o) + 1]) << 16;
    };
    auto third = [&t, n](int o) { return n == 3 ? std::uint32_t(t.weight[n * static_cast<std::size_t>(o) + 2]) : 0u; };
    auto grouped = [dst](std::vector<std::uint32_t>& into, auto weightOf) {
      into.resize(static_cast<std::size_t>(dst / 8) * 32);
      for (int o = 0; o + 8 <= dst; o += 8)
        for (int k = 0; k < 4; ++k) {
          auto at = into.begin() + 4 * o + 8 * k;
          std::fill_n(at, 4, weightOf(o + k));
          std::fill_n(at + 4, 4, weightOf(o + k + 4));
        }
    };
    if (n == 2) {
      t.pairs.resize(static_cast<std::size_t>(dst) * 4);
      for (int o = 0; o < dst; ++o) std::fill_n(t.pairs.begin() + 4 * o, 4, pair(o));
    }
    grouped(t.groups, pair);
    if (n == 3) grouped(t.thirds, third);
  }
  return t;
}

// Every sum starts at the rounding for the final shift: the weights across add up to 128,
// so 64 on each sum becomes 64 x 128 = 1 << 13 there (and the sums stay within 32767).
constexpr std::uint16_t kRounding = 64;

// One source row times its weight starts an output row's sums (kAdd false) or adds to them.
template <bool kAdd>
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline void VerticalTap(std::uint16_t* r, const unsigned char* in, std::size_t n, std::uint16_t w) {
  for (std::size_t k = 0; k < n; ++k) r[k] = static_cast<std::uint16_t>((kAdd ? r[k] : kRounding) + in[k] * w);
}

// What one source row adds to an output row's sums (or starts them with).
struct RowTap {
  std::uint16_t* sums;
  std::uint16_t weight;
  bool add;
};

#if KALMIRA_SHRINK_AVX2
// One source row into the sums of one output row (kTwo false) or of two, loaded once;
// each sum starts (kAdd false) or adds. The same integer arithmetic as VerticalTap.
template <bool kAdd0, bool kAdd1, bool kTwo>
__attribute__((target("avx2"))) void VerticalTapsAvx2(const unsigned char* in, std::size_t n, std::uint16_t* r0,
                                                      std::uint16_t w0, std::uint16_t* r1, std::uint16_t w1) {
  const __m256i round = _mm256_set1_epi16(static_cast<short>(kRounding));
  const __m256i m0 = _mm256_set1_epi16(static_cast<short>(w0)), m1 = _mm256_set1_epi16(static_cast<short>(w1));
  std::size_t k = 0;
  for (; k + 16 <= n; k += 16) {
    const __m256i p = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k)));
    auto* a0 = reinterpret_cast<__m256i*>(r0 + k);
    const __m256i s0 = kAdd0 ? _mm256_loadu_si256(a0) : round;
    _mm256_storeu_si256(a0, _mm256_add_epi16(s0, _mm256_mullo_epi16(p, m0)));
    if constexpr (kTwo) {
      auto* a1 = reinterpret_cast<__m256i*>(r1 + k);
      const __m256i s1 = kAdd1 ? _mm256_loadu_si256(a1) : round;
      _mm256_storeu_si256(a1, _mm256_add_epi16(s1, _mm256_mullo_epi16(p, m1)));
    }
  }
  VerticalTap<kAdd0>(r0 + k, in + k, n - k, w0);
  if constexpr (kTwo) VerticalTap<kAdd1>(r1 + k, in + k, n - k, w1);
}

void VerticalTapsAvx2(const unsigned char* in, std::size_t n, const RowTap* t, int count) {
  if (count == 1) {
    if (t[0].add) VerticalTapsAvx2<true, false, false>(in, n, t[0].sums, t[0].weight, nullptr, 0);
    else VerticalTapsAvx2<false, false, false>(in, n, t[0].sums, t[0].weight, nullptr, 0);
  } else if (t[0].add) {
    if (t[1].add) VerticalTapsAvx2<true, true, true>(in, n, t[0].sums, t[0].weight, t[1].sums, t[1].weight);
    else VerticalTapsAvx2<true, false, true>(in, n, t[0].sums, t[0].weight, t[1].sums, t[1].weight);
  } else {
    if (t[1].add) VerticalTapsAvx2<false, true, true>(in, n, t[0].sums, t[0].weight, t[1].sums, t[1].weight);
    else VerticalTapsAvx2<false, false, true>(in, n, t[0].sums, t[0].weight, t[1].sums, t[1].weight);
  }
}

// Two taps, eight output pixels a step: two pixels' source pairs per register, so each
// instruction does twice the work of the SSE2 step. Returns how many pixels it did.
__attribute__((target("avx2"))) int TwoTapsAvx2(const std::uint16_t* in, const Taps& h, int dw, unsigned char* out) {
  const std::size_t* at = h.at.data();
  const std::uint32_t* groups = h.groups.data();
  int x = 0;
  for (; x + 8 <= dw; x += 8, groups += 32) {
    __m256i r[4];
    for (int k = 0; k < 4; ++k) {
      const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at[x + k]));
      const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at[x + k + 4]));
      const __m256i v = _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
      const __m256i paired = _mm256_unpacklo_epi16(v, _mm256_srli_si256(v, 8));
      const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(groups + 8 * k));
      r[k] = _mm256_srli_epi32(_mm256_madd_epi16(paired, w), 14);
    }
    // Lane by lane the packs give pixels 0-3 low and 4-7 high: in order.
    const __m256i px = _mm256_packus_epi16(_mm256_packs_epi32(r[0], r[1]), _mm256_packs_epi32(r[2], r[3]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * x), px);
  }
  return x;
}

// Three taps, eight output pixels a step, as TwoTapsAvx2 with the third source pixel's
// channels multiplied on their own (paired with zeros).
__attribute__((target("avx2"))) int ThreeTapsAvx2(const std::uint16_t* in, const Taps& h, int dw, unsigned char* out) {
  const std::size_t* at = h.at.data();
  const std::uint32_t* groups = h.groups.data();
  const std::uint32_t* thirds = h.thirds.data();
  const __m256i zero = _mm256_setzero_si256();
  int x = 0;
  for (; x + 8 <= dw; x += 8, groups += 32, thirds += 32) {
    __m256i r[4];
    for (int k = 0; k < 4; ++k) {
      const std::uint16_t* a = in + at[x + k];
      const std::uint16_t* b = in + at[x + k + 4];
      const __m256i v = _mm256_inserti128_si256(
          _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a))),
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)), 1);
      const __m256i v2 = _mm256_inserti128_si256(
          _mm256_castsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a + 8))),
          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + 8)), 1);
      const __m256i paired = _mm256_unpacklo_epi16(v, _mm256_srli_si256(v, 8));
      const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(groups + 8 * k));
      const __m256i w2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(thirds + 8 * k));
      const __m256i sum = _mm256_add_epi32(_mm256_madd_epi16(paired, w),
                                           _mm256_madd_epi16(_mm256_unpacklo_epi16(v2, zero), w2));
      r[k] = _mm256_srli_epi32(sum, 14);
    }
    const __m256i px = _mm256_packus_epi16(_mm256_packs_epi32(r[0], r[1]), _mm256_packs_epi32(r[2], r[3]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * x), px);
  }
  return x;
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

// One output row from the vertically combined source row (channel sums times 128, plus
// the rounding).
template <int kTaps>  // 0: any number
void HorizontalRow(const std::uint16_t* in, const Taps& h, int dw, unsigned char* out, bool avx2) {
  const int taps = kTaps ? kTaps : h.width;
  int x = 0;
#if KALMIRA_SHRINK_AVX2
  if constexpr (kTaps == 2)
    if (avx2) x = TwoTapsAvx2(in, h, dw, out);
  if constexpr (kTaps == 3)
    if (avx2) x = ThreeTapsAvx2(in, h, dw, out);
#else
  (void)avx2;
#endif
#if defined(__SSE2__)
  if constexpr (kTaps == 2) {
    // Four output pixels at a time: each one's two source pixels in one load, their
    // channels paired for one multiply-add, the four results packed and stored together.
    for (; x + 4 <= dw; x += 4) {
      __m128i r[4];
      for (int k = 0; k < 4; ++k) {
        const std::uint16_t* p = in + h.at[static_cast<std::size_t>(x + k)];
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h.pairs.data() + 4 * static_cast<std::size_t>(x + k)));
        const __m128i paired = _mm_unpacklo_epi16(v, _mm_srli_si128(v, 8));
        r[k] = _mm_srli_epi32(_mm_madd_epi16(paired, w), 14);
      }
      const __m128i px = _mm_packus_epi16(_mm_packs_epi32(r[0], r[1]), _mm_packs_epi32(r[2], r[3]));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), px);
    }
  }
  if constexpr (kTaps == 2 || kTaps == 3) {
    // Both taps of one channel side by side, so one multiply-add sums them.
    const __m128i zero = _mm_setzero_si128();
    for (; x < dw; ++x) {
      const std::uint16_t* p = in + h.at[static_cast<std::size_t>(x)];
      const std::uint16_t* w = h.weight.data() + static_cast<std::size_t>(x) * kTaps;
      const __m128i p0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
      const __m128i p1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 4));
      __m128i acc = _mm_madd_epi16(_mm_unpacklo_epi16(p0, p1), _mm_set1_epi32(w[0] | w[1] << 16));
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
    const std::uint16_t* p = in + h.at[static_cast<std::size_t>(x)];
    const std::uint16_t* w = h.weight.data() + static_cast<std::size_t>(x) * taps;
    std::uint32_t acc[4] = {0, 0, 0, 0};
    for (int n = 0; n < taps; ++n)
      for (int c = 0; c < 4; ++c) acc[c] += std::uint32_t(p[4 * n + c]) * w[n];
    for (int c = 0; c < 4; ++c) out[4 * x + c] = static_cast<unsigned char>(acc[c] >> 14);
  }
}

}  // namespace

struct RowShrinker::Plan {
  Taps h, v;
  bool avx2 = false;
};

RowShrinker::RowShrinker(int sw, int sh, render::Bitmap& dst) : dst_(dst), sw_(sw), sh_(sh) {
  const int dw = dst.Width(), dh = dst.Height();
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 || dw > sw || dh > sh) {
    sw_ = sh_ = 0;  // nothing to make
    return;
  }
  plan_ = std::make_unique<Plan>(Plan{MakeTaps(sw, dw), MakeTaps(sh, dh)});
#if KALMIRA_SHRINK_AVX2
  plan_->avx2 = HasAvx2();
#endif
  // Room for taps past the row's end, always zero (the sums never reach it).
  const std::size_t n = static_cast<std::size_t>(sw + plan_->h.width) * 4;
  acc_[0].assign(n, 0);
  acc_[1].assign(n, 0);
}

RowShrinker::~RowShrinker() = default;

void RowShrinker::Push(const std::uint32_t* row) {
  if (!plan_ || next_ >= sh_) return;
  const Taps& v = plan_->v;
  const int i = next_++;
  const int dh = dst_.Height();
  const std::size_t n = static_cast<std::size_t>(sw_) * 4;
  const auto* in = reinterpret_cast<const unsigned char*>(row);
  // A source row covers at most two output rows when shrinking.
  RowTap taps[2];
  int count = 0;
  for (int o = out_; o < dh && o <= out_ + 1 && v.first[static_cast<std::size_t>(o)] <= i; ++o) {
    if (i > v.last[static_cast<std::size_t>(o)]) continue;
    const std::size_t tap = static_cast<std::size_t>(i - v.first[static_cast<std::size_t>(o)]);
    const std::uint16_t w = v.weight[static_cast<std::size_t>(o) * v.width + tap];
    // An output row's first source row starts its sums, so no row is ever cleared.
    if (tap != 0 && w == 0) continue;
    taps[count++] = {acc_[o & 1].data(), w, tap != 0};
  }
#if KALMIRA_SHRINK_AVX2
  if (plan_->avx2 && count > 0) {
    VerticalTapsAvx2(in, n, taps, count);
    count = 0;
  }
#endif
  for (int k = 0; k < count; ++k) {
    if (taps[k].add) VerticalTap<true>(taps[k].sums, in, n, taps[k].weight);
    else VerticalTap<false>(taps[k].sums, in, n, taps[k].weight);
  }
  while (out_ < dh && v.last[static_cast<std::size_t>(out_)] <= i) {
    std::vector<std::uint16_t>& acc = acc_[out_ & 1];
    auto* out = reinterpret_cast<unsigned char*>(dst_.Row(out_));
    const Taps& h = plan_->h;
    if (h.width == 2)
      HorizontalRow<2>(acc.data(), h, dst_.Width(), out, plan_->avx2);
    else if (h.width == 3)
      HorizontalRow<3>(acc.data(), h, dst_.Width(), out, plan_->avx2);
    else
      HorizontalRow<0>(acc.data(), h, dst_.Width(), out, plan_->avx2);
    ++out_;
  }
}

render::Bitmap ShrinkPicture(const render::Bitmap& src, int dw, int dh) {
  const int sw = src.Width(), sh = src.Height();
  if (dw <= 0 || dh <= 0 || src.Empty()) return render::Bitmap();
  if (dw >= sw && dh >= sh) return src;
  render::Bitmap dst(std::min(dw, sw), std::min(dh, sh));
  RowShrinker shrink(sw, sh, dst);
  for (int y = 0; y < sh; ++y) shrink.Push(src.Row(y));
  return dst;
}

render::Bitmap ShrinkToFit(render::Bitmap src, int w, int h) {
  const render::Rect fit = render::FitRect(src.Width(), src.Height(), render::Rect{0, 0, w, h},
                                           render::ImageFit::Proportional);
  if (fit.Width() >= src.Width() && fit.Height() >= src.Height()) return src;
  return ShrinkPicture(src, fit.Width(), fit.Height());
}

}  // namespace kalmira
