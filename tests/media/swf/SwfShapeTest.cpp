// The shape tags as read: style arrays in each tag version, every record
// kind, DefineShape4's flags and line styles, new styles with new index
// widths, and the layers built from them at load time.

#include <gtest/gtest.h>

#include "SwfBytes.h"
#include "media/swf/SwfParser.h"

namespace kinora::swf {
namespace {

using bytes::TBitWriter;
using bytes::TBytes;
using bytes::TStyleChange;

// Looks up the character by id and throws when it is absent or not a shape, so a parse that
// dropped or misfiled the tag fails the test with an exception instead of a bad variant access.
const TSwfShape& ShapeOf(const TSwfMovie& Movie, uint16_t Id) {
  const TSwfCharacter* Character = Movie.Find(Id);
  if (!Character || !std::holds_alternative<TSwfShape>(*Character)) throw std::runtime_error("no shape");
  return std::get<TSwfShape>(*Character);
}

// Wraps the body in one tag of the given code followed by an End tag, so each test parses a movie
// holding exactly that shape.
TSwfMovie ReadOne(uint16_t Code, const TBytes& Body) {
  return ParseSwf(bytes::Movie({bytes::Tag(Code, Body), bytes::End()}));
}

// A red solid fill and a 20-twip blue line, in the tag's colour format.
void OneFillOneLine(TBitWriter& W, bool Rgba) {
  // One style each: fill type 0x00 in red, and a line of width 20 in blue; the alpha bytes are
  // written only for RGBA tags, and ReadsEveryRecordKind expects the fill's 128 back.
  W.U8(1).U8(0x00).Rgb(255, 0, 0);
  if (Rgba) W.U8(128);
  W.U8(1).U16(20).Rgb(0, 0, 255);
  if (Rgba) W.U8(255);
}

// Tag code 32 reads as shape version 3, so its colours carry alpha.
TEST(SwfShapeTest, ReadsEveryRecordKind) {
  TBitWriter W;
  W.U16(1).Rect(0, 2000, 0, 2000);
  OneFillOneLine(W, true);
  // Fill and line indexes are one bit wide each, enough for index 1; the StyleChangeRecord calls
  // below pass the same widths.
  W.UB(1, 4).UB(1, 4);
  TStyleChange Start;
  Start.Move = true, Start.MoveX = 100, Start.MoveY = 200, Start.Fill1 = 1, Start.Line = 1;
  bytes::StyleChangeRecord(W, Start, 1, 1);
  bytes::StraightRecord(W, 50, -30);
  bytes::StraightRecord(W, 0, 40, 8);
  bytes::StraightRecord(W, -20, 0, 6);
  bytes::CurveRecord(W, 10, 20, 30, -40);
  TStyleChange Off;
  Off.Fill1 = 0, Off.Line = 0;
  bytes::StyleChangeRecord(W, Off, 1, 1);
  bytes::EndRecord(W);
  const TSwfMovie Movie = ReadOne(32, W.Take());
  // The message indexes Warnings only when the assertion fails, that is, when there is at least
  // one warning.
  ASSERT_TRUE(Movie.Warnings.empty()) << Movie.Warnings[0];
  const TSwfShape& Shape = ShapeOf(Movie, 1);
  EXPECT_EQ(Shape.Version, 3);
  EXPECT_EQ(Shape.Bounds, (TSwfRect{0, 2000, 0, 2000}));
  ASSERT_EQ(Shape.Fills.size(), 1u);
  EXPECT_EQ(Shape.Fills[0].Color, (TSwfColor{255, 0, 0, 128}));
  ASSERT_EQ(Shape.Lines.size(), 1u);
  EXPECT_EQ(Shape.Lines[0].Width, 20);
  // Six records: the opening style change, four edges and the closing style change; the end record
  // is not kept.
  ASSERT_EQ(Shape.Records.size(), 6u);

  const auto& R = Shape.Records;
  EXPECT_EQ(R[0].Kind, TSwfShapeRecord::StyleChange);
  EXPECT_TRUE(R[0].HasMove && R[0].HasFill1 && R[0].HasLine && !R[0].HasFill0);
  EXPECT_EQ(R[0].MoveX, 100);
  EXPECT_EQ(R[0].MoveY, 200);
  EXPECT_EQ(R[0].Fill1, 1u);
  // Straight edges are expected with zero anchor deltas, so a curve field leaking into a straight
  // record shows.
  const struct {
    TSwfShapeRecord::TKind Kind;
    int32_t DX, DY, AnchorDX, AnchorDY;
  } Edges[] = {{TSwfShapeRecord::StraightEdge, 50, -30, 0, 0},
               {TSwfShapeRecord::StraightEdge, 0, 40, 0, 0},
               {TSwfShapeRecord::StraightEdge, -20, 0, 0, 0},
               {TSwfShapeRecord::CurvedEdge, 10, 20, 30, -40}};
  for (size_t I = 0; I < 4; ++I) {
    SCOPED_TRACE(I);
    EXPECT_EQ(R[I + 1].Kind, Edges[I].Kind);
    EXPECT_EQ(R[I + 1].DX, Edges[I].DX);
    EXPECT_EQ(R[I + 1].DY, Edges[I].DY);
    EXPECT_EQ(R[I + 1].AnchorDX, Edges[I].AnchorDX);
    EXPECT_EQ(R[I + 1].AnchorDY, Edges[I].AnchorDY);
  }
  // The closing record selects style 0 for fill1 and for the line, without moving the pen.
  EXPECT_TRUE(R[5].HasFill1 && R[5].HasLine && !R[5].HasMove);
  EXPECT_EQ(R[5].Fill1, 0u);

  ASSERT_EQ(Shape.Layers.size(), 1u);
  ASSERT_EQ(Shape.Layers[0].LinePaths.size(), 1u);
  // The line path is a MoveTo plus one command per edge, five in all, with positions adding up the
  // deltas from the move.
  const auto& Line = Shape.Layers[0].LinePaths[0].Commands;
  ASSERT_EQ(Line.size(), 5u);
  EXPECT_EQ(Line[0].Op, TSwfPathCommand::MoveTo);
  EXPECT_EQ(Line[4].Op, TSwfPathCommand::CurveTo);
  // 100,200 +50,-30 +0,40 -20,0 = 130,210; control 140,230; anchor 170,190.
  EXPECT_EQ(Line[4].CX, 140);
  EXPECT_EQ(Line[4].CY, 230);
  EXPECT_EQ(Line[4].X, 170);
  EXPECT_EQ(Line[4].Y, 190);
}

// Codes 2, 22 and 32 read as versions 1, 2 and 3; only version 3 carries alpha, and only the later
// two are given escaped counts.
TEST(SwfShapeTest, StyleArraysFollowTheTagVersion) {
  const struct {
    uint16_t Code;
    uint8_t Version;
    bool Rgba;
    bool Extended;
  } Cases[] = {{2, 1, false, false}, {22, 2, false, true}, {32, 3, true, true}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Code);
    TBitWriter W;
    W.U16(5).Rect(0, 100, 0, 100);
    // 300 fills exceed one byte, so the extended cases write the 0xFF escape and then a 16-bit
    // count.
    const uint16_t Fills = Case.Extended ? 300 : 3;
    if (Case.Extended)
      W.U8(0xFF).U16(Fills);
    else
      W.U8(static_cast<uint8_t>(Fills));
    for (uint16_t I = 0; I < Fills; ++I) {
      W.U8(0x00).Rgb(static_cast<uint8_t>(I), 1, 2);
      if (Case.Rgba) W.U8(static_cast<uint8_t>(255 - I));
    }
    // 256 lines likewise need the escape; each width is its own index, so the last width is Lines
    // - 1.
    const uint16_t Lines = Case.Extended ? 256 : 2;
    if (Case.Extended)
      W.U8(0xFF).U16(Lines);
    else
      W.U8(static_cast<uint8_t>(Lines));
    for (uint16_t I = 0; I < Lines; ++I) {
      W.U16(I).Rgb(3, 4, 5);
      if (Case.Rgba) W.U8(6);
    }
    // Zero-bit indexes and no records but the end record.
    W.UB(0, 4).UB(0, 4);
    bytes::EndRecord(W);
    const TSwfMovie Movie = ReadOne(Case.Code, W.Take());
    ASSERT_TRUE(Movie.Warnings.empty()) << Movie.Warnings[0];
    const TSwfShape& Shape = ShapeOf(Movie, 5);
    EXPECT_EQ(Shape.Version, Case.Version);
    ASSERT_EQ(Shape.Fills.size(), Fills);
    ASSERT_EQ(Shape.Lines.size(), Lines);
    const uint8_t Last = static_cast<uint8_t>(Fills - 1);
    // Without RGBA, alpha reads as 255.
    EXPECT_EQ(Shape.Fills.back().Color, (TSwfColor{Last, 1, 2, Case.Rgba ? uint8_t(255 - Last) : uint8_t(255)}));
    EXPECT_EQ(Shape.Lines.back().Width, Lines - 1);
    EXPECT_EQ(Shape.Lines.back().Color, (TSwfColor{3, 4, 5, Case.Rgba ? uint8_t(6) : uint8_t(255)}));
  }
}

TEST(SwfShapeTest, ReadsGradientBitmapAndDefineShape4Styles) {
  TBitWriter W;
  // Shape id 9, then the shape bounds and the edge bounds that DefineShape4 adds before its flags
  // byte.
  W.U16(9).Rect(0, 100, 0, 100).Rect(5, 95, 5, 95).U8(0x04 | 0x02);  // fill winding rule, non-scaling strokes
  // Three fill styles, with a one-byte count.
  W.U8(3);
  // Linear gradient, matrix scaled by 0.5 and moved by (100, -50), reflect, linear RGB, 2 stops.
  W.U8(0x10).Flag(true).UB(18, 5).FB(0.5, 18).FB(0.5, 18).Flag(false).UB(9, 5).SB(100, 9).SB(-50, 9).Align();
  // Spread 1 and interpolation 1 come back as SpreadMode 1 and InterpolationMode 1; the stops sit
  // at ratios 0 and 255.
  W.UB(1, 2).UB(1, 2).UB(2, 4).U8(0).Rgba(0, 0, 0, 255).U8(255).Rgba(255, 255, 255, 0);
  // Focal gradient with one stop and focal point -0.5.
  W.U8(0x13).Identity().UB(0, 2).UB(0, 2).UB(1, 4).U8(128).Rgba(9, 8, 7, 6).S16(-128);
  // Clipped bitmap 7, rotated matrix.
  W.U8(0x41).U16(7).Flag(false).Flag(true).UB(18, 5).FB(1, 18).FB(-1, 18).UB(0, 5).Align();
  // Two line styles.
  W.U8(2);
  // Miter join with limit 2.5, square end cap, no close, colour.
  W.U16(40).UB(1, 2).UB(2, 2).Flag(false).UB(0, 3).UB(0, 5).Flag(true).UB(2, 2).U16(0x0280).Rgba(1, 2, 3, 4);
  // Round join with a solid fill instead of a colour.
  W.U16(60).UB(0, 2).UB(0, 2).Flag(true).UB(0, 3).UB(0, 5).Flag(false).UB(0, 2).U8(0x00).Rgba(5, 6, 7, 8);
  W.UB(0, 4).UB(0, 4);
  bytes::EndRecord(W);
  const TSwfMovie Movie = ReadOne(83, W.Take());
  ASSERT_TRUE(Movie.Warnings.empty()) << Movie.Warnings[0];
  const TSwfShape& Shape = ShapeOf(Movie, 9);
  EXPECT_EQ(Shape.Version, 4);
  EXPECT_TRUE(Shape.NonZeroWinding);
  ASSERT_EQ(Shape.Fills.size(), 3u);

  const TSwfFillStyle& Linear = Shape.Fills[0];
  EXPECT_EQ(Linear.Kind, TSwfFillKind::LinearGradient);
  EXPECT_EQ(Linear.Matrix, (TSwfMatrix{0.5, 0, 0, 0.5, 100, -50}));
  EXPECT_EQ(Linear.Gradient.SpreadMode, 1);
  EXPECT_EQ(Linear.Gradient.InterpolationMode, 1);
  ASSERT_EQ(Linear.Gradient.Stops.size(), 2u);
  EXPECT_EQ(Linear.Gradient.Stops[1].Ratio, 255);
  EXPECT_EQ(Linear.Gradient.Stops[1].Color, (TSwfColor{255, 255, 255, 0}));

  const TSwfFillStyle& Focal = Shape.Fills[1];
  EXPECT_EQ(Focal.Kind, TSwfFillKind::FocalGradient);
  EXPECT_DOUBLE_EQ(Focal.Gradient.FocalPoint, -0.5);
  ASSERT_EQ(Focal.Gradient.Stops.size(), 1u);
  EXPECT_EQ(Focal.Gradient.Stops[0].Color, (TSwfColor{9, 8, 7, 6}));

  const TSwfFillStyle& Bitmap = Shape.Fills[2];
  EXPECT_EQ(Bitmap.Kind, TSwfFillKind::ClippedBitmap);
  EXPECT_EQ(Bitmap.BitmapId, 7);
  EXPECT_EQ(Bitmap.Matrix, (TSwfMatrix{1, 1, -1, 1, 0, 0}));

  ASSERT_EQ(Shape.Lines.size(), 2u);
  const TSwfLineStyle& Miter = Shape.Lines[0];
  EXPECT_EQ(Miter.Width, 40);
  EXPECT_EQ(Miter.StartCap, 1);
  EXPECT_EQ(Miter.Join, 2);
  EXPECT_EQ(Miter.EndCap, 2);
  EXPECT_TRUE(Miter.NoClose);
  EXPECT_DOUBLE_EQ(Miter.MiterLimit, 2.5);
  EXPECT_FALSE(Miter.HasFill);
  EXPECT_EQ(Miter.Color, (TSwfColor{1, 2, 3, 4}));
  const TSwfLineStyle& Filled = Shape.Lines[1];
  EXPECT_TRUE(Filled.HasFill);
  EXPECT_EQ(Filled.Fill.Color, (TSwfColor{5, 6, 7, 8}));
}

// The three flag bits between the fill flag and the reserved bits, each on
// its own, all and none; the reserved bits set and the fields after them
// read back unchanged, so a flag read one bit off shows.
TEST(SwfShapeTest, ReadsTheLineStyleScaleAndHintingFlags) {
  struct TRow {
    bool NoHScale, NoVScale, PixelHinting;
  };
  // Each flag alone, then all three, then none.
  const TRow Rows[] = {
      {true, false, false}, {false, true, false}, {false, false, true}, {true, true, true}, {false, false, false}};
  TBitWriter W;
  // Shape id 4 in DefineShape4 layout: two rectangles and a zero flags byte.
  W.U16(4).Rect(0, 100, 0, 100).Rect(0, 100, 0, 100).U8(0);
  // No fill styles; the line styles follow.
  W.U8(0);
  W.U8(std::size(Rows));
  // Each style gets its own blue, 1 to 5, so reading one style's bits into the next shows up as a
  // wrong colour.
  uint8_t Blue = 0;
  for (const TRow& Row : Rows) {
    // Square start cap, bevel join, no fill, the flags, reserved bits all
    // set, no close, butt end cap, then the colour.
    W.U16(30).UB(2, 2).UB(1, 2).Flag(false).Flag(Row.NoHScale).Flag(Row.NoVScale).Flag(Row.PixelHinting);
    // The reserved bits are all set, so a flag read from them would come out true.
    W.UB(0x1F, 5).Flag(true).UB(1, 2).Rgba(10, 20, ++Blue, 255);
  }
  // Index widths 0 and 3; only the end record follows, so neither is used.
  W.UB(0, 4).UB(3, 4);
  bytes::EndRecord(W);
  const TSwfMovie Movie = ReadOne(83, W.Take());
  ASSERT_TRUE(Movie.Warnings.empty()) << Movie.Warnings[0];
  const TSwfShape& Shape = ShapeOf(Movie, 4);
  ASSERT_EQ(Shape.Lines.size(), std::size(Rows));
  for (size_t I = 0; I < std::size(Rows); ++I) {
    SCOPED_TRACE(I);
    const TSwfLineStyle& Line = Shape.Lines[I];
    EXPECT_EQ(Line.NoHScale, Rows[I].NoHScale);
    EXPECT_EQ(Line.NoVScale, Rows[I].NoVScale);
    EXPECT_EQ(Line.PixelHinting, Rows[I].PixelHinting);
    EXPECT_EQ(Line.Width, 30);
    EXPECT_EQ(Line.StartCap, 2);
    EXPECT_EQ(Line.Join, 1);
    EXPECT_FALSE(Line.HasFill);
    EXPECT_TRUE(Line.NoClose);
    EXPECT_EQ(Line.EndCap, 1);
    EXPECT_EQ(Line.Color, (TSwfColor{10, 20, static_cast<uint8_t>(I + 1), 255}));
  }
}

TEST(SwfShapeTest, NewStylesStartALayerAndChangeTheIndexWidths) {
  TBitWriter W;
  // Read as tag 22 below, so counts and colours carry no alpha; shape id 3.
  W.U16(3).Rect(0, 1000, 0, 1000);
  // One solid fill and zero line styles.
  W.U8(1).U8(0x00).Rgb(10, 10, 10).U8(0);
  // Fill indexes are one bit wide and line indexes zero bits.
  W.UB(1, 4).UB(0, 4);
  TStyleChange First;
  First.Move = true, First.Fill1 = 1;
  bytes::StyleChangeRecord(W, First, 1, 0);
  // A square from the pen's start in four edges: layer 0's fill path is a MoveTo and these four
  // LineTos.
  bytes::StraightRecord(W, 100, 0);
  bytes::StraightRecord(W, 0, 100);
  bytes::StraightRecord(W, -100, 0);
  bytes::StraightRecord(W, 0, -100);
  // New styles: three fills and a line, then indexes 2 bits wide for fills
  // and 1 for lines; the same record's fill index already points into them.
  TStyleChange Second;
  // This record is written with the old widths 1 and 0, since the new style arrays come after its
  // fields.
  Second.NewStyles = true, Second.Move = true, Second.MoveX = 500, Second.MoveY = 500, Second.Fill0 = 1;
  bytes::StyleChangeRecord(W, Second, 1, 0);
  W.U8(3).U8(0x00).Rgb(1, 0, 0).U8(0x00).Rgb(2, 0, 0).U8(0x00).Rgb(3, 0, 0);
  W.U8(1).U16(10).Rgb(0, 0, 0);
  // Widths 2 and 1 apply from here on; fill index 3 needs two bits.
  W.UB(2, 4).UB(1, 4);
  TStyleChange Third;
  Third.Fill0 = 3, Third.Line = 1;
  bytes::StyleChangeRecord(W, Third, 2, 1);
  bytes::StraightRecord(W, 0, 50);
  bytes::StraightRecord(W, 50, 0);
  bytes::StraightRecord(W, -50, -50);
  bytes::EndRecord(W);
  const TSwfMovie Movie = ReadOne(22, W.Take());
  ASSERT_TRUE(Movie.Warnings.empty()) << Movie.Warnings[0];
  const TSwfShape& Shape = ShapeOf(Movie, 3);
  // First, four edges, Second, Third and three edges make ten records, with the end record not
  // counted; Second is index 5 and Third index 6.
  ASSERT_EQ(Shape.Records.size(), 10u);
  EXPECT_TRUE(Shape.Records[5].HasNewStyles);
  EXPECT_EQ(Shape.Records[5].NewFills.size(), 3u);
  EXPECT_EQ(Shape.Records[6].Fill0, 3u);
  EXPECT_EQ(Shape.Records[6].Line, 1u);

  ASSERT_EQ(Shape.Layers.size(), 2u);
  EXPECT_EQ(Shape.Layers[0].Fills.size(), 1u);
  ASSERT_EQ(Shape.Layers[0].FillPaths.size(), 1u);
  EXPECT_EQ(Shape.Layers[0].FillPaths[0].Commands.size(), 5u);
  const TSwfShapeLayer& Second2 = Shape.Layers[1];
  ASSERT_EQ(Second2.Fills.size(), 3u);
  ASSERT_EQ(Second2.FillPaths.size(), 1u);
  EXPECT_EQ(Second2.FillPaths[0].Style, 3u);
  // A MoveTo at the pen's position (500, 500), then the triangle's three edges.
  EXPECT_EQ(Second2.FillPaths[0].Commands.size(), 4u);
  ASSERT_EQ(Second2.LinePaths.size(), 1u);
  // The line path starts where Second moved the pen.
  EXPECT_EQ(Second2.LinePaths[0].Commands[0].X, 500);
}

// Each body is read as tag 22, so the one warning names DefineShape2; the broken shape leaves no
// dictionary entry, yet parsing still reaches the End tag.
TEST(SwfShapeTest, DamagedShapesAreSkippedWithAWarning) {
  TBitWriter UnknownFill;
  // Fill type 0x77 is not one the reader accepts.
  UnknownFill.U16(1).Rect(0, 1, 0, 1).U8(1).U8(0x77).U8(0).U8(0).U8(0);
  TBitWriter CountPastTheTag;
  // The escaped count claims 60000 fills, but the body holds one.
  CountPastTheTag.U16(2).Rect(0, 1, 0, 1).U8(0xFF).U16(60000).U8(0x00).Rgb(1, 2, 3);
  TBitWriter NoEndRecord;
  // Zero styles and zero-bit indexes, then a straight edge and no end record.
  NoEndRecord.U16(3).Rect(0, 1, 0, 1).U8(0).U8(0).UB(0, 4).UB(0, 4);
  bytes::StraightRecord(NoEndRecord, 5, 5);
  for (const TBytes& Body : {UnknownFill.Take(), CountPastTheTag.Take(), NoEndRecord.Take()}) {
    const TSwfMovie Movie = ReadOne(22, Body);
    EXPECT_TRUE(Movie.Dictionary.empty());
    EXPECT_TRUE(Movie.Complete);
    ASSERT_EQ(Movie.Warnings.size(), 1u);
    EXPECT_NE(Movie.Warnings[0].find("DefineShape2"), std::string::npos) << Movie.Warnings[0];
  }
}

}  // namespace
}  // namespace kinora::swf
