// ResampleImage against a slow reference of the same tent filter in doubles
// (every source pixel weighed for every output pixel, no fixed point, no
// windows), over a table of reductions, enlargements and thin pictures;
// then properties: the same size is an exact copy, a constant picture stays
// constant, a one-pixel line survives a strong reduction, and nothing of
// one call leaks into the next. Every instruction set level this machine
// runs is held to all of it, and the levels agree to the bit.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "PixelFixtures.h"
#include "graphics/Resample.h"
#include "graphics/ResampleKernels.h"

namespace kinora {
namespace {

// Weights[i][j]: how much source sample j of S counts in output sample i
// of D. Centre of output i in source pixel indices: (i + 0.5) S / D - 0.5;
// tent of radius max(1, S / D); samples outside the picture count nothing;
// each output's weights are scaled to sum 1.
std::vector<std::vector<double>> ReferenceWeights(int32_t S, int32_t D) {
  const double Scale = static_cast<double>(S) / D;
  const double Radius = std::max(1.0, Scale);
  std::vector<std::vector<double>> Weights(static_cast<size_t>(D), std::vector<double>(static_cast<size_t>(S)));
  for (int32_t I = 0; I < D; ++I) {
    const double Centre = (I + 0.5) * Scale - 0.5;
    double Sum = 0;
    for (int32_t J = 0; J < S; ++J) {
      Weights[I][J] = std::max(0.0, 1.0 - std::fabs(J - Centre) / Radius);
      Sum += Weights[I][J];
    }
    for (double& W : Weights[I]) W /= Sum;
  }
  return Weights;
}

int32_t Channel(TPixel P, int32_t C) { return static_cast<int32_t>((P >> (8 * C)) & 0xFF); }

// The filtered value of each channel (B, G, R) of each output pixel, unrounded.
std::vector<double> ReferenceResample(const TBitmap& Source, int32_t W, int32_t H) {
  const auto Wx = ReferenceWeights(Source.Width(), W);
  const auto Wy = ReferenceWeights(Source.Height(), H);
  std::vector<double> Rows(static_cast<size_t>(Source.Height()) * W * 3);
  for (int32_t Y = 0; Y < Source.Height(); ++Y)
    for (int32_t X = 0; X < W; ++X)
      for (int32_t C = 0; C < 3; ++C) {
        double Sum = 0;
        for (int32_t J = 0; J < Source.Width(); ++J) Sum += Wx[X][J] * Channel(Source.Pixel(J, Y), C);
        Rows[(static_cast<size_t>(Y) * W + X) * 3 + C] = Sum;
      }
  std::vector<double> Out(static_cast<size_t>(H) * W * 3);
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W; ++X)
      for (int32_t C = 0; C < 3; ++C) {
        double Sum = 0;
        for (int32_t J = 0; J < Source.Height(); ++J) Sum += Wy[Y][J] * Rows[(static_cast<size_t>(J) * W + X) * 3 + C];
        Out[(static_cast<size_t>(Y) * W + X) * 3 + C] = Sum;
      }
  return Out;
}

// Noise in every byte, the pad byte included: the hardest picture for
// rounding, and one that shows whether the pad byte leaks into colours.
TBitmap NoisePicture(int32_t W, int32_t H, uint32_t Seed) {
  std::mt19937 Random(Seed);
  TBitmap B(W, H);
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W; ++X) B.SetPixel(X, Y, static_cast<TPixel>(Random()));
  return B;
}

TBitmap Resampled(TSimdLevel Level, const TBitmap& Source, int32_t W, int32_t H) {
  TBitmap Out(W, H);
  ResampleImageAt(Level, Source, Out);
  return Out;
}

struct TSizeCase {
  const char* Name;
  int32_t SourceW, SourceH, ScaledW, ScaledH;
};

const TSizeCase kSizeCases[] = {
    {"shrink 2.08x (a 4000x3000 photo to 1920x1440)", 208, 156, 100, 75},
    {"shrink 3x", 300, 90, 100, 30},
    {"odd sizes", 101, 77, 37, 29},
    {"shrink 10x and more: many taps", 640, 480, 64, 36},
    {"enlarge", 37, 23, 101, 61},
    {"enlarge 3x: some outputs sit on source centres", 20, 10, 60, 30},
    {"enlarge the width only", 64, 48, 160, 48},
    {"shrink one axis, enlarge the other", 200, 90, 150, 200},
    {"1xN column", 1, 50, 1, 17},
    {"Nx1 row", 50, 1, 17, 1},
    {"a single pixel enlarged", 1, 1, 7, 5},
    {"a column widened", 1, 40, 9, 40},
    {"three columns into two: taps padded past the source", 3, 40, 2, 13},
    {"everything into one pixel", 5, 5, 1, 1},
    {"rows of a width that is no multiple of 4", 97, 31, 45, 22},
};

// The largest difference between a channel of Out and the exact value, and
// where it is; a pad byte that is not 0 counts as an error of 256.
double WorstError(const TBitmap& Out, const std::vector<double>& Expected, std::string& Where) {
  double Worst = 0;
  for (int32_t Y = 0; Y < Out.Height(); ++Y)
    for (int32_t X = 0; X < Out.Width(); ++X)
      for (int32_t C = 0; C < 4; ++C) {
        const size_t At = (static_cast<size_t>(Y) * Out.Width() + X) * 3 + C;
        const double Error =
            C == 3 ? 256.0 * (Channel(Out.Pixel(X, Y), 3) != 0) : std::fabs(Channel(Out.Pixel(X, Y), C) - Expected[At]);
        if (Error > Worst) {
          Worst = Error;
          Where = "(" + std::to_string(X) + ", " + std::to_string(Y) + ") channel " + std::to_string(C);
        }
      }
  return Worst;
}

TEST(ResampleTest, MatchesTheExactFilterWithinOne) {
  uint32_t Seed = 1;
  for (const TSizeCase& Case : kSizeCases) {
    SCOPED_TRACE(Case.Name);
    const TBitmap Source = NoisePicture(Case.SourceW, Case.SourceH, Seed++);
    const std::vector<double> Expected = ReferenceResample(Source, Case.ScaledW, Case.ScaledH);
    test::ForEachLevel([&](TSimdLevel Level) {
      std::string Where;
      // Rounding to nearest leaves 0.5; the fixed-point weights and the
      // rounding down of each tap (less than 1/256 per tap) add far less
      // than 0.25 at these tap counts. A sum truncated instead of rounded
      // would show as errors near 1.
      EXPECT_LT(WorstError(Resampled(Level, Source, Case.ScaledW, Case.ScaledH), Expected, Where), 0.75)
          << "at " << Where;
    });
  }
}

// The levels share one fixed-point arithmetic, so they give the same bits;
// the sizes include rows that end in partial vector groups.
TEST(ResampleTest, LevelsAgreeExactly) {
  uint32_t Seed = 100;
  for (const TSizeCase& Case : kSizeCases) {
    SCOPED_TRACE(Case.Name);
    const TBitmap Source = NoisePicture(Case.SourceW, Case.SourceH, Seed++);
    const TBitmap Portable = Resampled(TSimdLevel::Portable, Source, Case.ScaledW, Case.ScaledH);
    test::ForEachLevel([&](TSimdLevel Level) {
      EXPECT_EQ(test::FirstDifference(Resampled(Level, Source, Case.ScaledW, Case.ScaledH), Portable), "");
    });
  }
}

TEST(ResampleTest, SameSizeIsAnExactCopy) {
  const TBitmap Source = test::NumberedBitmap(67, 45, test::kPictureBase);
  test::ForEachLevel(
      [&](TSimdLevel Level) { EXPECT_EQ(test::FirstDifference(Resampled(Level, Source, 67, 45), Source), ""); });
  TBitmap Out(67, 45);
  ResampleImage(Source, Out);
  EXPECT_EQ(test::FirstDifference(Out, Source), "");
}

TEST(ResampleTest, ConstantPictureStaysConstant) {
  const TPixel Colours[] = {RGBPixel(0, 0, 0), RGBPixel(255, 255, 255), RGBPixel(1, 128, 254), RGBPixel(200, 3, 77)};
  for (const TSizeCase& Case : kSizeCases) {
    SCOPED_TRACE(Case.Name);
    for (const TPixel Colour : Colours) {
      TBitmap Source(Case.SourceW, Case.SourceH);
      Source.Fill(Colour);
      test::ForEachLevel([&](TSimdLevel Level) {
        const TBitmap Out = Resampled(Level, Source, Case.ScaledW, Case.ScaledH);
        for (int32_t Y = 0; Y < Case.ScaledH; ++Y)
          for (int32_t X = 0; X < Case.ScaledW; ++X)
            ASSERT_EQ(Out.Pixel(X, Y), Colour) << "(" << X << ", " << Y << ") of colour " << Colour;
      });
    }
  }
}

// A white line one pixel wide on black, shrunk 4.17 times. Sampling without
// a widened filter would drop the line from most outputs (or show it at full
// strength in a few): the line's weight would be 0 or 1 per output row. With
// the tent filter every output row keeps the line's light: the outputs
// across the line sum to about 255 / 4.17 whatever the line's position.
TEST(ResampleTest, ThinLineSurvivesShrinking) {
  constexpr int32_t kSourceW = 400, kSourceH = 300, kScaledW = 96, kScaledH = 72;
  const double Expected = 255.0 * kScaledW / kSourceW;
  for (const bool Vertical : {true, false}) {
    const int32_t Across = Vertical ? kSourceW : kSourceH;
    for (int32_t Line = 10; Line < Across - 10; ++Line) {
      SCOPED_TRACE((Vertical ? "column " : "row ") + std::to_string(Line));
      TBitmap Source(kSourceW, kSourceH);
      Source.Fill(0);
      for (int32_t Y = 0; Y < kSourceH; ++Y)
        for (int32_t X = 0; X < kSourceW; ++X)
          if ((Vertical ? X : Y) == Line) Source.SetPixel(X, Y, RGBPixel(255, 255, 255));
      TBitmap Out(kScaledW, kScaledH);
      ResampleImage(Source, Out);
      // Sum along the direction across the line, for each output line along it.
      const int32_t AlongCount = Vertical ? kScaledH : kScaledW;
      const int32_t AcrossCount = Vertical ? kScaledW : kScaledH;
      for (int32_t A = 0; A < AlongCount; ++A) {
        double Sum = 0;
        int32_t Peak = 0;
        for (int32_t B = 0; B < AcrossCount; ++B) {
          const int32_t G = Channel(Vertical ? Out.Pixel(B, A) : Out.Pixel(A, B), 1);
          Sum += G;
          Peak = std::max(Peak, G);
        }
        ASSERT_NEAR(Sum, Expected, Expected * 0.15) << "output line " << A;
        // At worst the line lies halfway between two output centres, each of
        // which sees it at half the tent's height.
        ASSERT_GE(Peak, 0.45 * Expected) << "output line " << A;
      }
    }
  }
}

// The working memory is kept between calls; a call after others of other
// sizes must give the same result as the first.
TEST(ResampleTest, CallsDoNotInfluenceEachOther) {
  const TBitmap A = NoisePicture(301, 203, 91);
  const TBitmap B = NoisePicture(53, 400, 92);
  const TSimdLevel Level = BestSimdLevel();
  const TBitmap First = Resampled(Level, A, 144, 97);
  (void)Resampled(Level, B, 300, 71);
  (void)Resampled(Level, A, 17, 900);
  const TBitmap Again = Resampled(Level, A, 144, 97);
  EXPECT_EQ(test::FirstDifference(Again, First), "");
}

}  // namespace
}  // namespace kinora
