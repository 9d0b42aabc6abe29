#include "TransitionView.h"

#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QThread>

#include <chrono>
#include <thread>

#include "platform/BitmapImage.h"

namespace kinora {

TTransitionView::TTransitionView(QWidget* Parent) : QWidget(Parent) {
  // Every paint covers the whole control from its buffer: nothing behind it
  // needs painting first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(100, 100);
  Resized(100, 100);
}

TTransitionView::~TTransitionView() { Shutdown(); }

void TTransitionView::paintEvent(QPaintEvent* Event) {
  // Paints arriving while painting, or on another thread, are not ours.
  if (FPainting || QThread::currentThread() != thread()) return;
  FPainting = true;
  try {
    // A screen bitmap that is the client area already needs no copy into the
    // buffer; either way only the part to repaint is drawn.
    const TBitmap* Source = ClientImage();
    if (Source == nullptr) {
      Paint();
      Source = &Buffer();
    }
    if (!Source->Empty()) {
      const QImage Image = BitmapImage(*Source);
      QPainter Painter(this);
      for (const QRect& Part : Event->region()) Painter.drawImage(Part, Image, Part);
    }
  } catch (...) {
    FPainting = false;
    throw;
  }
  FPainting = false;
}

void TTransitionView::resizeEvent(QResizeEvent*) { Resized(width(), height()); }

void TTransitionView::enterEvent(QEnterEvent* Event) {
  QWidget::enterEvent(Event);
  if (OnMouseEnter) OnMouseEnter(*this);
}

void TTransitionView::leaveEvent(QEvent* Event) {
  QWidget::leaveEvent(Event);
  if (OnMouseLeave) OnMouseLeave(*this);
}

void TTransitionView::InvalidateClientRect(const TRect& R) {
  if (R.IsEmpty()) return;
  const QRect Rect(R.Left, R.Top, R.Width(), R.Height());
  FInvalid += Rect;
  update(Rect);
}

void TTransitionView::RepaintNow() {
  // Each frame reaches the screen before the next one is computed.
  if (!FInvalid.isEmpty() && isVisible()) repaint(FInvalid);
  FInvalid = QRegion();
}

void TTransitionView::ProcessMessages() {
  QCoreApplication::processEvents();
  std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the inline loop must not spin hot
}

void TTransitionView::PostToMainThread(std::function<void()> Function) {
  // Dropped by the toolkit if this control is gone by the time it is due.
  QMetaObject::invokeMethod(this, std::move(Function), Qt::QueuedConnection);
}

void TTransitionView::SetClientSize(int32_t Width, int32_t Height) { resize(Width, Height); }

}  // namespace kinora
