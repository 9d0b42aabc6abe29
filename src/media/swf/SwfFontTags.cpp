// DefineFont, DefineFont2 and DefineFont3: the glyph outlines and, from
// DefineFont2 on, the name and character codes. Advances, bounds and
// kerning follow the codes and are not read: texts carry their advances.

#include "SwfShapeBuilder.h"
#include "SwfShapeRecords.h"
#include "SwfTagCodes.h"
#include "SwfTagReaders.h"

namespace kinora::swf {
namespace {

constexpr uint8_t kWideOffsets = 0x08;
constexpr uint8_t kWideCodes = 0x04;

uint8_t FontVersion(uint16_t Code) {
  if (Code == kTagDefineFont2) return 2;
  if (Code == kTagDefineFont3) return 3;
  return 1;
}

void CheckGlyphCount(size_t Count, const TSwfParseState& State) {
  if (Count > State.Limits.MaxGlyphsPerFont) TSwfBitReader::Fail("the font has more glyphs than the limit");
}

// Glyph outlines are filled with the text's colour: one implicit fill style.
TSwfGlyph ReadGlyph(std::span<const uint8_t> Shape, TSwfParseState& State) {
  TSwfBitReader R(Shape);
  TSwfShapeBudget Budget(State);
  TSwfGlyph Glyph;
  Glyph.Records = ReadShapeRecords(R, TSwfRecordFormat{}, Budget);
  Glyph.Layers = BuildShapeLayers({TSwfFillStyle{}}, {}, Glyph.Records);
  return Glyph;
}

// Offsets count from the start of the offset table; each glyph ends where
// the next begins, the last one at ShapesEnd. A damaged glyph stays empty.
void ReadGlyphs(std::span<const uint8_t> Table, const std::vector<uint32_t>& Offsets, size_t ShapesEnd,
                const TSwfTag& Tag, TSwfFont& Font, TSwfParseState& State) {
  State.TakeRecords(Offsets.size());
  Font.Glyphs.resize(Offsets.size());
  size_t Damaged = 0;
  for (size_t I = 0; I < Offsets.size(); ++I) {
    const size_t Begin = Offsets[I];
    const size_t End = std::min<size_t>(I + 1 < Offsets.size() ? Offsets[I + 1] : ShapesEnd, Table.size());
    try {
      if (Begin > End) TSwfBitReader::Fail("glyph offsets out of order");
      Font.Glyphs[I] = ReadGlyph(Table.subspan(Begin, End - Begin), State);
    } catch (const ESwfError&) {
      ++Damaged;
    }
  }
  if (Damaged) State.WarnTag(Tag, std::to_string(Damaged) + " damaged glyphs left empty");
}

void ReadFont1(TSwfBitReader& R, const TSwfTag& Tag, TSwfFont& Font, TSwfParseState& State) {
  const size_t TableStart = R.Offset();
  const uint16_t First = R.U16();
  const size_t Count = First / 2;
  CheckGlyphCount(Count, State);
  if (Count == 0) return;
  if ((Count - 1) * 2 > R.Remaining()) TSwfBitReader::Fail("the offset table is cut short");
  std::vector<uint32_t> Offsets(Count);
  Offsets[0] = First;
  for (size_t I = 1; I < Count; ++I) Offsets[I] = R.U16();
  const auto Table = Tag.Body.subspan(TableStart);
  ReadGlyphs(Table, Offsets, Table.size(), Tag, Font, State);
}

void ReadFont23(TSwfBitReader& R, const TSwfTag& Tag, TSwfFont& Font, TSwfParseState& State) {
  const uint8_t Flags = R.U8();
  R.U8();  // language
  const auto Name = R.Take(R.U8());
  Font.Name.assign(Name.begin(), Name.end());
  while (!Font.Name.empty() && Font.Name.back() == '\0') Font.Name.pop_back();
  const uint16_t Count = R.U16();
  CheckGlyphCount(Count, State);
  if (Count == 0) return;  // a device font: no outlines, and often no more fields
  const bool Wide = Flags & kWideOffsets;
  const size_t TableStart = R.Offset();
  if (size_t(Count) * (Wide ? 4 : 2) > R.Remaining()) TSwfBitReader::Fail("the offset table is cut short");
  std::vector<uint32_t> Offsets(Count);
  for (uint32_t& Offset : Offsets) Offset = Wide ? R.U32() : R.U16();
  const uint32_t CodeTable = Wide ? R.U32() : R.U16();
  const auto Table = Tag.Body.subspan(TableStart);
  ReadGlyphs(Table, Offsets, CodeTable, Tag, Font, State);
  R.Seek(TableStart + std::min<size_t>(CodeTable, Table.size()));
  const bool WideCodes = (Flags & kWideCodes) || Font.Version == 3;
  if (size_t(Count) * (WideCodes ? 2 : 1) > R.Remaining()) {
    State.WarnTag(Tag, "the code table is cut short");
    return;
  }
  Font.Codes.resize(Count);
  for (uint16_t& Code : Font.Codes) Code = WideCodes ? R.U16() : R.U8();
}

}  // namespace

void ReadFontTag(const TSwfTag& Tag, TSwfParseState& State) {
  TSwfBitReader R(Tag.Body);
  TSwfFont Font;
  Font.Id = R.U16();
  Font.Version = FontVersion(Tag.Code);
  if (Font.Version == 1)
    ReadFont1(R, Tag, Font, State);
  else
    ReadFont23(R, Tag, Font, State);
  State.Define(Font.Id, std::move(Font));
}

}  // namespace kinora::swf
