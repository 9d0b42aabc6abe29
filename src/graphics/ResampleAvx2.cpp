// The AVX2 vertical pass of the resampler, used when the processor has
// AVX2: the SSE2 vertical kernel twice as wide, 8 pixels per group. The
// vertical pass reads every source pixel of the rows it combines, so it is
// the part of the work that wider registers shorten.
//
// Functions here carry target("avx2") one by one (lambdas would not inherit
// it), so the file builds for the x86-64 baseline and nothing runs before
// the level has been checked.

#include "ResampleKernels.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <array>

namespace kinora {

namespace {

constexpr int32_t kWideGroup = 8;    // pixels per 256-bit group
constexpr int32_t kLinePixels = 16;  // pixels per cache line

// 8 pixels of the vertical pass, with the arithmetic of the SSE2 group.
// Unpacking works within 128-bit halves, so the interleaved sums hold
// pixels 0, 1 | 4, 5 and 2, 3 | 6, 7; two permutes across the halves put
// them back in order. Fixed counts take their weights from Weights
// (broadcast already), the run-time count broadcasts Raw[k] on use.
template <int32_t FixedCount>
__attribute__((target("avx2"))) inline void VerticalGroupAvx2(const TPixel* const* Rows, const __m256i* Weights,
                                                              const uint16_t* Raw, int32_t Count, int32_t X,
                                                              uint16_t* Out) {
  const int32_t N = FixedCount > 0 ? FixedCount : Count;
  const __m256i OddBytes = _mm256_set1_epi16(static_cast<int16_t>(0xFF00));
  __m256i Even = _mm256_setzero_si256();
  __m256i Odd = _mm256_setzero_si256();
#pragma GCC unroll 8
  for (int32_t K = 0; K < N; ++K) {
    const __m256i V = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Rows[K] + X));
    __m256i W;
    if constexpr (FixedCount > 0)
      W = Weights[K];
    else
      W = _mm256_set1_epi16(static_cast<int16_t>(Raw[K]));
    Even = _mm256_add_epi16(Even, _mm256_mulhi_epu16(_mm256_slli_epi16(V, 8), W));
    Odd = _mm256_add_epi16(Odd, _mm256_mulhi_epu16(_mm256_and_si256(V, OddBytes), W));
  }
  const __m256i Lo = _mm256_unpacklo_epi16(Even, Odd);
  const __m256i Hi = _mm256_unpackhi_epi16(Even, Odd);
  __m256i* P = reinterpret_cast<__m256i*>(Out + static_cast<size_t>(X) * kResampleLanes);
  _mm256_storeu_si256(P, _mm256_permute2x128_si256(Lo, Hi, 0x20));
  _mm256_storeu_si256(P + 1, _mm256_permute2x128_si256(Lo, Hi, 0x31));
}

__attribute__((target("avx2"))) inline void FetchAheadAvx2(const TVerticalTaps& Taps, int32_t X) {
  for (int32_t A = 0; A < Taps.AheadCount; ++A)
    _mm_prefetch(reinterpret_cast<const char*>(Taps.Ahead[A] + X), _MM_HINT_T0);
}

// Whole 8-pixel groups a cache line at a time, fetching the rows ahead once
// per line; the pixels after the last whole group go to the SSE2 kernel.
template <int32_t FixedCount>
__attribute__((target("avx2"))) void VerticalRowAvx2(const TVerticalTaps& Taps, int32_t Width, uint16_t* Out) {
  // Local copies for the fixed counts: the stores may alias anything, and
  // would otherwise make the compiler reload weights and row pointers for
  // every group.
  constexpr int32_t kLocal = FixedCount > 0 ? FixedCount : 1;
  __m256i Weights[kLocal];
  const TPixel* LocalRows[kLocal];
  const TPixel* const* Rows = Taps.Rows;
  if constexpr (FixedCount > 0) {
    for (int32_t K = 0; K < FixedCount; ++K) {
      Weights[K] = _mm256_set1_epi16(static_cast<int16_t>(Taps.Weights[K]));
      LocalRows[K] = Taps.Rows[K];
    }
    Rows = LocalRows;
  }
  const int32_t Wide = Width / kWideGroup * kWideGroup;
  int32_t X = 0;
  for (; X + kLinePixels <= Wide; X += kLinePixels) {
    FetchAheadAvx2(Taps, X);
    VerticalGroupAvx2<FixedCount>(Rows, Weights, Taps.Weights, Taps.Count, X, Out);
    VerticalGroupAvx2<FixedCount>(Rows, Weights, Taps.Weights, Taps.Count, X + kWideGroup, Out);
  }
  if (X < Wide) {
    FetchAheadAvx2(Taps, X);
    VerticalGroupAvx2<FixedCount>(Rows, Weights, Taps.Weights, Taps.Count, X, Out);
    X += kWideGroup;
  }
  // GCC does not clear the upper register halves on leaving AVX2 code; left
  // dirty, they slow the SSE code that follows.
  _mm256_zeroupper();
  if (X < Width) Sse2VerticalRange(Taps, X, Width, Out);
}

constexpr std::array<TVerticalRowFn, 9> kVerticalRows = {VerticalRowAvx2<0>, VerticalRowAvx2<1>, VerticalRowAvx2<2>,
                                                         VerticalRowAvx2<3>, VerticalRowAvx2<4>, VerticalRowAvx2<5>,
                                                         VerticalRowAvx2<6>, VerticalRowAvx2<7>, VerticalRowAvx2<8>};

}  // namespace

TVerticalRowFn Avx2VerticalRow(int32_t Count) {
  return Count < static_cast<int32_t>(kVerticalRows.size()) ? kVerticalRows[Count] : kVerticalRows[0];
}

}  // namespace kinora

#endif
