// Morph shapes: both tag versions as read, and the shape in between built at
// the start, the middle and the end of the morph.

#include <gtest/gtest.h>

#include "SwfBytes.h"
#include "media/swf/SwfParser.h"
#include "media/swf/SwfShapeBuilder.h"

namespace kinora::swf {
namespace {

using bytes::TBitWriter;
using bytes::TBytes;
using bytes::TStyleChange;

// Start: the square (0,0)-(100,100). End: the square (100,100)-(300,300)
// whose right side bulges out as a curve.
void StartEdges(TBitWriter& W) {
  W.UB(1, 4).UB(1, 4);
  TStyleChange Begin;
  Begin.Move = true, Begin.Fill1 = 1, Begin.Line = 1;
  bytes::StyleChangeRecord(W, Begin, 1, 1);
  bytes::StraightRecord(W, 100, 0);
  bytes::StraightRecord(W, 0, 100);
  bytes::StraightRecord(W, -100, 0);
  bytes::StraightRecord(W, 0, -100);
  bytes::EndRecord(W);
}

void EndEdges(TBitWriter& W) {
  // Zero-bit style indices: the end edges carry only geometry. The curve runs from (300,100)
  // through control (350,200) to (300,300).
  W.UB(0, 4).UB(0, 4);
  TStyleChange Begin;
  Begin.Move = true, Begin.MoveX = 100, Begin.MoveY = 100;
  bytes::StyleChangeRecord(W, Begin, 0, 0);
  bytes::StraightRecord(W, 200, 0);
  bytes::CurveRecord(W, 50, 100, -50, 100);
  bytes::StraightRecord(W, -200, 0);
  bytes::StraightRecord(W, 0, -200);
  bytes::EndRecord(W);
}

// Solid fill from (200,0,0,255) to (100,0,100,55); a linear gradient whose
// stops and matrix move; a line 20 -> 60 twips, black -> (100,200,50).
TBytes MorphShape1(uint32_t OffsetOverride = 0) {
  TBitWriter Styles;
  // Two morph fills.
  Styles.U8(2);
  // Type 0 (solid): the start colour, then the end colour.
  Styles.U8(0x00).Rgba(200, 0, 0, 255).Rgba(100, 0, 100, 55);
  // Type 0x10 (linear gradient): the start matrix, then the end matrix, translated by (1000,
  // -2000).
  Styles.U8(0x10).Translate(0, 0).Translate(1000, -2000);
  // Two stops follow, each written as a start ratio and colour, then an end ratio and colour.
  Styles.U8(2).U8(0).Rgba(0, 0, 0, 255).U8(100).Rgba(0, 0, 0, 0);
  Styles.U8(255).Rgba(255, 255, 255, 255).U8(155).Rgba(55, 55, 55, 55);
  // One line style: width 20 then 60, then its start and end colours.
  Styles.U8(1).U16(20).U16(60).Rgba(0, 0, 0, 255).Rgba(100, 200, 50, 255);
  // Middle holds everything from after the offset field up to the end edges, so its size is the
  // offset.
  StartEdges(Styles);
  const TBytes Middle = Styles.Take();
  TBitWriter W;
  W.U16(8).Rect(0, 100, 0, 100).Rect(100, 300, 100, 300);
  // A zero override keeps the true offset. Any other value is written as given, to test offsets
  // that point elsewhere.
  W.U32(OffsetOverride ? OffsetOverride : static_cast<uint32_t>(Middle.size())).Bytes(Middle);
  EndEdges(W);
  return W.Take();
}

const TSwfMorphShape& MorphOf(const TSwfMovie& Movie, uint16_t Id) {
  const TSwfCharacter* Character = Movie.Find(Id);
  // Throwing makes a missing character or one of another kind fail the calling test.
  if (!Character || !std::holds_alternative<TSwfMorphShape>(*Character)) throw std::runtime_error("no morph shape");
  return std::get<TSwfMorphShape>(*Character);
}

struct TCommand {
  TSwfPathCommand::TOp Op;
  int32_t CX, CY, X, Y;
};

void ExpectCommands(const std::vector<TSwfPathCommand>& Found, const std::vector<TCommand>& Expected) {
  // The size is asserted first so the loop never indexes past either list. Control points are
  // compared only for curves.
  ASSERT_EQ(Found.size(), Expected.size());
  for (size_t I = 0; I < Found.size(); ++I) {
    SCOPED_TRACE(I);
    EXPECT_EQ(Found[I].Op, Expected[I].Op);
    EXPECT_EQ(Found[I].X, Expected[I].X);
    EXPECT_EQ(Found[I].Y, Expected[I].Y);
    if (Found[I].Op == TSwfPathCommand::CurveTo) {
      EXPECT_EQ(Found[I].CX, Expected[I].CX);
      EXPECT_EQ(Found[I].CY, Expected[I].CY);
    }
  }
}

TEST(SwfMorphTest, ReadsStylesAndBothEdgeLists) {
  const TSwfMovie Movie = ParseSwf(bytes::Movie({bytes::Tag(46, MorphShape1()), bytes::End()}));
  ASSERT_TRUE(Movie.Warnings.empty()) << Movie.Warnings[0];
  const TSwfMorphShape& Morph = MorphOf(Movie, 8);
  EXPECT_EQ(Morph.Version, 1);
  EXPECT_EQ(Morph.EndBounds, (TSwfRect{100, 300, 100, 300}));
  ASSERT_EQ(Morph.Fills.size(), 2u);
  EXPECT_EQ(Morph.Fills[0].End.Color, (TSwfColor{100, 0, 100, 55}));
  EXPECT_EQ(Morph.Fills[1].Start.Kind, TSwfFillKind::LinearGradient);
  EXPECT_EQ(Morph.Fills[1].End.Matrix.TranslateY, -2000);
  ASSERT_EQ(Morph.Fills[1].End.Gradient.Stops.size(), 2u);
  EXPECT_EQ(Morph.Fills[1].End.Gradient.Stops[1].Ratio, 155);
  ASSERT_EQ(Morph.Lines.size(), 1u);
  EXPECT_EQ(Morph.Lines[0].End.Width, 60);
  // One style change and four edges; the end record is not stored.
  EXPECT_EQ(Morph.StartRecords.size(), 5u);
  ASSERT_EQ(Morph.EndRecords.size(), 5u);
  EXPECT_EQ(Morph.EndRecords[2].Kind, TSwfShapeRecord::CurvedEdge);
}

TEST(SwfMorphTest, AWrongEndEdgeOffsetFallsBackToTheEdgesThatFollow) {
  // Both offsets point far beyond the tag. The end edges are still found from where the start
  // edges finish.
  for (uint32_t Offset : {0xFFFFFFF0u, 0x7FFFFFFFu}) {
    const TSwfMovie Movie = ParseSwf(bytes::Movie({bytes::Tag(46, MorphShape1(Offset)), bytes::End()}));
    EXPECT_EQ(MorphOf(Movie, 8).EndRecords.size(), 5u) << Offset;
  }
}

TEST(SwfMorphTest, BuildsTheShapeAtStartMiddleAndEnd) {
  // Ratio 32768 stands for 32768/65535, a little over one half. Rounded values still land on the
  // midpoints, such as 100 x 0.500008 becoming 50. The gradient translation is a double, so it is
  // compared with this exact fraction.
  constexpr double kHalf = 32768 / 65535.0;
  const TSwfMovie Movie = ParseSwf(bytes::Movie({bytes::Tag(46, MorphShape1()), bytes::End()}));
  const TSwfMorphShape& Morph = MorphOf(Movie, 8);
  using Op = TSwfPathCommand;
  const struct {
    uint16_t Ratio;
    std::vector<TCommand> Outline;  // the straight start side pairs with the curve, so it is a curve throughout
    TSwfColor Fill;
    uint16_t LineWidth;
    TSwfColor LineColor;
    TSwfMatrix GradientMatrix;
    uint8_t StopRatio;
    TSwfColor StopColor;
  } Cases[] = {
      {0,
       {{Op::MoveTo, 0, 0, 0, 0},
        {Op::LineTo, 0, 0, 100, 0},
        {Op::CurveTo, 100, 50, 100, 100},
        {Op::LineTo, 0, 0, 0, 100},
        {Op::LineTo, 0, 0, 0, 0}},
       {200, 0, 0, 255},
       20,
       {0, 0, 0, 255},
       {1, 0, 0, 1, 0, 0},
       255,
       {255, 255, 255, 255}},
      {32768,
       {{Op::MoveTo, 0, 0, 50, 50},
        {Op::LineTo, 0, 0, 200, 50},
        {Op::CurveTo, 225, 125, 200, 200},
        {Op::LineTo, 0, 0, 50, 200},
        {Op::LineTo, 0, 0, 50, 50}},
       {150, 0, 50, 155},
       40,
       {50, 100, 25, 255},
       {1, 0, 0, 1, 1000 * kHalf, -2000 * kHalf},
       205,
       {155, 155, 155, 155}},
      {65535,
       {{Op::MoveTo, 0, 0, 100, 100},
        {Op::LineTo, 0, 0, 300, 100},
        {Op::CurveTo, 350, 200, 300, 300},
        {Op::LineTo, 0, 0, 100, 300},
        {Op::LineTo, 0, 0, 100, 100}},
       {100, 0, 100, 55},
       60,
       {100, 200, 50, 255},
       {1, 0, 0, 1, 1000, -2000},
       155,
       {55, 55, 55, 55}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Ratio);
    const auto Layers = BuildMorphLayers(Morph, Case.Ratio);
    ASSERT_EQ(Layers.size(), 1u);
    const TSwfShapeLayer& L = Layers[0];
    ASSERT_EQ(L.FillPaths.size(), 1u);
    ExpectCommands(L.FillPaths[0].Commands, Case.Outline);
    ASSERT_EQ(L.LinePaths.size(), 1u);
    ExpectCommands(L.LinePaths[0].Commands, Case.Outline);
    EXPECT_EQ(L.Fills[0].Color, Case.Fill);
    EXPECT_EQ(L.Lines[0].Width, Case.LineWidth);
    EXPECT_EQ(L.Lines[0].Color, Case.LineColor);
    EXPECT_EQ(L.Fills[1].Kind, TSwfFillKind::LinearGradient);
    EXPECT_DOUBLE_EQ(L.Fills[1].Matrix.TranslateX, Case.GradientMatrix.TranslateX);
    EXPECT_DOUBLE_EQ(L.Fills[1].Matrix.TranslateY, Case.GradientMatrix.TranslateY);
    ASSERT_EQ(L.Fills[1].Gradient.Stops.size(), 2u);
    EXPECT_EQ(L.Fills[1].Gradient.Stops[1].Ratio, Case.StopRatio);
    EXPECT_EQ(L.Fills[1].Gradient.Stops[1].Color, Case.StopColor);
  }
}

TEST(SwfMorphTest, EndShapeWithFewerEdgesKeepsTheStartEdgeShape) {
  TSwfMorphShape Morph;
  Morph.Fills.push_back({});
  TSwfShapeRecord Begin;
  Begin.HasMove = true, Begin.HasFill1 = true, Begin.Fill1 = 1;
  TSwfShapeRecord Edge;
  Edge.Kind = TSwfShapeRecord::StraightEdge;
  // The start is a triangle (0,0)→(100,0)→(100,100)→(0,0). The end gives a move to (1000,0) and
  // only the first edge.
  Morph.StartRecords = {Begin, Edge, Edge, Edge};
  Morph.StartRecords[1].DX = 100;
  Morph.StartRecords[2].DY = 100;
  Morph.StartRecords[3].DX = -100, Morph.StartRecords[3].DY = -100;
  TSwfShapeRecord EndMove;
  EndMove.HasMove = true, EndMove.MoveX = 1000;
  Morph.EndRecords = {EndMove, Morph.StartRecords[1]};  // only the first edge
  const auto Layers = BuildMorphLayers(Morph, 65535);
  const auto& C = Layers[0].FillPaths[0].Commands;
  ASSERT_EQ(C.size(), 4u);
  EXPECT_EQ(C[0].X, 1000);
  EXPECT_EQ(C[1].X, 1100);
  EXPECT_EQ(C[2].X, 1100);  // the missing end edges repeat the start edges from the end pen
  EXPECT_EQ(C[2].Y, 100);
  // The last edge repeats the start edge's (-100,-100) from (1100,100), ending at (1000,0).
  EXPECT_EQ(C[3].X, 1000);
  EXPECT_EQ(C[3].Y, 0);
}

TEST(SwfMorphTest, ReadsDefineMorphShape2LineStyles) {
  TBitWriter Styles;
  Styles.U8(1).U8(0x00).Rgba(1, 1, 1, 1).Rgba(2, 2, 2, 2);
  Styles.U8(2);
  // Square caps, miter join (limit 3.5), colours.
  Styles.U16(10).U16(30).UB(2, 2).UB(2, 2).Flag(false).UB(0, 3).UB(0, 5).Flag(true).UB(2, 2).U16(0x0380);
  Styles.Rgba(10, 20, 30, 40).Rgba(50, 60, 70, 80);
  // A solid morph fill instead of colours.
  Styles.U16(5).U16(7).UB(0, 2).UB(1, 2).Flag(true).UB(0, 3).UB(0, 5).Flag(false).UB(1, 2);
  Styles.U8(0x00).Rgba(9, 9, 9, 9).Rgba(8, 8, 8, 8);
  StartEdges(Styles);
  const TBytes Middle = Styles.Take();
  TBitWriter W;
  // Id 3, the start and end bounds, the start and end edge bounds, then a flags byte 0x01.
  W.U16(3).Rect(0, 100, 0, 100).Rect(100, 300, 100, 300).Rect(0, 90, 0, 90).Rect(110, 290, 110, 290).U8(0x01);
  W.U32(static_cast<uint32_t>(Middle.size())).Bytes(Middle);
  EndEdges(W);
  const TSwfMovie Movie = ParseSwf(bytes::Movie({bytes::Tag(84, W.Take()), bytes::End()}));
  ASSERT_TRUE(Movie.Warnings.empty()) << Movie.Warnings[0];
  const TSwfMorphShape& Morph = MorphOf(Movie, 3);
  EXPECT_EQ(Morph.Version, 2);
  EXPECT_EQ(Morph.StartBounds, (TSwfRect{0, 100, 0, 100}));
  ASSERT_EQ(Morph.Lines.size(), 2u);
  const TSwfMorphLineStyle& Miter = Morph.Lines[0];
  for (const TSwfLineStyle* Side : {&Miter.Start, &Miter.End}) {
    EXPECT_EQ(Side->StartCap, 2);
    EXPECT_EQ(Side->EndCap, 2);
    EXPECT_EQ(Side->Join, 2);
    EXPECT_DOUBLE_EQ(Side->MiterLimit, 3.5);
    EXPECT_TRUE(Side->NoClose);
  }
  EXPECT_EQ(Miter.End.Width, 30);
  EXPECT_EQ(Miter.End.Color, (TSwfColor{50, 60, 70, 80}));
  const TSwfMorphLineStyle& Filled = Morph.Lines[1];
  EXPECT_TRUE(Filled.Start.HasFill && Filled.End.HasFill);
  EXPECT_EQ(Filled.Start.Join, 1);
  EXPECT_EQ(Filled.Start.Fill.Color, (TSwfColor{9, 9, 9, 9}));
  EXPECT_EQ(Filled.End.Fill.Color, (TSwfColor{8, 8, 8, 8}));
  EXPECT_EQ(Morph.EndRecords.size(), 5u);

  // At the middle, the width is (10+30)/2 = 20, and the fill channel is 9 + (8-9) x 32768/65535 =
  // 8.49999.
  const auto Middle2 = BuildMorphLayers(Morph, 32768);
  EXPECT_EQ(Middle2[0].Lines[0].Width, 20);
  EXPECT_EQ(Middle2[0].Lines[1].Fill.Color, (TSwfColor{8, 8, 8, 8}));  // 8.4999 rounds down
}

}  // namespace
}  // namespace kinora::swf
