#pragma once
// Small bitmaps with a different value in every pixel, so any pixel that is
// copied from the wrong place or written when it should not be shows up.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "graphics/Bitmap.h"
#include "graphics/SimdLevel.h"

namespace kinora::test {

// Pixel (x, y) = Base + y * Width + x; keep Base + W * H below 2^24.
inline TBitmap NumberedBitmap(int32_t Width, int32_t Height, TPixel Base) {
  TBitmap B(Width, Height);
  for (int32_t Y = 0; Y < Height; ++Y)
    for (int32_t X = 0; X < Width; ++X) B.SetPixel(X, Y, Base + static_cast<TPixel>(Y * Width + X));
  return B;
}

// Base values that keep screens and pictures apart.
constexpr TPixel kPictureBase = 0x100000;
constexpr TPixel kScreenBase = 0x800000;

// Where the first difference between two bitmaps of the same size is, for
// failure messages; empty when they are equal.
inline std::string FirstDifference(const TBitmap& A, const TBitmap& B) {
  if (A.Width() != B.Width() || A.Height() != B.Height()) return "sizes differ";
  for (int32_t Y = 0; Y < A.Height(); ++Y)
    for (int32_t X = 0; X < A.Width(); ++X)
      if ((A.Pixel(X, Y) ^ B.Pixel(X, Y)) & 0xFFFFFF)
        return "pixel (" + std::to_string(X) + ", " + std::to_string(Y) + "): " + std::to_string(A.Pixel(X, Y)) +
               " vs " + std::to_string(B.Pixel(X, Y));
  return {};
}

inline const char* LevelName(TSimdLevel Level) {
  switch (Level) {
    case TSimdLevel::Portable: return "portable";
    case TSimdLevel::Sse2: return "SSE2";
    case TSimdLevel::Avx2: return "AVX2";
  }
  return "?";
}

// Runs Check(Level) for every instruction-set level this machine can run,
// with the level named in failure messages.
template <class TCheck>
void ForEachLevel(TCheck Check) {
  for (TSimdLevel Level : {TSimdLevel::Portable, TSimdLevel::Sse2, TSimdLevel::Avx2}) {
    if (!SimdLevelSupported(Level)) continue;
    SCOPED_TRACE(LevelName(Level));
    Check(Level);
  }
}

}  // namespace kinora::test
