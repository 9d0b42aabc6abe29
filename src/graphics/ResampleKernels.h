#pragma once
// The row kernels of the resampler: a vertical pass that combines source
// rows into an intermediate row, and a horizontal pass from intermediate
// rows to rows of pixels.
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

namespace kinora {

constexpr int32_t kResampleGroup = 4;  // pixels per vector group

constexpr int32_t ResampleGroups(int32_t Width) { return (Width + kResampleGroup - 1) / kResampleGroup; }

// Combines Count source rows (Rows[k] weighted by Weights[k], the vertical
// taps of one output row) into the intermediate row Out, Width pixels
// rounded up to a whole group. Rows are read in whole groups too, which
// stays inside a bitmap's allocation (rows start on cache lines, and the
// allocation ends on one).
using TVerticalRowFn = void (*)(const TPixel* const* Rows, const uint16_t* Weights, int32_t Count, int32_t Width,
                                uint16_t* Out);
// The vertical kernel for a tap count, chosen once per picture.
TVerticalRowFn SelectVerticalRow(int32_t Count);

// Two neighbouring taps of one output pixel, spread over the lanes of the
// two pixels they multiply: {w0, w0, w0, 0, w1, w1, w1, 0}. The zero lanes
// drop X, so the output's pad byte is 0.
struct alignas(16) TWeightPair {
  uint16_t W[8];
};

struct THorizontalPass;
using THorizontalRowsFn = void (*)(const THorizontalPass& Pass, const uint16_t* In0, const uint16_t* In1, TPixel* Out0,
                                   TPixel* Out1);

// The horizontal taps laid out for the kernel, built once per picture.
struct THorizontalPass {
  // Taps.Count must be even.
  void Prepare(const TResampleTaps& Taps, int32_t Width);
  // Filters two intermediate rows into two rows of Width pixels; two rows
  // at a time share every weight load. The windows must lie inside the
  // intermediate rows.
  void RunTwo(const uint16_t* In0, const uint16_t* In1, TPixel* Out0, TPixel* Out1) const {
    FTwoRows(*this, In0, In1, Out0, Out1);
  }
  void RunOne(const uint16_t* In, TPixel* Out) const { FOneRow(*this, In, nullptr, Out, nullptr); }

  int32_t FPairs = 0;  // tap pairs per output pixel
  int32_t FWidth = 0;  // output pixels
  // Per output pixel, padded with copies of the last one to whole groups.
  std::vector<int32_t> FFirst;
  std::vector<TWeightPair> FWeights;  // FPairs per output pixel
  THorizontalRowsFn FTwoRows = nullptr;
  THorizontalRowsFn FOneRow = nullptr;
};

}  // namespace kinora
