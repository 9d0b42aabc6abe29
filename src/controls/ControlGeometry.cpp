/*
 * Turns an axis-aligned polyline into one-pixel-wide rectangles, one for each segment.
 */
#include "ControlGeometry.h"

#include <cassert>

namespace kinora {

std::vector<TRect> PolylineRuns(std::span<const TPoint> Points) {
  std::vector<TRect> Runs;
  for (size_t I = 1; I < Points.size(); ++I) {
    const TPoint A = Points[I - 1], B = Points[I];
    assert(A.X == B.X || A.Y == B.Y);
    if (A == B) continue;
    if (A.Y == B.Y) {
      // Each run covers A but not B in either direction: (5,2) to (1,2) gives {2,2,6,3}, which
      // spans x from 2 to 5.
      Runs.push_back(B.X > A.X ? TRect{A.X, A.Y, B.X, A.Y + 1} : TRect{B.X + 1, A.Y, A.X + 1, A.Y + 1});
    } else {
      Runs.push_back(B.Y > A.Y ? TRect{A.X, A.Y, A.X + 1, B.Y} : TRect{A.X, B.Y + 1, A.X + 1, A.Y + 1});
    }
  }
  return Runs;
}

}  // namespace kinora
