#include "ControlFont.h"

#include <QStringList>

#include "graphics/Geometry.h"

namespace kinora {

QFont ControlFont() {
  QFont Font;
  Font.setFamilies({QStringLiteral("Arial")});
  Font.setStyleHint(QFont::SansSerif, QFont::NoAntialias);
  // Hinted advances drift from the face's own widths (and leave gaps inside
  // words when unsmoothed); the layouts count on the widths.
  Font.setHintingPreference(QFont::PreferNoHinting);
  Font.setPixelSize(MulDiv(8, 96, 72));
  return Font;
}

}  // namespace kinora
