#pragma once
// The row kernels of the resampler: a vertical pass that combines source
// rows into an intermediate row, and a horizontal pass from intermediate
// rows to rows of pixels; one set per instruction set (TSimdLevel), all
// with the same fixed-point arithmetic and so the same results.
//
// An intermediate row holds four uint16 per pixel in the pixel's byte order
// (B, G, R, X), each the channel value times 256 (8.8 fixed point, rounded
// down). It is as long as the source row rounded up to whole groups of 4
// pixels, plus room for the horizontal windows that run past the end.
//
// Both passes multiply with the high half of a 16 x 16-bit product (value
// * 256 times a weight where 1.0 = 65536, keeping the top 16 bits), so each
// tap costs one multiply and one add per four channels, and no sum can
// overflow 16 bits: the weights of an output sum to at most 1.0. Each tap
// rounds down by less than 1/256 of a colour step.

#include <cstdint>
#include <vector>

#include "Bitmap.h"
#include "ResampleTaps.h"
#include "SimdLevel.h"

namespace kinora {

// ResampleImage at a level SimdLevelSupported accepts (others fall back to
// the portable code), so tests can hold every level this machine runs to
// the same expectations and benchmarks can compare them.
void ResampleImageAt(TSimdLevel Level, const TBitmap& Source, TBitmap& Scaled);

constexpr int32_t kResampleGroup = 4;  // pixels per vector group
constexpr int32_t kResampleLanes = 4;  // uint16 per pixel of an intermediate row

constexpr int32_t ResampleGroups(int32_t Width) { return (Width + kResampleGroup - 1) / kResampleGroup; }

// The vertical taps of one output row, and the source rows to fetch ahead.
struct TVerticalTaps {
  const TPixel* const* Rows = nullptr;  // Count source rows
  const uint16_t* Weights = nullptr;    // Count weights
  int32_t Count = 0;
  // Source rows that the next calls read first. They are fetched into the
  // cache while this row is filtered: with one stream per tap the hardware
  // prefetcher alone leaves the loads waiting for memory.
  const TPixel* const* Ahead = nullptr;
  int32_t AheadCount = 0;
};

// Combines the source rows of Taps into the intermediate row Out, Width
// pixels rounded up to a whole group (the pixels past Width come out 0).
// Source rows are read up to Width only.
using TVerticalRowFn = void (*)(const TVerticalTaps& Taps, int32_t Width, uint16_t* Out);

// Two neighbouring taps of one output pixel, spread over the lanes of the
// two pixels they multiply: {w0, w0, w0, 0, w1, w1, w1, 0}. The zero lanes
// drop X, so the output's pad byte is 0.
struct alignas(16) TWeightPair {
  uint16_t W[8];
};

// The horizontal taps laid out for the kernels, built once per picture.
struct THorizontalPass {
  // Taps.Count must be even.
  void Prepare(const TResampleTaps& Taps, int32_t Width);

  int32_t FPairs = 0;  // tap pairs per output pixel
  int32_t FWidth = 0;  // output pixels
  // Per output pixel, padded with copies of the last one to whole groups.
  std::vector<int32_t> FFirst;
  std::vector<TWeightPair> FWeights;  // FPairs per output pixel
};

// Filters intermediate rows In0 (and In1, for the two-row kernels) into
// rows of Pass.FWidth pixels at Out0 (and Out1). Two rows at a time share
// every weight load. The windows must lie inside the intermediate rows.
using THorizontalRowsFn = void (*)(const THorizontalPass& Pass, const uint16_t* In0, const uint16_t* In1, TPixel* Out0,
                                   TPixel* Out1);

// The kernels for one picture, chosen once.
struct TResampleKernels {
  TVerticalRowFn VerticalRow = nullptr;
  THorizontalRowsFn TwoRows = nullptr;
  THorizontalRowsFn OneRow = nullptr;
};

TResampleKernels SelectResampleKernels(TSimdLevel Level, int32_t VerticalCount, int32_t HorizontalPairs);

// The kernels of each level, for SelectResampleKernels; counts without a
// kernel of their own get the one with a run-time count. Each exists only
// where its level can: ResamplePortable.cpp, ResampleSse2.cpp (x86-64),
// ResampleAvx2.cpp (x86-64, used when the processor has AVX2).
TVerticalRowFn PortableVerticalRow(int32_t Count);
THorizontalRowsFn PortableHorizontalRows(int32_t Rows);
TVerticalRowFn Sse2VerticalRow(int32_t Count);
THorizontalRowsFn Sse2HorizontalRows(int32_t Pairs, int32_t Rows);
// The SSE2 vertical pass over pixels [From, Width) only, for the pixels a
// wider kernel leaves at the end of a row; From is a multiple of 4.
void Sse2VerticalRange(const TVerticalTaps& Taps, int32_t From, int32_t Width, uint16_t* Out);
TVerticalRowFn Avx2VerticalRow(int32_t Count);

}  // namespace kinora
