// Halving for centring, and the pixels a one-pixel pen sets along a polyline.

#include <gtest/gtest.h>

#include <array>

#include "RunPicture.h"
#include "controls/ControlGeometry.h"

namespace kinora {
namespace {

TEST(HalfDown, RoundsTowardMinusInfinity) {
  struct TCase {
    int32_t V, Half;
  };
  const TCase kCases[] = {{0, 0}, {1, 0}, {7, 3}, {8, 4}, {-1, -1}, {-3, -2}, {-4, -2}, {-13, -7}};
  for (const TCase& C : kCases) EXPECT_EQ(HalfDown(C.V), C.Half) << C.V;
}

TEST(PolylineRuns, EachSegmentLeavesOutItsEnd) {
  // Left, down, right, up: the start pixel is set, the final point is not.
  const std::array<TPoint, 5> Points = {{{4, 0}, {0, 0}, {0, 3}, {5, 3}, {5, 1}}};
  auto Grid = test::EmptyGrid(6, 4);
  test::MarkRuns(Grid, PolylineRuns(Points), '#');
  const std::vector<std::string> kExpected = {
      "#####.",
      "#.....",
      "#....#",
      "######",
  };
  EXPECT_EQ(Grid, kExpected);
}

TEST(PolylineRuns, RepeatedPointsAndSinglePointsDrawNothing) {
  const std::array<TPoint, 3> Repeated = {{{2, 2}, {2, 2}, {2, 2}}};
  EXPECT_TRUE(PolylineRuns(Repeated).empty());
  const std::array<TPoint, 1> Single = {{{1, 1}}};
  EXPECT_TRUE(PolylineRuns(Single).empty());
  const std::array<TPoint, 3> WithStop = {{{0, 0}, {0, 0}, {3, 0}}};
  EXPECT_EQ(PolylineRuns(WithStop), (std::vector<TRect>{{0, 0, 3, 1}}));
}

}  // namespace
}  // namespace kinora
