#pragma once
// The face the controls' captions are measured in by default.

#include <QFont>

namespace kinora {

// The layouts of the settings dialog were measured in an 8-point bitmap sans
// that Linux systems do not have. The stand-in is asked for as Arial, so
// that fontconfig's metric aliases give a face with Arial's advance widths
// (Liberation Sans or Arimo where Arial is not installed); a name fontconfig
// has no alias for would get its default sans, which runs wider. The size is
// the same 8 points at 96 dpi, 11 pixels, whatever the screen's resolution.
// It is drawn unsmoothed, as a bitmap face is, and unhinted, so that text
// keeps the face's own widths.
QFont ControlFont();

}  // namespace kinora
