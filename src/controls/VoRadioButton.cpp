#include "VoRadioButton.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "controls/ControlFont.h"
#include "controls/VoRadioRules.h"

namespace kinora {
namespace {

QRect ToQRect(const TRect& R) { return QRect(QPoint(R.Left, R.Top), QSize(R.Width(), R.Height())); }

// A disc with a one-pixel ring covering exactly the pixels of Box: the
// toolkit's outline reaches one pixel past the rectangle it is given.
void DrawDisc(QPainter& Painter, const TRect& Box, const QColor& Ring, const QColor& Fill) {
  if (Box.IsEmpty()) return;
  Painter.setPen(Ring);
  Painter.setBrush(Fill);
  Painter.drawEllipse(QRect(Box.Left, Box.Top, Box.Width() - 1, Box.Height() - 1));
  Painter.setBrush(Qt::NoBrush);
}

}  // namespace

TVoButton::TVoButton(QWidget* Parent) : QWidget(Parent) {
  setFocusPolicy(Qt::NoFocus);
  setFont(ControlFont());
}

void TVoButton::SetCaption(const QString& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  update();
}

void TVoButton::SetFocuse(bool Value) {
  if (Value == FFocuse) return;
  ClearGroup();
  FFocuse = Value;
  update();
}

void TVoButton::SetNormalColor(const QColor& Value) {
  if (Value == FNormalColor) return;
  FNormalColor = Value;
  update();
}

void TVoButton::SetActiveColor(const QColor& Value) {
  if (Value == FActiveColor) return;
  FActiveColor = Value;
  update();
}

void TVoButton::SetFontColor(const QColor& Value) {
  if (Value == FFontColor) return;
  FFontColor = Value;
  update();
}

void TVoButton::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::FontChange) update();
  QWidget::changeEvent(Event);
}

void TVoButton::enterEvent(QEnterEvent* Event) {
  if (!FHover) {
    FHover = true;
    update();
  }
  QWidget::enterEvent(Event);
}

void TVoButton::leaveEvent(QEvent* Event) {
  if (FHover) {
    FHover = false;
    update();
  }
  QWidget::leaveEvent(Event);
}

void TVoButton::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return;
  if (!FFocuse) {
    ClearGroup();
    FFocuse = true;
    update();
  }
  FClickArmed = true;
}

void TVoButton::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return;
  // Held buttons keep the mouse, so a release away from the control comes
  // here too and cancels the click.
  const bool Click = FClickArmed && rect().contains(Event->position().toPoint());
  FClickArmed = false;
  if (Click && OnClick) OnClick(*this);
}

void TVoButton::mouseDoubleClickEvent(QMouseEvent*) {
  // The second press of a double click neither selects nor clicks; the
  // first one did both.
}

TVoRadioButton::TVoRadioButton(QWidget* Parent) : TVoButton(Parent) {}

void TVoRadioButton::SetLedSize(int32_t Value) {
  if (Value == FLedSize) return;
  FLedSize = Value;
  update();
}

void TVoRadioButton::ClearGroup() {
  if (parentWidget() == nullptr) {
    FFocuse = false;
    update();
    return;
  }
  // This button is among the children visited. The others are cleared
  // directly: their own writing rule would clear the group again.
  for (TVoRadioButton* B : parentWidget()->findChildren<TVoRadioButton*>(Qt::FindDirectChildrenOnly))
    if (B->FGroupIndex == FGroupIndex && B->FFocuse) {
      B->FFocuse = false;
      B->update();
    }
}

void TVoRadioButton::paintEvent(QPaintEvent*) {
  // Explicitly hidden: QWidget::render paints even a hidden widget.
  if (isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide)) return;
  const TVoRadioLayout L = CalcVoRadioLayout(width(), height(), FLedSize, QFontMetrics(font()).height());
  QPainter Painter(this);
  if (FFocuse)
    for (const TRect& R : L.Bracket) Painter.fillRect(ToQRect(R), FActiveColor);
  DrawDisc(Painter, L.Led, FNormalColor, QColor(kLedFill));
  if (FFocuse) DrawDisc(Painter, L.Core, FActiveColor, FActiveColor);
  Painter.setFont(font());
  Painter.setPen(!FFocuse && FHover ? FActiveColor : FFontColor);
  Painter.drawText(ToQRect(L.Caption), Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic,
                   FCaption);
}

}  // namespace kinora
