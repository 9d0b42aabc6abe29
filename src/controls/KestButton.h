#pragma once
// TKestButton: the program's own push button. It paints a coloured face that
// lightens under the mouse and darkens while pressed, a one-pixel frame in
// one of three styles, an optional picture and a centred caption. Buttons
// with the same positive Group under one parent act as a radio group.
//
// It stands where the caller puts it (setGeometry; 40 x 40 until then) and
// never takes the keyboard focus: it answers the mouse only. Enabled,
// Visible, size and Font are the widget's own (setEnabled, setVisible,
// setGeometry, setFont; the font starts as ControlFont(), not the parent's).
// Handlers run on the GUI thread, in the order the mouse gives them; one that
// wants its button gone uses deleteLater.

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>

#include "controls/KestButtonRules.h"

namespace kinora {

class TKestButton : public QWidget {
 public:
  using TNotifyEvent = std::function<void(TKestButton& Sender)>;
  // Pos is in the button's own pixels.
  using TMouseEvent =
      std::function<void(TKestButton& Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos)>;
  using TMouseMoveEvent =
      std::function<void(TKestButton& Sender, Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, QPoint Pos)>;

  static constexpr QRgb kDefaultColor = 0xFFC9D3EB;  // red 201, green 211, blue 235

  explicit TKestButton(QWidget* Parent = nullptr);

  QColor Color() const { return FColor; }
  void SetColor(const QColor& Value);
  // The caption's colour when enabled (a disabled caption is white and grey).
  QColor FontColor() const { return FFontColor; }
  void SetFontColor(const QColor& Value);
  // Whether the tooltip (QWidget::toolTip) shows.
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value) { FShowHint = Value; }
  TButtonStyle ButtonStyle() const { return FButtonStyle; }
  void SetButtonStyle(TButtonStyle Value);
  // A copy is kept; a null image clears the picture.
  const QImage& Graphic() const { return FGraphic; }
  void SetGraphic(const QImage& Value);
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& Value);
  // 0 or less: no group. Takes effect at the next press or check; no repaint.
  int32_t Group() const { return FGroup; }
  void SetGroup(int32_t Value) { FGroup = Value; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  // Draw the picture with the colour of its bottom-left pixel left out.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);

  TFaceState FaceState() const { return FFaceState; }
  TFrameState FrameState() const { return FFrameState; }
  // Where the last paint put the face, picture and caption (right and
  // bottom exclusive).
  TRect InnerRect() const { return FInnerRect; }
  TRect GraphicRect() const { return FGraphicRect; }
  TRect CaptionRect() const { return FCaptionRect; }

  // Back to the plain look the mouse leaving gives, and repaint.
  void StateChanged();

  TNotifyEvent OnClick;  // left button pressed and released over the button
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;  // any button
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;  // with or without a button held

 protected:
  virtual void PaintFace(QPainter& Painter);
  virtual void PaintFrame(QPainter& Painter);
  virtual void PaintGraphic(QPainter& Painter);
  virtual void PaintCaption(QPainter& Painter);
  virtual void CalcLayout();
  virtual void UncheckGroup();

  bool event(QEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;

 private:
  void Apply(TButtonEvent Event);

  TFaceState FFaceState = TFaceState::Plain;
  TFrameState FFrameState = TFrameState::Raised;
  TButtonStyle FButtonStyle = TButtonStyle::bsNormal;
  QImage FGraphic;
  TRect FGraphicRect;
  TRect FCaptionRect;
  TRect FInnerRect;
  QString FCaption;
  int32_t FGroup = 0;
  bool FChecked = false;
  bool FTransparent = false;
  QColor FColor{kDefaultColor};
  QColor FFontColor{Qt::black};
  bool FShowHint = true;
  bool FClickArmed = false;  // the left button went down over the button
};

}  // namespace kinora
