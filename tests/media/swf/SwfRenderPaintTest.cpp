// What colours the renderer paints: colour transforms (nested ones in
// order), gradients with their spread modes, bitmap fills and morph shapes.

#include <QImage>

#include "SwfRenderFixtures.h"
#include "media/swf/SwfBrushes.h"

namespace kinora::swf {
namespace {

using namespace test;

TSwfColorTransform Cx(double RMul, double GMul, double BMul, double AMul, int32_t RAdd, int32_t GAdd, int32_t BAdd) {
  return {RMul, GMul, BMul, AMul, RAdd, GAdd, BAdd, 0};
}

TSwfPlaceObject Coloured(TSwfPlaceObject Place, const TSwfColorTransform& Transform) {
  Place.HasColorTransform = true;
  Place.ColorTransform = Transform;
  return Place;
}

struct TColorCase {
  const char* Name;
  TSwfColorTransform Sprite, Shape;  // the outer one on the sprite, the inner one on the shape in it
  QRgb Expected;                     // the red square's colour over white
};

TEST(SwfRenderPaint, ColourTransforms) {
  const TSwfColorTransform None;
  // clang-format off
  const std::vector<TColorCase> Cases = {
      {"none", None, None, kRed},
      {"red to green", None, Cx(0, 1, 1, 1, 0, 255, 0), kGreen},
      {"half transparent", None, Cx(1, 1, 1, 0.5, 0, 0, 0), qRgb(255, 128, 128)},
      {"negative add", Cx(1, 1, 1, 1, -255, 0, 255), None, kBlue},
      {"nested", Cx(1, 1, 1, 0.5, 0, 0, 0), Cx(0, 1, 1, 1, 0, 255, 0), qRgb(128, 255, 128)},
      {"inner first, then outer", Cx(1, 1, 1, 1, 100, 0, 0), Cx(0.5, 1, 1, 1, 0, 0, 0), qRgb(228, 0, 0)},
  };
  // clang-format on
  for (const TColorCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    auto Movie = MovieOf({Frame({Coloured(Place(1, 10), Case.Sprite)})});
    DefineSprite(*Movie, 10, {Frame({Coloured(Place(1, 1), Case.Shape)})});
    DefineShape(*Movie, 1, {RectLayer(0, 0, 50, 50, SolidFill(255, 0, 0))});
    ExpectPixels(Draw(Movie, 100, 100), {{25, 25, Case.Expected}, {75, 75, kWhite}});
  }
}

struct TFixedCase {
  const char* Name;
  TSwfColorTransform Inner, Outer;  // Outer identity: Inner alone is applied
  TSwfColor Color, Expected;
};

TEST(SwfRenderPaint, ColourTransformsTruncateLikeThePlayer) {
  // Worked by hand in 8.8 fixed point: (channel * n) >> 8 + add, clamped;
  // nesting multiplies n by n and scales the inner add the same way.
  const TSwfColorTransform None;
  // clang-format off
  const std::vector<TFixedCase> Cases = {
      {"half of 255 is 127", Cx(0.5, 0.5, 0.5, 0.5, 0, 0, 0), None, {255, 255, 255, 255}, {127, 127, 127, 127}},
      {"three quarters of 101 is 75", Cx(0.75, 1, 1, 1, 0, 0, 0), None, {101, 9, 9, 255}, {75, 9, 9, 255}},
      {"1/256 of 255 is 0", Cx(1.0 / 256, 1, 1, 1, 0, 0, 0), None, {255, 0, 0, 255}, {0, 0, 0, 255}},
      {"negative products round down", Cx(-0.5, 1, 1, 1, 10, 0, 0), None, {3, 0, 0, 255}, {8, 0, 0, 255}},
      {"adds clamp at both ends", Cx(1, 1, 1, 1, 100, -20, 0), None, {200, 10, 0, 255}, {255, 0, 0, 255}},
      {"nested multipliers keep 8 bits", Cx(129.0 / 256, 1, 1, 1, 0, 0, 0), Cx(0.5, 1, 1, 1, 0, 0, 0),
       {255, 0, 0, 255}, {63, 0, 0, 255}},
      {"the inner add scaled by the outer multiplier", Cx(1, 1, 1, 1, 101, -3, 0), Cx(0.75, 0.75, 1, 1, 3, 0, 0),
       {0, 100, 0, 255}, {78, 72, 0, 255}},
  };
  // clang-format on
  for (const TFixedCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(Apply(Concat(Case.Inner, Case.Outer), Case.Color), Case.Expected);
  }
}

TEST(SwfRenderPaint, FlatAreasTakeTheTruncatedColour) {
  // Half of red is 127 in the player; no tolerance, the square's inside is
  // one flat colour.
  auto Movie = MovieOf({Frame({Coloured(Place(1, 1), Cx(0.5, 1, 1, 1, 0, 0, 0))})});
  DefineShape(*Movie, 1, {RectLayer(0, 0, 50, 50, SolidFill(255, 0, 0))});
  ExpectPixels(Draw(Movie, 100, 100), {{25, 25, qRgb(127, 0, 0)}, {10, 40, qRgb(127, 0, 0)}}, 0);
}

TSwfFillStyle Gradient(TSwfFillKind Kind, uint8_t Spread, const TSwfMatrix& Matrix, double Focal = 0) {
  TSwfFillStyle F;
  F.Kind = Kind;
  F.Matrix = Matrix;
  F.Gradient.SpreadMode = Spread;
  F.Gradient.FocalPoint = Focal;
  F.Gradient.Stops = {{0, {255, 0, 0, 255}}, {255, {0, 0, 255, 255}}};
  return F;
}

struct TGradientCase {
  const char* Name;
  TSwfFillStyle Fill;
  std::vector<TProbe> Probes;
};

TEST(SwfRenderPaint, Gradients) {
  const double Whole = 2000.0 / 32768, Half = 1000.0 / 32768, Radius50 = 1000.0 / 16384;
  using K = TSwfFillKind;
  // clang-format off
  const std::vector<TGradientCase> Cases = {
      {"linear over the square",
       Gradient(K::LinearGradient, 0, Scale(Whole, Whole, 1000, 1000)),
       {{1, 50, kRed}, {98, 50, kBlue}, {50, 10, qRgb(127, 0, 128)}, {50, 90, qRgb(127, 0, 128)}}},
      {"linear, pad", Gradient(K::LinearGradient, 0, Scale(Half, Half, 1000, 1000)),
       {{10, 50, kRed}, {90, 50, kBlue}, {50, 50, qRgb(127, 0, 128)}}},
      {"linear, reflect", Gradient(K::LinearGradient, 1, Scale(Half, Half, 1000, 1000)),
       {{10, 50, qRgb(181, 0, 74)}, {90, 50, qRgb(79, 0, 176)}, {50, 50, qRgb(127, 0, 128)}}},
      {"linear, repeat", Gradient(K::LinearGradient, 2, Scale(Half, Half, 1000, 1000)),
       {{10, 50, qRgb(74, 0, 181)}, {90, 50, qRgb(176, 0, 79)}, {50, 50, qRgb(127, 0, 128)}}},
      {"radial", Gradient(K::RadialGradient, 0, Scale(Radius50, Radius50, 1000, 1000)),
       {{50, 50, kRed}, {50, 25, qRgb(130, 0, 125)}, {75, 50, qRgb(130, 0, 125)}, {2, 2, kBlue}}},
      {"focal", Gradient(K::FocalGradient, 0, Scale(Radius50, Radius50, 1000, 1000), 0.5),
       {{75, 50, kRed}, {50, 50, qRgb(170, 0, 85)}, {2, 2, kBlue}}},
  };
  // clang-format on
  for (const TGradientCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    auto Movie = MovieOf({Frame({Place(1, 1)})});
    DefineShape(*Movie, 1, {RectLayer(0, 0, 100, 100, Case.Fill)});
    ExpectPixels(Draw(Movie, 100, 100), Case.Probes, 10);
  }
}

TEST(SwfRenderPaint, GradientColoursFollowTheColourTransform) {
  auto Movie = MovieOf({Frame({Coloured(Place(1, 1), Cx(0, 1, 0, 1, 0, 0, 255))})});  // red to blue, blue stays
  DefineShape(
      *Movie, 1,
      {RectLayer(0, 0, 100, 100, Gradient(TSwfFillKind::LinearGradient, 0, Scale(2000.0 / 32768, 1, 1000, 0)))});
  ExpectPixels(Draw(Movie, 100, 100), {{1, 50, kBlue}, {98, 50, kBlue}});
}

TEST(SwfRenderPaint, GradientsTakeNestedColourTransforms) {
  // Red to blue; the shape adds 101 green, the sprite around it halves red
  // and green: the red end becomes (127, 50, 0), the blue end (0, 50, 255).
  auto Movie = MovieOf({Frame({Coloured(Place(1, 10), Cx(0.5, 0.5, 1, 1, 0, 0, 0))})});
  DefineSprite(*Movie, 10, {Frame({Coloured(Place(1, 1), Cx(1, 1, 1, 1, 0, 101, 0))})});
  DefineShape(
      *Movie, 1,
      {RectLayer(0, 0, 100, 100, Gradient(TSwfFillKind::LinearGradient, 0, Scale(1000.0 / 32768, 1, 1000, 0)))});
  ExpectPixels(Draw(Movie, 100, 100), {{2, 50, qRgb(127, 50, 0)}, {97, 50, qRgb(0, 50, 255)}}, 1);
}

struct TBitmapCase {
  const char* Name;
  TSwfFillKind Kind;
  TSwfColorTransform Transform;
  std::vector<TProbe> Probes;
  TSwfMatrix Matrix = Scale(200, 200);  // bitmap pixels to shape twips
};

TEST(SwfRenderPaint, BitmapFills) {
  // A 2x2 bitmap (red, green / blue, white), every pixel of it 10x10 on
  // screen, filling a 40x40 square over black.
  using K = TSwfFillKind;
  const QRgb Cyan = qRgb(0, 255, 255);
  // clang-format off
  const std::vector<TBitmapCase> Cases = {
      {"repeating", K::NonSmoothedRepeatingBitmap, {},
       {{5, 5, kRed}, {15, 5, kGreen}, {5, 15, kBlue}, {15, 15, kWhite}, {25, 5, kRed}, {25, 15, kBlue}, {35, 35, kWhite}, {45, 5, kBlack}}},
      {"clipped: edges spread outward", K::NonSmoothedClippedBitmap, {},
       {{5, 5, kRed}, {15, 15, kWhite}, {25, 5, kGreen}, {35, 8, kGreen}, {5, 25, kBlue}, {25, 35, kWhite}, {45, 5, kBlack}}},
      {"colour transformed", K::NonSmoothedRepeatingBitmap, Cx(0, 1, 1, 1, 0, 255, 0),
       {{5, 5, kGreen}, {15, 5, kGreen}, {5, 15, Cyan}, {25, 15, Cyan}}},
      {"faded", K::NonSmoothedClippedBitmap, Cx(1, 1, 1, 0.5, 0, 0, 0),
       {{5, 5, qRgb(128, 0, 0)}, {15, 15, qRgb(128, 128, 128)}, {25, 5, qRgb(0, 128, 0)}, {45, 5, kBlack}}},
      // Row 0 at y 0-10, row 1 above the target, where the clip cuts the
      // bitmap; below and right of it the edges of row 0 spread.
      {"clipped, upside down across the top", K::NonSmoothedClippedBitmap, {},
       {{5, 5, kRed}, {15, 5, kGreen}, {5, 25, kRed}, {15, 35, kGreen}, {25, 5, kGreen}, {35, 35, kGreen}, {45, 5, kBlack}},
       Scale(200, -200, 0, 200)},
  };
  // clang-format on
  for (const TBitmapCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TSwfBitmap Bitmap;
    Bitmap.Id = 7;
    Bitmap.Width = Bitmap.Height = 2;
    Bitmap.Pixels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    TSwfFillStyle Fill;
    Fill.Kind = Case.Kind;
    Fill.BitmapId = 7;
    Fill.Matrix = Case.Matrix;
    auto Movie = MovieOf({Frame({Coloured(Place(1, 1), Case.Transform)})});
    Movie->Background = {0, 0, 0, 255};
    Define(*Movie, 7, Bitmap);
    DefineShape(*Movie, 1, {RectLayer(0, 0, 40, 40, Fill)});
    ExpectPixels(Draw(Movie, 100, 100), Case.Probes);
  }
}

TEST(SwfRenderPaint, UpsideDownBitmapAboveItsClipIsSafeToDraw) {
  // Found by fuzzing: a translucent 100x4 bitmap flipped vertically, its
  // rows from y 10 px up to just above the stage, the clipped shape below
  // it showing row 0 spread downwards; the stage drawn at 64x48. The
  // toolkit's own drawing of the flipped image read far outside it.
  TSwfBitmap Bitmap;
  Bitmap.Id = 7;
  Bitmap.Width = 100;
  Bitmap.Height = 4;
  Bitmap.Pixels.assign(400, 0x80000080);  // blue at half, premultiplied
  TSwfFillStyle Fill;
  Fill.Kind = TSwfFillKind::NonSmoothedClippedBitmap;
  Fill.BitmapId = 7;
  Fill.Matrix = Scale(200, -56, 152, 200);
  auto Movie = MovieOf({Frame({Place(1, 1)})}, 240, 200);
  Movie->Background = {0, 0, 0, 255};
  Define(*Movie, 7, Bitmap);
  DefineShape(*Movie, 1, {RectLayer(110, 10, 150, 50, Fill)});
  // The shape covers x 29.3-40, y 2.4-12 of the image: half blue over
  // black there, black around it.
  ExpectPixels(Draw(Movie, 64, 48), {{35, 5, qRgb(0, 0, 128)},
                                     {31, 10, qRgb(0, 0, 128)},
                                     {38, 10, qRgb(0, 0, 128)},
                                     {35, 1, kBlack},
                                     {35, 20, kBlack},
                                     {20, 6, kBlack}});
}

TEST(SwfRenderPaint, MorphShapesAtTheirRatio) {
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
    for (const auto& [DX, DY] : {std::pair{400, 0}, {0, 400}, {-400, 0}, {0, -400}}) {
      TSwfShapeRecord Edge;
      Edge.Kind = TSwfShapeRecord::StraightEdge;
      Edge.DX = DX;
      Edge.DY = DY;
      Records.push_back(Edge);
    }
    return Records;
  };
  Morph.StartRecords = Square(0, true);
  Morph.EndRecords = Square(1200, false);
  struct TCase {
    uint16_t Ratio;
    std::vector<TProbe> Probes;
  };
  // clang-format off
  const std::vector<TCase> Cases = {
      {0, {{10, 10, kRed}, {40, 10, kWhite}}},
      {32768, {{40, 10, qRgb(127, 0, 128)}, {25, 10, kWhite}, {55, 10, kWhite}}},
      {65535, {{70, 10, kBlue}, {40, 10, kWhite}}},
  };
  // clang-format on
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Ratio);
    TSwfPlaceObject P = Place(1, 1);
    P.HasRatio = true;
    P.Ratio = Case.Ratio;
    auto Movie = MovieOf({Frame({P})});
    Define(*Movie, 1, Morph);
    ExpectPixels(Draw(Movie, 100, 100), Case.Probes);
  }
}

}  // namespace
}  // namespace kinora::swf

namespace kinora::swf {
namespace {

using namespace test;

// A frame with edges at fractions of pixels, drawn at (7, 5) into a 60 x 40
// image in four ways: straight into an image the painter draws on (both
// layouts the rasterizer writes), through a clip that cuts the target, and
// with a painter opacity. Wherever the frame is drawn whole, the pixels equal
// the rasterizer's own; a clip or an opacity is honoured as the painter does,
// and nothing outside the target changes.
TEST(SwfRenderPaint, FramesDrawnStraightIntoTheImageMatchTheRasterizer) {
  auto Movie = MovieOf({Frame({Place(1, 1), Place(2, 2)})});
  DefineShape(*Movie, 1, {RectLayer(-13, 7, 333, 251, SolidFill(0, 128, 255))});
  DefineShape(*Movie, 2, {RectLayer(101, 111, 519, 447, SolidFill(255, 0, 0, 128))});
  const QRect Target(7, 5, 30, 25);

  std::vector<uint32_t> Expected(30 * 25);
  TSwfTimeline Timeline(Movie);
  TSwfRasterRenderer Raster;
  Raster.Render({Expected.data(), 30, 25, 30}, Timeline);

  const QRgb Sentinel = qRgb(1, 2, 3);
  const auto DrawOnto = [&](QImage::Format Format, const std::function<void(QPainter&)>& Setup) {
    QImage Image(60, 40, Format);
    Image.fill(Sentinel);
    TSwfRenderer Renderer;
    QPainter Painter(&Image);
    Setup(Painter);
    Renderer.Render(Painter, Timeline, QRectF(Target));
    Painter.end();
    return Image;
  };
  const auto Inside = [&](const QImage& Image, int X, int Y) {
    return Image.pixel(X, Y) == QColor::fromRgba(Expected[(Y - 5) * 30 + (X - 7)]).rgba();
  };
  for (QImage::Format Format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
    SCOPED_TRACE(Format);
    const QImage Whole = DrawOnto(Format, [](QPainter&) {});
    const QImage Clipped = DrawOnto(Format, [](QPainter& P) { P.setClipRect(QRect(0, 0, 20, 40)); });
    int Differences = 0, ClipLeaks = 0;
    for (int Y = 0; Y < 40; ++Y) {
      for (int X = 0; X < 60; ++X) {
        const bool InTarget = Target.contains(X, Y);
        if (InTarget ? !Inside(Whole, X, Y) : Whole.pixel(X, Y) != Sentinel) ++Differences;
        const bool Shown = InTarget && X < 20;
        if (Shown ? !Inside(Clipped, X, Y) : Clipped.pixel(X, Y) != Sentinel) ++ClipLeaks;
      }
    }
    EXPECT_EQ(Differences, 0);
    EXPECT_EQ(ClipLeaks, 0);
  }
  // Half opacity: the frame is laid over what was there.
  const QImage Faded = DrawOnto(QImage::Format_ARGB32_Premultiplied, [](QPainter& P) { P.setOpacity(0.5); });
  const QColor Mixed = Faded.pixelColor(30, 25), Frame = QColor::fromRgba(Expected[20 * 30 + 23]);
  EXPECT_NEAR(Mixed.red(), (Frame.red() + 1) / 2, 2);
  EXPECT_NEAR(Mixed.blue(), (Frame.blue() + 3) / 2, 2);
}

}  // namespace
}  // namespace kinora::swf
