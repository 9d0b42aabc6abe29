#pragma once
// The desktop on X11 through the toolkit: the pointer is warped on the X
// server; the system's screen saver is suspended with the screen saver
// extension (reset every 30 s for servers that blank anyway) and, when a
// session bus is there, inhibited through org.freedesktop.ScreenSaver. Both
// die with the process's connections, so a crash cannot leave the user's
// screen saver switched off.

#include <QObject>
#include <QTimer>
#include <memory>

#include "platform/Desktop.h"

namespace kinora {

class TDBusInhibitor;

class TX11Desktop : public QObject, public TDesktop {
 public:
  TX11Desktop();
  ~TX11Desktop() override;

  TPoint CursorPos() override;
  void SetCursorPos(TPoint Position) override;
  void MoveCursorBy(int32_t DX, int32_t DY) override;
  void SetScreenSaverActive(bool Active) override;
  void ShowErrorMessage(const std::string& Text, const std::string& Title) override;

 private:
  void SuspendX11(bool Suspend);

  void* FDisplay = nullptr;  // the toolkit's X connection; null on other platforms
  bool FHasScreenSaverExtension = false;
  bool FSuspended = false;
  QTimer FResetTimer;
  std::unique_ptr<TDBusInhibitor> FInhibitor;
};

}  // namespace kinora
