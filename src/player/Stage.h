#pragma once
// Where a show plays: an area of a given size in pixels, and whether the show
// owns the screen there. A show that owns the screen (the full-screen window
// of a screen saver run) parks and hides the pointer, holds off the system's
// own screen saver and ends on the user's input; a show that plays in a
// window it was given (a screen-saver host's window, a small preview) leaves
// the pointer, the screen saver and the input to the host.
//
// The show takes every size it composes for from its stage, never from the
// screen directly.

#include <cstdint>
#include <functional>

#include "graphics/Geometry.h"
#include "platform/Screen.h"

namespace kinora {

class TStage {
 public:
  virtual ~TStage() = default;

  // The show's area in pixels.
  virtual TScreenSize Size() const = 0;
  // The top-left corner of the show's window in screen coordinates. (A
  // stage inside a host's native window, for screen-saver hosts and
  // previews, comes with the desktop modes.)
  virtual TPoint Origin() const { return {}; }
  virtual bool OwnsScreen() const = 0;

  // Told when Size or Origin changed (a host window resized, a screen
  // removed); the show follows.
  std::function<void()> OnChange;
};

// A stage of a fixed size: previews of known size, tools and tests.
class TFixedStage : public TStage {
 public:
  TFixedStage(int32_t Width, int32_t Height, bool OwnsScreen, TPoint Origin = {})
      : FSize{Width, Height}, FOrigin(Origin), FOwnsScreen(OwnsScreen) {}

  TScreenSize Size() const override { return FSize; }
  TPoint Origin() const override { return FOrigin; }
  bool OwnsScreen() const override { return FOwnsScreen; }

  // Changes the size and tells the show.
  void Resize(int32_t Width, int32_t Height) {
    FSize = {Width, Height};
    if (OnChange) OnChange();
  }

 private:
  TScreenSize FSize;
  TPoint FOrigin;
  bool FOwnsScreen;
};

}  // namespace kinora
