#pragma once
// The package's caption font record and the toolkit's font and colour, both
// ways, for the font dialog.

#include <QColor>
#include <QFont>

#include "package/Font.h"

namespace kinora {

struct TDialogFont {
  QFont Font;    // family, size in points, bold, italic, underline, strike-out
  QColor Color;  // the record's colour (a system colour index resolved)
};

// The record as the font dialog shows it: the face name decoded from the
// record's character set, its size in points (a negative size is pixels at
// 96 dots per inch), its style bits and its colour.
TDialogFont DialogFontOfRecord(const TFont& Record);

// The record for what the dialog chose. Previous gives what the dialog
// cannot choose: the character set, and the colour's stored form when the
// colour did not change (a system colour index stays an index). A face name
// the character set cannot encode keeps the previous name.
TFont RecordOfDialogFont(const TDialogFont& Chosen, const TFont& Previous);

}  // namespace kinora
