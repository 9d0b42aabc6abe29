#pragma once
// Rectangles, points and the rounding multiply-divide that every geometry
// rule of the program is written in.

#include <algorithm>
#include <cstdint>

namespace kinora {

// Right and Bottom are exclusive.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool operator==(const TRect&) const = default;

  TRect Intersected(const TRect& O) const {
    return {std::max(Left, O.Left), std::max(Top, O.Top), std::min(Right, O.Right), std::min(Bottom, O.Bottom)};
  }
  TRect Translated(int32_t DX, int32_t DY) const { return {Left + DX, Top + DY, Right + DX, Bottom + DY}; }
};

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  bool operator==(const TPoint&) const = default;
};

// A * B / C with a 64-bit intermediate, rounded to nearest with halves away
// from zero; -1 when C is 0 or the result does not fit in int32_t.
int32_t MulDiv(int32_t A, int32_t B, int32_t C);

}  // namespace kinora
