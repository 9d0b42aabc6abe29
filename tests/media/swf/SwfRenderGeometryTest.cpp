// Where the renderer puts things: the frame stretched over the target,
// object and sprite transforms, fill rules, clip layers, text and lines.

#include <QImage>

#include "SwfRenderFixtures.h"

namespace kinora::swf {
namespace {

using namespace test;

// FrameXMin moves the movie's frame rectangle right by this many twips.
struct TTargetCase {
  const char* Name;
  int Width, Height;
  QRectF Target;
  int32_t FrameXMin;  // twips
  std::vector<TProbe> Probes;
};

// The probes bear out a 100-px-square frame. Doubled, the 20..40 px square lands at 40..80.
// Squeezed into x 50..150, y 25..75, x keeps its scale and y halves, so the square covers x
// 70..90, y 35..45, and the image outside the target stays black.
TEST(SwfRenderGeometry, FrameStretchedOverTheTarget) {
  const std::vector<TTargetCase> Cases = {
      {"doubled",
       200,
       200,
       {0, 0, 200, 200},
       0,
       {{60, 60, kRed}, {42, 42, kRed}, {78, 78, kRed}, {30, 30, kWhite}, {82, 60, kWhite}, {60, 90, kWhite}}},
      {"offset and squeezed",
       200,
       100,
       {50, 25, 100, 50},
       0,
       {{80, 40, kRed},
        {65, 40, kWhite},
        {95, 40, kWhite},
        {80, 31, kWhite},
        {40, 40, kBlack},
        {160, 40, kBlack},
        {80, 90, kBlack}}},
      {"frame not at the origin", 100, 100, {0, 0, 100, 100}, 400, {{10, 30, kRed}, {18, 22, kRed}, {30, 30, kWhite}}},
  };
  for (const TTargetCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    auto Movie = MovieOf({Frame({Place(1, 1)})});
    // Moving both edges by the same amount keeps the frame's width and shifts only its origin. A
    // shift of 400 twips puts the square at x 0..20 on screen.
    Movie->FrameSize.XMin += Case.FrameXMin;
    Movie->FrameSize.XMax += Case.FrameXMin;
    DefineShape(*Movie, 1, {RectLayer(20, 20, 40, 40, SolidFill(255, 0, 0))});
    ExpectPixels(Draw(Movie, Case.Width, Case.Height, Case.Target), Case.Probes);
  }
}

struct TMatrixCase {
  const char* Name;
  TSwfMatrix Matrix;
  std::vector<TProbe> Probes;
};

TEST(SwfRenderGeometry, ObjectMatrices) {
  TSwfMatrix Quarter;  // a quarter turn clockwise on screen, then 50 px right
  Quarter.ScaleX = 0;
  Quarter.ScaleY = 0;
  // With the SWF rule x' = ScaleX·x + RotateSkew1·y + TranslateX and y' = RotateSkew0·x + ScaleY·y
  // + TranslateY, this gives x' = 50 − y and y' = x in pixels. The square therefore lands at x
  // 40..50, y 0..10.
  Quarter.RotateSkew0 = 1;
  Quarter.RotateSkew1 = -1;
  Quarter.TranslateX = 1000;
  TSwfMatrix Skew;  // x shifted by y
  // Here x' = x + y, so the row at y 8 spans x 8..18 and the row at y 1 spans x 1..11, which is
  // what the probes sample.
  Skew.RotateSkew1 = 1;
  // Translate takes twips: 600, 400 moves the 10-px square to x 30..40, y 20..30.
  const std::vector<TMatrixCase> Cases = {
      {"identity", {}, {{5, 5, kRed}, {15, 5, kWhite}}},
      {"translation", Translate(600, 400), {{35, 25, kRed}, {5, 5, kWhite}, {45, 25, kWhite}}},
      {"scale", Scale(3, 2, 200, 200), {{38, 28, kRed}, {12, 12, kRed}, {42, 20, kWhite}, {20, 32, kWhite}}},
      {"rotation", Quarter, {{45, 5, kRed}, {5, 5, kWhite}, {45, 15, kWhite}, {55, 5, kWhite}}},
      {"skew", Skew, {{12, 8, kRed}, {3, 8, kWhite}, {3, 1, kRed}}},
  };
  for (const TMatrixCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    auto Movie = MovieOf({Frame({Place(1, 1, Case.Matrix)})});
    DefineShape(*Movie, 1, {RectLayer(0, 0, 10, 10, SolidFill(255, 0, 0))});
    ExpectPixels(Draw(Movie, 100, 100), Case.Probes);
  }
}

TEST(SwfRenderGeometry, NestedSpritesConcatenateTheirMatrices) {
  // Root: sprite 10 at (50, 10) px; in it sprite 11 scaled 2; in that the
  // 10-px square moved by (2, 3) px: 50 + 2*(2..12), 10 + 2*(3..13).
  auto Movie = MovieOf({Frame({Place(1, 10, Translate(1000, 200))})});
  DefineSprite(*Movie, 10, {Frame({Place(1, 11, Scale(2, 2))})});
  // The innermost matrix applies first, so the square sits at x 54..74, y 16..36, which the probes
  // bracket.
  DefineSprite(*Movie, 11, {Frame({Place(1, 1, Translate(40, 60))})});
  DefineShape(*Movie, 1, {RectLayer(0, 0, 10, 10, SolidFill(255, 0, 0))});
  ExpectPixels(
      Draw(Movie, 100, 100),
      {{56, 18, kRed}, {72, 34, kRed}, {52, 20, kWhite}, {76, 20, kWhite}, {60, 14, kWhite}, {60, 38, kWhite}});
}

TEST(SwfRenderGeometry, FillRules) {
  // Two nested squares wound the same way: a hole only under even-odd.
  TSwfShapeLayer Layer = RectLayer(10, 10, 90, 90, SolidFill(255, 0, 0));
  const auto Inner = RectPath(600, 600, 1400, 1400);
  // The inner 30..70 px square joins the outer contour in the same fill path and winds like it, so
  // only even-odd leaves a hole.
  Layer.FillPaths[0].Commands.insert(Layer.FillPaths[0].Commands.end(), Inner.begin(), Inner.end());
  for (const bool NonZero : {false, true}) {
    SCOPED_TRACE(NonZero);
    auto Movie = MovieOf({Frame({Place(1, 1)})});
    DefineShape(*Movie, 1, {Layer}, NonZero);
    ExpectPixels(Draw(Movie, 100, 100), {{20, 20, kRed}, {50, 50, NonZero ? kRed : kWhite}, {95, 95, kWhite}});
  }
}

TEST(SwfRenderGeometry, ClipLayersMaskTheDepthsAboveThem) {
  // Depth 1 masks depths 2..3 to the left half; depth 4 is out of its reach.
  TSwfPlaceObject Mask = Place(1, 1);
  // The clip depth is inclusive: depth 3, equal to ClipDepth, is still masked.
  Mask.HasClipDepth = true;
  Mask.ClipDepth = 3;
  auto Movie = MovieOf({Frame({Mask, Place(2, 2), Place(3, 3), Place(4, 4)})});
  DefineShape(*Movie, 1, {RectLayer(0, 0, 50, 100, SolidFill(0, 255, 0))});
  DefineShape(*Movie, 2, {RectLayer(0, 0, 100, 50, SolidFill(255, 0, 0))});
  DefineShape(*Movie, 3, {RectLayer(0, 60, 100, 70, SolidFill(0, 0, 255))});
  DefineShape(*Movie, 4, {RectLayer(60, 80, 100, 100, SolidFill(0, 0, 255))});
  ExpectPixels(Draw(Movie, 100, 100), {{25, 25, kRed},
                                       {75, 25, kWhite},  // red, masked away
                                       {25, 65, kBlue},
                                       {75, 65, kWhite},   // blue, masked away
                                       {25, 75, kWhite},   // the mask itself is not drawn
                                       {75, 90, kBlue}});  // above the masked depths
}

TEST(SwfRenderGeometry, SpritesAsMasksAndMasksInsideSprites) {
  // A sprite holding the left-half shape masks depth 2; inside sprite 11 a
  // top-half mask further limits what the outer mask lets through.
  TSwfPlaceObject OuterMask = Place(1, 10);
  OuterMask.HasClipDepth = true;
  OuterMask.ClipDepth = 2;
  TSwfPlaceObject InnerMask = Place(1, 2);
  InnerMask.HasClipDepth = true;
  // Depth 1 in sprite 11 is the top-half shape, and ClipDepth 5 reaches past the red square at
  // depth 2. The outer mask's ClipDepth 2 covers sprite 11 itself. Only the top-left quarter lies
  // inside both masks, so only it stays red.
  InnerMask.ClipDepth = 5;
  auto Movie = MovieOf({Frame({OuterMask, Place(2, 11)})});
  DefineSprite(*Movie, 10, {Frame({Place(1, 1)})});
  DefineSprite(*Movie, 11, {Frame({InnerMask, Place(2, 3)})});
  DefineShape(*Movie, 1, {RectLayer(0, 0, 50, 100, SolidFill(0, 255, 0))});
  DefineShape(*Movie, 2, {RectLayer(0, 0, 100, 50, SolidFill(0, 255, 0))});
  DefineShape(*Movie, 3, {RectLayer(0, 0, 100, 100, SolidFill(255, 0, 0))});
  ExpectPixels(Draw(Movie, 100, 100), {{25, 25, kRed}, {75, 25, kWhite}, {25, 75, kWhite}, {75, 75, kWhite}});
}

TEST(SwfRenderGeometry, TextGlyphsAtTheirPlaces) {
  // A square glyph half an EM wide standing on the baseline; 20-px text at
  // (10, 50) px, two glyphs 30 px apart, the text itself moved 5 px down.
  for (const uint8_t Version : {uint8_t{1}, uint8_t{3}}) {
    SCOPED_TRACE(static_cast<int>(Version));
    // Version 3 fonts use an EM of 20480 units and older ones 1024. The glyph is scaled by Height
    // over the EM, so either way it comes out 10 px square for 20-px text.
    const int32_t Em = Version >= 3 ? 20480 : 1024;
    TSwfGlyph Glyph;
    TSwfShapeLayer GlyphLayer;
    GlyphLayer.Fills.push_back(SolidFill(0, 0, 0));
    GlyphLayer.FillPaths.push_back({1, RectPath(0, -Em / 2, Em / 2, 0)});
    Glyph.Layers.push_back(GlyphLayer);
    TSwfFont Font;
    Font.Id = 5;
    Font.Version = Version;
    Font.Glyphs.push_back(Glyph);
    TSwfTextRecord Record;
    Record.HasFont = Record.HasColor = Record.HasX = Record.HasY = true;
    Record.FontId = 5;
    // Height 400 twips is 20 px. The baseline sits at 1000 twips plus the text's 100, which is 55
    // px, so the glyph covers y 45..55.
    Record.Height = 400;
    // The record's colour, not the glyph's black fill, paints the glyphs red.
    Record.Color = {255, 0, 0, 255};
    Record.X = 200;
    Record.Y = 1000;
    // Each advance of 600 twips is 30 px, so the glyphs cover x 10..20 and x 40..50. The third
    // slot, x 70..80, stays white.
    Record.Glyphs = {{0, 600}, {0, 600}, {7, 600}};  // the last names no glyph: skipped
    TSwfText Text;
    Text.Id = 6;
    Text.Matrix = Translate(0, 100);
    Text.Records = {Record};
    auto Movie = MovieOf({Frame({Place(1, 6)})});
    Define(*Movie, 5, Font);
    Define(*Movie, 6, Text);
    ExpectPixels(
        Draw(Movie, 100, 100),
        {{15, 50, kRed}, {45, 50, kRed}, {30, 50, kWhite}, {15, 58, kWhite}, {15, 42, kWhite}, {75, 50, kWhite}});
  }
}

struct TLineCase {
  const char* Name;
  uint16_t Width;
  // Cap codes are 0 for round, 1 for none and 2 for square, as the case names show.
  uint8_t Cap;
  std::vector<TProbe> Probes;
};

TEST(SwfRenderGeometry, Lines) {
  // A line from (10, 50.5) to (90, 50.5) px.
  const std::vector<TLineCase> Cases = {
      {"wide, round caps", 200, 0, {{50, 50, kRed}, {50, 47, kRed}, {50, 40, kWhite}, {7, 50, kRed}, {5, 46, kWhite}}},
      {"wide, no caps", 200, 1, {{50, 50, kRed}, {7, 50, kWhite}}},
      {"wide, square caps", 200, 2, {{50, 50, kRed}, {7, 50, kRed}, {5, 46, kRed}}},
      {"hairline", 0, 0, {{50, 50, kRed}, {50, 45, kWhite}}},
  };
  for (const TLineCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TSwfShapeLayer Layer;
    TSwfLineStyle Line;
    Line.Width = Case.Width;
    Line.Color = {255, 0, 0, 255};
    Line.StartCap = Line.EndCap = Case.Cap;
    Layer.Lines.push_back(Line);
    using C = TSwfPathCommand;
    // At 10 px wide the line covers y 45.5..55.5. A round cap reaches 5 px left of x 10, but (5,
    // 46) lies about 6.7 px from the end point, so it stays white; a square cap does cover it.
    Layer.LinePaths.push_back({1, {{C::MoveTo, 0, 0, 200, 1010}, {C::LineTo, 0, 0, 1800, 1010}}});
    auto Movie = MovieOf({Frame({Place(1, 1)})});
    DefineShape(*Movie, 1, {Layer});
    ExpectPixels(Draw(Movie, 100, 100), Case.Probes, Case.Width == 0 ? 40 : 6);
  }
}

TEST(SwfRenderGeometry, ShapeRecordsAreBuiltWhenTheShapeHasNoLayers) {
  TSwfShape Shape;
  Shape.Id = 1;
  Shape.Fills.push_back(SolidFill(255, 0, 0));
  TSwfShapeRecord Start;
  // With Layers left empty, the renderer has to build paths from Records. This is a move to 400,
  // 400 twips with fill 1 selected, then four edges tracing a square at x 20..40, y 20..40 px.
  Start.HasMove = true;
  Start.MoveX = Start.MoveY = 400;
  Start.HasFill1 = true;
  Start.Fill1 = 1;
  Shape.Records.push_back(Start);
  for (const auto& [DX, DY] : {std::pair{400, 0}, {0, 400}, {-400, 0}, {0, -400}}) {
    TSwfShapeRecord Edge;
    Edge.Kind = TSwfShapeRecord::StraightEdge;
    Edge.DX = DX;
    Edge.DY = DY;
    Shape.Records.push_back(Edge);
  }
  auto Movie = MovieOf({Frame({Place(1, 1)})});
  Define(*Movie, 1, Shape);
  ExpectPixels(Draw(Movie, 100, 100), {{30, 30, kRed}, {22, 38, kRed}, {15, 30, kWhite}, {45, 30, kWhite}});
}

TEST(SwfRenderGeometry, MissingCharactersAndTheBackground) {
  // Characters 99 and 98 are never defined. Those placements are skipped, while shape 1 still
  // draws and the blue background fills the rest.
  auto Movie = MovieOf({Frame({Place(1, 99), Place(2, 1), Place(3, 10)})});
  Movie->Background = {0, 0, 255, 255};
  DefineShape(*Movie, 1, {RectLayer(0, 0, 10, 10, SolidFill(255, 0, 0))});
  DefineSprite(*Movie, 10, {Frame({Place(1, 98)})});
  ExpectPixels(Draw(Movie, 100, 100), {{5, 5, kRed}, {50, 50, kBlue}});

  QImage Image(100, 100, QImage::Format_ARGB32_Premultiplied);
  TSwfTimeline Timeline(Movie);
  TSwfRenderer Renderer;
  QPainter Painter(&Image);
  // A colour passed to Render replaces the movie's background, so the middle turns green. The
  // image is never filled, so the probes only pass if the renderer paints the whole target.
  Renderer.Render(Painter, Timeline, QRectF(0, 0, 100, 100), QColor(0, 255, 0));
  // Ending the painter finishes its drawing before the pixels are read.
  Painter.end();
  ExpectPixels(Image, {{5, 5, kRed}, {50, 50, kGreen}});
}

}  // namespace
}  // namespace kinora::swf
