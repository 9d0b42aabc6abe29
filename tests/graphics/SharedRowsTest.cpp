// The kernels that share a frame's rows with a worker thread and pick their
// vector code at run time: StretchCopy against its single-threaded code at
// every level, RotateBitmapOver against a restore followed by the
// single-threaded rotation. The bitmaps are large enough to be split and
// odd-sized, so chunks and vector groups end off their usual boundaries.

#include <gtest/gtest.h>

#include <atomic>
#include <numbers>
#include <random>
#include <vector>

#include "PixelFixtures.h"
#include "graphics/Draw.h"
#include "graphics/RowBands.h"
#include "graphics/SimdLevel.h"

namespace kinora {
namespace {

using test::FirstDifference;
using test::ForEachLevel;
using test::kPictureBase;
using test::kScreenBase;
using test::NumberedBitmap;

// Every shared-row test below draws at this size so that the no-level entry points split their
// rows.
constexpr int32_t kW = 811;  // 811 x 557: over the threading threshold
constexpr int32_t kH = 557;

// ForEachRowChunk gets rows, chunk height and pixel count, and must hand each row to the callback
// exactly once. 1000 rows by 32 leaves a last chunk of 8, 33 by 32 a one-row tail, and the
// 10-pixel and one-row cases cover the smallest inputs.
TEST(RowBandsTest, EveryRowDrawnOnceWhateverTheSplit) {
  struct TCase {
    int32_t Rows, ChunkRows;
    int64_t Pixels;
  };
  const TCase Cases[] = {
      {1000, 32, 10'000'000}, {1000, 7, 10'000'000}, {33, 32, 10'000'000}, {1000, 32, 10}, {1, 32, 10'000'000},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Rows << " rows by " << C.ChunkRows);
    // The counters are atomic because the callback may run on a worker thread at the same time as
    // on this one.
    std::vector<std::atomic<int>> Drawn(static_cast<size_t>(C.Rows));
    ForEachRowChunk({C.Rows, C.ChunkRows, C.Pixels}, [&](int32_t Lo, int32_t Hi) {
      // Each chunk must be non-empty and no taller than ChunkRows.
      EXPECT_LT(Lo, Hi);
      EXPECT_LE(Hi - Lo, C.ChunkRows);
      for (int32_t Y = Lo; Y < Hi; ++Y) Drawn[static_cast<size_t>(Y)].fetch_add(1);
    });
    // A missed row would read 0 and a row drawn by two chunks would read 2.
    for (int32_t Y = 0; Y < C.Rows; ++Y) EXPECT_EQ(Drawn[static_cast<size_t>(Y)].load(), 1) << "row " << Y;
  }
}

// The single-threaded Portable code is the reference. StretchCopy with no level (the shared-rows
// path) and StretchCopyAt at each supported level must match it pixel for pixel. Swapped rect
// edges mirror an axis, and the huge zoom spreads a 3x2 source over a 600000x400000 rect.
TEST(SharedRowsTest, StretchCopyMatchesItsSingleThreadedCodeAtEveryLevel) {
  struct TCase {
    const char* Name;
    TRect S, D;
  };
  // clang-format off
  const TCase Cases[] = {
      {"same size, shifted", {0, 0, kW, kH}, {-13, 5, kW - 13, kH + 5}},
      {"zoom, one axis", {0, 0, 101, kH}, {0, 0, 2 * kW - 101, kH}},
      {"zoom, centred, both axes", {300, 200, 517, 361}, {-400, -300, kW + 400, kH + 300}},
      {"mild squeeze", {0, 0, kW, kH}, {37, 11, kW - 40, kH - 9}},
      {"squeeze to a third", {0, 0, kW, kH}, {100, 100, 100 + kW / 3, 100 + kH / 3}},
      {"mirrored", {0, 0, kW, kH}, {kW + 1, 0, -1, kH}},
      {"mirrored zoom, both axes", {5, 7, 205, 307}, {kW, kH, 0, 0}},
      {"source reaching outside", {-50, -20, kW + 70, kH + 10}, {0, 0, kW, kH}},
      {"huge zoom rect", {400, 270, 403, 272}, {-300000, -200000, 300000, 200000}},
  };
  // clang-format on
  const TBitmap Src = NumberedBitmap(kW, kH, kPictureBase);
  // Each call starts from a fresh copy of this background, so pixels a kernel must leave alone are
  // compared too.
  const TBitmap Screen = NumberedBitmap(kW, kH, kScreenBase);
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TBitmap Expected = Screen;
    StretchCopyAt(TSimdLevel::Portable, Src, C.S, Expected, C.D);
    TBitmap Shared = Screen;
    StretchCopy(Src, C.S, Shared, C.D);
    EXPECT_EQ(FirstDifference(Shared, Expected), "");
    ForEachLevel([&](TSimdLevel Level) {
      TBitmap Got = Screen;
      StretchCopyAt(Level, Src, C.S, Got, C.D);
      EXPECT_EQ(FirstDifference(Got, Expected), "");
    });
  }
}

// The seed is fixed, so a failing case number repeats from run to run.
TEST(SharedRowsTest, VectorGathersMatchAtRandomScales) {
  // Narrow sources next to the right edge exercise the group loads that
  // start early so as not to read past a row's last pixel.
  std::mt19937 Rng(7);
  const TBitmap Src = NumberedBitmap(97, 61, kPictureBase);
  const TBitmap Screen = NumberedBitmap(203, 149, kScreenBase);
  for (int I = 0; I < 300; ++I) {
    auto Pick = [&](int32_t Lo, int32_t Hi) { return std::uniform_int_distribution<int32_t>(Lo, Hi)(Rng); };
    const int32_t SL = Pick(-5, 90);
    const int32_t ST = Pick(-5, 55);
    // Widths and heights start at 1, so neither rect is ever empty.
    const TRect S{SL, ST, SL + Pick(1, 110), ST + Pick(1, 70)};
    const int32_t DL = Pick(-60, 200);
    const int32_t DT = Pick(-60, 140);
    TRect D{DL, DT, DL + Pick(1, 400), DT + Pick(1, 300)};
    // This swap mirrors the destination horizontally in about one case out of four (Pick(0, 3) ==
    // 0).
    if (Pick(0, 3) == 0) std::swap(D.Left, D.Right);
    SCOPED_TRACE(testing::Message() << "case " << I);
    TBitmap Expected = Screen;
    StretchCopyAt(TSimdLevel::Portable, Src, S, Expected, D);
    ForEachLevel([&](TSimdLevel Level) {
      TBitmap Got = Screen;
      StretchCopyAt(Level, Src, S, Got, D);
      EXPECT_EQ(FirstDifference(Got, Expected), "");
    });
  }
}

// The expected frame is the Portable rotation drawn over Old. RotateBitmapOver writes into Over
// from Old and Picture, so any pixel the rotation misses must come back as Old. The first four
// pivots sit one pixel outside each corner.
TEST(SharedRowsTest, RotateOverIsARestoreThenTheRotation) {
  struct TCase {
    int32_t PX, PY;
    double Angle;
  };
  const double Pi = std::numbers::pi;
  const TCase Cases[] = {
      {-1, -1, Pi / 2 * 0.9}, {-1, kH, Pi / 4}, {kW, -1, Pi / 2 * 0.1}, {kW, kH, Pi / 2 * 0.55},
      {400, 300, -1.0},       {-1, -1, 0.0},    {kW, kH, Pi / 2},       {100, 900, 2.5},
  };
  const TBitmap Picture = NumberedBitmap(kW, kH, kPictureBase);
  const TBitmap Old = NumberedBitmap(kW, kH, kScreenBase);
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << "pivot " << C.PX << "," << C.PY << " angle " << C.Angle);
    TBitmap Expected = Old;
    RotateBitmapAt(TSimdLevel::Portable, Expected, Picture, C.PX, C.PY, C.Angle);
    TBitmap Shared = Old;
    RotateBitmap(Shared, Picture, C.PX, C.PY, C.Angle);
    // The threaded RotateBitmap is checked against the same frame.
    EXPECT_EQ(FirstDifference(Shared, Expected), "");
    TBitmap Over(kW, kH);
    // This fill differs from Old, so any pixel RotateBitmapOver fails to write shows as a
    // difference.
    Over.Fill(0x123456);
    RotateBitmapOver(Over, Old, Picture, C.PX, C.PY, C.Angle);
    EXPECT_EQ(FirstDifference(Over, Expected), "");
  }
}

TEST(SharedRowsTest, RotateOverASmallerPictureRestoresTheRest) {
  // The 300x200 picture covers only part of the 811x557 frame, so most of Over must be restored
  // from Old.
  const TBitmap Picture = NumberedBitmap(300, 200, kPictureBase);
  const TBitmap Old = NumberedBitmap(kW, kH, kScreenBase);
  TBitmap Expected = Old;
  RotateBitmapAt(TSimdLevel::Portable, Expected, Picture, 10, 20, 0.3);
  TBitmap Over(kW, kH);
  Over.Fill(0);
  RotateBitmapOver(Over, Old, Picture, 10, 20, 0.3);
  EXPECT_EQ(FirstDifference(Over, Expected), "");
}

// Each of 60 cases draws a width of 1..150, a height of 1..90, and a pivot from one bitmap size
// before to two after the origin on each axis.
TEST(SharedRowsTest, RotationLevelsAgreeAtRandomAnglesAndPivots) {
  // Odd widths leave every tail length of the 8-pixel groups; pivots far
  // outside and angles near the axes reach the ends of the runs.
  std::mt19937 Rng(11);
  std::uniform_real_distribution<double> AngleOf(-3.5, 3.5);
  for (int I = 0; I < 60; ++I) {
    const int32_t W = std::uniform_int_distribution<int32_t>(1, 150)(Rng);
    const int32_t H = std::uniform_int_distribution<int32_t>(1, 90)(Rng);
    const int32_t PX = std::uniform_int_distribution<int32_t>(-W, 2 * W)(Rng);
    const int32_t PY = std::uniform_int_distribution<int32_t>(-H, 2 * H)(Rng);
    // Every fifth case uses an exact quarter turn, with the sign from I's parity: I = 0 gives
    // -pi/2 and I = 5 gives +pi/2. The rest use random angles in -3.5..3.5.
    const double Angle = I % 5 == 0 ? std::numbers::pi / 2 * (I % 2 ? 1 : -1) : AngleOf(Rng);
    SCOPED_TRACE(testing::Message() << W << "x" << H << " pivot " << PX << "," << PY << " angle " << Angle);
    const TBitmap Picture = NumberedBitmap(W, H, kPictureBase);
    const TBitmap Screen = NumberedBitmap(W, H, kScreenBase);
    TBitmap Expected = Screen;
    RotateBitmapAt(TSimdLevel::Portable, Expected, Picture, PX, PY, Angle);
    ForEachLevel([&](TSimdLevel Level) {
      TBitmap Got = Screen;
      RotateBitmapAt(Level, Got, Picture, PX, PY, Angle);
      EXPECT_EQ(FirstDifference(Got, Expected), "");
    });
  }
}

}  // namespace
}  // namespace kinora
