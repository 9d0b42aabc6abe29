// Scenes drawn with the scanline rasterizer into plain pixels: fills that
// share an edge, the quality levels, clip layers, nested sprites with their
// colour transforms, text, bitmaps placed on their own, morph shapes and the
// lines of a shape.

#include "media/swf/SwfRasterScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "SwfMovieBuilder.h"

namespace kinora::swf {
namespace {

using namespace test;
using C = TSwfPathCommand;

// Premultiplied 0xAARRGGBB; opaque here, so the channels are the colour.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

uint32_t Rgb(int R, int G, int B) { return 0xFF000000u | (R << 16) | (G << 8) | B; }
int Red(uint32_t P) { return (P >> 16) & 0xFF; }
int Green(uint32_t P) { return (P >> 8) & 0xFF; }
int Blue(uint32_t P) { return P & 0xFF; }
int Alpha(uint32_t P) { return P >> 24; }

struct TPixels {
  int32_t Width = 0, Height = 0;
  std::vector<uint32_t> Data;
  uint32_t At(int X, int Y) const { return Data[static_cast<size_t>(Y) * Width + X]; }
};

TPixels Draw(const std::shared_ptr<TSwfMovie>& Movie, int Width, int Height,
             std::optional<TSwfQuality> Quality = TSwfQuality::High) {
  TPixels Out{Width, Height, std::vector<uint32_t>(static_cast<size_t>(Width) * Height, 0)};
  TSwfTimeline Timeline(Movie);
  TSwfRasterRenderer Renderer;
  Renderer.Render({Out.Data.data(), Width, Height, Width}, Timeline, std::nullopt, Quality);
  return Out;
}

testing::AssertionResult Near(uint32_t Got, uint32_t Want, int Tolerance) {
  const int D = std::max({std::abs(Red(Got) - Red(Want)), std::abs(Green(Got) - Green(Want)),
                          std::abs(Blue(Got) - Blue(Want)), std::abs(Alpha(Got) - Alpha(Want))});
  if (D <= Tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "got rgba(" << Red(Got) << "," << Green(Got) << "," << Blue(Got) << ","
                                     << Alpha(Got) << ") want rgba(" << Red(Want) << "," << Green(Want) << ","
                                     << Blue(Want) << "," << Alpha(Want) << ")";
}

struct TProbe {
  int X, Y;
  uint32_t Color;
};

void ExpectPixels(const TPixels& Image, const std::vector<TProbe>& Probes, int Tolerance = 3) {
  for (const TProbe& P : Probes)
    EXPECT_TRUE(Near(Image.At(P.X, P.Y), P.Color, Tolerance)) << "at (" << P.X << ", " << P.Y << ")";
}

TSwfFillStyle SolidFill(uint8_t R, uint8_t G, uint8_t B, uint8_t A = 255) {
  TSwfFillStyle F;
  F.Color = {R, G, B, A};
  return F;
}

// A closed polygon in twips.
std::vector<TSwfPathCommand> Polygon(const std::vector<std::pair<int32_t, int32_t>>& Points) {
  std::vector<TSwfPathCommand> Path;
  for (const auto& [X, Y] : Points) Path.push_back({Path.empty() ? C::MoveTo : C::LineTo, 0, 0, X, Y});
  Path.push_back({C::LineTo, 0, 0, Points.front().first, Points.front().second});
  return Path;
}

// A rectangle given in pixels.
std::vector<TSwfPathCommand> RectPath(double X0, double Y0, double X1, double Y1) {
  const auto T = [](double V) { return static_cast<int32_t>(std::lround(V * kTwipsPerPixel)); };
  return Polygon({{T(X0), T(Y0)}, {T(X1), T(Y0)}, {T(X1), T(Y1)}, {T(X0), T(Y1)}});
}

TSwfShapeLayer RectLayer(double X0, double Y0, double X1, double Y1, TSwfFillStyle Fill) {
  TSwfShapeLayer Layer;
  Layer.Fills.push_back(std::move(Fill));
  Layer.FillPaths.push_back({1, RectPath(X0, Y0, X1, Y1)});
  return Layer;
}

void DefineShape(TSwfMovie& Movie, uint16_t Id, std::vector<TSwfShapeLayer> Layers) {
  TSwfShape S;
  S.Id = Id;
  S.Version = 3;
  S.Layers = std::move(Layers);
  Define(Movie, Id, std::move(S));
}

TSwfMatrix Scale(double SX, double SY, double X = 0, double Y = 0) {
  TSwfMatrix M = Translate(X, Y);
  M.ScaleX = SX;
  M.ScaleY = SY;
  return M;
}

TSwfColorTransform Cx(double RMul, double GMul, double BMul, double AMul, int32_t RAdd, int32_t GAdd, int32_t BAdd) {
  return {RMul, GMul, BMul, AMul, RAdd, GAdd, BAdd, 0};
}

TSwfPlaceObject Coloured(TSwfPlaceObject Place, const TSwfColorTransform& Transform) {
  Place.HasColorTransform = true;
  Place.ColorTransform = Transform;
  return Place;
}

TSwfPlaceObject Clipping(TSwfPlaceObject Place, uint16_t ClipDepth) {
  Place.HasClipDepth = true;
  Place.ClipDepth = ClipDepth;
  return Place;
}

TSwfShapeRecord Edge(int32_t DX, int32_t DY) {
  TSwfShapeRecord R;
  R.Kind = TSwfShapeRecord::StraightEdge;
  R.DX = DX;
  R.DY = DY;
  return R;
}

TSwfShapeRecord StyleChange(int32_t X, int32_t Y, uint32_t Fill0, uint32_t Fill1) {
  TSwfShapeRecord R;
  R.HasMove = true;
  R.MoveX = X;
  R.MoveY = Y;
  R.HasFill0 = R.HasFill1 = true;
  R.Fill0 = Fill0;
  R.Fill1 = Fill1;
  return R;
}

// A 100x100-px square split along a slanted line into a red and a blue
// part, written as a shape's records: the shared edge once, between both
// fills, the way files store it.
std::shared_ptr<TSwfMovie> SplitSquare() {
  TSwfShape Shape;
  Shape.Id = 1;
  Shape.Version = 3;
  Shape.Fills = {SolidFill(255, 0, 0), SolidFill(0, 0, 255)};
  // From (30.35, 0) down to (70.6, 100) px: every row cuts it at another
  // fraction of a pixel.
  Shape.Records = {// the shared edge, red on one side, blue on the other
                   StyleChange(607, 0, 2, 1), Edge(805, 2000),
                   // the rest of the red part
                   StyleChange(1412, 2000, 0, 1), Edge(-1412, 0), Edge(0, -2000), Edge(607, 0),
                   // the rest of the blue part
                   StyleChange(607, 0, 0, 2), Edge(1393, 0), Edge(0, 2000), Edge(-588, 0)};
  auto Movie = MovieOf({Frame({Place(1, 1)})});
  Movie->Background = {255, 255, 255, 255};
  Define(*Movie, 1, std::move(Shape));
  return Movie;
}

TEST(SwfRasterScene, FillsSharingAnEdgeLeaveNoSeam) {
  // Over a white background, red and blue meeting along an edge: a pixel
  // the edge crosses is red and blue only, at every quality, with no white
  // showing through between the two.
  for (const TSwfQuality Quality : {TSwfQuality::Low, TSwfQuality::Medium, TSwfQuality::High, TSwfQuality::Best}) {
    SCOPED_TRACE(static_cast<int>(Quality));
    const TPixels Image = Draw(SplitSquare(), 100, 100, Quality);
    int Mixed = 0;
    for (int Y = 0; Y < 100; ++Y) {
      for (int X = 0; X < 100; ++X) {
        const uint32_t P = Image.At(X, Y);
        ASSERT_LE(Green(P), 1) << "white shows at (" << X << ", " << Y << ")";
        ASSERT_NEAR(Red(P) + Blue(P), 255, 1) << "at (" << X << ", " << Y << ")";
        Mixed += Red(P) > 1 && Blue(P) > 1;
      }
    }
    // The edge's pixels are shared between both colours once there is more
    // than one sample a pixel: with 4 x 4 samples nearly every row has one
    // (the edge moves 0.4 px a row), with 2 x 2 most rows.
    const int MixedAtLeast[] = {0, 50, 90, 90};
    if (Quality == TSwfQuality::Low)
      EXPECT_EQ(Mixed, 0);
    else
      EXPECT_GE(Mixed, MixedAtLeast[static_cast<int>(Quality)]);
    ExpectPixels(Image, {{10, 50, kRed}, {90, 50, kBlue}, {1, 1, kRed}, {98, 98, kBlue}});
  }
}

TEST(SwfRasterScene, QualityDecidesTheSamplesOfAPixel) {
  // A red triangle over white: each pixel's coverage is a whole number of
  // its samples, 1 at low quality (no partial pixels), 4 at medium, 16 at
  // high and best.
  struct TCase {
    TSwfQuality Quality;
    int Samples;
  };
  const TCase Cases[] = {
      {TSwfQuality::Low, 1}, {TSwfQuality::Medium, 4}, {TSwfQuality::High, 16}, {TSwfQuality::Best, 16}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Samples);
    auto Movie = MovieOf({Frame({Place(1, 1)})});
    Movie->Background = {255, 255, 255, 255};
    TSwfShapeLayer Layer;
    Layer.Fills.push_back(SolidFill(255, 0, 0));
    Layer.FillPaths.push_back({1, Polygon({{111, 97}, {1893, 431}, {707, 1911}})});
    DefineShape(*Movie, 1, {Layer});
    const TPixels Image = Draw(Movie, 100, 100, Case.Quality);
    std::set<int> Levels;
    for (const uint32_t P : Image.Data) {
      ASSERT_EQ(Red(P), 255);
      // Green falls from 255 (white) to 0 (red) with the coverage.
      const double Covered = (255 - Green(P)) / 255.0 * Case.Samples;
      EXPECT_NEAR(Covered, std::round(Covered), 0.2) << "green " << Green(P);
      Levels.insert(static_cast<int>(std::lround(Covered)));
    }
    // Partial pixels at every level the samples allow, and none at low.
    EXPECT_EQ(Levels.size(), static_cast<size_t>(Case.Samples + 1));
  }
}

TEST(SwfRasterScene, TheMoviesQualityUnlessOneIsGiven) {
  // The movie toggles itself to low quality in its second frame: drawn at
  // its own quality, the triangle's edges have no partial pixels from then
  // on; a quality given to the renderer wins.
  auto Movie = MovieOf({Frame({Place(1, 1)}), Frame({Actions({Act(TSwfAction::ToggleQuality)})})});
  TSwfShapeLayer Layer;
  Layer.Fills.push_back(SolidFill(255, 0, 0));
  Layer.FillPaths.push_back({1, Polygon({{111, 97}, {1893, 431}, {707, 1911}})});
  DefineShape(*Movie, 1, {Layer});
  TSwfTimeline Timeline(Movie);
  TSwfRasterRenderer Renderer;
  std::vector<uint32_t> Pixels(100 * 100);
  const auto Partial = [&] {
    return std::count_if(Pixels.begin(), Pixels.end(), [](uint32_t P) { return Green(P) > 0 && Green(P) < 255; });
  };
  Renderer.Render({Pixels.data(), 100, 100, 100}, Timeline);
  EXPECT_GT(Partial(), 100);
  Timeline.Advance();
  ASSERT_EQ(Timeline.Quality(), TSwfQuality::Low);
  Renderer.Render({Pixels.data(), 100, 100, 100}, Timeline);
  EXPECT_EQ(Partial(), 0);
  Renderer.Render({Pixels.data(), 100, 100, 100}, Timeline, std::nullopt, TSwfQuality::Medium);
  EXPECT_GT(Partial(), 100);
}

TEST(SwfRasterScene, ClipLayersMaskTheDepthsAboveThem) {
  // Depth 1 masks depths 2..3 to the left half; depth 4 is out of its reach.
  auto Movie = MovieOf({Frame({Clipping(Place(1, 1), 3), Place(2, 2), Place(3, 3), Place(4, 4)})});
  Movie->Background = {255, 255, 255, 255};
  DefineShape(*Movie, 1, {RectLayer(0, 0, 50.5, 100, SolidFill(0, 255, 0))});
  DefineShape(*Movie, 2, {RectLayer(0, 0, 100, 50, SolidFill(255, 0, 0))});
  DefineShape(*Movie, 3, {RectLayer(0, 60, 100, 70, SolidFill(0, 0, 255))});
  DefineShape(*Movie, 4, {RectLayer(60, 80, 100, 100, SolidFill(0, 0, 255))});
  ExpectPixels(Draw(Movie, 100, 100), {{25, 25, kRed},
                                       {49, 25, kRed},
                                       {50, 25, Rgb(255, 128, 128)},  // the mask covers half the pixel
                                       {75, 25, kWhite},
                                       {25, 65, kBlue},
                                       {75, 65, kWhite},
                                       {25, 75, kWhite},  // the mask itself is not drawn
                                       {75, 90, kBlue}});
}

TEST(SwfRasterScene, MasksNestAndSpritesMask) {
  // A sprite holding the left-half shape masks depth 2; inside sprite 11 a
  // top-half mask further limits what the outer mask lets through; depth 3
  // of the sprite is above the inner mask's reach but still under the
  // outer one.
  auto Movie = MovieOf({Frame({Clipping(Place(1, 10), 2), Place(2, 11)})});
  Movie->Background = {255, 255, 255, 255};
  DefineSprite(*Movie, 10, {Frame({Place(1, 1)})});
  DefineSprite(*Movie, 11, {Frame({Clipping(Place(1, 2), 2), Place(2, 3), Place(3, 4)})});
  DefineShape(*Movie, 1, {RectLayer(0, 0, 50, 100, SolidFill(0, 255, 0))});
  DefineShape(*Movie, 2, {RectLayer(0, 0, 100, 50, SolidFill(0, 255, 0))});
  DefineShape(*Movie, 3, {RectLayer(0, 0, 100, 100, SolidFill(255, 0, 0))});
  DefineShape(*Movie, 4, {RectLayer(0, 80, 100, 90, SolidFill(0, 0, 255))});
  ExpectPixels(Draw(Movie, 100, 100), {{25, 25, kRed},
                                       {75, 25, kWhite},
                                       {25, 75, kWhite},
                                       {75, 75, kWhite},
                                       {25, 85, kBlue},  // outer mask only
                                       {75, 85, kWhite}});
}

TEST(SwfRasterScene, ManyClipLayersOneAfterAnother) {
  // 40 clip layers, each masking only the depth above it to a 1-px column:
  // a red square under each shows in that column alone. Every clip layer
  // counts, however many a frame has, as long as they do not overlap.
  std::vector<TSwfControlTag> Tags;
  auto Movie = MovieOf({});
  Movie->Background = {255, 255, 255, 255};
  DefineShape(*Movie, 1, {RectLayer(0, 0, 100, 100, SolidFill(255, 0, 0))});
  for (uint16_t K = 0; K < 40; ++K) {
    const auto Id = static_cast<uint16_t>(100 + K);
    DefineShape(*Movie, Id, {RectLayer(2 * K, 0, 2 * K + 1, 100, SolidFill(0, 255, 0))});
    Tags.emplace_back(Clipping(Place(2 * K + 1, Id), 2 * K + 2));
    Tags.emplace_back(Place(2 * K + 2, 1));
  }
  Movie->Frames.push_back(Frame(Tags));
  const TPixels Image = Draw(Movie, 100, 100);
  for (int X = 0; X < 100; ++X) {
    SCOPED_TRACE(X);
    ExpectPixels(Image, {{X, 50, X < 80 && X % 2 == 0 ? kRed : kWhite}});
  }
}

TEST(SwfRasterScene, NestedSpritesConcatenateMatricesAndColourTransforms) {
  struct TCase {
    const char* Name;
    TSwfColorTransform Sprite, Shape;  // the outer one on the sprite, the inner one on the shape in it
    uint32_t Expected;                 // the red square's colour over white
  };
  const TSwfColorTransform None;
  const TCase Cases[] = {
      {"none", None, None, kRed},
      {"red to green", None, Cx(0, 1, 1, 1, 0, 255, 0), kGreen},
      {"half transparent", None, Cx(1, 1, 1, 0.5, 0, 0, 0), Rgb(255, 128, 128)},
      {"nested", Cx(1, 1, 1, 0.5, 0, 0, 0), Cx(0, 1, 1, 1, 0, 255, 0), Rgb(128, 255, 128)},
      {"inner first, then outer", Cx(1, 1, 1, 1, 100, 0, 0), Cx(0.5, 1, 1, 1, 0, 0, 0), Rgb(228, 0, 0)},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // Sprite 10 at (50, 10) px, in it sprite 11 scaled 2, in that the 10-px
    // square moved by (2, 3) px: x 54..74, y 16..36.
    auto Movie = MovieOf({Frame({Coloured(Place(1, 10, Translate(1000, 200)), Case.Sprite)})});
    Movie->Background = {255, 255, 255, 255};
    DefineSprite(*Movie, 10, {Frame({Place(1, 11, Scale(2, 2))})});
    DefineSprite(*Movie, 11, {Frame({Coloured(Place(1, 1, Translate(40, 60)), Case.Shape)})});
    DefineShape(*Movie, 1, {RectLayer(0, 0, 10, 10, SolidFill(255, 0, 0))});
    ExpectPixels(Draw(Movie, 100, 100), {{55, 17, Case.Expected},
                                         {73, 35, Case.Expected},
                                         {53, 20, kWhite},
                                         {75, 20, kWhite},
                                         {60, 15, kWhite},
                                         {60, 37, kWhite}});
  }
}

TEST(SwfRasterScene, TextGlyphsInTheRecordsColour) {
  // A square glyph half an EM wide on the baseline; 20-px text at (10, 50)
  // px, two glyphs 30 px apart, the text moved 5 px down, its red turned
  // to green by the colour transform. DefineFont3 glyphs are in the finer
  // units and come as records, to be built when drawn.
  for (const uint8_t Version : {uint8_t{1}, uint8_t{3}}) {
    SCOPED_TRACE(static_cast<int>(Version));
    const int32_t Em = Version >= 3 ? 20480 : 1024;
    TSwfGlyph Glyph;
    if (Version >= 3) {
      Glyph.Records = {StyleChange(0, -Em / 2, 0, 1), Edge(Em / 2, 0), Edge(0, Em / 2), Edge(-Em / 2, 0),
                       Edge(0, -Em / 2)};
    } else {
      TSwfShapeLayer GlyphLayer;
      GlyphLayer.Fills.push_back(SolidFill(0, 0, 0));
      GlyphLayer.FillPaths.push_back({1, Polygon({{0, -Em / 2}, {Em / 2, -Em / 2}, {Em / 2, 0}, {0, 0}})});
      Glyph.Layers.push_back(GlyphLayer);
    }
    TSwfFont Font;
    Font.Id = 5;
    Font.Version = Version;
    Font.Glyphs.push_back(Glyph);
    TSwfTextRecord Record;
    Record.HasFont = Record.HasColor = Record.HasX = Record.HasY = true;
    Record.FontId = 5;
    Record.Height = 400;
    Record.Color = {255, 0, 0, 255};
    Record.X = 200;
    Record.Y = 1000;
    Record.Glyphs = {{0, 600}, {0, 600}, {7, 600}};  // the last names no glyph: skipped
    TSwfText Text;
    Text.Id = 6;
    Text.Matrix = Translate(0, 100);
    Text.Records = {Record};
    auto Movie = MovieOf({Frame({Coloured(Place(1, 6), Cx(0, 1, 1, 1, 0, 255, 0))})});
    Movie->Background = {255, 255, 255, 255};
    Define(*Movie, 5, Font);
    Define(*Movie, 6, Text);
    ExpectPixels(Draw(Movie, 100, 100), {{11, 46, kGreen},
                                         {19, 54, kGreen},
                                         {41, 46, kGreen},
                                         {30, 50, kWhite},
                                         {15, 56, kWhite},
                                         {15, 44, kWhite},
                                         {75, 50, kWhite}});
  }
}

TEST(SwfRasterScene, BitmapsPlacedOnTheirOwn) {
  // A 2x2 bitmap (red, green / blue, white) placed at (20, 30) px and
  // scaled 10: every bitmap pixel 10x10 on screen, nothing around it. The
  // probes keep clear of where smoothing blends neighbouring pixels.
  struct TCase {
    const char* Name;
    TSwfColorTransform Transform;
    uint32_t Colours[4];  // red, green, blue and white through the transform
  };
  const TCase Cases[] = {
      {"as it is", {}, {kRed, kGreen, kBlue, kWhite}},
      {"colour transformed", Cx(0, 1, 1, 1, 0, 255, 0), {kGreen, kGreen, Rgb(0, 255, 255), Rgb(0, 255, 255)}},
      {"faded", Cx(1, 1, 1, 0.5, 0, 0, 0), {Rgb(128, 0, 0), Rgb(0, 128, 0), Rgb(0, 0, 128), Rgb(128, 128, 128)}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TSwfBitmap Bitmap;
    Bitmap.Id = 7;
    Bitmap.Width = Bitmap.Height = 2;
    Bitmap.Pixels = {kRed, kGreen, kBlue, kWhite};
    auto Movie = MovieOf({Frame({Coloured(Place(1, 7, Scale(10, 10, 400, 600)), Case.Transform)})});
    Movie->Background = {0, 0, 0, 255};
    Define(*Movie, 7, Bitmap);
    for (const TSwfQuality Quality : {TSwfQuality::Low, TSwfQuality::High, TSwfQuality::Best}) {
      SCOPED_TRACE(static_cast<int>(Quality));
      ExpectPixels(Draw(Movie, 100, 100, Quality), {{22, 32, Case.Colours[0]},
                                                    {38, 32, Case.Colours[1]},
                                                    {22, 48, Case.Colours[2]},
                                                    {38, 48, Case.Colours[3]},
                                                    {19, 35, kBlack},
                                                    {41, 35, kBlack},
                                                    {25, 29, kBlack},
                                                    {25, 51, kBlack}});
    }
  }
}

TEST(SwfRasterScene, BitmapsPlacedOnTheirOwnMask) {
  TSwfBitmap Bitmap;
  Bitmap.Id = 7;
  Bitmap.Width = Bitmap.Height = 1;
  Bitmap.Pixels = {kWhite};
  auto Movie = MovieOf({Frame({Clipping(Place(1, 7, Scale(50, 100)), 2), Place(2, 1)})});
  Movie->Background = {255, 255, 255, 255};
  Define(*Movie, 7, Bitmap);
  DefineShape(*Movie, 1, {RectLayer(0, 0, 100, 100, SolidFill(0, 0, 255))});
  ExpectPixels(Draw(Movie, 100, 100), {{25, 50, kBlue}, {75, 50, kWhite}});
}

TEST(SwfRasterScene, MorphShapesAtTheirRatio) {
  // A red 20-px square at x 0 turning into a blue one at x 60.
  TSwfMorphShape Morph;
  Morph.Id = 1;
  Morph.Fills.push_back({SolidFill(255, 0, 0), SolidFill(0, 0, 255)});
  const auto Square = [](int32_t X, bool WithStyle) {
    std::vector<TSwfShapeRecord> Records(1);
    Records[0].HasMove = true;
    Records[0].MoveX = X;
    Records[0].HasFill1 = WithStyle;
    Records[0].Fill1 = WithStyle ? 1 : 0;
    for (const auto& [DX, DY] : {std::pair{400, 0}, {0, 400}, {-400, 0}, {0, -400}}) Records.push_back(Edge(DX, DY));
    return Records;
  };
  Morph.StartRecords = Square(0, true);
  Morph.EndRecords = Square(1200, false);
  struct TCase {
    uint16_t Ratio;
    std::vector<TProbe> Probes;
  };
  const TCase Cases[] = {
      {0, {{10, 10, kRed}, {40, 10, kWhite}}},
      {32768, {{40, 10, Rgb(127, 0, 128)}, {31, 10, Rgb(127, 0, 128)}, {29, 10, kWhite}, {51, 10, kWhite}}},
      {65535, {{70, 10, kBlue}, {40, 10, kWhite}}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Ratio);
    TSwfPlaceObject P = Place(1, 1);
    P.HasRatio = true;
    P.Ratio = Case.Ratio;
    auto Movie = MovieOf({Frame({P})});
    Movie->Background = {255, 255, 255, 255};
    Define(*Movie, 1, Morph);
    ExpectPixels(Draw(Movie, 100, 100), Case.Probes);
  }
}

TEST(SwfRasterScene, MorphShapesChangeWithTheRatioOnOneRenderer) {
  // The same renderer draws the ratio each frame places, not one it kept.
  TSwfMorphShape Morph;
  Morph.Id = 1;
  Morph.Fills.push_back({SolidFill(255, 0, 0), SolidFill(0, 0, 255)});
  std::vector<TSwfShapeRecord> Records = {StyleChange(0, 0, 0, 1), Edge(400, 0), Edge(0, 400), Edge(-400, 0),
                                          Edge(0, -400)};
  Morph.StartRecords = Records;
  Records[0].HasFill0 = Records[0].HasFill1 = false;
  Morph.EndRecords = Records;
  TSwfPlaceObject P = Place(1, 1);
  P.HasRatio = true;
  TSwfPlaceObject Q = Move(1, {});
  Q.HasRatio = true;
  Q.Ratio = 65535;
  auto Movie = MovieOf({Frame({P}), Frame({Q})});
  Define(*Movie, 1, Morph);
  TSwfTimeline Timeline(Movie);
  TSwfRasterRenderer Renderer;
  std::vector<uint32_t> Pixels(100 * 100);
  Renderer.Render({Pixels.data(), 100, 100, 100}, Timeline);
  EXPECT_TRUE(Near(Pixels[10 * 100 + 10], kRed, 1));
  Timeline.Advance();
  Renderer.Render({Pixels.data(), 100, 100, 100}, Timeline);
  EXPECT_TRUE(Near(Pixels[10 * 100 + 10], kBlue, 1));
}

struct TLineCase {
  const char* Name;
  std::vector<TSwfPathCommand> Path;
  uint8_t Cap, Join;
  bool NoClose;
  std::vector<TProbe> Probes;
};

TEST(SwfRasterScene, LinesOfAShape) {
  // 4-px lines (80 twips) without caps and with mitred joins.
  // clang-format off
  const TLineCase Cases[] = {
      // A closed square path joins its last edge to its first: the corner
      // where it starts is mitred like the others.
      {"closed square", Polygon({{400, 400}, {1600, 400}, {1600, 1600}, {400, 1600}}), 1, 2, false,
       {{19, 19, kRed}, {81, 19, kRed}, {81, 81, kRed}, {19, 81, kRed}, {50, 21, kRed}, {50, 50, kWhite}}},
      // Told not to close, the same path ends with its caps: butt caps
      // leave the outer corner where it starts and ends empty.
      {"square not closed", Polygon({{400, 400}, {1600, 400}, {1600, 1600}, {400, 1600}}), 1, 2, true,
       {{19, 19, kWhite}, {81, 19, kRed}, {81, 81, kRed}, {19, 81, kRed}, {21, 30, kRed}, {30, 21, kRed}}},
      // A quadratic arc from (10, 80) through its apex (50, 40) to (90, 80),
      // flattened: the line passes the apex and stays on the curve.
      {"curve", {{C::MoveTo, 0, 0, 200, 1600}, {C::CurveTo, 1000, 0, 1800, 1600}}, 1, 0, false,
       {{50, 40, kRed}, {50, 45, kWhite}, {50, 35, kWhite}, {30, 49, kRed}, {10, 60, kWhite}}},
  };
  // clang-format on
  for (const TLineCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TSwfShapeLayer Layer;
    TSwfLineStyle Line;
    Line.Width = 80;
    Line.Color = {255, 0, 0, 255};
    Line.StartCap = Line.EndCap = Case.Cap;
    Line.Join = Case.Join;
    Line.NoClose = Case.NoClose;
    Layer.Lines.push_back(Line);
    Layer.LinePaths.push_back({1, Case.Path});
    auto Movie = MovieOf({Frame({Place(1, 1)})});
    Movie->Background = {255, 255, 255, 255};
    DefineShape(*Movie, 1, {Layer});
    ExpectPixels(Draw(Movie, 100, 100), Case.Probes, 8);
  }
}

TEST(SwfRasterScene, LinesOverTheirLayersFillsUnderTheNextLayer) {
  // Layer 1: a green square with a blue line along its top; layer 2: a red
  // bar across both. A line style with a fill of its own paints that fill.
  TSwfShapeLayer First = RectLayer(10, 10, 90, 90, SolidFill(0, 255, 0));
  TSwfLineStyle Line;
  Line.Width = 200;
  Line.Color = {0, 0, 0, 255};
  Line.HasFill = true;
  Line.Fill = SolidFill(0, 0, 255);
  First.Lines.push_back(Line);
  First.LinePaths.push_back({1, {{C::MoveTo, 0, 0, 200, 1000}, {C::LineTo, 0, 0, 1800, 1000}}});
  TSwfShapeLayer Second = RectLayer(40, 0, 60, 100, SolidFill(255, 0, 0));
  auto Movie = MovieOf({Frame({Place(1, 1)})});
  Movie->Background = {255, 255, 255, 255};
  DefineShape(*Movie, 1, {First, Second});
  ExpectPixels(Draw(Movie, 100, 100), {{20, 30, kGreen}, {20, 50, kBlue}, {50, 50, kRed}, {50, 30, kRed}});
}

TEST(SwfRasterScene, StageBackgroundAndMissingCharacters) {
  // The frame rectangle stretched over the target (here 200x100 for a
  // 100x100 frame starting at x 20 px); characters that do not exist draw
  // nothing; the background given wins over the movie's.
  auto Movie = MovieOf({Frame({Place(1, 99), Place(2, 1), Place(3, 10)})});
  Movie->FrameSize.XMin += 400;
  Movie->FrameSize.XMax += 400;
  Movie->Background = {0, 0, 255, 255};
  DefineShape(*Movie, 1, {RectLayer(20, 0, 30, 10, SolidFill(255, 0, 0))});
  DefineSprite(*Movie, 10, {Frame({Place(1, 98)})});
  TSwfTimeline Timeline(Movie);
  TSwfRasterRenderer Renderer;
  std::vector<uint32_t> Pixels(200 * 100);
  Renderer.Render({Pixels.data(), 200, 100, 200}, Timeline);
  EXPECT_TRUE(Near(Pixels[5 * 200 + 10], kRed, 1));
  EXPECT_TRUE(Near(Pixels[5 * 200 + 22], kBlue, 1));
  EXPECT_TRUE(Near(Pixels[50 * 200 + 100], kBlue, 1));
  Renderer.Render({Pixels.data(), 200, 100, 200}, Timeline, TSwfColor{0, 255, 0, 255});
  EXPECT_TRUE(Near(Pixels[5 * 200 + 10], kRed, 1));
  EXPECT_TRUE(Near(Pixels[50 * 200 + 100], kGreen, 1));
}

TEST(SwfRasterScene, DeepNestingStops) {
  // A sprite that places its square and itself again 1 px further on, the
  // timeline allowed to nest it 100 deep: the walk stops at 64 levels, the
  // square of the 64th sprite at 63 px the last one drawn.
  auto Movie = MovieOf({Frame({Place(1, 10)})});
  Movie->Background = {255, 255, 255, 255};
  DefineSprite(*Movie, 10, {Frame({Place(1, 1), Place(2, 10, Translate(20, 20))})});
  DefineShape(*Movie, 1, {RectLayer(0, 0, 10, 10, SolidFill(255, 0, 0))});
  TSwfTimelineLimits Limits;
  Limits.MaxNesting = 100;
  TSwfTimeline Timeline(Movie, Limits);
  TSwfRasterRenderer Renderer;
  std::vector<uint32_t> Pixels(100 * 100);
  Renderer.Render({Pixels.data(), 100, 100, 100}, Timeline);
  EXPECT_TRUE(Near(Pixels[72 * 100 + 72], kRed, 1));
  EXPECT_TRUE(Near(Pixels[74 * 100 + 74], kWhite, 1));
}

}  // namespace
}  // namespace kinora::swf
