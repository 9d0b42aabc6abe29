#pragma once
// The pixel-centre rules of the region shapes, written out pixel by pixel as
// the slow references the region and transition tests compare against. A
// pixel (x, y) belongs to a shape when its centre does; the centre is
// (2x + 1, 2y + 1) in doubled coordinates, so every test stays in integers.

#include <algorithm>
#include <cstdint>

#include "graphics/Geometry.h"

namespace kinora::test {

// A rounded rectangle with an EW x EH corner ellipse (cut to the rectangle
// first): the centre lies in R, and its doubled distances U, Q beyond the
// rectangle shrunk by half the ellipse satisfy
// U^2 EH^2 + Q^2 EW^2 <= EW^2 EH^2.
inline bool InRoundRect(const TRect& R, int64_t EW, int64_t EH, int32_t X, int32_t Y) {
  if (X < R.Left || X >= R.Right || Y < R.Top || Y >= R.Bottom) return false;
  EW = std::clamp<int64_t>(EW, 0, R.Width());
  EH = std::clamp<int64_t>(EH, 0, R.Height());
  if (EW == 0 || EH == 0) return true;
  const int64_t Cx = 2 * int64_t{X} + 1, Cy = 2 * int64_t{Y} + 1;
  const int64_t U = std::max<int64_t>({0, 2 * int64_t{R.Left} + EW - Cx, Cx - (2 * int64_t{R.Right} - EW)});
  const int64_t Q = std::max<int64_t>({0, 2 * int64_t{R.Top} + EH - Cy, Cy - (2 * int64_t{R.Bottom} - EH)});
  return U * U * EH * EH + Q * Q * EW * EW <= EW * EW * EH * EH;
}

// Which side of the line A -> B the doubled point (Px, Py) is on: positive,
// negative, or 0 on the line.
inline int64_t Cross(TPoint A, TPoint B, int64_t Px, int64_t Py) {
  return (2 * int64_t{B.X} - 2 * int64_t{A.X}) * (Py - 2 * int64_t{A.Y}) -
         (2 * int64_t{B.Y} - 2 * int64_t{A.Y}) * (Px - 2 * int64_t{A.X});
}

// A triangle: the centre lies on the inner side of all three edges or on
// one of them (either orientation); a triangle of zero area holds nothing.
inline bool InTriangle(TPoint A, TPoint B, TPoint C, int32_t X, int32_t Y) {
  if (Cross(A, B, 2 * int64_t{C.X}, 2 * int64_t{C.Y}) == 0) return false;
  const int64_t Px = 2 * int64_t{X} + 1, Py = 2 * int64_t{Y} + 1;
  const int64_t E0 = Cross(A, B, Px, Py), E1 = Cross(B, C, Px, Py), E2 = Cross(C, A, Px, Py);
  return (E0 >= 0 && E1 >= 0 && E2 >= 0) || (E0 <= 0 && E1 <= 0 && E2 <= 0);
}

}  // namespace kinora::test
