// RotateBitmap and its ties-to-even rounding.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "PixelFixtures.h"
#include "graphics/Draw.h"
#include "graphics/PixelMath.h"
#include "graphics/SimdLevel.h"

namespace kinora {
namespace {

using test::FirstDifference;
using test::kPictureBase;
using test::kScreenBase;
using test::LevelName;
using test::NumberedBitmap;

// RotateBitmap itself and its code at every level this machine runs.
struct TRotator {
  std::string Name;
  std::function<void(TBitmap&, const TBitmap&, int32_t, int32_t, double)> Rotate;
};

std::vector<TRotator> Rotators() {
  std::vector<TRotator> List{{"RotateBitmap", RotateBitmap}};
  for (TSimdLevel Level : {TSimdLevel::Portable, TSimdLevel::Sse2, TSimdLevel::Avx2})
    if (SimdLevelSupported(Level))
      List.push_back({LevelName(Level), [Level](TBitmap& S, const TBitmap& P, int32_t X, int32_t Y, double A) {
                        RotateBitmapAt(Level, S, P, X, Y, A);
                      }});
  return List;
}

TEST(RotateTest, RoundHalfEven) {
  struct TCase {
    double X, Expected;
  };
  // clang-format off
  const TCase Cases[] = {
      {2.5, 2},      {3.5, 4},   {-2.5, -2},          {-3.5, -4},          {0.5, 0},
      {-0.5, 0},     {1.5, 2},   {2.4999999999, 2},   {2.5000000001, 3},   {-2.5000000001, -3},
      {7.0, 7},      {-7.0, -7}, {1e15 + 0.5, 1e15},  {1e15 + 1.5, 1e15 + 2}, {-123456789.5, -123456790},
      {0.49999999999999994, 0},  // the largest double below 0.5
  };
  // clang-format on
  for (const TCase& C : Cases) EXPECT_EQ(RoundHalfEven(C.X), C.Expected) << C.X;
}

// Slow reference: every screen pixel straight from the rule, rounding with
// the C library in its default mode (nearest, ties to even).
void ReferenceRotate(TBitmap& Screen, const TBitmap& Picture, int32_t PX, int32_t PY, double Angle) {
  const double S = static_cast<double>(std::sin(static_cast<long double>(Angle)));
  const double C = static_cast<double>(std::cos(static_cast<long double>(Angle)));
  const int32_t W = std::min(Screen.Width(), Picture.Width());
  const int32_t H = std::min(Screen.Height(), Picture.Height());
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W; ++X) {
      const double DX = static_cast<double>(X) - PX;
      const double DY = static_cast<double>(Y) - PY;
      const double SX = PX + std::nearbyint(DX * C - DY * S);
      const double SY = PY + std::nearbyint(DX * S + DY * C);
      if (SX >= 0 && SX < W && SY >= 0 && SY < H)
        Screen.SetPixel(X, Y, Picture.Pixel(static_cast<int32_t>(SX), static_cast<int32_t>(SY)));
    }
}

TEST(RotateTest, HandWorkedAngles) {
  // Each case says, for every screen pixel of a 5x3 screen and picture, which
  // picture pixel it shows (x, y) or that it keeps the screen (-1).
  struct TCase {
    const char* Name;
    int32_t PX, PY;
    double Angle;
    int32_t Source[3][5][2];
  };
  // clang-format off
  const TCase Cases[] = {
      {"no turn: a copy",
       0,
       0,
       0.0,
       {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}},
        {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}},
        {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}}},
      {"no turn about a far pivot: still a copy",
       -100,
       50,
       0.0,
       {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}},
        {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}},
        {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}}},
      // sx = -1 - (y + 1) is always negative.
      {"quarter turn about (-1, -1): nothing lands",
       -1,
       -1,
       std::numbers::pi / 2,
       {{{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}},
        {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}},
        {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}}},
      // sx = 2 - (y - 1) = 3 - y, sy = 1 + (x - 2) = x - 1: columns 0 and 4 miss.
      {"quarter turn about (2, 1)",
       2,
       1,
       std::numbers::pi / 2,
       {{{-1, -1}, {3, 0}, {3, 1}, {3, 2}, {-1, -1}},
        {{-1, -1}, {2, 0}, {2, 1}, {2, 2}, {-1, -1}},
        {{-1, -1}, {1, 0}, {1, 1}, {1, 2}, {-1, -1}}}},
      // sx = 4 - x, sy = 2 - y.
      {"half turn about the centre",
       2,
       1,
       std::numbers::pi,
       {{{4, 2}, {3, 2}, {2, 2}, {1, 2}, {0, 2}},
        {{4, 1}, {3, 1}, {2, 1}, {1, 1}, {0, 1}},
        {{4, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}}}},
      // Turned by -90 degrees: sx = 2 + (y - 1), sy = 1 - (x - 2).
      {"three quarters about (2, 1)",
       2,
       1,
       -std::numbers::pi / 2,
       {{{-1, -1}, {1, 2}, {1, 1}, {1, 0}, {-1, -1}},
        {{-1, -1}, {2, 2}, {2, 1}, {2, 0}, {-1, -1}},
        {{-1, -1}, {3, 2}, {3, 1}, {3, 0}, {-1, -1}}}},
  };
  // clang-format on
  const TBitmap Picture = NumberedBitmap(5, 3, kPictureBase);
  for (const TRotator& R : Rotators()) {
    for (const TCase& C : Cases) {
      TBitmap Screen = NumberedBitmap(5, 3, kScreenBase);
      const TBitmap Before = Screen;
      R.Rotate(Screen, Picture, C.PX, C.PY, C.Angle);
      for (int32_t Y = 0; Y < 3; ++Y)
        for (int32_t X = 0; X < 5; ++X) {
          const int32_t* S = C.Source[Y][X];
          EXPECT_EQ(Screen.Pixel(X, Y), S[0] < 0 ? Before.Pixel(X, Y) : Picture.Pixel(S[0], S[1]))
              << R.Name << ", " << C.Name << " at " << X << "," << Y;
        }
    }
  }
}

TEST(RotateTest, EighthTurnAboutTheCentre) {
  // 7x7 about (3, 3), sin = cos = 0.7071: sx = 3 + nearest(0.7071 (dx - dy)),
  // sy = 3 + nearest(0.7071 (dx + dy)).
  struct TCase {
    int32_t X, Y, SX, SY;  // SX < 0: keeps the screen
  };
  // clang-format off
  const TCase Cases[] = {
      {3, 3, 3, 3},    // the pivot
      {4, 3, 4, 4},    // 0.71, 0.71
      {6, 3, 5, 5},    // 2.12, 2.12
      {3, 0, 5, 1},    // 2.12, -2.12
      {0, 3, 1, 1},    // -2.12, -2.12
      {5, 1, 6, 3},    // 2.83, 0
      {1, 5, 0, 3},    // -2.83, 0
      {6, 6, -1, 0},   // sy = 3 + 4.24: below the picture
      {0, 0, -1, 0},   // sy = 3 - 4.24: above it
      {6, 0, -1, 0},   // sx = 3 + 4.24
      {0, 6, -1, 0},   // sx = 3 - 4.24
  };
  // clang-format on
  const TBitmap Picture = NumberedBitmap(7, 7, kPictureBase);
  for (const TRotator& R : Rotators()) {
    TBitmap Screen = NumberedBitmap(7, 7, kScreenBase);
    const TBitmap Before = Screen;
    R.Rotate(Screen, Picture, 3, 3, std::numbers::pi / 4);
    for (const TCase& C : Cases)
      EXPECT_EQ(Screen.Pixel(C.X, C.Y), C.SX < 0 ? Before.Pixel(C.X, C.Y) : Picture.Pixel(C.SX, C.SY))
          << R.Name << " at " << C.X << "," << C.Y;
  }
}

TEST(RotateTest, TiesRoundToEven) {
  // asin(0.5) as a double has a sine of exactly 0.5. On the pivot's column
  // (dx = 0) sx = PX + nearest(-dy / 2), a tie for every odd dy, and
  // sy = PY + nearest(0.866 dy).
  const double Angle = std::asin(0.5);
  ASSERT_EQ(static_cast<double>(std::sin(static_cast<long double>(Angle))), 0.5);

  const TBitmap Picture = NumberedBitmap(11, 11, kPictureBase);
  // dy = -5..5: -dy / 2 = 2.5 2 1.5 1 0.5 0 -0.5 -1 -1.5 -2 -2.5 rounds to
  // 2 2 2 1 0 0 0 -1 -2 -2 -2 (halves away from zero would give 3, 1, -1, -3).
  const int32_t SX[11] = {7, 7, 7, 6, 5, 5, 5, 4, 3, 3, 3};
  // 0.866 dy = -4.33 -3.46 -2.60 -1.73 -0.87 0 0.87 1.73 2.60 3.46 4.33
  const int32_t SY[11] = {1, 2, 2, 3, 4, 5, 6, 7, 8, 8, 9};
  for (const TRotator& R : Rotators()) {
    TBitmap Screen = NumberedBitmap(11, 11, kScreenBase);
    R.Rotate(Screen, Picture, 5, 5, Angle);
    for (int32_t Y = 0; Y < 11; ++Y)
      EXPECT_EQ(Screen.Pixel(5, Y), Picture.Pixel(SX[Y], SY[Y])) << R.Name << " row " << Y;
  }
}

TEST(RotateTest, MatchesThePerPixelReference) {
  struct TCase {
    int32_t ScreenW, ScreenH, PictureW, PictureH, PX, PY;
    double Angle;
  };
  const double Pi = std::numbers::pi;
  // clang-format off
  const TCase Cases[] = {
      {13, 9, 13, 9, 6, 4, Pi / 4},
      {13, 9, 13, 9, 6, 4, -Pi / 4},
      {13, 9, 13, 9, 0, 0, 0.3},
      {13, 9, 13, 9, 12, 8, 2.0},
      {13, 9, 13, 9, 6, 4, 3 * Pi / 4},
      {13, 9, 13, 9, 6, 4, Pi + 0.1},
      {13, 9, 13, 9, -20, 30, 0.05},
      {13, 9, 13, 9, 6, 4, 1e-9},
      {13, 9, 13, 9, 6, 4, 7 * Pi},
      {17, 11, 13, 9, 6, 4, 0.7},  // screen larger than the picture
      {13, 9, 17, 11, 8, 5, 0.7},  // picture larger than the screen
      {600, 7, 600, 7, 300, 3, 0.004},  // long rows: several chunks per row
      {600, 7, 600, 7, 10, -2, -0.002},
      {64, 48, 64, 48, 32, 24, 1.0},
      {150, 110, 150, 110, 75, 55, Pi / 4},  // rows longer than a tile, over several tile bands
      {150, 110, 150, 110, 10, 100, -2.5},
      {150, 110, 150, 110, 75, 55, Pi / 2},
      {64, 48, 64, 48, 2000000000, -2000000000, 0.5},  // a pivot far away
  };
  // clang-format on
  const std::vector<TRotator> List = Rotators();
  for (const TCase& C : Cases) {
    const TBitmap Picture = NumberedBitmap(C.PictureW, C.PictureH, kPictureBase);
    TBitmap Expected = NumberedBitmap(C.ScreenW, C.ScreenH, kScreenBase);
    ReferenceRotate(Expected, Picture, C.PX, C.PY, C.Angle);
    for (const TRotator& R : List) {
      TBitmap Screen = NumberedBitmap(C.ScreenW, C.ScreenH, kScreenBase);
      R.Rotate(Screen, Picture, C.PX, C.PY, C.Angle);
      EXPECT_EQ(FirstDifference(Screen, Expected), "")
          << R.Name << ": " << C.ScreenW << "x" << C.ScreenH << " / " << C.PictureW << "x" << C.PictureH << " about "
          << C.PX << "," << C.PY << " by " << C.Angle;
    }
  }
}

}  // namespace
}  // namespace kinora
