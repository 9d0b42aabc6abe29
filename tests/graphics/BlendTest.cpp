// BlendBitmaps: the cross-fade must be bit-exact, each product divided on its
// own with truncation.

#include <gtest/gtest.h>

#include "PixelFixtures.h"
#include "graphics/Draw.h"
#include "graphics/PixelMath.h"
#include "graphics/SimdLevel.h"

namespace kinora {
namespace {

using test::ForEachLevel;
using test::kPictureBase;
using test::kScreenBase;
using test::NumberedBitmap;

TEST(BlendTest, PercentOfByteIsExactForEveryByteAndPercentage) {
  for (uint32_t K = 0; K < 100; ++K) {
    const uint32_t M = PercentMultiplier(K);
    ASSERT_LT(M, 65536u) << "must fit a 16-bit lane";
    for (uint32_t V = 0; V < 256; ++V) ASSERT_EQ(PercentOfByte(V, M), V * K / 100) << V << " at " << K << "%";
  }
}

TEST(BlendTest, HandWorkedBytes) {
  struct TCase {
    uint8_t S, Q;
    int32_t P;
    uint8_t Expected;
  };
  const TCase Cases[] = {
      {255, 255, 50, 254},  // 127 + 127: the quotients truncate separately
      {200, 100, 30, 170},  // 140 + 30
      {1, 1, 50, 0},        // 0 + 0
      {99, 0, 1, 98},       // 98.01
      {0, 255, 99, 252},    // 252.45
      {255, 0, 99, 2},      // 2.55
      {10, 250, 37, 98},    // 6.3 + 92.5
      {123, 45, 0, 123},   {123, 45, 100, 45},
  };
  // 19 pixels: two 8-pixel steps or four 4-pixel steps, then a tail; each
  // pixel holds the case in one of its colour bytes.
  auto Check = [&](auto Blend) {
    for (const TCase& C : Cases) {
      TBitmap Screen(19, 3), Picture(19, 3);
      for (int32_t Y = 0; Y < 3; ++Y)
        for (int32_t X = 0; X < 19; ++X) {
          const int Shift = 8 * ((X + Y) % 3);
          Screen.SetPixel(X, Y, TPixel(C.S) << Shift);
          Picture.SetPixel(X, Y, TPixel(C.Q) << Shift);
        }
      Blend(Screen, Picture, C.P);
      for (int32_t Y = 0; Y < 3; ++Y)
        for (int32_t X = 0; X < 19; ++X) {
          const int Shift = 8 * ((X + Y) % 3);
          EXPECT_EQ(Screen.Pixel(X, Y) & 0xFFFFFF, TPixel(C.Expected) << Shift)
              << int(C.S) << " and " << int(C.Q) << " at " << C.P << ", pixel " << X << "," << Y;
        }
    }
  };
  Check([](TBitmap& S, const TBitmap& Q, int32_t P) { BlendBitmaps(S, Q, P); });
  ForEachLevel([&](TSimdLevel Level) {
    Check([Level](TBitmap& S, const TBitmap& Q, int32_t P) { BlendBitmapsAt(Level, S, Q, P); });
  });
}

TEST(BlendTest, EveryPairOfBytesAtEveryProgressValue) {
  // Pixel (x, y): screen red = y, green = x, blue = 255 - y; picture red = x,
  // green = y, blue = (7x + y) mod 256. Red and green together see every pair
  // of bytes in both roles. The width 263 leaves a tail after the 8- and
  // 4-pixel steps of the vector levels.
  const int32_t W = 263, H = 256;
  TBitmap Screen(W, H), Picture(W, H);
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W; ++X) {
      const uint8_t XB = static_cast<uint8_t>(X);
      const uint8_t YB = static_cast<uint8_t>(Y);
      Screen.SetPixel(X, Y, RGBPixel(YB, XB, static_cast<uint8_t>(255 - Y)));
      Picture.SetPixel(X, Y, RGBPixel(XB, YB, static_cast<uint8_t>(7 * X + Y)));
    }
  auto Byte = [](TPixel P, int Shift) { return static_cast<int32_t>((P >> Shift) & 0xFF); };
  ForEachLevel([&](TSimdLevel Level) {
    for (int32_t P = 1; P < 100; ++P) {
      TBitmap Out = Screen;
      BlendBitmapsAt(Level, Out, Picture, P);
      for (int32_t Y = 0; Y < H; ++Y)
        for (int32_t X = 0; X < W; ++X)
          for (int Shift : {0, 8, 16}) {
            const int32_t S = Byte(Screen.Pixel(X, Y), Shift);
            const int32_t Q = Byte(Picture.Pixel(X, Y), Shift);
            const int32_t Expected = S * (100 - P) / 100 + Q * P / 100;
            ASSERT_EQ(Byte(Out.Pixel(X, Y), Shift), Expected)
                << "P " << P << " pixel " << X << "," << Y << " byte " << Shift / 8;
          }
    }
  });
}

TEST(BlendTest, EndsAndOutOfRangeProgress) {
  const TBitmap Screen = NumberedBitmap(5, 4, kScreenBase);
  const TBitmap Picture = NumberedBitmap(5, 4, kPictureBase);
  struct TCase {
    int32_t P;
    const TBitmap& Expected;
  };
  const TCase Cases[] = {{0, Screen}, {-5, Screen}, {100, Picture}, {150, Picture}};
  for (const TCase& C : Cases) {
    TBitmap Out = Screen;
    BlendBitmaps(Out, Picture, C.P);
    EXPECT_EQ(Out, C.Expected) << "P " << C.P;
  }
}

TEST(BlendTest, WorksOverTheCommonSizeOnly) {
  // Screen 21x3, picture 17x4: columns 17..20 keep the screen; 17 columns
  // also leave a tail after the vector steps.
  const TBitmap Picture = NumberedBitmap(17, 4, kPictureBase);
  ForEachLevel([&](TSimdLevel Level) {
    for (int32_t P : {50, 100}) {
      TBitmap Screen(21, 3);
      Screen.Fill(RGBPixel(200, 200, 200));
      BlendBitmapsAt(Level, Screen, Picture, P);
      for (int32_t Y = 0; Y < 3; ++Y)
        for (int32_t X = 0; X < 21; ++X) {
          TPixel Expected = RGBPixel(200, 200, 200);
          if (X < 17) {
            const TPixel Q = Picture.Pixel(X, Y);
            auto Mix = [&](int Shift) {
              const uint32_t B = (Q >> Shift) & 0xFF;
              return (200 * (100 - uint32_t(P)) / 100 + B * uint32_t(P) / 100) << Shift;
            };
            Expected = Mix(0) | Mix(8) | Mix(16);
          }
          EXPECT_EQ(Screen.Pixel(X, Y) & 0xFFFFFF, Expected) << "P " << P << " at " << X << "," << Y;
        }
    }
  });
}

}  // namespace
}  // namespace kinora
