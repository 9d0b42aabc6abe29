/*
 * Reads the bit-packed shape records that follow a shape's styles. ReadShapeRecords starts at a
 * byte boundary and reads the 4-bit fill and line index widths. It then loops: a set first bit
 * marks an edge; otherwise five flag bits describe a style change, and zero flags end the list.
 * Each record is charged to the shape budget before it is stored. A style change bringing new
 * styles also replaces the index widths used by later records.
 */
#include "SwfShapeRecords.h"

namespace kinora::swf {
namespace {

// The five style-change flags, read high bit first as one 5-bit value.
constexpr uint32_t kFlagNewStyles = 0x10;
constexpr uint32_t kFlagLine = 0x08;
constexpr uint32_t kFlagFill1 = 0x04;
constexpr uint32_t kFlagFill0 = 0x02;
constexpr uint32_t kFlagMove = 0x01;

struct TIndexBits {
  unsigned Fill = 0;
  unsigned Line = 0;
};

TIndexBits ReadIndexBits(TSwfBitReader& R) {
  TIndexBits Bits;
  Bits.Fill = R.UB(4);
  Bits.Line = R.UB(4);
  return Bits;
}

void ReadStyleChange(TSwfBitReader& R, uint32_t Flags, const TSwfRecordFormat& Format, TIndexBits& Bits,
                     TSwfShapeBudget& Budget, TSwfShapeRecord& Record) {
  Record.Kind = TSwfShapeRecord::StyleChange;
  if (Flags & kFlagMove) {
    // Both move coordinates share one width read from 5 bits, so at most 31.
    const unsigned MoveBits = R.UB(5);
    Record.HasMove = true;
    Record.MoveX = R.SB(MoveBits);
    Record.MoveY = R.SB(MoveBits);
  }
  if (Flags & kFlagFill0) {
    Record.HasFill0 = true;
    // Read with the current fill width, which an earlier new-styles record may have replaced.
    Record.Fill0 = R.UB(Bits.Fill);
  }
  if (Flags & kFlagFill1) {
    Record.HasFill1 = true;
    Record.Fill1 = R.UB(Bits.Fill);
  }
  if (Flags & kFlagLine) {
    Record.HasLine = true;
    Record.Line = R.UB(Bits.Line);
  }
  // The flag counts only where the format allows new styles; elsewhere it is ignored.
  if ((Flags & kFlagNewStyles) && Format.NewStyles) {
    Record.HasNewStyles = true;
    Record.NewFills = ReadFillStyles(R, Format.Styles, Budget);
    Record.NewLines = ReadLineStyles(R, Format.Styles, Budget);
    Bits = ReadIndexBits(R);
  }
}

void ReadEdge(TSwfBitReader& R, TSwfShapeRecord& Record) {
  const bool Straight = R.Flag();
  // The stored width is two less than the real one, so 4 bits give widths 2 to 17.
  const unsigned Bits = R.UB(4) + 2;
  if (!Straight) {
    Record.Kind = TSwfShapeRecord::CurvedEdge;
    Record.DX = R.SB(Bits);
    Record.DY = R.SB(Bits);
    Record.AnchorDX = R.SB(Bits);
    Record.AnchorDY = R.SB(Bits);
    return;
  }
  Record.Kind = TSwfShapeRecord::StraightEdge;
  // A general line has both deltas. Otherwise the next flag picks a vertical (DY only) or
  // horizontal (DX only) line, and the other delta keeps the fresh record's value.
  if (R.Flag()) {
    Record.DX = R.SB(Bits);
    Record.DY = R.SB(Bits);
  } else if (R.Flag()) {
    Record.DY = R.SB(Bits);
  } else {
    Record.DX = R.SB(Bits);
  }
}

}  // namespace

std::vector<TSwfShapeRecord> ReadShapeRecords(TSwfBitReader& R, const TSwfRecordFormat& Format,
                                              TSwfShapeBudget& Budget) {
  R.Align();
  TIndexBits Bits = ReadIndexBits(R);
  std::vector<TSwfShapeRecord> Records;
  for (;;) {
    const bool IsEdge = R.Flag();
    const uint32_t Flags = IsEdge ? 0 : R.UB(5);
    // The end record is neither charged nor stored.
    if (!IsEdge && Flags == 0) break;
    Budget.TakeRecord();
    TSwfShapeRecord& Record = Records.emplace_back();
    if (IsEdge)
      ReadEdge(R, Record);
    else
      ReadStyleChange(R, Flags, Format, Bits, Budget, Record);
  }
  // The end record can stop mid-byte; aligning leaves the reader on the next byte.
  R.Align();
  return Records;
}

}  // namespace kinora::swf
