#pragma once
// The stage of a show inside a window it was given: a screen-saver daemon's
// window, a preview window, or a window of the program's own. The host owns
// the screen, so the show leaves the pointer, the system's screen saver and
// the input alone. The toolkit reports no size for a window it did not
// make, so the size comes from the X server, and is followed while the show
// runs; when the host window goes away, OnHostGone tells the program.

#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Stage.h"

class QWindow;

namespace kinora {

class THostWindowStage : public TStage {
 public:
  // Throws std::runtime_error when Window is not a window of the toolkit's
  // X display (or there is no X display).
  explicit THostWindowStage(uint64_t Window);
  ~THostWindowStage() override;
  THostWindowStage(const THostWindowStage&) = delete;
  THostWindowStage& operator=(const THostWindowStage&) = delete;

  TScreenSize Size() const override { return FSize; }
  TPoint Origin() const override { return {}; }  // the show's window fills the host from its corner
  bool OwnsScreen() const override { return false; }

  // The host as a toolkit window, to parent the show's window to.
  QWindow* Host() const { return FHost.get(); }
  uint64_t Window() const { return FWindow; }

  // The host window was destroyed.
  std::function<void()> OnHostGone;

 private:
  void Poll();

  uint64_t FWindow;
  TScreenSize FSize;
  std::unique_ptr<QWindow> FHost;
  QTimer FPoll;
};

// The root window of the toolkit's X display; 0 without one.
uint64_t RootWindowId();

// The size of an X window of the toolkit's display; nothing when there is no
// such window (or no X display).
std::optional<TScreenSize> XWindowSize(uint64_t Window);

}  // namespace kinora
