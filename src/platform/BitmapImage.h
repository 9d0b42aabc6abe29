#pragma once
// The toolkit's view of a work bitmap, for the widgets that draw one. Header
// only: the widgets that need it live in libraries that do not otherwise
// share one.

#include <QImage>
#include <QPainter>
#include <QRect>

#include "graphics/Bitmap.h"

namespace kinora {

// A toolkit image over the bitmap's own pixels, without a copy: valid while
// the bitmap lives and keeps its size. The bitmap's 0x00RRGGBB pixels are
// the toolkit's 32-bit RGB format as they are.
inline QImage BitmapImage(const TBitmap& Bitmap) {
  return QImage(reinterpret_cast<const uchar*>(Bitmap.Scanline(0)), Bitmap.Width(), Bitmap.Height(),
                static_cast<qsizetype>(Bitmap.Stride() * sizeof(TPixel)), QImage::Format_RGB32);
}

// A window's painted background: the bitmap at the top-left corner, or black
// over Area while there is none.
inline void PaintWindowBackground(QPainter& Painter, const QRect& Area, const TBitmap* Background) {
  if (Background == nullptr || Background->Empty()) {
    Painter.fillRect(Area, Qt::black);
    return;
  }
  Painter.drawImage(0, 0, BitmapImage(*Background));
}

}  // namespace kinora
