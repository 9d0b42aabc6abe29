// Fonts and static texts: glyph outlines behind offset tables of either
// width, names and character codes, and text records with their packed
// glyph entries.

#include <gtest/gtest.h>

#include "SwfBytes.h"
#include "media/swf/SwfParser.h"

namespace kinora::swf {
namespace {

using bytes::TBitWriter;
using bytes::TBytes;
using bytes::TStyleChange;

// A right triangle of the given size as a glyph: one fill bit, no line bits.
TBytes GlyphShape(int32_t Size) {
  TBitWriter W;
  // The fill bit count of 1 and line bit count of 0, four bits each, are the widths the style
  // change record below uses, so it picks fill 1 with a single bit and names no line style.
  W.UB(1, 4).UB(0, 4);
  TStyleChange Begin;
  Begin.Move = true, Begin.Fill1 = 1;
  bytes::StyleChangeRecord(W, Begin, 1, 0);
  // The two sides and then the hypotenuse return the pen to the move point: the glyph has four
  // records, the style change and three edges, which is what ExpectTriangleGlyph counts.
  bytes::StraightRecord(W, Size, 0);
  bytes::StraightRecord(W, 0, Size);
  bytes::StraightRecord(W, -Size, -Size);
  bytes::EndRecord(W);
  return W.Take();
}

// Every movie needs a closing End tag, so one is appended after the given tags before they are
// wrapped in a header and parsed.
TSwfMovie ReadTags(const std::vector<TBytes>& Tags) {
  std::vector<TBytes> All = Tags;
  All.push_back(bytes::End());
  return ParseSwf(bytes::Movie(All));
}

// This throws rather than using ASSERT, since gtest's fatal assertions can only be used in
// functions that return void.
template <typename T>
const T& CharacterOf(const TSwfMovie& Movie, uint16_t Id) {
  const TSwfCharacter* Character = Movie.Find(Id);
  if (!Character || !std::holds_alternative<T>(*Character)) throw std::runtime_error("missing character");
  return std::get<T>(*Character);
}

void ExpectTriangleGlyph(const TSwfGlyph& Glyph, int32_t Size) {
  ASSERT_EQ(Glyph.Records.size(), 4u);
  EXPECT_EQ(Glyph.Records[1].DX, Size);
  ASSERT_EQ(Glyph.Layers.size(), 1u);
  ASSERT_EQ(Glyph.Layers[0].Fills.size(), 1u);
  ASSERT_EQ(Glyph.Layers[0].FillPaths.size(), 1u);
  // Four commands, the move and three edges; the last one must come back to the origin for the
  // outline to close.
  const auto& C = Glyph.Layers[0].FillPaths[0].Commands;
  ASSERT_EQ(C.size(), 4u);
  EXPECT_EQ(C[1].X, Size);
  EXPECT_EQ(C[3].X, 0);
  EXPECT_EQ(C[3].Y, 0);
}

TEST(SwfTextTest, ReadsDefineFontGlyphs) {
  const TBytes A = GlyphShape(100), B = GlyphShape(300);
  TBitWriter W;
  // Font id 2, then a 16-bit offset table whose first entry is 4, its own size for two entries.
  // The first glyph therefore starts right after the table and the second after A.
  W.U16(2).U16(4).U16(static_cast<uint16_t>(4 + A.size())).Bytes(A).Bytes(B);
  const TSwfMovie Movie = ReadTags({bytes::Tag(10, W.Take())});
  // Warnings[0] is only streamed when the assertion fails, and then the list is not empty.
  ASSERT_TRUE(Movie.Warnings.empty()) << Movie.Warnings[0];
  const TSwfFont& Font = CharacterOf<TSwfFont>(Movie, 2);
  EXPECT_EQ(Font.Version, 1);
  ASSERT_EQ(Font.Glyphs.size(), 2u);
  ExpectTriangleGlyph(Font.Glyphs[0], 100);
  ExpectTriangleGlyph(Font.Glyphs[1], 300);
  EXPECT_TRUE(Font.Codes.empty());
}

TEST(SwfTextTest, ReadsDefineFont2And3WithEitherOffsetAndCodeWidth) {
  const struct {
    uint16_t Code;
    bool WideOffsets;
    bool WideCodes;
    bool Layout;
  } Cases[] = {{48, false, false, false}, {48, true, false, true}, {48, false, true, false}, {75, true, true, true}};
  const TBytes A = GlyphShape(1024), B = GlyphShape(2000);
  for (const auto& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.Code << " wide offsets " << Case.WideOffsets << " wide codes "
                                    << Case.WideCodes);
    const uint32_t OffsetBytes = Case.WideOffsets ? 4 : 2;
    // Offsets count from the start of the table. For example, with 16-bit offsets the table is 6
    // bytes, so A starts at 6, B at 6 + A.size(), and the code table right after B.
    const uint32_t TableBytes = 3 * OffsetBytes;  // two glyph offsets and the code table's
    TBitWriter W;
    const uint8_t Flags =
        uint8_t((Case.Layout ? 0x80 : 0) | (Case.WideOffsets ? 0x08 : 0) | (Case.WideCodes ? 0x04 : 0));
    W.U16(4).U8(Flags).U8(1).U8(5).Bytes({'S', 'e', 'r', 'i', 'f'}).U16(2);
    const uint32_t Offsets[] = {TableBytes, TableBytes + uint32_t(A.size()),
                                TableBytes + uint32_t(A.size() + B.size())};
    for (uint32_t Offset : Offsets) {
      if (Case.WideOffsets)
        W.U32(Offset);
      else
        W.U16(static_cast<uint16_t>(Offset));
    }
    W.Bytes(A).Bytes(B);
    // Tag 75 always reads 16-bit codes. The second code 0x263A fits only when the codes are wide,
    // so it is used only then.
    const bool WideCodes = Case.WideCodes || Case.Code == 75;
    for (uint16_t Code : {uint16_t(0x41), uint16_t(WideCodes ? 0x263A : 0x42)}) {
      if (WideCodes)
        W.U16(Code);
      else
        W.U8(static_cast<uint8_t>(Code));
    }
    // The layout block holds three 16-bit metrics, one advance per glyph, one bounds rectangle per
    // glyph and a kerning count of 0.
    if (Case.Layout) W.S16(900).S16(200).S16(0).S16(1000).S16(1100).Rect(0, 1, 0, 1).Rect(0, 2, 0, 2).U16(0);
    const TSwfMovie Movie = ReadTags({bytes::Tag(Case.Code, W.Take())});
    ASSERT_TRUE(Movie.Warnings.empty()) << Movie.Warnings[0];
    const TSwfFont& Font = CharacterOf<TSwfFont>(Movie, 4);
    EXPECT_EQ(Font.Version, Case.Code == 75 ? 3 : 2);
    EXPECT_EQ(Font.Name, "Serif");
    ASSERT_EQ(Font.Glyphs.size(), 2u);
    ExpectTriangleGlyph(Font.Glyphs[0], 1024);
    ExpectTriangleGlyph(Font.Glyphs[1], 2000);
    EXPECT_EQ(Font.Codes, (std::vector<uint16_t>{0x41, uint16_t(WideCodes ? 0x263A : 0x42)}));
  }
}

TEST(SwfTextTest, DamagedGlyphsStayEmptyAndTheFontIsKept) {
  const TBytes A = GlyphShape(100);
  TBitWriter W;
  // Three glyphs: the second's offset points past the tag, the third's at its very end.
  W.U16(2).U16(6).U16(5000).U16(static_cast<uint16_t>(6 + A.size())).Bytes(A);
  const TSwfMovie Movie = ReadTags({bytes::Tag(10, W.Take())});
  const TSwfFont& Font = CharacterOf<TSwfFont>(Movie, 2);
  ASSERT_EQ(Font.Glyphs.size(), 3u);
  ExpectTriangleGlyph(Font.Glyphs[0], 100);
  EXPECT_TRUE(Font.Glyphs[1].Records.empty());
  EXPECT_TRUE(Font.Glyphs[2].Records.empty());
  ASSERT_EQ(Movie.Warnings.size(), 1u);
  // Both damaged glyphs are reported in one warning rather than one each.
  EXPECT_NE(Movie.Warnings[0].find("2 damaged glyphs"), std::string::npos) << Movie.Warnings[0];
}

TEST(SwfTextTest, ReadsTextRecordsInBothColourFormats) {
  for (const uint16_t Code : {uint16_t(11), uint16_t(33)}) {
    SCOPED_TRACE(Code);
    const bool Rgba = Code == 33;
    TBitWriter W;
    // Text id 6, its bounds and a translating matrix, then the bit widths of the glyph entries: 3
    // for the index and 9 for the advance.
    W.U16(6).Rect(-20, 2000, -400, 100).Translate(40, 60).U8(3).U8(9);
    // Font, colour and X; two glyphs.
    W.U8(0x80 | 0x08 | 0x04 | 0x01).U16(4).Rgb(10, 20, 30);
    // Only tag 33 carries an alpha byte; for tag 11 the colour is expected to be opaque, 255.
    if (Rgba) W.U8(40);
    // Each glyph entry packs an unsigned 3-bit index and a signed 9-bit advance. -256 is the
    // smallest 9-bit value, and Align pads the record to a whole byte.
    W.S16(-15).U16(480).U8(2).UB(1, 3).SB(200, 9).UB(7, 3).SB(-256, 9).Align();
    // Y only; one glyph.
    W.U8(0x80 | 0x02).S16(500).U8(1).UB(0, 3).SB(255, 9).Align();
    // A zero byte where a record's flags would start ends the list of records.
    W.U8(0);
    const TSwfMovie Movie = ReadTags({bytes::Tag(Code, W.Take())});
    ASSERT_TRUE(Movie.Warnings.empty()) << Movie.Warnings[0];
    const TSwfText& Text = CharacterOf<TSwfText>(Movie, 6);
    EXPECT_EQ(Text.Version, Rgba ? 2 : 1);
    EXPECT_EQ(Text.Bounds, (TSwfRect{-20, 2000, -400, 100}));
    EXPECT_EQ(Text.Matrix.TranslateX, 40);
    EXPECT_EQ(Text.Matrix.TranslateY, 60);
    ASSERT_EQ(Text.Records.size(), 2u);
    const TSwfTextRecord& First = Text.Records[0];
    EXPECT_TRUE(First.HasFont && First.HasColor && First.HasX && !First.HasY);
    EXPECT_EQ(First.FontId, 4);
    EXPECT_EQ(First.Color, (TSwfColor{10, 20, 30, Rgba ? uint8_t(40) : uint8_t(255)}));
    EXPECT_EQ(First.X, -15);
    EXPECT_EQ(First.Height, 480);
    ASSERT_EQ(First.Glyphs.size(), 2u);
    EXPECT_EQ(First.Glyphs[0].Index, 1u);
    EXPECT_EQ(First.Glyphs[0].Advance, 200);
    EXPECT_EQ(First.Glyphs[1].Index, 7u);
    EXPECT_EQ(First.Glyphs[1].Advance, -256);
    const TSwfTextRecord& Second = Text.Records[1];
    EXPECT_TRUE(Second.HasY && !Second.HasFont && !Second.HasX && !Second.HasColor);
    EXPECT_EQ(Second.Y, 500);
    ASSERT_EQ(Second.Glyphs.size(), 1u);
    EXPECT_EQ(Second.Glyphs[0].Advance, 255);
  }
}

}  // namespace
}  // namespace kinora::swf
