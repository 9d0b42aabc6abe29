// The layout of the horizontal taps and the choice of kernels; the kernels
// themselves are in ResamplePortable.cpp, ResampleSse2.cpp and
// ResampleAvx2.cpp.

#include "ResampleKernels.h"

#include <algorithm>

namespace kinora {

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
}

TResampleKernels SelectResampleKernels(TSimdLevel Level, int32_t VerticalCount, int32_t HorizontalPairs) {
  if (!SimdLevelSupported(Level)) Level = TSimdLevel::Portable;
  switch (Level) {
#if defined(__x86_64__)
    case TSimdLevel::Avx2:
      // The horizontal pass gathers two pixels per output and tap pair;
      // wider registers would need as many loads, so it stays SSE2.
      return {Avx2VerticalRow(VerticalCount), Sse2HorizontalRows(HorizontalPairs, 2),
              Sse2HorizontalRows(HorizontalPairs, 1)};
#endif
#if defined(__SSE2__) && defined(__x86_64__)
    case TSimdLevel::Sse2:
      return {Sse2VerticalRow(VerticalCount), Sse2HorizontalRows(HorizontalPairs, 2),
              Sse2HorizontalRows(HorizontalPairs, 1)};
#endif
    default: return {PortableVerticalRow(VerticalCount), PortableHorizontalRows(2), PortableHorizontalRows(1)};
  }
}

}  // namespace kinora
