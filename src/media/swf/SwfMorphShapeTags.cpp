// DefineMorphShape and DefineMorphShape2: start and end styles side by side,
// then the start edges (with the style changes) and the end edges. Layers
// are built per ratio when drawn.

#include "SwfRecords.h"
#include "SwfShapeRecords.h"
#include "SwfStyles.h"
#include "SwfTagCodes.h"
#include "SwfTagReaders.h"

namespace kinora::swf {
namespace {

constexpr size_t kMinMorphFillBytes = 3;
constexpr size_t kMinMorphLineBytes = 9;

void ReadMorphGradient(TSwfBitReader& R, TSwfGradient& Start, TSwfGradient& End) {
  // The count's high bits carry spread and interpolation as in plain gradients.
  const uint8_t Head = R.U8();
  Start.SpreadMode = End.SpreadMode = static_cast<uint8_t>(Head >> 6);
  Start.InterpolationMode = End.InterpolationMode = static_cast<uint8_t>((Head >> 4) & 3);
  const size_t Count = Head & 0x0F;
  Start.Stops.resize(Count);
  End.Stops.resize(Count);
  for (size_t I = 0; I < Count; ++I) {
    Start.Stops[I].Ratio = R.U8();
    Start.Stops[I].Color = ReadRgba(R);
    End.Stops[I].Ratio = R.U8();
    End.Stops[I].Color = ReadRgba(R);
  }
}

TSwfMorphFillStyle ReadMorphFill(TSwfBitReader& R) {
  TSwfMorphFillStyle Fill;
  const uint8_t Type = R.U8();
  Fill.Start.Kind = Fill.End.Kind = static_cast<TSwfFillKind>(Type);
  if (Type == 0x00) {
    Fill.Start.Color = ReadRgba(R);
    Fill.End.Color = ReadRgba(R);
  } else if (IsGradientFill(Type)) {
    Fill.Start.Matrix = ReadMatrix(R);
    Fill.End.Matrix = ReadMatrix(R);
    ReadMorphGradient(R, Fill.Start.Gradient, Fill.End.Gradient);
  } else if (IsBitmapFill(Type)) {
    Fill.Start.BitmapId = Fill.End.BitmapId = R.U16();
    Fill.Start.Matrix = ReadMatrix(R);
    Fill.End.Matrix = ReadMatrix(R);
  } else {
    TSwfBitReader::Fail("unknown morph fill style type " + std::to_string(Type));
  }
  return Fill;
}

// DefineMorphShape2 stores caps, join and flags once for both ends.
void CopyStrokeFlags(const TSwfLineStyle& From, TSwfLineStyle& To) {
  To.StartCap = From.StartCap;
  To.EndCap = From.EndCap;
  To.Join = From.Join;
  To.MiterLimit = From.MiterLimit;
  To.NoClose = From.NoClose;
  To.HasFill = From.HasFill;
}

TSwfMorphLineStyle ReadMorphLine(TSwfBitReader& R, bool Version2) {
  TSwfMorphLineStyle Line;
  Line.Start.Width = R.U16();
  Line.End.Width = R.U16();
  if (Version2) {
    ReadLineStyle2Flags(R, Line.Start);
    CopyStrokeFlags(Line.Start, Line.End);
  }
  if (Line.Start.HasFill) {
    const TSwfMorphFillStyle Fill = ReadMorphFill(R);
    Line.Start.Fill = Fill.Start;
    Line.End.Fill = Fill.End;
  } else {
    Line.Start.Color = ReadRgba(R);
    Line.End.Color = ReadRgba(R);
  }
  return Line;
}

template <typename TStyle, typename TRead>
std::vector<TStyle> ReadMorphStyles(TSwfBitReader& R, size_t MinBytes, TSwfShapeBudget& Budget, TRead Read) {
  const uint32_t Count = ReadStyleCount(R, true, MinBytes, Budget);
  std::vector<TStyle> Styles;
  Styles.reserve(Count);
  for (uint32_t I = 0; I < Count; ++I) Styles.push_back(Read());
  return Styles;
}

}  // namespace

void ReadMorphShapeTag(const TSwfTag& Tag, TSwfParseState& State) {
  TSwfBitReader R(Tag.Body);
  TSwfMorphShape Morph;
  const bool Version2 = Tag.Code == kTagDefineMorphShape2;
  Morph.Id = R.U16();
  Morph.Version = Version2 ? 2 : 1;
  Morph.StartBounds = ReadRect(R);
  Morph.EndBounds = ReadRect(R);
  if (Version2) {
    ReadRect(R);  // edge bounds without the strokes: not kept
    ReadRect(R);
    R.U8();  // stroke scaling flags
  }
  const uint32_t EndEdgesOffset = R.U32();
  const size_t EndEdgesAt = R.Offset() + EndEdgesOffset;
  TSwfShapeBudget Budget(State);
  Morph.Fills = ReadMorphStyles<TSwfMorphFillStyle>(R, kMinMorphFillBytes, Budget, [&] { return ReadMorphFill(R); });
  Morph.Lines =
      ReadMorphStyles<TSwfMorphLineStyle>(R, kMinMorphLineBytes, Budget, [&] { return ReadMorphLine(R, Version2); });
  const TSwfRecordFormat Format{StyleFormatOf(3), false};
  Morph.StartRecords = ReadShapeRecords(R, Format, Budget);
  // The offset is believed when it points inside the tag; else the end
  // edges are taken to follow the start edges.
  if (EndEdgesOffset != 0 && EndEdgesAt < R.Size()) R.Seek(EndEdgesAt);
  if (!R.AtEnd()) Morph.EndRecords = ReadShapeRecords(R, Format, Budget);
  State.Define(Morph.Id, std::move(Morph));
}

}  // namespace kinora::swf
