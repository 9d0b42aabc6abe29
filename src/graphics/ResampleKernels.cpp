// SSE2 row kernels of the resampler (x86-64 baseline), with a plain C++
// version of the same fixed-point arithmetic for other targets. Tap counts
// up to 8 are template parameters, so the tap loops unroll and the
// weights stay in registers; larger counts (shrinking by more than about
// 4) take the loops with a run-time count.

#include "ResampleKernels.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kinora {

namespace {

constexpr int32_t kLanes = 4;  // uint16 per pixel of an intermediate row

#if defined(__SSE2__)

// One group of 4 pixels of the vertical pass. Each tap splits its 16
// source bytes into the even bytes (B, R) and the odd bytes (G, X) as
// value * 256 in 16-bit lanes, with a shift and a mask, which are cheaper
// than unpacking; the multiply-high by the weight leaves value * weight /
// 256. Only the sums are interleaved back into pixel order, once per group.
// WeightOf(k) gives tap k's weight in every lane.
template <typename TWeightOf>
inline void VerticalGroupSse2(const TPixel* const* Rows, int32_t Count, int32_t X, TWeightOf WeightOf, uint16_t* Out) {
  const __m128i OddBytes = _mm_set1_epi16(static_cast<int16_t>(0xFF00));
  __m128i Even = _mm_setzero_si128();
  __m128i Odd = _mm_setzero_si128();
#pragma GCC unroll 8
  for (int32_t K = 0; K < Count; ++K) {
    const __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Rows[K] + X));
    const __m128i W = WeightOf(K);
    Even = _mm_add_epi16(Even, _mm_mulhi_epu16(_mm_slli_epi16(V, 8), W));
    Odd = _mm_add_epi16(Odd, _mm_mulhi_epu16(_mm_and_si128(V, OddBytes), W));
  }
  __m128i* P = reinterpret_cast<__m128i*>(Out + static_cast<size_t>(X) * kLanes);
  _mm_store_si128(P, _mm_unpacklo_epi16(Even, Odd));
  _mm_store_si128(P + 1, _mm_unpackhi_epi16(Even, Odd));
}

// Small fixed counts keep the broadcast weights in registers; the run-time
// count broadcasts each weight where it is used.
template <int32_t FixedCount>
void VerticalRowSse2(const TPixel* const* Rows, const uint16_t* Weights, int32_t Count, int32_t Width, uint16_t* Out) {
  if constexpr (FixedCount > 0) {
    // Local copies: the stores may alias anything, and would otherwise make
    // the compiler reload the row pointers for every group.
    __m128i W[FixedCount];
    const TPixel* R[FixedCount];
    for (int32_t K = 0; K < FixedCount; ++K) {
      W[K] = _mm_set1_epi16(static_cast<int16_t>(Weights[K]));
      R[K] = Rows[K];
    }
    for (int32_t X = 0; X < Width; X += kResampleGroup)
      VerticalGroupSse2(R, FixedCount, X, [&W](int32_t K) { return W[K]; }, Out);
  } else {
    for (int32_t X = 0; X < Width; X += kResampleGroup)
      VerticalGroupSse2(
          Rows, Count, X, [Weights](int32_t K) { return _mm_set1_epi16(static_cast<int16_t>(Weights[K])); }, Out);
  }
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
        Tap0[R] = In[R] + static_cast<size_t>(First[X0]) * kLanes;
        Tap1[R] = In[R] + static_cast<size_t>(First[X0 + 1]) * kLanes;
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
          A0[R] = _mm_add_epi16(A0[R], _mm_mulhi_epu16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Tap0[R] + 8 * K)), V0));
          A1[R] = _mm_add_epi16(A1[R], _mm_mulhi_epu16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Tap1[R] + 8 * K)), V1));
        }
      }
#pragma GCC unroll 2
      for (int32_t R = 0; R < Rows; ++R)
        Halves[R][H] = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(A0[R], A1[R]), _mm_unpackhi_epi64(A0[R], A1[R])), 8);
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

template <int32_t Count>
constexpr TVerticalRowFn kVerticalRow = VerticalRowSse2<Count>;
template <int32_t Pairs, int32_t Rows>
constexpr THorizontalRowsFn kHorizontalRows = HorizontalRowsSse2<Pairs, Rows>;

#else

// The same arithmetic one lane at a time.
inline uint32_t MulHigh(uint32_t A, uint32_t B) { return (A * B) >> 16; }

template <int32_t>
void VerticalRowPlain(const TPixel* const* Rows, const uint16_t* Weights, int32_t Count, int32_t Width, uint16_t* Out) {
  for (int32_t X = 0; X < ResampleGroups(Width) * kResampleGroup; ++X)
    for (int32_t C = 0; C < kLanes; ++C) {
      uint32_t Sum = 0;
      for (int32_t K = 0; K < Count; ++K) Sum += MulHigh(((Rows[K][X] >> (8 * C)) & 0xFF) << 8, Weights[K]);
      Out[static_cast<size_t>(X) * kLanes + C] = static_cast<uint16_t>(Sum);
    }
}

template <int32_t, int32_t Rows>
void HorizontalRowsPlain(const THorizontalPass& Pass, const uint16_t* In0, const uint16_t* In1, TPixel* Out0,
                         TPixel* Out1) {
  const uint16_t* In[2] = {In0, In1};
  TPixel* Out[2] = {Out0, Out1};
  for (int32_t R = 0; R < Rows; ++R)
    for (int32_t X = 0; X < Pass.FWidth; ++X) {
      const uint16_t* P = In[R] + static_cast<size_t>(Pass.FFirst[X]) * kLanes;
      const TWeightPair* W = Pass.FWeights.data() + static_cast<size_t>(X) * Pass.FPairs;
      TPixel Pixel = 0;
      for (int32_t C = 0; C < 3; ++C) {
        uint32_t Sum = 128;
        for (int32_t K = 0; K < 2 * Pass.FPairs; ++K) Sum += MulHigh(P[K * kLanes + C], W[K / 2].W[(K % 2) * 4 + C]);
        Pixel |= (Sum >> 8) << (8 * C);
      }
      Out[R][X] = Pixel;
    }
}

template <int32_t Count>
constexpr TVerticalRowFn kVerticalRow = VerticalRowPlain<Count>;
template <int32_t Pairs, int32_t Rows>
constexpr THorizontalRowsFn kHorizontalRows = HorizontalRowsPlain<Pairs, Rows>;

#endif

// Index = taps (vertical) or tap pairs (horizontal); 0 is the run-time count.
constexpr std::array<TVerticalRowFn, 9> kVerticalRowTable = {
    kVerticalRow<0>, kVerticalRow<1>, kVerticalRow<2>, kVerticalRow<3>, kVerticalRow<4>,
    kVerticalRow<5>, kVerticalRow<6>, kVerticalRow<7>, kVerticalRow<8>};
constexpr std::array<THorizontalRowsFn, 5> kTwoRowTable = {kHorizontalRows<0, 2>, kHorizontalRows<1, 2>,
                                                           kHorizontalRows<2, 2>, kHorizontalRows<3, 2>,
                                                           kHorizontalRows<4, 2>};
constexpr std::array<THorizontalRowsFn, 5> kOneRowTable = {kHorizontalRows<0, 1>, kHorizontalRows<1, 1>,
                                                           kHorizontalRows<2, 1>, kHorizontalRows<3, 1>,
                                                           kHorizontalRows<4, 1>};

template <typename TTable>
auto Pick(const TTable& Table, int32_t Count) {
  return Count < static_cast<int32_t>(Table.size()) ? Table[Count] : Table[0];
}

}  // namespace

TVerticalRowFn SelectVerticalRow(int32_t Count) { return Pick(kVerticalRowTable, Count); }

void THorizontalPass::Prepare(const TResampleTaps& Taps, int32_t Width) {
  FPairs = Taps.Count / 2;
  FWidth = Width;
  const int32_t Padded = ResampleGroups(Width) * kResampleGroup;
  FFirst.resize(static_cast<size_t>(Padded));
  FWeights.resize(static_cast<size_t>(Padded) * FPairs);
  for (int32_t X = 0; X < Padded; ++X) {
    const int32_t From = std::min(X, Width - 1);
    FFirst[X] = Taps.First[From];
    const uint16_t* W = Taps.Weights.data() + static_cast<size_t>(From) * Taps.Count;
    for (int32_t K = 0; K < FPairs; ++K) {
      const uint16_t W0 = W[2 * K];
      const uint16_t W1 = W[2 * K + 1];
      FWeights[static_cast<size_t>(X) * FPairs + K] = {{W0, W0, W0, 0, W1, W1, W1, 0}};
    }
  }
  FTwoRows = Pick(kTwoRowTable, FPairs);
  FOneRow = Pick(kOneRowTable, FPairs);
}

}  // namespace kinora
