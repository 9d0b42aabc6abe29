#include "HostWindowStage.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <stdexcept>
#include <string>

// After the toolkit's headers: Xlib's macros (None, Bool) would break them.
#include <X11/Xlib.h>
#include <xcb/xcb.h>

namespace kinora {

namespace {

// A host window changes size seldom (a preview pane, a daemon's window on a
// changed screen); a look four times a second follows it without events of
// a window that belongs to another client.
constexpr int kPollMs = 250;

xcb_connection_t* Connection() {
  auto* X11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return X11 != nullptr ? X11->connection() : nullptr;
}

}  // namespace

std::optional<TScreenSize> XWindowSize(uint64_t Window) {
  xcb_connection_t* C = Connection();
  if (C == nullptr || Window == 0 || Window > UINT32_MAX) return std::nullopt;
  // The error of a window that does not exist comes back with the reply
  // instead of through the toolkit's error handler.
  xcb_generic_error_t* Error = nullptr;
  xcb_get_geometry_reply_t* Reply =
      xcb_get_geometry_reply(C, xcb_get_geometry(C, static_cast<xcb_drawable_t>(Window)), &Error);
  std::free(Error);
  if (Reply == nullptr) return std::nullopt;
  const TScreenSize Size{Reply->width, Reply->height};
  std::free(Reply);
  return Size;
}

uint64_t RootWindowId() {
  auto* X11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (X11 == nullptr || X11->display() == nullptr) return 0;
  return DefaultRootWindow(X11->display());
}

THostWindowStage::THostWindowStage(uint64_t Window) : FWindow(Window) {
  const std::optional<TScreenSize> Size = XWindowSize(Window);
  if (!Size) throw std::runtime_error("there is no window " + std::to_string(Window) + " on this X display");
  FSize = *Size;
  FHost.reset(QWindow::fromWinId(static_cast<WId>(Window)));
  FPoll.setInterval(kPollMs);
  QObject::connect(&FPoll, &QTimer::timeout, [this] { Poll(); });
  FPoll.start();
}

THostWindowStage::~THostWindowStage() { FPoll.stop(); }

void THostWindowStage::Poll() {
  const std::optional<TScreenSize> Size = XWindowSize(FWindow);
  if (!Size) {
    FPoll.stop();
    if (OnHostGone) OnHostGone();
    return;
  }
  if (Size->Width == FSize.Width && Size->Height == FSize.Height) return;
  FSize = *Size;
  if (OnChange) OnChange();
}

}  // namespace kinora
