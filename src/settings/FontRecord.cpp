#include "FontRecord.h"

#include <algorithm>

#include "graphics/Geometry.h"
#include "package/Codepage.h"
#include "player/CaptionStyle.h"

namespace kinora {
namespace {

// The record's size in points as the font dialog offers it: pixels (a
// negative size) are converted at 96 dots per inch, and 0 means the
// default 8 points, as for the caption on screen.
int32_t PointsOfRecord(int32_t Size) {
  if (Size > 0) return Size;
  if (Size == 0) return 8;
  return std::max(1, MulDiv(-Size, 72, 96));
}

int32_t PointsOfFont(const QFont& Font) {
  if (Font.pointSize() > 0) return Font.pointSize();
  if (Font.pixelSize() > 0) return std::max(1, MulDiv(Font.pixelSize(), 72, 96));
  return 8;
}

uint32_t StyleOfFont(const QFont& Font) {
  uint32_t Style = 0;
  if (Font.bold()) Style |= fsBold;
  if (Font.italic()) Style |= fsItalic;
  if (Font.underline()) Style |= fsUnderline;
  if (Font.strikeOut()) Style |= fsStrikeOut;
  return Style;
}

QColor ColorOfRecord(uint32_t Color) { return QColor(static_cast<QRgb>(FontColorPixel(Color))); }

// The stored form of an RGB colour: 0x00BBGGRR.
uint32_t StoredColor(const QColor& Color) {
  return static_cast<uint32_t>(Color.red()) | static_cast<uint32_t>(Color.green()) << 8 |
         static_cast<uint32_t>(Color.blue()) << 16;
}

}  // namespace

TDialogFont DialogFontOfRecord(const TFont& Record) {
  TDialogFont Result;
  Result.Font.setFamily(QString::fromStdString(DecodeText(Record.Name, Record.Charset)));
  Result.Font.setPointSize(PointsOfRecord(Record.Size));
  Result.Font.setBold((Record.Style & fsBold) != 0);
  Result.Font.setItalic((Record.Style & fsItalic) != 0);
  Result.Font.setUnderline((Record.Style & fsUnderline) != 0);
  Result.Font.setStrikeOut((Record.Style & fsStrikeOut) != 0);
  Result.Color = ColorOfRecord(Record.Color);
  return Result;
}

TFont RecordOfDialogFont(const TDialogFont& Chosen, const TFont& Previous) {
  TFont Record = Previous;
  if (auto Name = EncodeText(Chosen.Font.family().toStdString(), Previous.Charset)) Record.Name = std::move(*Name);
  Record.Size = PointsOfFont(Chosen.Font);
  // Bits the dialog knows nothing of are carried over as they were.
  Record.Style = (Previous.Style & ~kFontStyleMask) | StyleOfFont(Chosen.Font);
  // A system colour stays an index while the person keeps its colour, so the
  // caption still follows the scheme it was made for.
  if (Chosen.Color.isValid() && Chosen.Color.rgb() != ColorOfRecord(Previous.Color).rgb())
    Record.Color = StoredColor(Chosen.Color);
  return Record;
}

}  // namespace kinora
