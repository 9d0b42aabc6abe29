#pragma once
// The filter taps of the resampler along one axis, in fixed point.
//
// Output sample i of D, taken from S source samples, is centred on source
// position c = (i + 0.5) * S / D - 0.5 (pixel centres at whole indices). The
// filter is a tent whose radius is r = max(1, S / D) source samples, so it
// widens when the picture shrinks and is plain linear interpolation when it
// grows: source j weighs max(0, 1 - |j - c| / r). Samples outside [0, S) are
// left out and the remaining weights are normalised to sum 1.

#include <cstdint>
#include <vector>

namespace kinora {

// Weights are 16-bit fixed point with 1.0 = 65536; they sum to 65536, except
// that a single tap of weight 1.0 is stored as 65535 (the type's largest
// value, 1/65536 short).
constexpr int32_t kResampleWeightOne = 65536;

// Every output sample reads the same number of taps (Count) from a window
// starting at First[i]; taps that fall outside the filter have weight 0.
struct TResampleTaps {
  int32_t Count = 0;
  // Set when the windows run past the source's end (SourceSize < Count,
  // only when the count was rounded up for a tiny source): the reader must
  // pad the source with Count - SourceSize samples.
  bool ReadsPastEnd = false;
  std::vector<int32_t> First;     // per output sample
  std::vector<uint16_t> Weights;  // Count per output sample, in order
};

// Fills Taps for resampling SourceSize samples into ScaledSize (both > 0).
// Count is rounded up to a multiple of CountMultiple, and windows are shifted
// back so they end inside the source whenever the source is long enough.
// Reuses Taps' memory.
void ComputeResampleTaps(int32_t SourceSize, int32_t ScaledSize, int32_t CountMultiple, TResampleTaps& Taps);

}  // namespace kinora
