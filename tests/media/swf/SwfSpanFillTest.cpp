// The span fillers: colour transforms rounded as the movie format's player
// rounds them, gradients at hand-worked pixels, bitmaps sampled inside and
// beyond their edges, and the fixture movies' gradient and bitmap probes.

#include "media/swf/SwfSpanFill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "media/swf/SwfParser.h"

namespace kinora::swf {
namespace {

constexpr double kTwips = 20;

uint32_t Argb(uint32_t A, uint32_t R, uint32_t G, uint32_t B) { return A << 24 | R << 16 | G << 8 | B; }
int Alpha(uint32_t P) { return static_cast<int>(P >> 24); }
int Red(uint32_t P) { return static_cast<int>((P >> 16) & 0xFF); }
int Green(uint32_t P) { return static_cast<int>((P >> 8) & 0xFF); }
int Blue(uint32_t P) { return static_cast<int>(P & 0xFF); }

testing::AssertionResult Near(uint32_t Got, uint32_t Want, int Tolerance) {
  const int D = std::max({std::abs(Alpha(Got) - Alpha(Want)), std::abs(Red(Got) - Red(Want)),
                          std::abs(Green(Got) - Green(Want)), std::abs(Blue(Got) - Blue(Want))});
  if (D <= Tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "got argb(" << Alpha(Got) << "," << Red(Got) << "," << Green(Got) << ","
                                     << Blue(Got) << ") want argb(" << Alpha(Want) << "," << Red(Want) << ","
                                     << Green(Want) << "," << Blue(Want) << ") within " << Tolerance;
}

uint32_t At(const TSpanFiller& Filler, int32_t X, int32_t Y) {
  uint32_t P = 0xDEADBEEF;
  Filler.Fill(X, Y, 1, &P);
  return P;
}

// Shape twips to device pixels.
TSwfMatrix Twips() {
  TSwfMatrix M;
  M.ScaleX = M.ScaleY = 1 / kTwips;
  return M;
}

// As Twips, moved half a pixel so that the centre of pixel (x, y) shows the
// shape's point (x, y) in pixels: hand-worked positions stay whole numbers.
TSwfMatrix CentredTwips() {
  TSwfMatrix M = Twips();
  M.TranslateX = M.TranslateY = 0.5;
  return M;
}

TSwfColorTransform Tint(double RMul, int32_t RAdd) {
  TSwfColorTransform Cx;
  Cx.RMul = RMul;
  Cx.RAdd = RAdd;
  return Cx;
}

TSwfColorTransform Fade(double AMul, int32_t AAdd = 0) {
  TSwfColorTransform Cx;
  Cx.AMul = AMul;
  Cx.AAdd = AAdd;
  return Cx;
}

const TBitmapLookup kNoBitmaps = [](uint16_t) -> const TSwfBitmap* { return nullptr; };

std::unique_ptr<TSpanFiller> Make(const TSwfFillStyle& Style, const TSwfMatrix& ToDevice = CentredTwips(),
                                  const TSwfColorTransform& Cx = {}, TSwfQuality Quality = TSwfQuality::High,
                                  const TBitmapLookup& Bitmaps = kNoBitmaps) {
  return MakeSpanFiller(Style, ToDevice, Cx, Quality, Bitmaps);
}

using TStops = std::vector<TSwfGradientStop>;

const TStops kBlackToRed = {{0, {0, 0, 0, 255}}, {255, {255, 0, 0, 255}}};

// A linear gradient whose square spans shape pixels X0..X1 horizontally.
TSwfFillStyle LinearAcross(double X0, double X1, TStops Stops, uint8_t Spread = 0) {
  TSwfFillStyle S;
  S.Kind = TSwfFillKind::LinearGradient;
  S.Matrix.ScaleX = S.Matrix.ScaleY = (X1 - X0) * kTwips / 32768;
  S.Matrix.TranslateX = (X0 + X1) / 2 * kTwips;
  S.Gradient.Stops = std::move(Stops);
  S.Gradient.SpreadMode = Spread;
  return S;
}

// A radial or focal gradient whose circle has the given centre and radius in
// shape pixels.
TSwfFillStyle CircleAt(double CX, double CY, double Radius, TStops Stops, uint8_t Spread = 0,
                       std::optional<double> Focus = {}) {
  TSwfFillStyle S;
  S.Kind = Focus ? TSwfFillKind::FocalGradient : TSwfFillKind::RadialGradient;
  S.Matrix.ScaleX = S.Matrix.ScaleY = Radius * kTwips / 16384;
  S.Matrix.TranslateX = CX * kTwips;
  S.Matrix.TranslateY = CY * kTwips;
  S.Gradient.Stops = std::move(Stops);
  S.Gradient.SpreadMode = Spread;
  S.Gradient.FocalPoint = Focus.value_or(0);
  return S;
}

// --- Colour transforms ---------------------------------------------------

struct TTransformCase {
  const char* What;
  TSwfColor Color;
  TSwfColorTransform Cx;
  uint32_t Want;
};

TSwfColorTransform With(TSwfColorTransform Cx, void (*Edit)(TSwfColorTransform&)) {
  Edit(Cx);
  return Cx;
}

const TTransformCase kTransformCases[] = {
    {"identity", {10, 20, 30, 255}, {}, Argb(255, 10, 20, 30)},
    {"255 * 128/256 truncates to 127", {255, 0, 0, 255}, Tint(0.5, 0), Argb(255, 127, 0, 0)},
    {"1 * 128/256 truncates to 0", {1, 0, 0, 255}, Tint(0.5, 0), Argb(255, 0, 0, 0)},
    {"200 * 384/256 clamps at 255", {200, 0, 0, 255}, Tint(1.5, 0), Argb(255, 255, 0, 0)},
    {"inverted: 55 * -1 + 255", {55, 0, 0, 255}, Tint(-1, 255), Argb(255, 200, 0, 0)},
    {"negative product floors: 3 * -128/256 = -1.5 -> -2, + 10", {3, 0, 0, 255}, Tint(-0.5, 10), Argb(255, 8, 0, 0)},
    {"product of two multipliers: 255 * 96/256 = 95.6 -> 95",
     {255, 0, 0, 255},
     Tint(0.75 * 0.5, 0),
     Argb(255, 95, 0, 0)},
    {"add clamps at 255", {250, 0, 0, 255}, Tint(1, 20), Argb(255, 255, 0, 0)},
    {"add clamps at 0: 101 * 192/256 = 75.75 -> 75, - 80",
     {0, 101, 101, 255},
     With({}, [](TSwfColorTransform& C) { C.GMul = C.BMul = 0.75, C.GAdd = -80; }),
     Argb(255, 0, 0, 75)},
    {"alpha 255 * 128/256 = 127, then premultiplied (rounded)", {200, 100, 50, 255}, Fade(0.5), Argb(127, 100, 50, 25)},
    {"alpha inverted to 0: nothing left", {200, 100, 50, 255}, Fade(-1, 255), 0},
    {"premultiplied rounds to nearest: 3 * 128/255 = 1.506", {3, 255, 0, 128}, {}, Argb(128, 2, 128, 0)},
};

TEST(SwfSpanFillTest, ColourTransformTruncatesAsThePlayerDoes) {
  for (const TTransformCase& Case : kTransformCases) {
    SCOPED_TRACE(Case.What);
    EXPECT_EQ(PremultipliedColor(Case.Color, Case.Cx), Case.Want);

    // Solid and gradient fills go through the same arithmetic.
    TSwfFillStyle Solid;
    Solid.Color = Case.Color;
    const auto SolidFiller = Make(Solid, Twips(), Case.Cx);
    ASSERT_NE(SolidFiller, nullptr);
    uint32_t Colour = 0;
    EXPECT_TRUE(SolidFiller->Uniform(Colour));
    EXPECT_EQ(Colour, Case.Want);
    EXPECT_EQ(At(*SolidFiller, 3, 4), Case.Want);

    const auto Gradient = Make(LinearAcross(0, 100, {{0, Case.Color}, {255, Case.Color}}), Twips(), Case.Cx);
    ASSERT_NE(Gradient, nullptr);
    EXPECT_EQ(At(*Gradient, 50, 0), Case.Want);
  }
}

// An opaque bitmap pixel unpremultiplies exactly, so a bitmap fill gives the
// same colours as a solid one.
TEST(SwfSpanFillTest, BitmapPixelsTakeTheSameColourTransform) {
  for (const TTransformCase& Case : kTransformCases) {
    if (Case.Color.A != 255) continue;
    SCOPED_TRACE(Case.What);
    TSwfBitmap Bitmap{1, 1, 1, {Argb(255, Case.Color.R, Case.Color.G, Case.Color.B)}};
    TSwfFillStyle Style;
    Style.Kind = TSwfFillKind::RepeatingBitmap;
    Style.BitmapId = 1;
    Style.Matrix.ScaleX = Style.Matrix.ScaleY = kTwips;
    const auto Filler = Make(Style, Twips(), Case.Cx, TSwfQuality::Best, [&](uint16_t) { return &Bitmap; });
    ASSERT_NE(Filler, nullptr);
    EXPECT_EQ(At(*Filler, 0, 0), Case.Want);
  }
}

// --- Gradients -----------------------------------------------------------

struct TRampCase {
  uint8_t Spread;
  int32_t X;
  int Want;  // red, which equals the ramp's index for kBlackToRed
};

// Across pixels 0..100 with no half-pixel shift: pixel x is sampled at its
// centre, t = (x + 0.5) / 100, and reads the ramp at round(t * 255).
TEST(SwfSpanFillTest, LinearGradientSamplesPixelCentresInEverySpreadMode) {
  const TRampCase Cases[] = {
      {0, 0, 1},   {0, 24, 62},   {0, 99, 254},  {0, -10, 0},   {0, 150, 255},  // pad
      {1, 24, 62}, {1, 150, 126}, {1, -30, 75},  {1, 100, 254}, {1, 250, 129},  // reflect
      {2, 24, 62}, {2, 150, 129}, {2, -30, 180}, {2, 100, 1},   {2, 99, 254},   // repeat
  };
  for (const TRampCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << "spread " << int(Case.Spread) << " x " << Case.X);
    const auto Filler = Make(LinearAcross(0, 100, kBlackToRed, Case.Spread), Twips());
    ASSERT_NE(Filler, nullptr);
    for (int32_t Y : {-40, 7, 300}) EXPECT_EQ(At(*Filler, Case.X, Y), Argb(255, Case.Want, 0, 0));
  }
}

TEST(SwfSpanFillTest, GradientMatricesRotateAndComposeWithTheDevice) {
  // The gradient's axis turned to point down: t = y / 100.
  TSwfFillStyle Down = LinearAcross(0, 100, kBlackToRed);
  const double S = 100 * kTwips / 32768;
  Down.Matrix = {0, S, -S, 0, 50 * kTwips, 50 * kTwips};
  // Turned along the diagonal, 45 degrees: t = ((x - 50) + (y - 50)) / 200 + 0.5.
  TSwfFillStyle Diagonal = Down;
  const double D = 100 * std::sqrt(2.0) * kTwips / 32768 * std::sqrt(0.5);
  Diagonal.Matrix = {D, D, -D, D, 50 * kTwips, 50 * kTwips};
  // A device turned the other way round brings the downward axis back to
  // x: device (X, Y) shows shape point (200 - Y, X) in pixels.
  TSwfMatrix Turned;
  Turned.ScaleX = Turned.ScaleY = 0;
  Turned.RotateSkew1 = 1 / kTwips;   // x' = y
  Turned.RotateSkew0 = -1 / kTwips;  // y' = 200 - x
  Turned.TranslateY = 200;

  struct TCase {
    const char* What;
    const TSwfFillStyle& Style;
    TSwfMatrix ToDevice;
    int32_t X, Y;
    int Want;
  } Cases[] = {
      {"down, y 31", Down, CentredTwips(), 3, 31, 79},
      {"down, y 31 elsewhere", Down, CentredTwips(), 90, 31, 79},
      {"down, y 80", Down, CentredTwips(), 3, 80, 204},
      {"diagonal (60,50)", Diagonal, CentredTwips(), 60, 50, 140},
      {"diagonal (40,70)", Diagonal, CentredTwips(), 40, 70, 140},
      {"diagonal (60,60)", Diagonal, CentredTwips(), 60, 60, 153},
      {"diagonal (20,30)", Diagonal, CentredTwips(), 20, 30, 64},
      // Pixel centre (24.5, Y + 0.5) is shape point y 24.5: t = 0.245.
      {"down on a turned device", Down, Turned, 24, 3, 62},
      {"down on a turned device", Down, Turned, 24, 170, 62},
      {"down on a turned device", Down, Turned, 80, 3, 205},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.What << " at " << Case.X << "," << Case.Y);
    const auto Filler = Make(Case.Style, Case.ToDevice);
    ASSERT_NE(Filler, nullptr);
    EXPECT_EQ(At(*Filler, Case.X, Case.Y), Argb(255, Case.Want, 0, 0));
  }
}

struct TPointCase {
  uint8_t Spread;
  int32_t X, Y;
  int Want;
};

// Centre (50, 50), radius 40: t = distance / 40.
TEST(SwfSpanFillTest, RadialGradientAtHandWorkedPoints) {
  const TPointCase Cases[] = {
      {0, 50, 50, 0},    {0, 74, 50, 153},  {0, 50, 18, 204}, {0, 30, 80, 230},  // sqrt(20^2 + 30^2) / 40 = 0.901
      {0, 74, 82, 255},                                                          // on the circle
      {0, 50, 100, 255}, {1, 50, 100, 191}, {2, 50, 100, 64},                    // t = 1.25
  };
  for (const TPointCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << "spread " << int(Case.Spread) << " at " << Case.X << "," << Case.Y);
    const auto Filler = Make(CircleAt(50, 50, 40, kBlackToRed, Case.Spread));
    ASSERT_NE(Filler, nullptr);
    EXPECT_EQ(At(*Filler, Case.X, Case.Y), Argb(255, Case.Want, 0, 0));
  }
}

// Centre (50, 50), radius 40, focal point 0.5: the focus is at (70, 50), and
// t = |FP| / |FQ| with Q where the ray from the focus F through P meets the
// circle.
TEST(SwfSpanFillTest, FocalGradientAtHandWorkedPoints) {
  const TPointCase Cases[] = {
      {0, 70, 50, 0},    // the focus
      {0, 50, 50, 85},   // the centre: 20 of 60 along the ray to (10, 50)
      {0, 30, 50, 170},  // 40 of 60
      {0, 90, 50, 255},  // on the circle ahead of the focus
      {0, 70, 80, 221},  // straight down from the focus: 30 / sqrt(40^2 - 20^2) = 0.866
      {0, 2, 50, 255},   // 68 / 60 = 1.133, beyond the circle
      {1, 2, 50, 221},   // reflected: 0.867
      {2, 2, 50, 34},    // repeated: 0.133
  };
  for (const TPointCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << "spread " << int(Case.Spread) << " at " << Case.X << "," << Case.Y);
    const auto Filler = Make(CircleAt(50, 50, 40, kBlackToRed, Case.Spread, 0.5));
    ASSERT_NE(Filler, nullptr);
    EXPECT_EQ(At(*Filler, Case.X, Case.Y), Argb(255, Case.Want, 0, 0));
  }
  // A negative focal point mirrors it; zero is the plain radial gradient.
  const auto Mirrored = Make(CircleAt(50, 50, 40, kBlackToRed, 0, -0.5));
  EXPECT_EQ(At(*Mirrored, 30, 50), Argb(255, 0, 0, 0));
  EXPECT_EQ(At(*Mirrored, 70, 50), Argb(255, 170, 0, 0));
  const auto Centred = Make(CircleAt(50, 50, 40, kBlackToRed, 0, 0.0));
  const auto Radial = Make(CircleAt(50, 50, 40, kBlackToRed));
  for (int32_t X = 0; X < 100; X += 7)
    for (int32_t Y = 0; Y < 100; Y += 11) EXPECT_EQ(At(*Centred, X, Y), At(*Radial, X, Y)) << X << "," << Y;
}

// Across pixels 0..255 centred: pixel x reads ramp entry x exactly.
uint32_t RampEntry(const TStops& Stops, int32_t Entry, uint8_t Interpolation = 0, const TSwfColorTransform& Cx = {}) {
  TSwfFillStyle Style = LinearAcross(0, 255, Stops);
  Style.Gradient.InterpolationMode = Interpolation;
  const auto Filler = Make(Style, CentredTwips(), Cx);
  EXPECT_NE(Filler, nullptr);
  return Filler ? At(*Filler, Entry, 0) : 0;
}

TEST(SwfSpanFillTest, LinearRgbInterpolatesInLinearLight) {
  const TStops BlackToWhite = {{0, {0, 0, 0, 255}}, {255, {255, 255, 255, 255}}};
  // Entry 128 is 128/255 of the way: sRGB-encoded, that much light is 188.
  EXPECT_EQ(RampEntry(BlackToWhite, 128, 0), Argb(255, 128, 128, 128));
  EXPECT_EQ(RampEntry(BlackToWhite, 128, 1), Argb(255, 188, 188, 188));
  EXPECT_EQ(RampEntry(BlackToWhite, 64, 1), Argb(255, 137, 137, 137));
  EXPECT_EQ(RampEntry(BlackToWhite, 0, 1), Argb(255, 0, 0, 0));
  EXPECT_EQ(RampEntry(BlackToWhite, 255, 1), Argb(255, 255, 255, 255));
  // Each channel on its own; alpha mixes linearly in either mode.
  const TStops RedToBlue = {{0, {255, 0, 0, 255}}, {255, {0, 0, 255, 255}}};
  EXPECT_EQ(RampEntry(RedToBlue, 128, 1), Argb(255, 187, 0, 188));
  const TStops FadeIn = {{0, {0, 0, 0, 0}}, {255, {0, 0, 0, 255}}};
  EXPECT_EQ(RampEntry(FadeIn, 128, 1), Argb(128, 0, 0, 0));
}

TEST(SwfSpanFillTest, StopsSortHoldAndStep) {
  const TSwfColor Red{255, 0, 0, 255}, Blue{0, 0, 255, 255}, Green{0, 255, 0, 255};
  struct TCase {
    const char* What;
    TStops Stops;
    int32_t Entry;
    uint32_t Want;
  } Cases[] = {
      {"hard step: before", {{0, Red}, {128, Red}, {128, Blue}, {255, Blue}}, 127, Argb(255, 255, 0, 0)},
      {"hard step: the ratio takes the later stop",
       {{0, Red}, {128, Red}, {128, Blue}, {255, Blue}},
       128,
       Argb(255, 0, 0, 255)},
      {"same ratio keeps the order given", {{128, Blue}, {0, Red}, {128, Red}}, 128, Argb(255, 255, 0, 0)},
      {"same ratio keeps the order given, below", {{128, Blue}, {0, Red}, {128, Red}}, 64, Argb(255, 128, 0, 128)},
      {"out of order: first", {{255, Blue}, {0, Red}}, 0, Argb(255, 255, 0, 0)},
      {"out of order: 51 of 255", {{255, Blue}, {0, Red}}, 51, Argb(255, 204, 0, 51)},
      {"out of order: last", {{255, Blue}, {0, Red}}, 255, Argb(255, 0, 0, 255)},
      {"before the first stop", {{64, Green}, {192, Blue}}, 10, Argb(255, 0, 255, 0)},
      {"between", {{64, Green}, {192, Blue}}, 128, Argb(255, 0, 128, 128)},
      {"after the last stop", {{64, Green}, {192, Blue}}, 250, Argb(255, 0, 0, 255)},
      {"one stop", {{100, Green}}, 3, Argb(255, 0, 255, 0)},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    EXPECT_EQ(RampEntry(Case.Stops, Case.Entry), Case.Want);
  }
}

TEST(SwfSpanFillTest, GradientColoursTakeTheColourTransform) {
  const TStops White = {{0, {255, 255, 255, 255}}, {255, {255, 255, 255, 255}}};
  const TStops BlackToBlue = {{0, {0, 0, 0, 255}}, {255, {0, 0, 255, 255}}};
  const TStops ClearRed = {{0, {255, 0, 0, 0}}, {255, {255, 0, 0, 0}}};
  EXPECT_EQ(RampEntry(White, 30, 0, Fade(0.5)), Argb(127, 127, 127, 127));
  EXPECT_EQ(RampEntry(BlackToBlue, 0, 0, Tint(0, 255)), Argb(255, 255, 0, 0));
  EXPECT_EQ(RampEntry(BlackToBlue, 255, 0, Tint(0, 255)), Argb(255, 255, 0, 255));
  // The transform goes on the interpolated colours: entry 200 of black to
  // red is 200, doubled and clamped to 255 (transforming the stops first
  // would give 0 to 255 and 200 here).
  EXPECT_EQ(RampEntry(kBlackToRed, 100, 0, Tint(2, 0)), Argb(255, 200, 0, 0));
  EXPECT_EQ(RampEntry(kBlackToRed, 200, 0, Tint(2, 0)), Argb(255, 255, 0, 0));
  // Stops keep their straight colours: a transparent red made opaque is red.
  EXPECT_EQ(RampEntry(ClearRed, 128, 0, Fade(1, 255)), Argb(255, 255, 0, 0));

  // A ramp of one colour is uniform; one that varies is not.
  uint32_t Colour = 0;
  EXPECT_TRUE(Make(LinearAcross(0, 100, White), Twips(), Fade(0.5))->Uniform(Colour));
  EXPECT_EQ(Colour, Argb(127, 127, 127, 127));
  EXPECT_FALSE(Make(LinearAcross(0, 100, kBlackToRed))->Uniform(Colour));
}

// --- Bitmaps -------------------------------------------------------------

const uint32_t kRed = Argb(255, 255, 0, 0), kBlue = Argb(255, 0, 0, 255), kGreen = Argb(255, 0, 255, 0),
               kHalfBlue = Argb(128, 0, 0, 128);

// Red, blue / green, half-transparent blue; 10 device pixels a texel.
const TSwfBitmap kQuad{7, 2, 2, {kRed, kBlue, kGreen, kHalfBlue}};
// Red, blue on one row.
const TSwfBitmap kPair{8, 2, 1, {kRed, kBlue}};

TBitmapLookup Lookup(const TSwfBitmap& Bitmap) {
  return [&Bitmap](uint16_t Id) { return Id == Bitmap.Id ? &Bitmap : nullptr; };
}

TSwfFillStyle BitmapFill(TSwfFillKind Kind, const TSwfBitmap& Bitmap, double PixelsPerTexel = 10) {
  TSwfFillStyle S;
  S.Kind = Kind;
  S.BitmapId = Bitmap.Id;
  S.Matrix.ScaleX = S.Matrix.ScaleY = PixelsPerTexel * kTwips;
  return S;
}

std::unique_ptr<TSpanFiller> MakeBitmap(const TSwfFillStyle& Style, const TSwfBitmap& Bitmap,
                                        TSwfQuality Quality = TSwfQuality::High, const TSwfColorTransform& Cx = {}) {
  return MakeSpanFiller(Style, Twips(), Cx, Quality, Lookup(Bitmap));
}

TEST(SwfSpanFillTest, BitmapsRepeatOrStretchTheirEdgesOutward) {
  using K = TSwfFillKind;
  struct TCase {
    TSwfFillKind Kind;
    int32_t X, Y;
    uint32_t Want;
  } Cases[] = {
      {K::NonSmoothedClippedBitmap, 5, 5, kRed},
      {K::NonSmoothedClippedBitmap, 15, 5, kBlue},
      {K::NonSmoothedClippedBitmap, 5, 15, kGreen},
      {K::NonSmoothedClippedBitmap, 15, 15, kHalfBlue},
      {K::NonSmoothedClippedBitmap, 25, 5, kBlue},
      {K::NonSmoothedClippedBitmap, -5, 5, kRed},
      {K::NonSmoothedClippedBitmap, 5, 25, kGreen},
      {K::NonSmoothedClippedBitmap, 250, 250, kHalfBlue},
      {K::NonSmoothedClippedBitmap, -5, -5, kRed},
      {K::NonSmoothedClippedBitmap, 15, -300, kBlue},
      {K::NonSmoothedRepeatingBitmap, 5, 5, kRed},
      {K::NonSmoothedRepeatingBitmap, 15, 15, kHalfBlue},
      {K::NonSmoothedRepeatingBitmap, 25, 5, kRed},
      {K::NonSmoothedRepeatingBitmap, -5, 5, kBlue},
      {K::NonSmoothedRepeatingBitmap, 5, 25, kRed},
      {K::NonSmoothedRepeatingBitmap, -5, -5, kHalfBlue},
      {K::NonSmoothedRepeatingBitmap, 35, 15, kHalfBlue},
      {K::NonSmoothedRepeatingBitmap, -15, -300, kRed},
      // Smoothed, beyond the last centres: the edge pixels alone.
      {K::ClippedBitmap, 250, 250, kHalfBlue},
      {K::ClippedBitmap, -50, -5, kRed},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << "kind " << int(Case.Kind) << " at " << Case.X << "," << Case.Y);
    const auto Filler = MakeBitmap(BitmapFill(Case.Kind, kQuad), kQuad);
    ASSERT_NE(Filler, nullptr);
    EXPECT_EQ(At(*Filler, Case.X, Case.Y), Case.Want);
  }
}

// Positions of a billion bitmap pixels and more, beyond what the filler
// steps in fixed point: a clipped bitmap still shows its corner, a repeating
// one the same tiles as near the origin (the shift is a whole number of
// tiles).
TEST(SwfSpanFillTest, BitmapsFarFromTheirOrigin) {
  using K = TSwfFillKind;
  for (TSwfFillKind Kind :
       {K::NonSmoothedRepeatingBitmap, K::RepeatingBitmap, K::NonSmoothedClippedBitmap, K::ClippedBitmap}) {
    SCOPED_TRACE(testing::Message() << "kind " << int(Kind));
    TSwfFillStyle Home = BitmapFill(Kind, kQuad), Far = Home;
    Far.Matrix.TranslateX = Far.Matrix.TranslateY = -3e11;  // 1.5e9 texels
    const auto HomeFiller = MakeBitmap(Home, kQuad), FarFiller = MakeBitmap(Far, kQuad);
    ASSERT_NE(FarFiller, nullptr);
    const bool Clipped = Kind == K::NonSmoothedClippedBitmap || Kind == K::ClippedBitmap;
    uint32_t Row[40];
    for (int32_t Y : {2, 17}) {
      FarFiller->Fill(-5, Y, 40, Row);
      for (int32_t I = 0; I < 40; ++I) {
        // Clipped, every pixel lies far below and right of the bitmap.
        const uint32_t Want = Clipped ? kHalfBlue : At(*HomeFiller, I - 5, Y);
        EXPECT_TRUE(Near(Row[I], Want, 1)) << "x " << I - 5 << " y " << Y;
      }
    }
  }
}

// kPair at 10 pixels a texel: pixel 9's centre is texel x 0.95, 0.45 of the
// way from the red centre (0.5) to the blue one (1.5).
TEST(SwfSpanFillTest, SmoothingFollowsKindAndQuality) {
  using K = TSwfFillKind;
  using Q = TSwfQuality;
  const uint32_t RedToBlue45 = Argb(255, 140, 0, 115), RedToBlue55 = Argb(255, 115, 0, 140);
  struct TCase {
    TSwfFillKind Kind;
    TSwfQuality Quality;
    int32_t X;
    uint32_t Want;
  } Cases[] = {
      {K::ClippedBitmap, Q::High, 9, RedToBlue45},
      {K::ClippedBitmap, Q::Best, 9, RedToBlue45},
      {K::RepeatingBitmap, Q::Best, 9, RedToBlue45},
      {K::ClippedBitmap, Q::Low, 9, kRed},
      {K::ClippedBitmap, Q::Medium, 9, kRed},
      {K::NonSmoothedClippedBitmap, Q::Best, 9, kRed},
      {K::NonSmoothedRepeatingBitmap, Q::High, 9, kRed},
      // Outside the centres: a clipped bitmap holds its edge pixel, a
      // repeating one blends across the seam with the opposite edge.
      {K::ClippedBitmap, Q::High, 0, kRed},
      {K::ClippedBitmap, Q::High, 19, kBlue},
      {K::RepeatingBitmap, Q::High, 0, RedToBlue45},  // texel x 0.05: 0.45 past blue's centre at -0.5
      {K::RepeatingBitmap, Q::High, 19, RedToBlue55},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << "kind " << int(Case.Kind) << " quality " << int(Case.Quality) << " x "
                                    << Case.X);
    const auto Filler = MakeBitmap(BitmapFill(Case.Kind, kPair), kPair, Case.Quality);
    ASSERT_NE(Filler, nullptr);
    EXPECT_TRUE(Near(At(*Filler, Case.X, 3), Case.Want, 1));
  }
}

// Transparent next to white: blending premultiplied pixels gives white at
// part opacity, never grey.
TEST(SwfSpanFillTest, SmoothingBlendsPremultipliedPixels) {
  const TSwfBitmap ClearWhite{9, 2, 1, {0, Argb(255, 255, 255, 255)}};
  const auto Filler = MakeBitmap(BitmapFill(TSwfFillKind::ClippedBitmap, ClearWhite), ClearWhite);
  for (int32_t X = 5; X < 15; ++X) {
    const uint32_t P = At(*Filler, X, 0);
    const double Want = (X + 0.5 - 5) / 10 * 255;
    EXPECT_NEAR(Alpha(P), Want, 2) << X;
    EXPECT_EQ(Red(P), Alpha(P)) << X;
    EXPECT_EQ(Blue(P), Alpha(P)) << X;
  }
}

// Texel (u, v) lands at device (20 - 10 v, 10 u): the bitmap turned a
// quarter clockwise.
TEST(SwfSpanFillTest, RotatedBitmap) {
  TSwfFillStyle Style = BitmapFill(TSwfFillKind::NonSmoothedClippedBitmap, kQuad);
  Style.Matrix = {0, 10 * kTwips, -10 * kTwips, 0, 20 * kTwips, 0};
  const auto Filler = MakeBitmap(Style, kQuad);
  ASSERT_NE(Filler, nullptr);
  EXPECT_EQ(At(*Filler, 15, 5), kRed);
  EXPECT_EQ(At(*Filler, 5, 5), kGreen);
  EXPECT_EQ(At(*Filler, 15, 15), kBlue);
  EXPECT_EQ(At(*Filler, 5, 15), kHalfBlue);
}

TEST(SwfSpanFillTest, BitmapColourTransform) {
  struct TCase {
    const char* What;
    TSwfColorTransform Cx;
    uint32_t Want[4];  // the four texels of kQuad
  } Cases[] = {
      {"identity", {}, {kRed, kBlue, kGreen, kHalfBlue}},
      {"fade to half",
       Fade(0.5),
       {Argb(127, 127, 0, 0), Argb(127, 0, 0, 127), Argb(127, 0, 127, 0), Argb(64, 0, 0, 64)}},
      {"red set to full", Tint(0, 255), {kRed, Argb(255, 255, 0, 255), Argb(255, 255, 255, 0), Argb(128, 128, 0, 128)}},
      {"alpha lowered by 128",
       Fade(1, -128),
       {Argb(127, 127, 0, 0), Argb(127, 0, 0, 127), Argb(127, 0, 127, 0), Argb(0, 0, 0, 0)}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    const auto Filler =
        MakeBitmap(BitmapFill(TSwfFillKind::NonSmoothedRepeatingBitmap, kQuad), kQuad, TSwfQuality::High, Case.Cx);
    ASSERT_NE(Filler, nullptr);
    // One run over two rows' worth of texels: the transform reaches every
    // pixel of it.
    uint32_t Row[20];
    for (int32_t Y : {5, 15}) {
      Filler->Fill(0, Y, 20, Row);
      const uint32_t* Want = Case.Want + (Y == 5 ? 0 : 2);
      for (int32_t X = 0; X < 20; ++X) EXPECT_EQ(Row[X], Want[X / 10]) << X << "," << Y;
    }
  }
}

// A run gives the pixels one call per pixel gives, wherever it starts: the
// rasterizer may cut a row anywhere. The bitmap's origin sits on a pixel
// centre, where bilinear weights are exactly one half, and a position
// added up along the row would round to either side of it.
TEST(SwfSpanFillTest, RunsMatchSinglePixels) {
  TSwfMatrix Skewed = CentredTwips();
  Skewed.RotateSkew0 = 0.013;
  Skewed.RotateSkew1 = -0.021;
  TSwfFillStyle TurnedBitmap = BitmapFill(TSwfFillKind::RepeatingBitmap, kQuad, 3.7);
  TurnedBitmap.Matrix.RotateSkew0 = 21;
  TurnedBitmap.Matrix.RotateSkew1 = -33;
  const std::vector<std::pair<const char*, TSwfFillStyle>> Styles = {
      {"linear reflect", LinearAcross(3, 41, kBlackToRed, 1)},
      {"radial repeat", CircleAt(20, 10, 17, kBlackToRed, 2)},
      {"focal pad", CircleAt(20, 10, 17, kBlackToRed, 0, -0.7)},
      {"focal reflect", CircleAt(20, 10, 17, kBlackToRed, 1, 0.9)},
      {"smoothed repeating bitmap", TurnedBitmap},
      {"clipped bitmap", BitmapFill(TSwfFillKind::NonSmoothedClippedBitmap, kQuad, 3.3)},
  };
  for (const auto& [What, Style] : Styles) {
    SCOPED_TRACE(What);
    const auto Filler = MakeSpanFiller(Style, Skewed, Fade(0.75), TSwfQuality::Best, Lookup(kQuad));
    ASSERT_NE(Filler, nullptr);
    std::vector<uint32_t> Run(257);
    for (int32_t Y : {-13, 0, 29}) {
      Filler->Fill(-40, Y, static_cast<int32_t>(Run.size()), Run.data());
      for (int32_t I = 0; I < static_cast<int32_t>(Run.size()); ++I)
        ASSERT_EQ(Run[I], At(*Filler, -40 + I, Y)) << "x " << -40 + I << " y " << Y;
    }
  }
}

// Unturned bitmaps (scaled, flipped, moved; a skew too small to step in
// fixed point counts as none) take a shortcut that must give the general
// sampling's pixels exactly: random bitmaps, matrices and runs, every kind,
// with and without smoothing, under the identity, a fade and a tint. Runs
// start left of, inside and right of the bitmap, so clamping and wrapping at
// both edges (and the seams of a flipped bitmap) are reached.
TEST(SwfSpanFillTest, UnturnedBitmapsMatchTheGeneralSampling) {
  std::mt19937 Random(20261216);
  const auto Uniform = [&Random](double Lo, double Hi) {
    return std::uniform_real_distribution<double>(Lo, Hi)(Random);
  };
  const auto Int = [&Random](int32_t Lo, int32_t Hi) { return std::uniform_int_distribution<int32_t>(Lo, Hi)(Random); };
  const TSwfColorTransform Transforms[] = {{}, Fade(0.5), Tint(0.75, 20)};
  using K = TSwfFillKind;
  for (int32_t Round = 0; Round < 400; ++Round) {
    TSwfBitmap Bitmap{5, Int(1, 20), Int(1, 6), {}};
    for (int32_t I = 0; I < Bitmap.Width * Bitmap.Height; ++I) {
      const auto A = static_cast<uint32_t>(Int(0, 3) == 0 ? Int(0, 255) : 255);
      Bitmap.Pixels.push_back(Argb(A, Int(0, int32_t(A)), Int(0, int32_t(A)), Int(0, int32_t(A))));
    }
    TSwfFillStyle Style;
    Style.Kind = std::array{K::RepeatingBitmap, K::ClippedBitmap, K::NonSmoothedRepeatingBitmap,
                            K::NonSmoothedClippedBitmap}[Round % 4];
    Style.BitmapId = Bitmap.Id;
    // Between a fifth of a pixel and nine pixels a texel, either way round.
    const auto Scale = [&] { return (Int(0, 1) ? 1 : -1) * Uniform(0.2, 9) * kTwips; };
    Style.Matrix.ScaleX = Scale(), Style.Matrix.ScaleY = Scale();
    Style.Matrix.TranslateX = Uniform(-60, 60) * kTwips, Style.Matrix.TranslateY = Uniform(-60, 60) * kTwips;
    // Whole texels a pixel on whole pixels: smoothed positions land exactly
    // on the last column, whose right neighbour has no weight.
    if (Round % 10 == 4) {
      Style.Matrix.ScaleX = Int(1, 3) * (Int(0, 1) ? 1 : -1) * kTwips;
      Style.Matrix.TranslateX = Int(-30, 30) * kTwips, Style.Matrix.TranslateY = Int(-30, 30) * kTwips;
    }
    if (Round % 5 == 0) Style.Matrix.RotateSkew0 = 1e-12;
    if (Round % 7 == 0) Style.Matrix.RotateSkew1 = Uniform(-0.5, 0.5) * kTwips;  // rows slide sideways
    TSwfMatrix ToDevice = Round % 3 == 0 ? CentredTwips() : Twips();
    if (Round % 6 == 1) ToDevice.ScaleX = -ToDevice.ScaleX, ToDevice.TranslateX = 37;
    const TSwfColorTransform& Cx = Transforms[Round % 3];
    const TSwfQuality Quality = Round % 8 == 3 ? TSwfQuality::Medium : TSwfQuality::Best;
    SCOPED_TRACE(testing::Message() << "round " << Round << ": kind " << int(Style.Kind) << ", bitmap " << Bitmap.Width
                                    << "x" << Bitmap.Height << ", matrix " << Style.Matrix.ScaleX << " "
                                    << Style.Matrix.ScaleY << " " << Style.Matrix.TranslateX << " "
                                    << Style.Matrix.TranslateY);
    const auto Quick = MakeSpanFiller(Style, ToDevice, Cx, Quality, Lookup(Bitmap));
    const auto General = detail::MakeGeneralBitmapFiller(Style, ToDevice, Cx, Quality, Lookup(Bitmap));
    ASSERT_NE(Quick, nullptr);
    ASSERT_NE(General, nullptr);
    std::vector<uint32_t> Got(300), Want(300);
    for (int32_t Run = 0; Run < 6; ++Run) {
      const int32_t X = Int(-120, 120), Y = Int(-80, 80), Count = Int(1, 300);
      Quick->Fill(X, Y, Count, Got.data());
      General->Fill(X, Y, Count, Want.data());
      for (int32_t I = 0; I < Count; ++I) ASSERT_EQ(Got[I], Want[I]) << "x " << X + I << " y " << Y;
      const int32_t Inside = Int(0, Count - 1);
      ASSERT_EQ(At(*Quick, X + Inside, Y), Got[Inside]) << "alone at x " << X + Inside << " y " << Y;
    }
  }
}

TEST(SwfSpanFillTest, StylesThatPaintNothingGiveNoFiller) {
  TSwfFillStyle NoStops = LinearAcross(0, 100, {});
  TSwfFillStyle Flat = LinearAcross(0, 100, kBlackToRed);
  Flat.Matrix.ScaleX = Flat.Matrix.ScaleY = 0;
  TSwfFillStyle Collapsed = CircleAt(0, 0, 10, kBlackToRed);
  Collapsed.Matrix = {1, 2, 2, 4, 0, 0};  // both axes along one line
  TSwfFillStyle FlatBitmap = BitmapFill(TSwfFillKind::ClippedBitmap, kQuad);
  FlatBitmap.Matrix.ScaleY = 0;
  TSwfFillStyle OtherBitmap = BitmapFill(TSwfFillKind::ClippedBitmap, kQuad);
  OtherBitmap.BitmapId = 99;
  const TSwfBitmap Short{7, 3, 3, {kRed, kRed}};
  const TSwfBitmap Empty{7, 0, 5, {}};
  const TSwfFillStyle Radial = CircleAt(0, 0, 10, kBlackToRed);
  TSwfMatrix NoDevice = Twips();
  NoDevice.ScaleX = 0;

  const TBitmapLookup None;
  struct TCase {
    const char* What;
    const TSwfFillStyle& Style;
    TSwfMatrix ToDevice;
    TBitmapLookup Bitmaps;
  } Cases[] = {
      {"gradient without stops", NoStops, Twips(), None},
      {"gradient squashed to nothing", Flat, Twips(), None},
      {"gradient squashed onto a line", Collapsed, Twips(), None},
      {"gradient on a device squashed to nothing", Flat, NoDevice, None},
      {"radial gradient on a device squashed to nothing", Radial, NoDevice, None},
      {"bitmap squashed to nothing", FlatBitmap, Twips(), Lookup(kQuad)},
      {"bitmap on a device squashed to nothing", BitmapFill(TSwfFillKind::ClippedBitmap, kQuad), NoDevice,
       Lookup(kQuad)},
      {"bitmap not defined", OtherBitmap, Twips(), Lookup(kQuad)},
      {"no bitmaps at all", OtherBitmap, Twips(), None},
      {"bitmap with fewer pixels than its size", BitmapFill(TSwfFillKind::ClippedBitmap, Short), Twips(),
       Lookup(Short)},
      {"bitmap without pixels", BitmapFill(TSwfFillKind::RepeatingBitmap, Empty), Twips(), Lookup(Empty)},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(MakeSpanFiller(Case.Style, Case.ToDevice, {}, TSwfQuality::High, Case.Bitmaps), nullptr) << Case.What;
  // A solid colour needs no matrix.
  TSwfFillStyle Solid;
  EXPECT_NE(MakeSpanFiller(Solid, NoDevice, {}, TSwfQuality::High, None), nullptr);
}

// --- Fixture movies --------------------------------------------------------

// What the fixture movie shows at pixel (X, Y): its background, then every
// fill path of every shape, in id order, whose bounding box holds the
// pixel's centre, filled by the span filler. The probes below sit well
// inside their regions, so bounding boxes stand in for the outlines.
uint32_t FixturePixel(const TSwfMovie& Movie, int32_t X, int32_t Y, TSwfQuality Quality) {
  const TSwfColor Bg = Movie.Background;
  double R = Bg.R, G = Bg.G, B = Bg.B;
  const double PX = (X + 0.5) * kTwips, PY = (Y + 0.5) * kTwips;
  const TBitmapLookup Bitmaps = [&](uint16_t Id) -> const TSwfBitmap* {
    const TSwfCharacter* C = Movie.Find(Id);
    return C == nullptr ? nullptr : std::get_if<TSwfBitmap>(C);
  };
  for (const auto& [Id, Character] : Movie.Dictionary) {
    const auto* Shape = std::get_if<TSwfShape>(Character.get());
    if (Shape == nullptr) continue;
    for (const TSwfShapeLayer& Layer : Shape->Layers) {
      for (const TSwfFillPath& Path : Layer.FillPaths) {
        if (Path.Style == 0 || Path.Style > Layer.Fills.size() || Path.Commands.empty()) continue;
        double X0 = 1e9, Y0 = 1e9, X1 = -1e9, Y1 = -1e9;
        for (const TSwfPathCommand& C : Path.Commands) {
          X0 = std::min<double>(X0, C.X), X1 = std::max<double>(X1, C.X);
          Y0 = std::min<double>(Y0, C.Y), Y1 = std::max<double>(Y1, C.Y);
        }
        if (PX < X0 || PX > X1 || PY < Y0 || PY > Y1) continue;
        const auto Filler = MakeSpanFiller(Layer.Fills[Path.Style - 1], Twips(), {}, Quality, Bitmaps);
        if (Filler == nullptr) continue;
        const uint32_t P = At(*Filler, X, Y);
        const double Keep = 1 - Alpha(P) / 255.0;
        R = Red(P) + R * Keep, G = Green(P) + G * Keep, B = Blue(P) + B * Keep;
      }
    }
  }
  return Argb(255, static_cast<uint32_t>(std::lround(R)), static_cast<uint32_t>(std::lround(G)),
              static_cast<uint32_t>(std::lround(B)));
}

struct TProbe {
  int32_t X, Y;
  uint8_t R, G, B;
  int Tolerance;
};

void CheckProbes(const std::string& File, const std::vector<TProbe>& Probes, TSwfQuality Quality) {
  const TSwfMovie Movie = LoadSwfFile(std::string(KINORA_SWF_FIXTURES) + "/" + File);
  for (const TProbe& P : Probes)
    EXPECT_TRUE(Near(FixturePixel(Movie, P.X, P.Y, Quality), Argb(255, P.R, P.G, P.B), P.Tolerance))
        << File << " at " << P.X << "," << P.Y;
}

// The probes of tests/fixtures/swf/README.md, computed from each gradient's
// geometry by the fixtures' generator.
TEST(SwfSpanFillTest, VectorGradientFixture) {
  CheckProbes("vector/gradients.swf",
              {
                  {15, 25, 255, 0, 0, 8},       {40, 25, 255, 0, 0, 8},      {90, 25, 126, 0, 129, 8},
                  {120, 25, 1, 1, 255, 8},      {150, 25, 90, 90, 249, 8},   {200, 25, 178, 178, 242, 8},
                  {225, 25, 178, 178, 242, 8},  {60, 100, 255, 255, 4, 8},   {80, 100, 246, 246, 122, 8},
                  {60, 80, 247, 247, 116, 8},   {90, 100, 242, 242, 181, 8}, {15, 55, 238, 238, 238, 8},
                  {105, 145, 238, 238, 238, 8}, {199, 99, 252, 252, 254, 8}, {180, 100, 172, 172, 224, 8},
                  {160, 100, 87, 87, 192, 8},   {200, 80, 109, 109, 201, 8}, {135, 55, 0, 0, 160, 8},
                  {225, 145, 0, 0, 160, 8},     {12, 170, 255, 0, 0, 8},     {40, 170, 190, 0, 65, 8},
                  {80, 170, 62, 0, 193, 8},     {120, 170, 0, 0, 255, 8},    {225, 170, 0, 0, 255, 8},
                  {12, 195, 231, 0, 24, 8},     {40, 195, 190, 0, 65, 8},    {80, 195, 62, 0, 193, 8},
                  {120, 195, 65, 0, 190, 8},    {160, 195, 193, 0, 62, 8},   {200, 195, 190, 0, 65, 8},
                  {225, 195, 110, 0, 145, 8},   {12, 220, 24, 0, 231, 8},    {40, 220, 190, 0, 65, 8},
                  {80, 220, 62, 0, 193, 8},     {120, 220, 190, 0, 65, 8},   {160, 220, 62, 0, 193, 8},
                  {200, 220, 190, 0, 65, 8},    {225, 220, 110, 0, 145, 8},
              },
              TSwfQuality::High);
}

// Java2D's drawing of the same gradients (a reflected diagonal and an alpha
// ramp over a black bar among them).
TEST(SwfSpanFillTest, FreehepGradientFixture) {
  CheckProbes("freehep/gradients.swf",
              {
                  {25, 80, 255, 0, 0, 8},
                  {100, 80, 127, 0, 127, 8},
                  {175, 80, 0, 0, 255, 8},
                  {300, 25, 245, 248, 0, 8},
                  {300, 80, 127, 177, 0, 8},
                  {300, 135, 10, 106, 0, 8},
                  {300, 200, 190, 64, 190, 8},
                  {350, 250, 160, 94, 160, 8},
                  {25, 185, 8, 8, 255, 8},
                  {100, 185, 127, 127, 255, 8},
                  {175, 185, 247, 247, 255, 8},
                  {25, 210, 0, 0, 247, 8},
                  {100, 210, 0, 0, 128, 8},
                  {175, 210, 0, 0, 8, 8},
              },
              TSwfQuality::High);
}

// Non-smoothed bitmap fills: repeating tiles and a clipped bitmap whose edge
// pixels stretch beyond it, exact.
TEST(SwfSpanFillTest, VectorBitmapFixture) {
  CheckProbes("vector/bitmaps.swf",
              {
                  {20, 20, 255, 0, 0, 0},      {40, 20, 0, 255, 0, 0},       {20, 40, 0, 0, 255, 0},
                  {40, 40, 255, 255, 0, 0},    {65, 15, 255, 0, 255, 0},     {85, 25, 255, 128, 0, 0},
                  {120, 20, 255, 0, 0, 0},     {140, 20, 119, 247, 119, 2},  {120, 40, 238, 238, 238, 0},
                  {140, 40, 242, 242, 242, 2}, {165, 15, 255, 0, 0, 0},      {175, 15, 0, 255, 0, 0},
                  {185, 15, 255, 0, 0, 0},     {195, 25, 255, 255, 0, 0},    {205, 25, 0, 0, 255, 0},
                  {225, 15, 255, 0, 0, 0},     {165, 35, 255, 0, 0, 0},      {175, 45, 255, 255, 0, 0},
                  {26, 76, 200, 40, 40, 10},   {124, 108, 238, 238, 238, 3}, {140, 108, 119, 119, 119, 3},
                  {20, 150, 255, 0, 0, 0},     {40, 170, 255, 255, 0, 0},    {70, 150, 0, 255, 0, 0},
                  {20, 185, 0, 0, 255, 0},     {70, 185, 255, 255, 0, 0},
              },
              TSwfQuality::Low);
}

// A clipped bitmap 10 pixels a texel, drawn by Java2D without smoothing:
// sampled the same way at medium quality. (Smoothed, pixel 45 + 10 i is
// 0.05 texel from a centre and takes 5 % of the neighbours, some of them
// transparent.)
TEST(SwfSpanFillTest, FreehepImageFixture) {
  CheckProbes("freehep/image.swf",
              {
                  {45, 55, 0, 0, 255, 2},
                  {85, 55, 68, 0, 0, 2},
                  {125, 55, 195, 127, 255, 2},
                  {165, 55, 229, 127, 127, 2},
                  {105, 105, 102, 85, 255, 2},
                  {115, 115, 255, 255, 255, 2},
                  {125, 145, 0, 0, 0, 2},
                  {135, 155, 77, 85, 128, 2},
                  {45, 195, 0, 238, 0, 2},
                  {185, 195, 246, 246, 255, 2},
                  {10, 10, 255, 255, 255, 2},
              },
              TSwfQuality::Medium);
}

}  // namespace
}  // namespace kinora::swf
