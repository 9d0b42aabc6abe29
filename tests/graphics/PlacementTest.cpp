// MulDiv and the placement rules: the fit into a box, the display sizes and
// random positions inside an area.

#include "graphics/Placement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <tuple>
#include <vector>

#include "platform/Random.h"

namespace kinora {

// Found by gtest through ADL, so failures print rectangles readably.
void PrintTo(const TRect& R, std::ostream* Os) {
  *Os << "(" << R.Left << "," << R.Top << "," << R.Right << "," << R.Bottom << ")";
}

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// ---- MulDiv ---------------------------------------------------------------

struct TMulDivCase {
  int32_t A, B, C, Expected;
};

TEST(MulDiv, RoundsToNearestHalvesAwayFromZero) {
  const std::vector<TMulDivCase> Cases = {
      {5, 1, 2, 3}, {-5, 1, 2, -3}, {5, -1, 2, -3}, {5, 1, -2, -3},        {-5, -1, 2, 3}, {-5, 1, -2, 3},
      {3, 1, 2, 2}, {-3, 1, 2, -2}, {7, 1, 3, 2},   {8, 1, 3, 3},          {-7, 1, 3, -2}, {-8, 1, 3, -3},
      {1, 1, 3, 0}, {-1, 1, 3, 0},  {0, 123, 7, 0}, {200, 1024, 300, 683}, {-1, 1, 1, -1},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(MulDiv(C.A, C.B, C.C), C.Expected) << C.A << "*" << C.B << "/" << C.C;
  }
}

TEST(MulDiv, UsesA64BitIntermediate) {
  EXPECT_EQ(MulDiv(kMax, kMax, kMax), kMax);
  EXPECT_EQ(MulDiv(kMin, kMin, kMin), kMin);
  EXPECT_EQ(MulDiv(1000000, 1000000, 1000), 1000000000);
  EXPECT_EQ(MulDiv(100000, 300000, 100000), 300000);
}

TEST(MulDiv, MinusOneWhenDivisorIsZero) {
  EXPECT_EQ(MulDiv(5, 1, 0), -1);
  EXPECT_EQ(MulDiv(0, 0, 0), -1);
  EXPECT_EQ(MulDiv(kMax, kMax, 0), -1);
}

TEST(MulDiv, MinusOneWhenTheResultDoesNotFit) {
  EXPECT_EQ(MulDiv(kMax, 2, 1), -1);
  EXPECT_EQ(MulDiv(kMin, -1, 1), -1);   // 2^31
  EXPECT_EQ(MulDiv(kMin, 2, 1), -1);    // -2^32
  EXPECT_EQ(MulDiv(kMin, 1, 1), kMin);  // -2^31 still fits
  EXPECT_EQ(MulDiv(kMax, 1, 1), kMax);
  // 65537*65535 = 2^32-1; halved that is 2^31 - 0.5, which rounds to 2^31:
  // too large as a positive result, just right as a negative one.
  EXPECT_EQ(MulDiv(65537, 65535, 2), -1);
  EXPECT_EQ(MulDiv(-65537, 65535, 2), kMin);
  EXPECT_EQ(MulDiv(kMax, 2, 2), kMax);
}

// ---- FitRect --------------------------------------------------------------

struct TFitCase {
  int32_t W, H, DW, DH;
  TRect Expected;
};

TEST(FitRect, WorkedValues) {
  const std::vector<TFitCase> Cases = {
      {640, 480, 1024, 768, {0, 0, 1024, 768}},
      {480, 640, 1024, 768, {224, 0, 800, 768}},
      {300, 200, 1024, 768, {0, 42, 1024, 725}},
      {1024, 768, 1024, 768, {0, 0, 1024, 768}},
      // Same width as the box but taller: only step 3 applies.
      {1024, 1536, 1024, 768, {256, 0, 768, 768}},
      // Same width and lower: kept as it is, centred vertically.
      {1024, 100, 1024, 768, {0, 334, 1024, 434}},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(FitRect(C.W, C.H, C.DW, C.DH), C.Expected) << C.W << "x" << C.H << " in " << C.DW << "x" << C.DH;
  }
}

TEST(FitRect, WidthFollowsFromTheRoundedHeight) {
  // 1280x960 into 1366x768: h := MulDiv(960,1366,1280) = 1025 (1024.5 rounded
  // away from zero), then w := MulDiv(1366,768,1025) = 1024.
  EXPECT_EQ(FitRect(1280, 960, 1366, 768), (TRect{171, 0, 1195, 768}));
}

TEST(FitRect, TouchesTheBoxAndStaysInside) {
  const std::vector<std::pair<int32_t, int32_t>> Boxes = {{1024, 768}, {1366, 768}, {800, 1280}, {333, 333}};
  const std::vector<std::pair<int32_t, int32_t>> Pictures = {{16, 9},      {9, 16},      {1, 1},     {320, 240},
                                                             {4000, 3000}, {3000, 4000}, {5000, 10}, {10, 5000},
                                                             {1023, 767},  {2049, 1537}, {100, 768}, {1024, 50}};
  for (const auto& [DW, DH] : Boxes) {
    for (const auto& [W, H] : Pictures) {
      const TRect R = FitRect(W, H, DW, DH);
      SCOPED_TRACE(::testing::Message() << W << "x" << H << " in " << DW << "x" << DH);
      EXPECT_TRUE(R.Width() == DW || R.Height() == DH);
      EXPECT_GE(R.Left, 0);
      EXPECT_GE(R.Top, 0);
      EXPECT_LE(R.Right, DW);
      EXPECT_LE(R.Bottom, DH);
      EXPECT_GT(R.Width(), 0);
      EXPECT_GT(R.Height(), 0);
      // Centred: the spare room is split with at most one pixel of difference.
      EXPECT_LE((DW - R.Right) - R.Left, 1);
      EXPECT_LE((DH - R.Bottom) - R.Top, 1);
    }
  }
}

// ---- GetDisplayRect -------------------------------------------------------

struct TDisplayCase {
  TScreenSize Screen;
  int32_t W, H, Mode;
  TRect Expected;
};

TEST(GetDisplayRect, WorkedValues) {
  const TScreenSize S1024{1024, 768};
  const TScreenSize S1366{1366, 768};
  const std::vector<TDisplayCase> Cases = {
      {S1024, 320, 240, 0, {352, 264, 672, 504}},
      {S1024, 320, 240, 1, {192, 144, 832, 624}},
      {S1024, 320, 240, 2, {432, 324, 592, 444}},
      {S1024, 320, 240, 3, {384, 288, 640, 480}},
      {S1024, 320, 240, 4, {256, 192, 768, 576}},
      {S1024, 320, 240, 5, {128, 96, 896, 672}},
      {S1024, 320, 240, 6, {0, 0, 1024, 768}},
      {S1366, 640, 480, 1, {171, 0, 1195, 768}},
      {S1366, 640, 480, 3, {555, 288, 811, 480}},
      // Mode 5 divides first: (1366 div 4)*3 = 1023, (768 div 4)*3 = 576;
      // 1366x768 in 1023x576 is 1023x575.
      {S1366, 1366, 768, 5, {171, 96, 1194, 671}},
      // Original size larger than the screen is fitted to it.
      {S1024, 2048, 1536, 0, {0, 0, 1024, 768}},
      // A box of exactly the medium's size keeps it as it is.
      {S1024, 256, 192, 3, {384, 288, 640, 480}},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(GetDisplayRect(C.W, C.H, C.Mode, C.Screen), C.Expected)
        << C.W << "x" << C.H << " mode " << C.Mode << " on " << C.Screen.Width << "x" << C.Screen.Height;
  }
}

TEST(GetDisplayRect, EmptyMediumGivesOnePixel) {
  const TScreenSize S{1024, 768};
  const TRect OnePixel{0, 0, 1, 1};
  for (int32_t Mode = 0; Mode <= 7; ++Mode) {
    EXPECT_EQ(GetDisplayRect(0, 240, Mode, S), OnePixel);
    EXPECT_EQ(GetDisplayRect(320, 0, Mode, S), OnePixel);
    EXPECT_EQ(GetDisplayRect(-1, 240, Mode, S), OnePixel);
    EXPECT_EQ(GetDisplayRect(320, -5, Mode, S), OnePixel);
    EXPECT_EQ(GetDisplayRect(0, 0, Mode, S), OnePixel);
  }
}

TEST(GetDisplayRect, ModesAboveSixAreFullScreen) {
  for (const TScreenSize S : {TScreenSize{1024, 768}, TScreenSize{1366, 768}, TScreenSize{1080, 1920}}) {
    for (const auto& [W, H] : std::vector<std::pair<int32_t, int32_t>>{{320, 240}, {480, 640}, {4000, 100}}) {
      const TRect Full = GetDisplayRect(W, H, 6, S);
      for (const int32_t Mode : {7, 8, 100, 255, kMax}) {
        EXPECT_EQ(GetDisplayRect(W, H, Mode, S), Full) << "mode " << Mode;
      }
    }
  }
}

// ---- GetRandomPos / RandomizeRect -----------------------------------------

TEST(GetRandomPos, BoxAsLargeAsTheScreenIsAtTheOrigin) {
  TRandom Gen(1);
  const TScreenSize S{1024, 768};
  for (int I = 0; I < 200; ++I) {
    EXPECT_EQ(GetRandomPos(1024, 768, S, Gen), (TPoint{0, 0}));
    EXPECT_EQ(GetRandomPos(5000, 5000, S, Gen), (TPoint{0, 0}));
    // One pixel smaller: random(1) is 0.
    EXPECT_EQ(GetRandomPos(1023, 767, S, Gen), (TPoint{0, 0}));
  }
}

TEST(GetRandomPos, StaysOnScreenAndReachesEveryPosition) {
  TRandom Gen(12345);
  const TScreenSize S{1024, 768};
  const int32_t W = 1000;  // X in 0..23
  const int32_t H = 758;   // Y in 0..9
  std::set<int32_t> Xs;
  std::set<int32_t> Ys;
  for (int I = 0; I < 5000; ++I) {
    const TPoint P = GetRandomPos(W, H, S, Gen);
    ASSERT_GE(P.X, 0);
    ASSERT_LE(P.X, S.Width - W - 1);
    ASSERT_GE(P.Y, 0);
    ASSERT_LE(P.Y, S.Height - H - 1);
    Xs.insert(P.X);
    Ys.insert(P.Y);
  }
  EXPECT_EQ(Xs.size(), 24u);
  EXPECT_EQ(Ys.size(), 10u);
}

TEST(GetRandomPos, SeededGeneratorRepeats) {
  const TScreenSize S{1920, 1080};
  TRandom Gen(77);
  std::vector<TPoint> First;
  for (int I = 0; I < 20; ++I) First.push_back(GetRandomPos(100, 100, S, Gen));
  Gen.Seed(77);
  for (int I = 0; I < 20; ++I) EXPECT_EQ(GetRandomPos(100, 100, S, Gen), First[I]);
}

// A generator that answers the largest value it may and records what it was
// asked, so the ranges and the order of the draws show.
struct TRecordingGenerator {
  std::vector<int32_t> Asked;
  int32_t Next(int32_t N) {
    Asked.push_back(N);
    return N - 1;
  }
};

TEST(GetRandomPos, DrawsXThenYOnlyWhereThereIsRoom) {
  struct TCase {
    int32_t W, H;
    std::vector<int32_t> Asked;
    TPoint Expected;
  };
  const TScreenSize S{1024, 768};
  const std::vector<TCase> Cases = {
      {1000, 758, {24, 10}, {23, 9}}, {1023, 767, {1, 1}, {0, 0}}, {1024, 700, {68}, {0, 67}},
      {900, 768, {124}, {123, 0}},    {5000, 5000, {}, {0, 0}},
  };
  for (const TCase& C : Cases) {
    TRecordingGenerator Gen;
    EXPECT_EQ(GetRandomPos(C.W, C.H, S, Gen), C.Expected) << C.W << "x" << C.H;
    EXPECT_EQ(Gen.Asked, C.Asked) << C.W << "x" << C.H;
  }
}

TEST(RandomizeRect, KeepsTheSizeAndStaysOnScreen) {
  TRandom Gen(99);
  const TScreenSize S{1366, 768};
  for (int I = 0; I < 1000; ++I) {
    TRect R{500, 400, 820, 640};
    RandomizeRect(R, S, Gen);
    ASSERT_EQ(R.Width(), 320);
    ASSERT_EQ(R.Height(), 240);
    ASSERT_GE(R.Left, 0);
    ASSERT_GE(R.Top, 0);
    ASSERT_LT(R.Right, S.Width);
    ASSERT_LT(R.Bottom, S.Height);
  }
  TRect Full{10, 20, 1376, 788};
  RandomizeRect(Full, S, Gen);
  EXPECT_EQ(Full, (TRect{0, 0, 1366, 768}));
}

}  // namespace
}  // namespace kinora
