// DefineText and DefineText2: runs of glyph indexes and advances, each run
// with the font, colour, position and height in force.

#include "SwfRecords.h"
#include "SwfTagCodes.h"
#include "SwfTagReaders.h"

namespace kinora::swf {
namespace {

constexpr uint8_t kHasFont = 0x08;
constexpr uint8_t kHasColor = 0x04;
constexpr uint8_t kHasY = 0x02;
constexpr uint8_t kHasX = 0x01;

struct TEntryBits {
  unsigned Glyph = 0;
  unsigned Advance = 0;
};

TSwfTextRecord ReadTextRecord(TSwfBitReader& R, uint8_t Flags, bool Rgba, TEntryBits Bits, TSwfParseState& State) {
  TSwfTextRecord Record;
  Record.HasFont = Flags & kHasFont;
  Record.HasColor = Flags & kHasColor;
  Record.HasY = Flags & kHasY;
  Record.HasX = Flags & kHasX;
  if (Record.HasFont) Record.FontId = R.U16();
  if (Record.HasColor) Record.Color = Rgba ? ReadRgba(R) : ReadRgb(R);
  if (Record.HasX) Record.X = R.S16();
  if (Record.HasY) Record.Y = R.S16();
  if (Record.HasFont) Record.Height = R.U16();
  const uint8_t Count = R.U8();
  State.TakeRecords(Count);
  Record.Glyphs.resize(Count);
  for (TSwfGlyphEntry& Entry : Record.Glyphs) {
    Entry.Index = R.UB(Bits.Glyph);
    Entry.Advance = R.SB(Bits.Advance);
  }
  R.Align();
  return Record;
}

}  // namespace

void ReadTextTag(const TSwfTag& Tag, TSwfParseState& State) {
  TSwfBitReader R(Tag.Body);
  TSwfText Text;
  Text.Id = R.U16();
  Text.Version = Tag.Code == kTagDefineText2 ? 2 : 1;
  Text.Bounds = ReadRect(R);
  Text.Matrix = ReadMatrix(R);
  TEntryBits Bits;
  Bits.Glyph = R.U8();
  Bits.Advance = R.U8();
  // The records end with a zero byte, which some files leave out.
  while (!R.AtEnd()) {
    const uint8_t Flags = R.U8();
    if (Flags == 0) break;
    State.TakeRecords(1);
    Text.Records.push_back(ReadTextRecord(R, Flags, Text.Version == 2, Bits, State));
  }
  State.Define(Text.Id, std::move(Text));
}

}  // namespace kinora::swf
