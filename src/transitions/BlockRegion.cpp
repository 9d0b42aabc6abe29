// Random squares that grow with the progress. The square drawn for grid
// point (x, y) = (a d, b d) is (x - d, y - d, x + d, y + d): exactly the grid
// cells a - 1 and a across, b - 1 and b down. So the region is a union of
// d x d cells, cell (a, b) being covered when any of the points (a, b),
// (a + 1, b), (a, b + 1), (a + 1, b + 1) was chosen; each cell row is one
// band whose spans are the runs of covered cells. Clipped to the picture.

#include <algorithm>
#include <vector>

#include "RegionStyles.h"

namespace kinora {

void BlockRegion(int32_t W, int32_t H, int32_t P, TRandom& Random, TRegion& Out) {
  Out.Clear();
  if (W <= 0 || H <= 0) return;
  const int64_t D = std::max<int64_t>(std::min(W, H) / 50 + P / 10, 1);
  const int64_t Across = (W + D - 1) / D;  // grid points x = 0, d, ... below W
  const int64_t Down = (H + D - 1) / D;

  // Chosen points, one row of the grid per y, with a spare zero column and
  // row so the neighbours of the last cells need no bounds checks. Drawn
  // with x in the outer loop and y in the inner one.
  const int64_t Stride = Across + 1;
  std::vector<uint8_t> Chosen(static_cast<size_t>(Stride * (Down + 1)), 0);
  bool Any = false;
  for (int64_t A = 0; A < Across; ++A) {
    for (int64_t B = 0; B < Down; ++B) {
      if (Random.Next(100) < P) {
        Chosen[static_cast<size_t>(B * Stride + A)] = 1;
        Any = true;
      }
    }
  }
  if (!Any) return;

  TRegionBuilder Builder(std::move(Out));
  for (int64_t B = 0; B < Down; ++B) {
    const uint8_t* Row = &Chosen[static_cast<size_t>(B * Stride)];
    const uint8_t* Below = Row + Stride;
    Builder.BeginBand(static_cast<int32_t>(B * D), static_cast<int32_t>(std::min<int64_t>((B + 1) * D, H)));
    for (int64_t A = 0; A < Across;) {
      const auto Covered = [&](int64_t C) { return (Row[C] | Row[C + 1] | Below[C] | Below[C + 1]) != 0; };
      if (!Covered(A)) {
        ++A;
        continue;
      }
      int64_t End = A + 1;
      while (End < Across && Covered(End)) ++End;
      Builder.AddSpan(static_cast<int32_t>(A * D), static_cast<int32_t>(std::min<int64_t>(End * D, W)));
      A = End;
    }
  }
  Out = Builder.Finish();
}

TRegion BlockRegion(int32_t W, int32_t H, int32_t P, TRandom& Random) {
  TRegion Out;
  BlockRegion(W, H, P, Random, Out);
  return Out;
}

}  // namespace kinora
