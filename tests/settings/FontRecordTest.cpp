// The caption font record and the font dialog's font and colour, both ways.

#include "settings/FontRecord.h"

#include <gtest/gtest.h>

namespace kinora {
namespace {

TFont Record(std::string Name, uint32_t Color, uint8_t Charset, int32_t Size, uint32_t Style) {
  TFont Font;
  Font.Name = std::move(Name);
  Font.Color = Color;
  Font.Charset = Charset;
  Font.Size = Size;
  Font.Style = Style;
  return Font;
}

TEST(FontRecord, TheDialogShowsTheRecord) {
  struct TCase {
    const char* Name;
    TFont Record;
    QString Family;
    int Points;
    bool Bold, Italic, Underline, StrikeOut;
    QRgb Color;
  };
  const TCase Cases[] = {
      {"default record", TFont{}, "MS Sans Serif", 8, false, false, false, false, 0xFF000000},
      {"every style bit, RGB colour", Record("Arial", 0x00336699, 0, 12, fsBold | fsItalic | fsUnderline | fsStrikeOut),
       "Arial", 12, true, true, true, true, 0xFF996633},
      {"italic only", Record("Arial", 0x000000FF, 0, 10, fsItalic), "Arial", 10, false, true, false, false, 0xFFFF0000},
      {"pixels at 96 dpi", Record("Arial", 0, 0, -16, 0), "Arial", 12, false, false, false, false, 0xFF000000},
      {"size 0 is 8 points", Record("Arial", 0, 0, 0, 0), "Arial", 8, false, false, false, false, 0xFF000000},
      // System colour 5, the window colour of the classic scheme: white.
      {"system colour index", Record("Arial", 0x80000005, 0, 9, 0), "Arial", 9, false, false, false, false, 0xFFFFFFFF},
      // Windows-1251 bytes of a Cyrillic face name.
      {"name in its charset", Record("\xCA\xF3\xF0\xFC\xE5\xF0", 0, 204, 9, 0), QString::fromUtf8("Курьер"), 9, false,
       false, false, false, 0xFF000000},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const TDialogFont Shown = DialogFontOfRecord(C.Record);
    EXPECT_EQ(Shown.Font.family(), C.Family);
    EXPECT_EQ(Shown.Font.pointSize(), C.Points);
    EXPECT_EQ(Shown.Font.bold(), C.Bold);
    EXPECT_EQ(Shown.Font.italic(), C.Italic);
    EXPECT_EQ(Shown.Font.underline(), C.Underline);
    EXPECT_EQ(Shown.Font.strikeOut(), C.StrikeOut);
    EXPECT_EQ(Shown.Color.rgba(), C.Color);
  }
}

// What the dialog gives back becomes a record that shows the same again,
// whatever the person changed.
TEST(FontRecord, WhatTheDialogChoseIsStored) {
  struct TCase {
    const char* Name;
    QString Family;
    int Points;
    bool Bold, Italic, Underline, StrikeOut;
    QColor Color;
    TFont Expected;
  };
  const TFont Previous = Record("MS Sans Serif", 0x80000008, 0, 8, 0);
  const TCase Cases[] = {
      {"nothing changed", "MS Sans Serif", 8, false, false, false, false, QColor(0, 0, 0), Previous},
      {"face and size", "Arial", 14, false, false, false, false, QColor(0, 0, 0),
       Record("Arial", 0x80000008, 0, 14, 0)},
      {"bold", "Arial", 8, true, false, false, false, QColor(0, 0, 0), Record("Arial", 0x80000008, 0, 8, fsBold)},
      {"italic and underline", "Arial", 8, false, true, true, false, QColor(0, 0, 0),
       Record("Arial", 0x80000008, 0, 8, fsItalic | fsUnderline)},
      {"strike-out", "Arial", 8, false, false, false, true, QColor(0, 0, 0),
       Record("Arial", 0x80000008, 0, 8, fsStrikeOut)},
      {"a new colour is stored as BGR", "Arial", 8, false, false, false, false, QColor(0x12, 0x34, 0x56),
       Record("Arial", 0x00563412, 0, 8, 0)},
      {"red", "Arial", 8, false, false, false, false, QColor(255, 0, 0), Record("Arial", 0x000000FF, 0, 8, 0)},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TDialogFont Chosen;
    Chosen.Font.setFamily(C.Family);
    Chosen.Font.setPointSize(C.Points);
    Chosen.Font.setBold(C.Bold);
    Chosen.Font.setItalic(C.Italic);
    Chosen.Font.setUnderline(C.Underline);
    Chosen.Font.setStrikeOut(C.StrikeOut);
    Chosen.Color = C.Color;
    const TFont Stored = RecordOfDialogFont(Chosen, Previous);
    EXPECT_EQ(Stored, C.Expected);
    const TDialogFont Again = DialogFontOfRecord(Stored);
    EXPECT_EQ(Again.Font.family(), C.Family);
    EXPECT_EQ(Again.Font.pointSize(), C.Points);
    EXPECT_EQ(Again.Color, C.Color);
  }
}

// A system colour stays an index only while the colour is kept; choosing
// the very RGB of another system colour, or of the index itself after a
// change, stores plain RGB.
TEST(FontRecord, ASystemColourIsKeptWhileItsColourIs) {
  const TFont Previous = Record("Arial", 0x80000005, 0, 8, 0);  // the window colour: white
  TDialogFont Chosen = DialogFontOfRecord(Previous);
  EXPECT_EQ(RecordOfDialogFont(Chosen, Previous).Color, 0x80000005u);
  Chosen.Font.setBold(true);  // another change leaves the colour's form alone
  EXPECT_EQ(RecordOfDialogFont(Chosen, Previous).Color, 0x80000005u);
  Chosen.Color = QColor(254, 255, 255);
  EXPECT_EQ(RecordOfDialogFont(Chosen, Previous).Color, 0x00FFFFFEu);
  // An RGB record chosen unchanged keeps its value too.
  const TFont Rgb = Record("Arial", 0x00808000, 0, 8, 0);
  EXPECT_EQ(RecordOfDialogFont(DialogFontOfRecord(Rgb), Rgb).Color, 0x00808000u);
}

TEST(FontRecord, TheCharsetAndUnknownStyleBitsCarryOver) {
  const TFont Previous = Record("\xCA\xF3\xF0\xFC\xE5\xF0", 0, 204, 8, 0x10 | fsBold);
  TDialogFont Chosen = DialogFontOfRecord(Previous);
  Chosen.Font.setFamily(QString::fromUtf8("Рубль"));
  Chosen.Font.setBold(false);
  Chosen.Font.setItalic(true);
  const TFont Stored = RecordOfDialogFont(Chosen, Previous);
  EXPECT_EQ(Stored.Charset, 204);
  EXPECT_EQ(Stored.Name, "\xD0\xF3\xE1\xEB\xFC");  // Windows-1251
  EXPECT_EQ(Stored.Style, 0x10u | fsItalic);
}

// A face name the record's character set cannot hold keeps the previous
// name; the rest of the choice still counts.
TEST(FontRecord, ANameTheCharsetCannotEncodeKeepsThePreviousName) {
  struct TCase {
    const char* Name;
    uint8_t Charset;
    QString Family;
  };
  const TCase Cases[] = {
      {"Cyrillic in Windows-1252", 0, QString::fromUtf8("Курьер")},
      {"Chinese in Windows-1251", 204, QString::fromUtf8("宋体")},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const TFont Previous = Record("Arial", 0, C.Charset, 8, 0);
    TDialogFont Chosen = DialogFontOfRecord(Previous);
    Chosen.Font.setFamily(C.Family);
    Chosen.Font.setPointSize(20);
    const TFont Stored = RecordOfDialogFont(Chosen, Previous);
    EXPECT_EQ(Stored.Name, "Arial");
    EXPECT_EQ(Stored.Size, 20);
  }
}

TEST(FontRecord, APixelSizedChoiceIsStoredInPoints) {
  TDialogFont Chosen = DialogFontOfRecord(TFont{});
  Chosen.Font.setPixelSize(16);
  EXPECT_EQ(RecordOfDialogFont(Chosen, TFont{}).Size, 12);
}

}  // namespace
}  // namespace kinora
