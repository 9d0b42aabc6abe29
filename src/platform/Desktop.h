#pragma once
// What the player window asks of the desktop it runs on: the pointer, the
// system's own screen saver and a message box. The window holds this
// interface so that its logic runs in tests against a recording stand-in.

#include <cstdint>
#include <string>

#include "graphics/Geometry.h"

namespace kinora {

class TDesktop {
 public:
  virtual ~TDesktop() = default;
  // The pointer's position in screen pixels.
  virtual TPoint CursorPos() = 0;
  virtual void SetCursorPos(TPoint Position) = 0;
  // A relative movement; the desktop keeps the pointer on the screen.
  virtual void MoveCursorBy(int32_t DX, int32_t DY) = 0;
  // Off while the show runs, so the system starts no screen saver over it.
  virtual void SetScreenSaverActive(bool Active) = 0;
  // An error message with an OK button; returns when it is dismissed.
  virtual void ShowErrorMessage(const std::string& Text, const std::string& Title) = 0;
};

}  // namespace kinora
