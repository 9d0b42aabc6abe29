// The scanline rasterizer on tiny targets worked out by hand: which samples
// an edge leaves inside, coverage counts per pixel, styles sharing an edge,
// fill rules, masks and the coverage union, clipping and curves.

#include "media/swf/SwfRaster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace kinora::swf {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

// One colour; with SaysUniform false it is written out for every run, as a
// gradient's colours are.
class TSolid : public TSpanFiller {
 public:
  explicit TSolid(uint32_t Colour, bool SaysUniform = true) : FColour(Colour), FSaysUniform(SaysUniform) {}
  void Fill(int32_t, int32_t, int32_t Count, uint32_t* Out) const override { std::fill(Out, Out + Count, FColour); }
  bool Uniform(uint32_t& Colour) const override {
    Colour = FColour;
    return FSaysUniform;
  }

 private:
  uint32_t FColour;
  bool FSaysUniform;
};

// Opaque colours that tell where they were asked for: green = x, blue = y.
class TWhere : public TSpanFiller {
 public:
  struct TCall {
    int32_t X, Y, Count;
    bool operator==(const TCall&) const = default;
  };
  void Fill(int32_t X, int32_t Y, int32_t Count, uint32_t* Out) const override {
    Calls.push_back({X, Y, Count});
    for (int32_t I = 0; I < Count; ++I) Out[I] = At(X + I, Y);
  }
  static uint32_t At(int32_t X, int32_t Y) { return 0xFF000000u | uint32_t(X) << 8 | uint32_t(Y); }
  mutable std::vector<TCall> Calls;
};

struct TPoint {
  double X, Y;
};
using TPolygon = std::vector<TPoint>;

TPolygon Rect(double X0, double Y0, double X1, double Y1) { return {{X0, Y0}, {X1, Y0}, {X1, Y1}, {X0, Y1}}; }

void AddPolygon(TSwfRasterizer& R, const TPolygon& P, uint32_t Style) {
  for (size_t I = 0; I < P.size(); ++I) {
    const TPoint& A = P[I];
    const TPoint& B = P[(I + 1) % P.size()];
    R.AddLine(A.X, A.Y, B.X, B.Y, Style);
  }
}

struct TPixels {
  TPixels(int32_t W, int32_t H, uint32_t Background = 0) : Width(W), Height(H), Pixels(size_t(W) * H, Background) {}
  TRasterTarget Target() { return {Pixels.data(), Width, Height, Width}; }
  uint32_t At(int32_t X, int32_t Y) const { return Pixels[size_t(Y) * Width + X]; }
  uint32_t Alpha(int32_t X, int32_t Y) const { return At(X, Y) >> 24; }
  // One character a pixel, rows split by '|': '#' opaque, '.' untouched, '+' in between.
  std::string Map() const {
    std::string Out;
    for (int32_t Y = 0; Y < Height; ++Y) {
      if (Y) Out += '|';
      for (int32_t X = 0; X < Width; ++X) Out += Alpha(X, Y) == 255 ? '#' : Alpha(X, Y) == 0 ? '.' : '+';
    }
    return Out;
  }
  int32_t Width, Height;
  std::vector<uint32_t> Pixels;
};

struct TAlphaMask {
  TAlphaMask(int32_t W, int32_t H, uint8_t Value = 0) : Width(W), Height(H), Alpha(size_t(W) * H, Value) {}
  TRasterMask Mask() { return {Alpha.data(), Width, Height, Width}; }
  uint8_t At(int32_t X, int32_t Y) const { return Alpha[size_t(Y) * Width + X]; }
  int32_t Width, Height;
  std::vector<uint8_t> Alpha;
};

// Polygons each in its own style (1, 2, ...), drawn with Colours.
TPixels Draw(const std::vector<TPolygon>& Shapes, const std::vector<uint32_t>& Colours, int32_t W, int32_t H,
             TSwfQuality Quality, TFillRule Rule = TFillRule::EvenOdd, uint32_t Background = 0) {
  TSwfRasterizer R;
  for (size_t I = 0; I < Shapes.size(); ++I) AddPolygon(R, Shapes[I], uint32_t(I + 1));
  std::vector<TSolid> Solids;
  for (uint32_t C : Colours) Solids.emplace_back(C);
  std::vector<const TSpanFiller*> Fillers;
  for (const TSolid& S : Solids) Fillers.push_back(&S);
  TPixels Out(W, H, Background);
  R.Render(Out.Target(), Quality, Rule, Fillers);
  return Out;
}

double AreaOf(const TPixels& P) {
  double Sum = 0;
  for (uint32_t Pixel : P.Pixels) Sum += (Pixel >> 24) / 255.0;
  return Sum;
}

TEST(SwfRasterTest, SamplesPerSideFollowQuality) {
  EXPECT_EQ(SamplesPerSide(TSwfQuality::Low), 1);
  EXPECT_EQ(SamplesPerSide(TSwfQuality::Medium), 2);
  EXPECT_EQ(SamplesPerSide(TSwfQuality::High), 4);
  EXPECT_EQ(SamplesPerSide(TSwfQuality::Best), 4);
}

// At low quality a pixel is drawn exactly when its centre is inside; a centre
// on an edge belongs to the side right of (below) the edge.
TEST(SwfRasterTest, LowQualityDrawsPixelsWhoseCentreIsInside) {
  const struct {
    const char* Name;
    TPolygon Shape;
    const char* Want;
  } Cases[] = {
      {"edges on centres", Rect(0.5, 0.5, 2.5, 2.5), "##...|##...|.....|.....|....."},
      {"edges just past centres", Rect(0.6, 0.6, 2.6, 2.6), ".....|.##..|.##..|.....|....."},
      {"edges just before centres", Rect(0.4, 0.4, 2.4, 2.4), "##...|##...|.....|.....|....."},
      {"edges on pixel borders", Rect(1, 1, 3, 3), ".....|.##..|.##..|.....|....."},
      {"sliver between centres", Rect(0.6, 0, 1.4, 5), ".....|.....|.....|.....|....."},
      {"sliver over centres", Rect(0.5, 0, 0.9, 3.5), "#....|#....|#....|.....|....."},
      // x + y < 3: centres on the hypotenuse lie right of it, outside.
      {"triangle, right edge on centres", {{0, 0}, {4, 0}, {0, 4}}, "###..|##...|#....|.....|....."},
      // The two halves of a square cut along its diagonal take every
      // centre once: x < y, then x >= y.
      {"lower half of a diagonal cut", {{0, 0}, {4, 4}, {0, 4}}, ".....|#....|##...|###..|....."},
      {"upper half of a diagonal cut", {{0, 0}, {4, 0}, {4, 4}}, "####.|.###.|..##.|...#.|....."},
      // The same triangle given clockwise instead.
      {"wound the other way", {{0, 0}, {0, 4}, {4, 0}}, "###..|##...|#....|.....|....."},
  };
  for (const auto& C : Cases) {
    for (TFillRule Rule : {TFillRule::EvenOdd, TFillRule::NonZero})
      EXPECT_EQ(Draw({C.Shape}, {kWhite}, 5, 5, TSwfQuality::Low, Rule).Map(), C.Want) << C.Name;
  }
}

// Alphas of opaque white on transparent black equal the samples covered
// (rounded to 255ths); RenderCoverage counts the same samples.
TEST(SwfRasterTest, CoverageCountsSamplesOnTheGrid) {
  const struct {
    const char* Name;
    TSwfQuality Quality;
    TPolygon Shape;
    int32_t W, H;
    std::vector<uint8_t> Want;
  } Cases[] = {
      // Sample columns at 0.125, 0.375, ...: 3 of 4 columns at each end.
      {"high, x 0.25..2.75", TSwfQuality::High, Rect(0.25, 0, 2.75, 1), 3, 1, {191, 255, 191}},
      // Columns at 0.25 and 0.75: the one on the left edge is in, the one on
      // the right edge (2.75) out.
      {"medium, x 0.25..2.75", TSwfQuality::Medium, Rect(0.25, 0, 2.75, 1), 3, 1, {255, 255, 128}},
      {"low, x 0.25..2.75", TSwfQuality::Low, Rect(0.25, 0, 2.75, 1), 3, 1, {255, 255, 255}},
      {"medium, y 0.25..0.75", TSwfQuality::Medium, Rect(0, 0.25, 1, 0.75), 1, 1, {128}},
      {"high, 3 x 3 samples a pixel", TSwfQuality::High, Rect(0.25, 0.25, 1.75, 1.75), 2, 2, {143, 143, 143, 143}},
      {"high, two columns of a pixel", TSwfQuality::High, Rect(0.3, 0, 0.7, 1), 1, 1, {128}},
      {"best as high", TSwfQuality::Best, Rect(0.25, 0, 2.75, 1), 3, 1, {191, 255, 191}},
      // i + j < 3 of the 4 x 4 samples: 6; the 4 on the hypotenuse are not.
      {"high, triangle through samples", TSwfQuality::High, {{0, 0}, {1, 0}, {0, 1}}, 1, 1, {96}},
      {"high, the other half", TSwfQuality::High, {{1, 0}, {1, 1}, {0, 1}}, 1, 1, {159}},
      {"medium, triangle through samples", TSwfQuality::Medium, {{0, 0}, {1, 0}, {0, 1}}, 1, 1, {64}},
  };
  for (const auto& C : Cases) {
    const TPixels Got = Draw({C.Shape}, {kWhite}, C.W, C.H, C.Quality);
    TSwfRasterizer R;
    AddPolygon(R, C.Shape, 1);
    TAlphaMask Coverage(C.W, C.H);
    R.RenderCoverage(Coverage.Mask(), C.Quality, TFillRule::NonZero);
    for (int32_t I = 0; I < C.W * C.H; ++I) {
      EXPECT_EQ(Got.Pixels[I] >> 24, C.Want[I]) << C.Name << ", pixel " << I;
      EXPECT_EQ(Got.Pixels[I] & 0xFF, C.Want[I]) << C.Name << ", pixel " << I;
      EXPECT_EQ(Coverage.Alpha[I], C.Want[I]) << C.Name << ", coverage of pixel " << I;
    }
  }
}

// Red above a slanted cut, blue below it, on green: every sample of the cut's
// pixels goes to one of them, so no green shows through and alpha stays full.
TEST(SwfRasterTest, StylesSharingAnEdgeLeaveNoSeam) {
  const TPolygon Above = {{0, 0}, {8, 0}, {8, 6.1}, {0, 1.3}};
  const TPolygon Below = {{0, 1.3}, {8, 6.1}, {8, 8}, {0, 8}};
  for (TSwfQuality Quality : {TSwfQuality::Low, TSwfQuality::Medium, TSwfQuality::High}) {
    for (bool BlueFirst : {false, true}) {
      const TPixels P = BlueFirst ? Draw({Below, Above}, {kBlue, kRed}, 8, 8, Quality, TFillRule::EvenOdd, kGreen)
                                  : Draw({Above, Below}, {kRed, kBlue}, 8, 8, Quality, TFillRule::EvenOdd, kGreen);
      int Mixed = 0;
      for (int32_t Y = 0; Y < 8; ++Y) {
        for (int32_t X = 0; X < 8; ++X) {
          const uint32_t C = P.At(X, Y), Red = (C >> 16) & 0xFF, Blue = C & 0xFF;
          EXPECT_EQ(C >> 24, 255u) << int(Quality) << " at " << X << "," << Y;
          EXPECT_EQ((C >> 8) & 0xFF, 0u) << int(Quality) << " at " << X << "," << Y;
          EXPECT_NEAR(Red + Blue, 255.0, 1.0) << int(Quality) << " at " << X << "," << Y;
          Mixed += Red != 0 && Blue != 0;
        }
      }
      if (Quality != TSwfQuality::Low) {
        EXPECT_GE(Mixed, 4) << int(Quality);
      }
    }
  }
}

TEST(SwfRasterTest, FillRulesDecideOverlaps) {
  // A pentagram around pixel (10, 10): its middle is wound twice.
  TPolygon Star;
  for (int I = 0; I < 5; ++I) {
    const double Angle = -std::numbers::pi / 2 + I * 4 * std::numbers::pi / 5;
    Star.push_back({10.5 + 10 * std::cos(Angle), 10.5 + 10 * std::sin(Angle)});
  }
  const TPolygon A = Rect(1, 1, 5, 5), B = Rect(3, 3, 7, 7);
  const TPolygon BReversed(B.rbegin(), B.rend());
  const struct {
    TFillRule Rule;
    bool StarMiddle, SameWayOverlap, OppositeOverlap;
  } Cases[] = {
      {TFillRule::EvenOdd, false, false, false},
      {TFillRule::NonZero, true, true, false},
  };
  for (const auto& C : Cases) {
    TSwfRasterizer R;
    AddPolygon(R, Star, 1);
    TPixels P(21, 21);
    TSolid White(kWhite);
    const TSpanFiller* Fillers[] = {&White};
    R.Render(P.Target(), TSwfQuality::Low, C.Rule, Fillers);
    EXPECT_EQ(P.Alpha(10, 10), C.StarMiddle ? 255u : 0u) << int(C.Rule);
    EXPECT_EQ(P.Alpha(10, 2), 255u) << "a point of the star, rule " << int(C.Rule);
    EXPECT_EQ(P.Alpha(0, 0), 0u);

    for (bool Reversed : {false, true}) {
      TSwfRasterizer Two;
      AddPolygon(Two, A, 1);
      AddPolygon(Two, Reversed ? BReversed : B, 1);
      TPixels Q(8, 8);
      Two.Render(Q.Target(), TSwfQuality::Low, C.Rule, Fillers);
      const bool Overlap = Reversed ? C.OppositeOverlap : C.SameWayOverlap;
      EXPECT_EQ(Q.Alpha(2, 2), 255u) << int(C.Rule) << Reversed;
      EXPECT_EQ(Q.Alpha(6, 6), 255u) << int(C.Rule) << Reversed;
      EXPECT_EQ(Q.Alpha(4, 4), Overlap ? 255u : 0u) << int(C.Rule) << Reversed;
    }
  }
}

// Style 1 under the whole square, 2 over its right half, 3 over the middle,
// given out of order; each style keeps its own winding, so even-odd does not
// cut holes where different styles overlap.
TEST(SwfRasterTest, HighestStyleTakesSharedSamples) {
  for (TFillRule Rule : {TFillRule::EvenOdd, TFillRule::NonZero}) {
    TSwfRasterizer R;
    AddPolygon(R, Rect(2, 2, 4, 4), 3);
    AddPolygon(R, Rect(0, 0, 6, 6), 1);
    AddPolygon(R, Rect(3, 0, 6, 6), 2);
    TSolid Red(kRed), Green(kGreen), Blue(kBlue);
    const TSpanFiller* Fillers[] = {&Red, &Green, &Blue};
    TPixels P(6, 6);
    R.Render(P.Target(), TSwfQuality::Low, Rule, Fillers);
    EXPECT_EQ(P.At(1, 1), kRed);
    EXPECT_EQ(P.At(2, 2), kBlue);
    EXPECT_EQ(P.At(3, 3), kBlue);
    EXPECT_EQ(P.At(4, 4), kGreen);
    EXPECT_EQ(P.At(5, 0), kGreen);
    EXPECT_EQ(P.At(1, 5), kRed);

    // A style without a filler still takes its samples: the background shows.
    const TSpanFiller* WithHole[] = {&Red, nullptr, &Blue};
    TPixels Q(6, 6, kWhite);
    R.Render(Q.Target(), TSwfQuality::Low, Rule, WithHole);
    EXPECT_EQ(Q.At(1, 1), kRed);
    EXPECT_EQ(Q.At(4, 4), kWhite);
    EXPECT_EQ(Q.At(3, 3), kBlue);
    // So does a style past the end of the fillers.
    const TSpanFiller* Short[] = {&Red};
    TPixels S(6, 6, kWhite);
    R.Render(S.Target(), TSwfQuality::Low, Rule, Short);
    EXPECT_EQ(S.At(1, 1), kRed);
    EXPECT_EQ(S.At(2, 2), kWhite);
    EXPECT_EQ(S.At(4, 4), kWhite);
  }
}

// Forty nested squares, square k (1-based) covering [k - 1, 81 - k): with
// the higher styles inside, each ring shows its own style; with them
// outside, the outermost square's style takes every pixel.
TEST(SwfRasterTest, DeepStacksOfStylesKeepTheHighest) {
  std::vector<TSolid> Solids;
  for (uint32_t Style = 1; Style <= 40; ++Style) Solids.emplace_back(0xFF000000u | Style);
  std::vector<const TSpanFiller*> Fillers;
  for (const TSolid& S : Solids) Fillers.push_back(&S);
  for (bool HigherInside : {true, false}) {
    for (TFillRule Rule : {TFillRule::EvenOdd, TFillRule::NonZero}) {
      TSwfRasterizer R;
      for (int K = 1; K <= 40; ++K) AddPolygon(R, Rect(K - 1, K - 1, 81 - K, 81 - K), HigherInside ? K : 41 - K);
      TPixels P(80, 80);
      R.Render(P.Target(), TSwfQuality::Low, Rule, Fillers);
      int Wrong = 0;
      for (int32_t Y = 0; Y < 80; ++Y) {
        for (int32_t X = 0; X < 80; ++X) {
          const uint32_t Ring = uint32_t(std::min({X, Y, 79 - X, 79 - Y}) + 1);
          Wrong += P.At(X, Y) != (0xFF000000u | (HigherInside ? Ring : 40u));
        }
      }
      EXPECT_EQ(Wrong, 0) << HigherInside << int(Rule);
    }
  }
}

// Half-transparent red (premultiplied 0x80800000) laid over opaque blue, on a
// whole pixel and on a pixel it covers half of (8 of 16 samples).
// Half-transparent red (premultiplied 0x80800000) laid over opaque blue, on a
// whole pixel and on a pixel it covers half of (8 of 16 samples), whether the
// colour comes uniform, written out per run, or through a mask that keeps all.
TEST(SwfRasterTest, TranslucentColoursBlendOverTheTarget) {
  const struct {
    const char* Name;
    bool Uniform, FullMask;
  } Cases[] = {{"uniform", true, false}, {"per run", false, false}, {"full mask", true, true}};
  for (const auto& C : Cases) {
    TSwfRasterizer R;
    AddPolygon(R, Rect(0, 0, 1.5, 1), 1);
    TSolid Red(0x80800000, C.Uniform);
    const TSpanFiller* Fillers[] = {&Red};
    TAlphaMask Full(2, 1, 255);
    const TRasterMask Mask = Full.Mask();
    TPixels P(2, 1, kBlue), Q(2, 1);
    R.Render(P.Target(), TSwfQuality::High, TFillRule::NonZero, Fillers, C.FullMask ? &Mask : nullptr);
    R.Render(Q.Target(), TSwfQuality::High, TFillRule::NonZero, Fillers, C.FullMask ? &Mask : nullptr);
    EXPECT_EQ(P.At(0, 0), 0xFF80007Fu) << C.Name;
    EXPECT_EQ(P.At(1, 0), 0xFF4000BFu) << C.Name;
    // Over transparent black nothing but the colour's own share is left.
    EXPECT_EQ(Q.At(0, 0), 0x80800000u) << C.Name;
    EXPECT_EQ(Q.At(1, 0), 0x40400000u) << C.Name;

    // Red above its alpha (not validly premultiplied, as a broken movie may
    // give) saturates instead of spilling into its neighbours.
    TSolid Bad(0x80FF0000, C.Uniform);
    const TSpanFiller* BadFillers[] = {&Bad};
    TPixels White(2, 1, kWhite);
    R.Render(White.Target(), TSwfQuality::High, TFillRule::NonZero, BadFillers, C.FullMask ? &Mask : nullptr);
    EXPECT_EQ(White.At(0, 0), 0xFFFF7F7Fu) << C.Name << std::hex << " got " << White.At(0, 0);
    EXPECT_EQ(White.At(1, 0), 0xFFFFBFBFu) << C.Name << std::hex << " got " << White.At(1, 0);
  }
}

// Colours are asked for once per run of covered pixels, at the run's own
// row and columns, and land where they were asked for.
TEST(SwfRasterTest, FillerIsAskedOncePerRun) {
  struct TPixel {
    int32_t X, Y;
    uint32_t Colour;
  };
  const struct {
    TSwfQuality Quality;
    TPolygon Shape;
    std::vector<TWhere::TCall> Want;
    // Pixels covered in part, half of the filler's colour; the rest of each
    // run is the filler's colour itself.
    std::vector<TPixel> Partial;
  } Cases[] = {
      {TSwfQuality::Low, Rect(1, 1, 5, 3), {{1, 1, 4}, {1, 2, 4}}, {}},
      {TSwfQuality::High,
       Rect(0.5, 1, 5.5, 3),
       {{0, 1, 6}, {0, 2, 6}},
       {{0, 1, 0x80000001}, {5, 1, 0x80000301}, {0, 2, 0x80000001}, {5, 2, 0x80000301}}},
      // Two pieces of one style on a row: two runs.
      {TSwfQuality::Low,
       {{0, 0}, {2, 0}, {2, 1}, {4, 1}, {4, 0}, {6, 0}, {6, 2}, {0, 2}},
       {{0, 0, 2}, {4, 0, 2}, {0, 1, 6}},
       {}},
  };
  for (const auto& C : Cases) {
    TSwfRasterizer R;
    AddPolygon(R, C.Shape, 1);
    TWhere Where;
    const TSpanFiller* Fillers[] = {&Where};
    TPixels P(6, 4);
    R.Render(P.Target(), C.Quality, TFillRule::NonZero, Fillers);
    EXPECT_EQ(Where.Calls, C.Want);
    for (const TWhere::TCall& Call : C.Want) {
      for (int32_t X = Call.X; X < Call.X + Call.Count; ++X) {
        uint32_t Want = TWhere::At(X, Call.Y);
        for (const TPixel& Part : C.Partial)
          if (Part.X == X && Part.Y == Call.Y) Want = Part.Colour;
        EXPECT_EQ(P.At(X, Call.Y), Want) << std::hex << X << "," << Call.Y << " got " << P.At(X, Call.Y);
      }
    }
  }
}

TEST(SwfRasterTest, MaskScalesCoverage) {
  const struct {
    const char* Name;
    uint8_t Mask;
    TPolygon Shape;
    uint32_t Background, Want;
  } Cases[] = {
      {"whole pixel, half mask", 128, Rect(0, 0, 1, 1), 0, 0x80808080},
      {"whole pixel, no mask", 0, Rect(0, 0, 1, 1), kBlue, kBlue},
      {"whole pixel, full mask", 255, Rect(0, 0, 1, 1), kBlue, kWhite},
      // 12 of 16 samples times 128 / 255.
      {"three quarters, half mask", 128, Rect(0.25, 0, 1, 1), 0, 0x60606060},
      {"half mask over blue", 128, Rect(0, 0, 1, 1), kBlue, 0xFF8080FF},
  };
  for (const auto& C : Cases) {
    TSwfRasterizer R;
    AddPolygon(R, C.Shape, 1);
    TSolid White(kWhite);
    const TSpanFiller* Fillers[] = {&White};
    TPixels P(1, 1, C.Background);
    TAlphaMask M(1, 1, C.Mask);
    const TRasterMask Mask = M.Mask();
    R.Render(P.Target(), TSwfQuality::High, TFillRule::NonZero, Fillers, &Mask);
    EXPECT_EQ(P.At(0, 0), C.Want) << C.Name << std::hex << " got " << P.At(0, 0);
  }

  // A mask narrower than the target leaves the rest alone.
  TSwfRasterizer R;
  AddPolygon(R, Rect(0, 0, 3, 1), 1);
  TSolid White(kWhite);
  const TSpanFiller* Fillers[] = {&White};
  TPixels P(3, 1);
  TAlphaMask M(2, 1, 255);
  const TRasterMask Mask = M.Mask();
  R.Render(P.Target(), TSwfQuality::Low, TFillRule::NonZero, Fillers, &Mask);
  EXPECT_EQ(P.Map(), "##.");
}

// out = out + c - out * c / 255 over the union of every style.
TEST(SwfRasterTest, RenderCoverageAddsTheUnionOfStyles) {
  TSwfRasterizer R;
  // Pixel 0: two styles meeting at x = 0.75 (12 + 4 samples); pixel 1: two
  // overlapping styles; pixel 2: half covered; pixel 3: nothing.
  AddPolygon(R, Rect(0, 0, 0.75, 1), 1);
  AddPolygon(R, Rect(0.75, 0, 1.5, 1), 2);
  AddPolygon(R, Rect(1.25, 0, 2.5, 1), 3);
  const struct {
    const char* Name;
    uint8_t Start;
    bool Masked;
    std::vector<uint8_t> Want;
  } Cases[] = {
      {"on empty", 0, false, {255, 255, 128, 0}},
      {"on half", 128, false, {255, 255, 192, 128}},
      {"on empty through a half mask", 0, true, {128, 128, 64, 0}},
  };
  for (const auto& C : Cases) {
    TAlphaMask Out(4, 1, C.Start);
    TAlphaMask Half(4, 1, 128);
    const TRasterMask Mask = Half.Mask();
    R.RenderCoverage(Out.Mask(), TSwfQuality::High, TFillRule::EvenOdd, C.Masked ? &Mask : nullptr);
    EXPECT_EQ(Out.Alpha, C.Want) << C.Name;
  }
}

TEST(SwfRasterTest, ShapesOutsideTheTargetAreClipped) {
  const double Huge = 1e300, Inf = std::numeric_limits<double>::infinity(),
               NaN = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* Name;
    std::vector<TPolygon> Shapes;
    const char* Want;
    const char* WantHigh;  // nullptr: as at low quality
  } Cases[] = {
      {"above and left", {Rect(-5, -5, 3, 3)}, "###.|###.|###.|....", nullptr},
      {"above and right", {Rect(2, -1, 100, 2)}, "..##|..##|....|....", nullptr},
      {"below and left", {Rect(-100, 3, 1, 100)}, "....|....|....|#...", nullptr},
      {"wholly outside",
       {Rect(-9, 0, -1, 4), Rect(5, 0, 9, 4), Rect(0, -9, 4, -1), Rect(0, 4.6, 4, 9)},
       "....|....|....|....",
       nullptr},
      // x < y, the diagonal cut from 1e9 pixels away.
      {"far diagonal", {{{-1e9, -1e9}, {1e9, 1e9}, {-1e9, 1e9}}}, "....|#...|##..|###.", "+...|#+..|##+.|###+"},
      // x >= 2y - 2, leaving through the left side and the right one.
      {"slanted out through both sides", {{{-2, 0}, {6, 0}, {6, 4}}}, "####|.###|...#|....", "####|++##|..++|...."},
      {"huge", {Rect(-Huge, -Huge, Huge, Huge)}, "####|####|####|####", nullptr},
      {"largest doubles", {Rect(-1.7e308, -1.7e308, 1.7e308, 1.7e308)}, "####|####|####|####", nullptr},
      // Edges that are not finite are dropped; the rest still draws.
      {"not finite", {Rect(1, 1, 2, 2), {{0, 0}, {NaN, 3}, {Inf, -Inf}}}, "....|.#..|....|....", nullptr},
  };
  for (const auto& C : Cases) {
    const std::vector<uint32_t> Colours(C.Shapes.size(), kWhite);
    EXPECT_EQ(Draw(C.Shapes, Colours, 4, 4, TSwfQuality::Low).Map(), C.Want) << C.Name;
    EXPECT_EQ(Draw(C.Shapes, Colours, 4, 4, TSwfQuality::High).Map(), C.WantHigh ? C.WantHigh : C.Want) << C.Name;
  }

  TSwfRasterizer R;
  R.AddLine(NaN, 0, 1, 1, 1);
  R.AddLine(0, Inf, 1, 1, 1);
  R.AddQuad(0, 0, NaN, 1, 2, 2, 1);
  R.AddQuad(0, 0, 1, 1, -Inf, 2, 1);
  R.AddLine(0, 0, 1, 1, 0);
  R.AddLine(0, 1, 5, 1, 1);
  EXPECT_TRUE(R.Empty()) << "non-finite, style 0 and horizontal edges are dropped";

  // A target with no pixels draws nothing and does not touch its pointer.
  AddPolygon(R, Rect(0, 0, 4, 4), 1);
  TSolid White(kWhite);
  const TSpanFiller* Fillers[] = {&White};
  R.Render({nullptr, 0, 0, 0}, TSwfQuality::High, TFillRule::NonZero, Fillers);
  R.RenderCoverage({nullptr, 0, 0, 0}, TSwfQuality::High, TFillRule::NonZero);
}

// A circle of 16 quadratic arcs (control points where the tangents meet)
// strays from the true circle by 0.02% of its radius.
void CircleArcs(TSwfRasterizer& R, double CX, double CY, double Radius, uint32_t Style) {
  const int Arcs = 16;
  const double Step = 2 * std::numbers::pi / Arcs, Reach = Radius / std::cos(Step / 2);
  for (int I = 0; I < Arcs; ++I) {
    const double A0 = I * Step, A1 = A0 + Step, AM = A0 + Step / 2;
    R.AddQuad(CX + Radius * std::cos(A0), CY + Radius * std::sin(A0), CX + Reach * std::cos(AM),
              CY + Reach * std::sin(AM), CX + Radius * std::cos(A1), CY + Radius * std::sin(A1), Style);
  }
}

TEST(SwfRasterTest, CurvesAndManyEdgesKeepTheirArea) {
  const double Radius = 30, Circle = std::numbers::pi * Radius * Radius;
  TSolid White(kWhite);
  const TSpanFiller* Fillers[] = {&White};
  // Flattening within 0.05 pixels loses about 0.2% of this circle's area;
  // sampling adds its own error, most at low quality.
  const struct {
    TSwfQuality Quality;
    double Tolerance;  // of the area
  } Cases[] = {{TSwfQuality::Low, 0.01}, {TSwfQuality::Medium, 0.004}, {TSwfQuality::High, 0.003}};
  for (const auto& C : Cases) {
    TSwfRasterizer Arcs;
    CircleArcs(Arcs, 32.3, 31.8, Radius, 1);
    TPixels P(64, 64);
    Arcs.Render(P.Target(), C.Quality, TFillRule::NonZero, Fillers);
    EXPECT_NEAR(AreaOf(P), Circle, C.Tolerance * Circle) << "arcs, quality " << int(C.Quality);

    TSwfRasterizer Polygon;
    TPolygon Many;
    for (int I = 0; I < 20000; ++I) {
      const double A = 2 * std::numbers::pi * I / 20000;
      Many.push_back({32.3 + Radius * std::cos(A), 31.8 + Radius * std::sin(A)});
    }
    AddPolygon(Polygon, Many, 1);
    TPixels Q(64, 64);
    Polygon.Render(Q.Target(), C.Quality, TFillRule::EvenOdd, Fillers);
    EXPECT_NEAR(AreaOf(Q), Circle, C.Tolerance * Circle) << "20000 edges, quality " << int(C.Quality);
  }

  // A parabola's segment is 2/3 of the triangle of its end and control points.
  TSwfRasterizer Segment;
  Segment.AddQuad(2, 20, 18, -12, 34, 20, 1);
  Segment.AddLine(34, 20, 2, 20, 1);
  TPixels S(40, 24);
  Segment.Render(S.Target(), TSwfQuality::High, TFillRule::EvenOdd, Fillers);
  EXPECT_NEAR(AreaOf(S), 2.0 / 3 * (32 * 32 / 2), 0.01 * 341.3);

  // Degenerate curves: control on an end, on the chord, all three points
  // the same; the square comes out as if drawn with lines.
  TSwfRasterizer Lines, Curves;
  AddPolygon(Lines, Rect(1.3, 1.3, 5.6, 5.2), 1);
  Curves.AddQuad(1.3, 1.3, 1.3, 1.3, 5.6, 1.3, 1);
  Curves.AddQuad(5.6, 1.3, 5.6, 3, 5.6, 5.2, 1);
  Curves.AddQuad(5.6, 5.2, 1.3, 5.2, 1.3, 5.2, 1);
  Curves.AddQuad(1.3, 5.2, 1.3, 5.2, 1.3, 1.3, 1);
  Curves.AddQuad(3, 3, 3, 3, 3, 3, 1);
  TPixels FromLines(7, 7), FromCurves(7, 7);
  Lines.Render(FromLines.Target(), TSwfQuality::High, TFillRule::EvenOdd, Fillers);
  Curves.Render(FromCurves.Target(), TSwfQuality::High, TFillRule::EvenOdd, Fillers);
  EXPECT_EQ(FromCurves.Pixels, FromLines.Pixels);
}

// The buffers kept between passes carry nothing over: a rasterizer that
// drew something else before draws the same pixels as a new one.
TEST(SwfRasterTest, PassesDoNotLeakIntoEachOther) {
  const std::vector<TPolygon> First = {Rect(0, 0, 9.5, 9.5), {{1, 1}, {30, 2}, {2, 30}}, Rect(3.2, 0, 3.7, 12)};
  const std::vector<TPolygon> Second = {{{0.5, 0.5}, {7.25, 3}, {3, 7.25}}, Rect(2, 2, 2.6, 2.6)};
  TSolid Red(kRed), Green(kGreen), Blue(0x80000080);
  const TSpanFiller* Fillers[] = {&Red, &Green, &Blue};
  for (TSwfQuality Quality : {TSwfQuality::Low, TSwfQuality::Medium, TSwfQuality::High}) {
    TSwfRasterizer Used;
    for (size_t I = 0; I < First.size(); ++I) AddPolygon(Used, First[I], uint32_t(I + 1));
    TPixels Wide(16, 16);
    Used.Render(Wide.Target(), Quality, TFillRule::EvenOdd, Fillers);
    Used.Reset();
    EXPECT_TRUE(Used.Empty());
    TSwfRasterizer Fresh;
    for (size_t I = 0; I < Second.size(); ++I) {
      AddPolygon(Used, Second[I], uint32_t(I + 1));
      AddPolygon(Fresh, Second[I], uint32_t(I + 1));
    }
    TPixels A(8, 8, kWhite), B(8, 8, kWhite);
    Used.Render(A.Target(), Quality, TFillRule::NonZero, Fillers);
    Fresh.Render(B.Target(), Quality, TFillRule::NonZero, Fillers);
    EXPECT_EQ(A.Pixels, B.Pixels) << int(Quality);
    // Nor does a pass drawn again.
    TPixels Again(8, 8, kWhite);
    Used.Render(Again.Target(), Quality, TFillRule::NonZero, Fillers);
    EXPECT_EQ(Again.Pixels, A.Pixels) << int(Quality);
  }
}

}  // namespace
}  // namespace kinora::swf
