/*
 * Reads the fill and line style arrays of the shape tags into the model's style records.
 * ReadFillStyles and ReadLineStyles each take a count from ReadStyleCount, which checks it against
 * the bytes left and charges the shape budget, and then read that many styles in order. The format
 * from StyleFormatOf decides three things: RGB or RGBA colours, whether counts may be extended,
 * and which line style layout applies. A fourth-format line style reads its flags through
 * ReadLineStyle2Flags and then either a whole fill style or an RGBA colour. An unknown fill type
 * fails the reader.
 */
#include "SwfStyles.h"

#include "SwfRecords.h"

namespace kinora::swf {
namespace {

constexpr uint8_t kJoinMiter = 2;
// The fewest bytes one style of each array can take, used only to bound a count by the bytes left
// in the tag.
constexpr size_t kMinFillStyleBytes = 3;
constexpr size_t kMinLineStyleBytes = 5;

TSwfColor ReadColor(TSwfBitReader& R, const TSwfStyleFormat& Format) { return Format.Rgba ? ReadRgba(R) : ReadRgb(R); }

TSwfGradient ReadGradient(TSwfBitReader& R, const TSwfStyleFormat& Format, bool Focal) {
  TSwfGradient G;
  // The three bit fields come in this order: spread, interpolation, stop count. The four-bit count
  // caps a gradient at 15 stops, and a count of zero leaves Stops empty.
  G.SpreadMode = static_cast<uint8_t>(R.UB(2));
  G.InterpolationMode = static_cast<uint8_t>(R.UB(2));
  const uint32_t Count = R.UB(4);
  G.Stops.resize(Count);
  for (TSwfGradientStop& Stop : G.Stops) {
    Stop.Ratio = R.U8();
    Stop.Color = ReadColor(R, Format);
  }
  // Only the focal kind carries a focal point, and it comes after the stops.
  if (Focal) G.FocalPoint = R.Fixed8();
  return G;
}

TSwfFillStyle ReadFillStyle(TSwfBitReader& R, const TSwfStyleFormat& Format) {
  TSwfFillStyle Fill;
  const uint8_t Type = R.U8();
  // The kind is set from the raw byte before the branches below check it; a byte that matches no
  // branch fails the reader instead of returning this value.
  Fill.Kind = static_cast<TSwfFillKind>(Type);
  if (Type == 0x00) {
    Fill.Color = ReadColor(R, Format);
  } else if (IsGradientFill(Type)) {
    Fill.Matrix = ReadMatrix(R);
    Fill.Gradient = ReadGradient(R, Format, Fill.Kind == TSwfFillKind::FocalGradient);
  } else if (IsBitmapFill(Type)) {
    Fill.BitmapId = R.U16();
    Fill.Matrix = ReadMatrix(R);
  } else {
    TSwfBitReader::Fail("unknown fill style type " + std::to_string(Type));
  }
  return Fill;
}

TSwfLineStyle ReadLineStyle(TSwfBitReader& R, const TSwfStyleFormat& Format) {
  TSwfLineStyle Line;
  Line.Width = R.U16();
  // Before the fourth format, a line style is only a width and a colour, which is RGB or RGBA as
  // the format says.
  if (!Format.LineStyle2) {
    Line.Color = ReadColor(R, Format);
    return Line;
  }
  if (ReadLineStyle2Flags(R, Line)) {
    Line.Fill = ReadFillStyle(R, Format);
  } else {
    // In the fourth format a plain line colour is always RGBA, whatever Format.Rgba says.
    Line.Color = ReadRgba(R);
  }
  return Line;
}

}  // namespace

TSwfStyleFormat StyleFormatOf(uint8_t ShapeVersion) {
  // The fields are filled in declaration order: Rgba, ExtendedCounts, LineStyle2. Version 3, for
  // example, gives {true, true, false}.
  return {ShapeVersion >= 3, ShapeVersion >= 2, ShapeVersion >= 4};
}

bool IsGradientFill(uint8_t Type) { return Type == 0x10 || Type == 0x12 || Type == 0x13; }
bool IsBitmapFill(uint8_t Type) { return Type >= 0x40 && Type <= 0x43; }

uint32_t ReadStyleCount(TSwfBitReader& R, bool Extended, size_t MinBytes, TSwfShapeBudget& Budget) {
  uint32_t Count = R.U8();
  // A count byte of 0xFF is an escape only with extended counts; otherwise it is a plain count of
  // 255.
  if (Count == 0xFF && Extended) Count = R.U16();
  // Dividing instead of multiplying cannot overflow. With 10 bytes left and MinBytes 5, at most 2
  // styles pass.
  if (Count > R.Remaining() / MinBytes) TSwfBitReader::Fail("a style count is larger than its tag");
  // The budget is charged before the caller reserves space, so an oversized count fails before any
  // allocation.
  Budget.TakeStyles(Count);
  return Count;
}

std::vector<TSwfFillStyle> ReadFillStyles(TSwfBitReader& R, const TSwfStyleFormat& Format, TSwfShapeBudget& Budget) {
  const uint32_t Count = ReadStyleCount(R, Format.ExtendedCounts, kMinFillStyleBytes, Budget);
  std::vector<TSwfFillStyle> Fills;
  Fills.reserve(Count);
  for (uint32_t I = 0; I < Count; ++I) Fills.push_back(ReadFillStyle(R, Format));
  return Fills;
}

std::vector<TSwfLineStyle> ReadLineStyles(TSwfBitReader& R, const TSwfStyleFormat& Format, TSwfShapeBudget& Budget) {
  const uint32_t Count = ReadStyleCount(R, Format.ExtendedCounts, kMinLineStyleBytes, Budget);
  std::vector<TSwfLineStyle> Lines;
  Lines.reserve(Count);
  for (uint32_t I = 0; I < Count; ++I) Lines.push_back(ReadLineStyle(R, Format));
  return Lines;
}

bool ReadLineStyle2Flags(TSwfBitReader& R, TSwfLineStyle& Style) {
  Style.StartCap = static_cast<uint8_t>(R.UB(2));
  Style.Join = static_cast<uint8_t>(R.UB(2));
  Style.HasFill = R.Flag();
  Style.NoHScale = R.Flag();
  Style.NoVScale = R.Flag();
  Style.PixelHinting = R.Flag();
  // The reserved bits must still be consumed so that NoClose and EndCap are read from the right
  // positions.
  R.UB(5);  // reserved
  Style.NoClose = R.Flag();
  Style.EndCap = static_cast<uint8_t>(R.UB(2));
  // The limit is present only for miter joins, as an 8.8 value: 0x0300 gives 3.0. Other joins keep
  // the default.
  if (Style.Join == kJoinMiter) Style.MiterLimit = R.U16() / 256.0;
  return Style.HasFill;
}

}  // namespace kinora::swf
