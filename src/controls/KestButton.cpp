/*
 * Draws a push button and turns mouse input into its look. Setters store a value and repaint;
 * those for style, picture, caption and transparency go through StateChanged, which resets face
 * and frame to the mouse-left state. Mouse events go through Apply to the rules table. paintEvent
 * lets a checked button's state override that, then lays out and draws face, picture, caption and
 * frame, in that order. In the press, release and double-click handlers, a QPointer check after
 * each callback lets a handler that destroys the button end the event there.
 */
#include "KestButton.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "controls/ControlFont.h"

namespace kinora {
namespace {

QColor ToQColor(TRgb C) { return QColor(C.R, C.G, C.B); }
TRgb ToRgb(const QColor& C) {
  return {static_cast<uint8_t>(C.red()), static_cast<uint8_t>(C.green()), static_cast<uint8_t>(C.blue())};
}
// TRect's right and bottom are exclusive, while a QRect built from two corners includes them, so
// the QRect is built from its origin and size instead.
QRect ToQRect(const TRect& R) { return QRect(QPoint(R.Left, R.Top), QSize(R.Width(), R.Height())); }

void FillRuns(QPainter& Painter, const std::vector<TRect>& Runs, TRgb Color) {
  for (const TRect& R : Runs) Painter.fillRect(ToQRect(R), ToQColor(Color));
}

}  // namespace

// Mouse tracking makes mouseMoveEvent, and so OnMouseMove, fire even when no button is held.
TKestButton::TKestButton(QWidget* Parent) : QWidget(Parent) {
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
  setFont(ControlFont());
  resize(40, 40);
}

void TKestButton::SetColor(const QColor& Value) {
  if (Value == FColor) return;
  FColor = Value;
  update();
}

void TKestButton::SetFontColor(const QColor& Value) {
  if (Value == FFontColor) return;
  FFontColor = Value;
  update();
}

void TKestButton::SetButtonStyle(TButtonStyle Value) {
  if (Value == FButtonStyle) return;
  FButtonStyle = Value;
  StateChanged();
}

void TKestButton::SetGraphic(const QImage& Value) {
  FGraphic = Value;
  StateChanged();
}

void TKestButton::SetCaption(const QString& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  StateChanged();
}

void TKestButton::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  StateChanged();
}

// Checking a grouped button first unchecks its siblings; this one is skipped there because its
// FChecked is still false. Unchecking a grouped button applies Leave, since paintEvent left the
// pushed-in state in FFaceState and FFrameState.
void TKestButton::SetChecked(bool Value) {
  if (Value == FChecked) return;
  if (FGroup > 0) {
    if (Value) {
      UncheckGroup();
    } else {
      Apply(TButtonEvent::Leave);
    }
  }
  // Without a group, unchecking leaves the pushed-in look of the last paint
  // until the mouse next moves the state.
  FChecked = Value;
  update();
}

void TKestButton::StateChanged() {
  Apply(TButtonEvent::Leave);
  update();
}

void TKestButton::Apply(TButtonEvent Event) {
  const TButtonState State = ApplyButtonEvent(FButtonStyle, Event);
  FFaceState = State.Face;
  FFrameState = State.Frame;
  update();
}

// Only direct children of the same parent are visited. Each checked sibling goes through
// SetChecked(false), whose Leave branch does not call back here.
void TKestButton::UncheckGroup() {
  if (parentWidget() == nullptr) return;
  for (TKestButton* B : parentWidget()->findChildren<TKestButton*>(Qt::FindDirectChildrenOnly))
    if (B->FGroup == FGroup && B->FChecked) B->SetChecked(false);
}

// The graphic and caption rectangles are updated only when that content exists, so an absent one
// keeps its last value.
void TKestButton::CalcLayout() {
  const TKestContent Content{!FGraphic.isNull(), FGraphic.width(), FGraphic.height(), !FCaption.isEmpty(),
                             QFontMetrics(font()).height()};
  const TKestLayout L = CalcKestLayout(width(), height(), FFrameState, Content);
  FInnerRect = L.Inner;
  if (Content.HasGraphic) FGraphicRect = L.Graphic;
  if (Content.HasCaption) FCaptionRect = L.Caption;
}

void TKestButton::PaintFace(QPainter& Painter) {
  Painter.fillRect(rect(), ToQColor(FaceColor(ToRgb(FColor), FFaceState, isEnabled())));
}

// The frame runs are filled after the face and cover its edge pixels; a raised frame gets white
// top and left edges and black right and bottom edges.
void TKestButton::PaintFrame(QPainter& Painter) {
  const TFrameRuns Runs = FrameRuns(width(), height());
  const TFramePens Pens = FramePens(FFrameState);
  FillRuns(Painter, Runs.First, Pens.First);
  FillRuns(Painter, Runs.Second, Pens.Second);
}

// Works on an ARGB32 copy, so each scanline is QRgb words and FGraphic stays unchanged. Matching
// pixels become 0, which is fully transparent, before drawing.
void TKestButton::PaintGraphic(QPainter& Painter) {
  QImage Picture = FGraphic.convertToFormat(QImage::Format_ARGB32);
  if (FTransparent && !Picture.isNull()) {
    // The bottom-left pixel names the colour left out.
    const QRgb Key = Picture.pixel(0, Picture.height() - 1);
    for (int Y = 0; Y < Picture.height(); ++Y) {
      auto* Line = reinterpret_cast<QRgb*>(Picture.scanLine(Y));
      for (int X = 0; X < Picture.width(); ++X)
        if (Line[X] == Key) Line[X] = 0;
    }
  }
  Painter.drawImage(QPoint(FGraphicRect.Left, FGraphicRect.Top), Picture);
}

void TKestButton::PaintCaption(QPainter& Painter) {
  // TextShowMnemonic draws "&P" as an underlined P rather than printing the ampersand.
  constexpr int kFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic;
  Painter.setFont(font());
  const QRect Box = ToQRect(FCaptionRect);
  if (isEnabled()) {
    Painter.setPen(FFontColor);
    Painter.drawText(Box, kFlags, FCaption);
    return;
  }
  // Embossed: a white copy a pixel down and right under the grey one.
  Painter.setPen(Qt::white);
  // The white copy goes first, so the grey text drawn after it covers all of it but the
  // lower-right edge.
  Painter.drawText(Box.translated(1, 1), kFlags, FCaption);
  Painter.setPen(QColor(128, 128, 128));
  Painter.drawText(Box, kFlags, FCaption);
}

bool TKestButton::event(QEvent* Event) {
  if (Event->type() == QEvent::ToolTip && !FShowHint) return true;
  return QWidget::event(Event);
}

void TKestButton::changeEvent(QEvent* Event) {
  // Enabled changes the face colour and the caption's look; the font changes the caption height
  // and so the layout.
  if (Event->type() == QEvent::EnabledChange || Event->type() == QEvent::FontChange) update();
  QWidget::changeEvent(Event);
}

void TKestButton::paintEvent(QPaintEvent*) {
  // A checked button's look wins over the mouse's and stays after the paint.
  if (FChecked) {
    const TButtonState State = CheckedButtonState(FButtonStyle, FGroup);
    FFaceState = State.Face;
    FFrameState = State.Frame;
  }
  QPainter Painter(this);
  CalcLayout();
  PaintFace(Painter);
  if (!FGraphic.isNull()) PaintGraphic(Painter);
  if (!FCaption.isEmpty()) PaintCaption(Painter);
  PaintFrame(Painter);
}

void TKestButton::enterEvent(QEnterEvent* Event) {
  QWidget::enterEvent(Event);
  Apply(TButtonEvent::Enter);
}

void TKestButton::leaveEvent(QEvent* Event) {
  QWidget::leaveEvent(Event);
  Apply(TButtonEvent::Leave);
}

// OnMouseDown gets any button. Only a left press on a button that still exists goes on to check a
// grouped button and apply Down.
void TKestButton::mousePressEvent(QMouseEvent* Event) {
  const bool Left = Event->button() == Qt::LeftButton;
  if (Left) FClickArmed = true;
  const QPointer<TKestButton> Alive(this);
  if (OnMouseDown) OnMouseDown(*this, Event->button(), Event->modifiers(), Event->position().toPoint());
  if (!Alive || !Left) return;
  if (FGroup > 0) SetChecked(true);
  Apply(TButtonEvent::Down);
}

void TKestButton::mouseReleaseEvent(QMouseEvent* Event) {
  const bool Left = Event->button() == Qt::LeftButton;
  const QPoint Pos = Event->position().toPoint();
  // The toolkit keeps sending to the button while a button is held, so a
  // release away from it arrives here too and cancels the click.
  const bool Click = Left && FClickArmed && rect().contains(Pos);
  if (Left) FClickArmed = false;
  const QPointer<TKestButton> Alive(this);
  // OnClick runs before OnMouseUp. The Up look is applied only after both, and only if the button
  // still exists.
  if (Click && OnClick) OnClick(*this);
  if (!Alive) return;
  if (OnMouseUp) OnMouseUp(*this, Event->button(), Event->modifiers(), Pos);
  if (!Alive || !Left) return;
  Apply(TButtonEvent::Up);
}

void TKestButton::mouseDoubleClickEvent(QMouseEvent* Event) {
  // The second press of a double click is not a press for the button's
  // look nor a click: it gives the double click only.
  const QPointer<TKestButton> Alive(this);
  if (Event->button() == Qt::LeftButton && OnDblClick) OnDblClick(*this);
  if (!Alive) return;
  if (OnMouseDown) OnMouseDown(*this, Event->button(), Event->modifiers(), Event->position().toPoint());
}

void TKestButton::mouseMoveEvent(QMouseEvent* Event) {
  if (OnMouseMove) OnMouseMove(*this, Event->buttons(), Event->modifiers(), Event->position().toPoint());
}

}  // namespace kinora
