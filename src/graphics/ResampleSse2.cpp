// The SSE2 kernels of the resampler (the x86-64 baseline). Tap counts up
// to 8 are template parameters, so the tap loops unroll and the weights
// stay in registers; larger counts (shrinking by more than about 4) take
// the loops with a run-time count.

#include "ResampleKernels.h"

#if defined(__SSE2__) && defined(__x86_64__)

#include <emmintrin.h>
#include <xmmintrin.h>

#include <array>
#include <cstring>

namespace kinora {

namespace {

// One group of 4 pixels of the vertical pass. Each tap splits its 16
// source bytes into the even bytes (B, R) and the odd bytes (G, X) as
// value * 256 in 16-bit lanes, with a shift and a mask, which are cheaper
// than unpacking; the multiply-high by the weight leaves value * weight /
// 256. Only the sums are interleaved back into pixel order, once per group.
// LoadOf(k) gives tap k's 4 source pixels, WeightOf(k) its weight in every
// lane.
template <typename TLoadOf, typename TWeightOf>
inline void VerticalGroupSse2(int32_t Count, TLoadOf LoadOf, TWeightOf WeightOf, uint16_t* Out) {
  const __m128i OddBytes = _mm_set1_epi16(static_cast<int16_t>(0xFF00));
  __m128i Even = _mm_setzero_si128();
  __m128i Odd = _mm_setzero_si128();
#pragma GCC unroll 8
  for (int32_t K = 0; K < Count; ++K) {
    const __m128i V = LoadOf(K);
    const __m128i W = WeightOf(K);
    Even = _mm_add_epi16(Even, _mm_mulhi_epu16(_mm_slli_epi16(V, 8), W));
    Odd = _mm_add_epi16(Odd, _mm_mulhi_epu16(_mm_and_si128(V, OddBytes), W));
  }
  __m128i* P = reinterpret_cast<__m128i*>(Out);
  _mm_store_si128(P, _mm_unpacklo_epi16(Even, Odd));
  _mm_store_si128(P + 1, _mm_unpackhi_epi16(Even, Odd));
}

// A cache line holds 16 pixels. Rows need not start on one, but a fetch
// every 16 pixels still reaches every line of the row.
constexpr int32_t kLinePixels = 16;

inline void FetchAhead(const TVerticalTaps& Taps, int32_t X) {
  for (int32_t A = 0; A < Taps.AheadCount; ++A)
    _mm_prefetch(reinterpret_cast<const char*>(Taps.Ahead[A] + X), _MM_HINT_T0);
}

// The vertical pass over pixels [From, Width) of a row: the whole groups a
// cache line (4 groups) at a time, fetching the rows ahead once per line;
// then a last partial group, whose source pixels are copied out first, as
// a whole-group load could run past the end of the source bitmap's memory.
template <int32_t FixedCount>
void VerticalRangeSse2(const TVerticalTaps& Taps, int32_t From, int32_t Width, uint16_t* Out) {
  const int32_t Count = FixedCount > 0 ? FixedCount : Taps.Count;
  // Local copies for the fixed counts: the stores may alias anything, and
  // would otherwise make the compiler reload weights and row pointers for
  // every group. The run-time count broadcasts each weight where it is used.
  constexpr int32_t kLocal = FixedCount > 0 ? FixedCount : 1;
  __m128i LocalWeights[kLocal];
  const TPixel* LocalRows[kLocal];
  const TPixel* const* Rows = Taps.Rows;
  if constexpr (FixedCount > 0) {
    for (int32_t K = 0; K < FixedCount; ++K) {
      LocalWeights[K] = _mm_set1_epi16(static_cast<int16_t>(Taps.Weights[K]));
      LocalRows[K] = Taps.Rows[K];
    }
    Rows = LocalRows;
  }
  auto WeightOf = [&](int32_t K) {
    if constexpr (FixedCount > 0)
      return LocalWeights[K];
    else
      return _mm_set1_epi16(static_cast<int16_t>(Taps.Weights[K]));
  };
  auto Group = [&](int32_t X) {
    auto LoadOf = [Rows, X](int32_t K) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(Rows[K] + X)); };
    VerticalGroupSse2(Count, LoadOf, WeightOf, Out + static_cast<size_t>(X) * kResampleLanes);
  };

  const int32_t Whole = Width / kResampleGroup * kResampleGroup;
  int32_t X = From;
  for (; X + kLinePixels <= Whole; X += kLinePixels) {
    FetchAhead(Taps, X);
#pragma GCC unroll 4
    for (int32_t I = 0; I < kLinePixels; I += kResampleGroup) Group(X + I);
  }
  if (X < Width) FetchAhead(Taps, X);
  for (; X < Whole; X += kResampleGroup) Group(X);
  if (Whole < Width) {
    auto LoadOf = [Rows, Whole, Width](int32_t K) {
      alignas(16) TPixel Last[kResampleGroup] = {};
      std::memcpy(Last, Rows[K] + Whole, static_cast<size_t>(Width - Whole) * sizeof(TPixel));
      return _mm_load_si128(reinterpret_cast<const __m128i*>(Last));
    };
    VerticalGroupSse2(Count, LoadOf, WeightOf, Out + static_cast<size_t>(Whole) * kResampleLanes);
  }
}

template <int32_t FixedCount>
void VerticalRowSse2(const TVerticalTaps& Taps, int32_t Width, uint16_t* Out) {
  VerticalRangeSse2<FixedCount>(Taps, 0, Width, Out);
}

// Acc plus the 8 lanes at P multiplied by W (high halves).
inline __m128i AddWeighted(__m128i Acc, const uint16_t* P, __m128i W) {
  return _mm_add_epi16(Acc, _mm_mulhi_epu16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(P)), W));
}

// The horizontal pass over Rows rows at once (1 or 2), output pixels in
// groups of 4. For one output pixel, each 16-byte load brings two
// neighbouring intermediate pixels and the multiply-high by the weight pair
// leaves their weighted values; the two halves of the accumulator (even and
// odd taps) are added at the end. Accumulators start at 128 in the colour
// lanes of their low half, so that the sum is rounded to nearest when it is
// divided by 256.
template <int32_t FixedPairs, int32_t Rows>
void HorizontalRowsSse2(const THorizontalPass& Pass, const uint16_t* In0, const uint16_t* In1, TPixel* Out0,
                        TPixel* Out1) {
  const int32_t Pairs = FixedPairs > 0 ? FixedPairs : Pass.FPairs;
  const std::array<const uint16_t*, 2> In = {In0, In1};
  const std::array<TPixel*, 2> Out = {Out0, Out1};
  const int32_t Width = Pass.FWidth;
  const int32_t* First = Pass.FFirst.data();
  const TWeightPair* Weights = Pass.FWeights.data();
  const __m128i Round = _mm_set_epi16(0, 0, 0, 0, 0, 128, 128, 128);

  for (int32_t X = 0; X < Width; X += kResampleGroup) {
    __m128i Halves[Rows][2];  // per row: output pixels X, X + 1 and X + 2, X + 3
#pragma GCC unroll 2
    for (int32_t H = 0; H < 2; ++H) {
      const int32_t X0 = X + 2 * H;
      const uint16_t* Tap0[Rows];
      const uint16_t* Tap1[Rows];
      __m128i A0[Rows];
      __m128i A1[Rows];
#pragma GCC unroll 2
      for (int32_t R = 0; R < Rows; ++R) {
        Tap0[R] = In[R] + static_cast<size_t>(First[X0]) * kResampleLanes;
        Tap1[R] = In[R] + static_cast<size_t>(First[X0 + 1]) * kResampleLanes;
        A0[R] = Round;
        A1[R] = Round;
      }
      const __m128i* W0 = reinterpret_cast<const __m128i*>(Weights + static_cast<size_t>(X0) * Pairs);
      const __m128i* W1 = W0 + Pairs;
#pragma GCC unroll 4
      for (int32_t K = 0; K < Pairs; ++K) {
        const __m128i V0 = _mm_load_si128(W0 + K);
        const __m128i V1 = _mm_load_si128(W1 + K);
#pragma GCC unroll 2
        for (int32_t R = 0; R < Rows; ++R) {
          A0[R] = AddWeighted(A0[R], Tap0[R] + 8 * K, V0);
          A1[R] = AddWeighted(A1[R], Tap1[R] + 8 * K, V1);
        }
      }
#pragma GCC unroll 2
      for (int32_t R = 0; R < Rows; ++R)
        Halves[R][H] =
            _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(A0[R], A1[R]), _mm_unpackhi_epi64(A0[R], A1[R])), 8);
    }
#pragma GCC unroll 2
    for (int32_t R = 0; R < Rows; ++R) {
      const __m128i P = _mm_packus_epi16(Halves[R][0], Halves[R][1]);
      if (X + kResampleGroup <= Width) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Out[R] + X), P);
      } else {
        // The taps are padded to whole groups, the output row is not.
        alignas(16) TPixel Last[kResampleGroup];
        _mm_store_si128(reinterpret_cast<__m128i*>(Last), P);
        std::memcpy(Out[R] + X, Last, static_cast<size_t>(Width - X) * sizeof(TPixel));
      }
    }
  }
}

constexpr std::array<TVerticalRowFn, 9> kVerticalRows = {VerticalRowSse2<0>, VerticalRowSse2<1>, VerticalRowSse2<2>,
                                                         VerticalRowSse2<3>, VerticalRowSse2<4>, VerticalRowSse2<5>,
                                                         VerticalRowSse2<6>, VerticalRowSse2<7>, VerticalRowSse2<8>};
// Index: [rows - 1][pairs].
constexpr THorizontalRowsFn kHorizontalRows[2][5] = {
    {HorizontalRowsSse2<0, 1>, HorizontalRowsSse2<1, 1>, HorizontalRowsSse2<2, 1>, HorizontalRowsSse2<3, 1>,
     HorizontalRowsSse2<4, 1>},
    {HorizontalRowsSse2<0, 2>, HorizontalRowsSse2<1, 2>, HorizontalRowsSse2<2, 2>, HorizontalRowsSse2<3, 2>,
     HorizontalRowsSse2<4, 2>}};

}  // namespace

TVerticalRowFn Sse2VerticalRow(int32_t Count) {
  return Count < static_cast<int32_t>(kVerticalRows.size()) ? kVerticalRows[Count] : kVerticalRows[0];
}

THorizontalRowsFn Sse2HorizontalRows(int32_t Pairs, int32_t Rows) {
  return kHorizontalRows[Rows - 1][Pairs < 5 ? Pairs : 0];
}

void Sse2VerticalRange(const TVerticalTaps& Taps, int32_t From, int32_t Width, uint16_t* Out) {
  VerticalRangeSse2<0>(Taps, From, Width, Out);
}

}  // namespace kinora

#endif
