#pragma once
// TVoRadioButton: a radio button drawn as a round LED at the right edge of
// the control with its caption right-aligned to the LED's left. The selected
// button (Focuse) shows a lit LED and a bracket about its caption; an
// unselected one shows its caption in the active colour while the mouse is
// over it. Selecting one clears the others of its GroupIndex under the same
// parent. TVoButton holds the state and the mouse handling they share.
//
// Like TKestButton it stands where the caller puts it, never takes the
// keyboard focus and starts with ControlFont(). Nothing but the bracket, the
// LED and the caption is painted: the parent shows through the rest.
// Enabled does not change the drawing.

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

namespace kinora {

class TVoButton : public QWidget {
 public:
  using TNotifyEvent = std::function<void(TVoButton& Sender)>;

  explicit TVoButton(QWidget* Parent = nullptr);

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& Value);
  // The selected button of its group. Writing it clears the group first,
  // whichever the value, when it changes.
  bool Focuse() const { return FFocuse; }
  void SetFocuse(bool Value);
  bool Hover() const { return FHover; }
  QColor NormalColor() const { return FNormalColor; }  // the LED's ring
  void SetNormalColor(const QColor& Value);
  QColor ActiveColor() const { return FActiveColor; }  // bracket, lit core, hover caption
  void SetActiveColor(const QColor& Value);
  QColor FontColor() const { return FFontColor; }  // the caption otherwise
  void SetFontColor(const QColor& Value);

  // Left button pressed and released over the control; a press has already
  // selected it.
  TNotifyEvent OnClick;

 protected:
  // Clears the selection of the control's group; a lone button has none.
  virtual void ClearGroup() {}

  void changeEvent(QEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;

  QString FCaption;
  bool FHover = false;
  bool FFocuse = false;
  QColor FNormalColor{Qt::black};
  QColor FActiveColor{Qt::red};
  QColor FFontColor{Qt::black};
  bool FClickArmed = false;  // the left button went down over the control
};

class TVoRadioButton : public TVoButton {
 public:
  static constexpr QRgb kLedFill = 0xFFFFFFFF;  // the LED disc inside its ring

  explicit TVoRadioButton(QWidget* Parent = nullptr);

  // No repaint: takes effect at the next selection.
  int32_t GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int32_t Value) { FGroupIndex = Value; }
  // The LED's diameter in pixels.
  int32_t LedSize() const { return FLedSize; }
  void SetLedSize(int32_t Value);

 protected:
  void ClearGroup() override;
  void paintEvent(QPaintEvent* Event) override;

 private:
  int32_t FLedSize = 11;
  int32_t FGroupIndex = 0;
};

}  // namespace kinora
