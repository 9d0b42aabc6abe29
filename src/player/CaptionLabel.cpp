/*
 * Turns stored caption font records into toolkit fonts and paints one line of caption text in the
 * stored colour, aligned within a strip docked to the top or bottom of the parent. SetCaptionFont
 * and SetPlace each redock as well as repaint, because the strip's height follows the font's line
 * height and its edge follows the place.
 */
#include "CaptionLabel.h"

#include <QFontMetrics>
#include <QPainter>

#include "package/Codepage.h"

namespace kinora {

QFont CaptionQFont(const TFont& Font) {
  QFont Result(QString::fromStdString(DecodeText(Font.Name, Font.Charset)));
  Result.setPixelSize(FontPixelSize(Font.Size));
  Result.setBold((Font.Style & fsBold) != 0);
  Result.setItalic((Font.Style & fsItalic) != 0);
  Result.setUnderline((Font.Style & fsUnderline) != 0);
  Result.setStrikeOut((Font.Style & fsStrikeOut) != 0);
  return Result;
}

TCaptionLabel::TCaptionLabel(QWidget* Parent) : QWidget(Parent) {
  // Only the glyphs are painted: what lies behind shows through.
  setAutoFillBackground(false);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TCaptionLabel::SetText(const QString& Value) {
  if (Value == FText) return;
  FText = Value;
  update();
}

void TCaptionLabel::SetCaptionFont(const TFont& Font) {
  setFont(CaptionQFont(Font));
  const TPixel P = FontColorPixel(Font.Color);
  FColor = QColor(QRgb(P));  // QRgb is 0xAARRGGBB; the alpha byte is ignored
  Dock();
  update();
}

void TCaptionLabel::SetPlace(const TCaptionPlace& Value) {
  FPlace = Value;
  setVisible(FPlace.Visible);
  Dock();
  update();
}

void TCaptionLabel::Dock() {
  const QWidget* P = parentWidget();
  // Without a parent there is nothing to follow, and with cdNone the geometry set elsewhere is
  // kept.
  if (P == nullptr || FPlace.Dock == TCaptionDock::cdNone) return;
  const int H = QFontMetrics(font()).height();
  // For a 400 x 300 parent and a line height of 20, bottom docking gives the strip 0, 280, 400,
  // 20.
  setGeometry(0, FPlace.Dock == TCaptionDock::cdTop ? 0 : P->height() - H, P->width(), H);
}

void TCaptionLabel::paintEvent(QPaintEvent*) {
  if (FText.isEmpty()) return;
  // Indexed by TCaptionAlign, whose order caLeft, caCenter, caRight matches these entries.
  static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  QPainter Painter(this);
  Painter.setFont(font());
  Painter.setPen(FColor);
  const int Flags =
      kAlign[static_cast<int>(FPlace.Align)] | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
  Painter.drawText(rect(), Flags, FText);
}

}  // namespace kinora
