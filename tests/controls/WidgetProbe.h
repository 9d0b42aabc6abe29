#pragma once
// Driving a control as the mouse would and reading back what it paints.
// Events are delivered straight to the widget, so no window system is
// needed and the order is exactly the one written.

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <functional>
#include <optional>

namespace kinora::test {

// The widget painted over Background (its own background is not drawn, so
// whatever it leaves unpainted keeps that colour).
inline QImage Render(QWidget& Widget, QColor Background = QColor(255, 0, 255)) {
  QImage Image(Widget.size(), QImage::Format_RGB32);
  Image.fill(Background);
  Widget.render(&Image, QPoint(), QRegion(), QWidget::DrawChildren);
  return Image;
}

inline void Enter(QWidget& Widget, QPoint Pos = {2, 2}) {
  QEnterEvent Event(Pos, Pos, Widget.mapToGlobal(Pos));
  QApplication::sendEvent(&Widget, &Event);
}

inline void Leave(QWidget& Widget) {
  QEvent Event(QEvent::Leave);
  QApplication::sendEvent(&Widget, &Event);
}

inline void Mouse(QWidget& Widget, QEvent::Type Type, QPoint Pos, Qt::MouseButton Button = Qt::LeftButton,
                  Qt::MouseButtons Held = Qt::NoButton) {
  QMouseEvent Event(Type, QPointF(Pos), QPointF(Widget.mapToGlobal(Pos)), Button, Held, Qt::NoModifier);
  QApplication::sendEvent(&Widget, &Event);
}

inline void Press(QWidget& Widget, QPoint Pos = {2, 2}, Qt::MouseButton Button = Qt::LeftButton) {
  Mouse(Widget, QEvent::MouseButtonPress, Pos, Button, Button);
}

inline void Release(QWidget& Widget, QPoint Pos = {2, 2}, Qt::MouseButton Button = Qt::LeftButton) {
  Mouse(Widget, QEvent::MouseButtonRelease, Pos, Button, Qt::NoButton);
}

inline void Click(QWidget& Widget, QPoint Pos = {2, 2}) {
  Press(Widget, Pos);
  Release(Widget, Pos);
}

// The smallest rectangle holding every pixel of Area that Match accepts;
// none when there is no such pixel.
inline std::optional<QRect> BoxOf(const QImage& Image, const QRect& Area, const std::function<bool(QRgb)>& Match) {
  std::optional<QRect> Box;
  for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
    for (int X = Area.left(); X <= Area.right(); ++X) {
      if (!Match(Image.pixel(X, Y))) continue;
      Box = Box ? Box->united(QRect(X, Y, 1, 1)) : QRect(X, Y, 1, 1);
    }
  return Box;
}

inline std::function<bool(QRgb)> Is(QColor C) {
  return [P = C.rgb()](QRgb V) { return V == P; };
}

inline std::function<bool(QRgb)> IsNot(QColor C) {
  return [P = C.rgb()](QRgb V) { return V != P; };
}

}  // namespace kinora::test
