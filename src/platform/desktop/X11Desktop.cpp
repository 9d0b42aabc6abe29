/*
 * Drives the pointer and the screen saver through the toolkit's X connection when there is one,
 * and falls back to the toolkit's cursor calls otherwise. SetScreenSaverActive switches both
 * mechanisms together: SuspendX11 toggles the extension's suspend and a 30-second reset timer, and
 * the D-Bus inhibitor is asked to inhibit or release. FSuspended records the current state, so the
 * destructor can undo a suspension left in place.
 */
#include "X11Desktop.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>

#include "DBusInhibitor.h"

// After the toolkit's headers: Xlib's macros clash with its names.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace kinora {

namespace {

constexpr int kResetIntervalMs = 30000;

Display* Dpy(void* D) { return static_cast<Display*>(D); }

}  // namespace

TX11Desktop::TX11Desktop() : FInhibitor(std::make_unique<TDBusInhibitor>()) {
  // qGuiApp is null before the application object exists, and the native interface is null off
  // X11; either way FDisplay stays null.
  if (auto* X11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
    FDisplay = X11->display();
  if (FDisplay != nullptr) {
    int EventBase = 0, ErrorBase = 0;
    FHasScreenSaverExtension = XScreenSaverQueryExtension(Dpy(FDisplay), &EventBase, &ErrorBase) != 0;
  }
  FResetTimer.setInterval(kResetIntervalMs);
  // The timer is started only by SuspendX11, which returns early without a display, so FDisplay is
  // non-null whenever this runs.
  connect(&FResetTimer, &QTimer::timeout, this, [this] {
    XResetScreenSaver(Dpy(FDisplay));
    XFlush(Dpy(FDisplay));
  });
}

TX11Desktop::~TX11Desktop() {
  // The window switches the screen saver on at close; this covers paths
  // where it never got there.
  if (FSuspended) SuspendX11(false);
  FInhibitor->UnInhibit();
}

TPoint TX11Desktop::CursorPos() {
  if (FDisplay != nullptr) {
    ::Window Root = 0, Child = 0;
    int RootX = 0, RootY = 0, WinX = 0, WinY = 0;
    unsigned Mask = 0;
    if (XQueryPointer(Dpy(FDisplay), DefaultRootWindow(Dpy(FDisplay)), &Root, &Child, &RootX, &RootY, &WinX, &WinY,
                      &Mask))
      return {RootX, RootY};
  }
  const QPoint P = QCursor::pos();
  return {P.x(), P.y()};
}

void TX11Desktop::SetCursorPos(TPoint Position) {
  if (FDisplay == nullptr) {
    QCursor::setPos(Position.X, Position.Y);
    return;
  }
  XWarpPointer(Dpy(FDisplay), 0, DefaultRootWindow(Dpy(FDisplay)), 0, 0, 0, 0, Position.X, Position.Y);
  // XSync waits until the server has performed the warp, so a CursorPos right after sees the new
  // position.
  XSync(Dpy(FDisplay), False);
}

void TX11Desktop::MoveCursorBy(int32_t DX, int32_t DY) {
  if (FDisplay == nullptr) {
    QCursor::setPos(QCursor::pos() + QPoint(DX, DY));
    return;
  }
  // No source and no destination window: a relative move, which the server
  // confines to the screen.
  XWarpPointer(Dpy(FDisplay), 0, 0, 0, 0, 0, 0, DX, DY);
  XSync(Dpy(FDisplay), False);
}

void TX11Desktop::SuspendX11(bool Suspend) {
  FSuspended = Suspend;
  if (FDisplay == nullptr) return;
  if (FHasScreenSaverExtension) XScreenSaverSuspend(Dpy(FDisplay), Suspend ? True : False);
  if (Suspend) {
    XResetScreenSaver(Dpy(FDisplay));
    FResetTimer.start();
  } else {
    FResetTimer.stop();
  }
  XFlush(Dpy(FDisplay));
}

void TX11Desktop::SetScreenSaverActive(bool Active) {
  // FSuspended false means the saver is active, so a request that matches the current state does
  // nothing.
  if (Active == !FSuspended) return;
  SuspendX11(!Active);
  if (Active)
    FInhibitor->UnInhibit();
  else
    FInhibitor->Inhibit();
}

void TX11Desktop::ShowErrorMessage(const std::string& Text, const std::string& Title) {
  QMessageBox Box(QMessageBox::Critical, QString::fromStdString(Title), QString::fromStdString(Text), QMessageBox::Ok);
  Box.setWindowFlag(Qt::WindowStaysOnTopHint);
  Box.exec();
}

}  // namespace kinora
