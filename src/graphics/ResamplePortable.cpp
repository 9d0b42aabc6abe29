// The portable kernels of the resampler: the fixed-point arithmetic of
// the vector kernels, one lane at a time, for processors without them and
// as the plain statement of what the vector kernels compute.

#include "ResampleKernels.h"

namespace kinora {

namespace {

// The high half of a 16 x 16-bit product, as the vector multiply keeps it.
inline uint32_t MulHigh(uint32_t A, uint32_t B) { return (A * B) >> 16; }

void VerticalRowPortable(const TVerticalTaps& Taps, int32_t Width, uint16_t* Out) {
  for (int32_t X = 0; X < ResampleGroups(Width) * kResampleGroup; ++X)
    for (int32_t C = 0; C < kResampleLanes; ++C) {
      uint32_t Sum = 0;
      if (X < Width)
        for (int32_t K = 0; K < Taps.Count; ++K)
          Sum += MulHigh(((Taps.Rows[K][X] >> (8 * C)) & 0xFF) << 8, Taps.Weights[K]);
      Out[static_cast<size_t>(X) * kResampleLanes + C] = static_cast<uint16_t>(Sum);
    }
}

template <int32_t Rows>
void HorizontalRowsPortable(const THorizontalPass& Pass, const uint16_t* In0, const uint16_t* In1, TPixel* Out0,
                            TPixel* Out1) {
  const uint16_t* In[2] = {In0, In1};
  TPixel* Out[2] = {Out0, Out1};
  for (int32_t R = 0; R < Rows; ++R)
    for (int32_t X = 0; X < Pass.FWidth; ++X) {
      const uint16_t* P = In[R] + static_cast<size_t>(Pass.FFirst[X]) * kResampleLanes;
      const TWeightPair* W = Pass.FWeights.data() + static_cast<size_t>(X) * Pass.FPairs;
      TPixel Pixel = 0;
      for (int32_t C = 0; C < 3; ++C) {
        uint32_t Sum = 128;
        for (int32_t K = 0; K < 2 * Pass.FPairs; ++K)
          Sum += MulHigh(P[K * kResampleLanes + C], W[K / 2].W[(K % 2) * 4 + C]);
        Pixel |= (Sum >> 8) << (8 * C);
      }
      Out[R][X] = Pixel;
    }
}

}  // namespace

TVerticalRowFn PortableVerticalRow(int32_t /*Count*/) { return VerticalRowPortable; }

THorizontalRowsFn PortableHorizontalRows(int32_t Rows) {
  return Rows == 2 ? HorizontalRowsPortable<2> : HorizontalRowsPortable<1>;
}

}  // namespace kinora
