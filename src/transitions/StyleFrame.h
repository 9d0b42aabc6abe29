#pragma once
// One frame of a transition, after the old screen has been restored: the
// style's own drawing and the composition of the new picture's share.

#include <functional>

#include "FrameGeometry.h"
#include "graphics/Bitmap.h"
#include "platform/Random.h"

namespace kinora {

struct TStyleFrameInput {
  int Style = 0;
  TFrameGeometry G;
  const TBitmap* Picture = nullptr;  // the new picture, W x H
  TBitmap* Screen = nullptr;         // the frame, W x H, holding the old screen
  // When set, Screen has not been restored yet and this is the old screen
  // (Screen's size): the frame restores it itself, skipping the pixels the
  // style covers anyway.
  const TBitmap* OldScreen = nullptr;
  TRandom* Random = nullptr;
  // Called at once for every extra copy's destination (picture coordinates).
  std::function<void(const TRect&)> Invalidate;
  // Style 0 with a custom-draw handler: the handler draws the whole frame.
  std::function<void()> CustomDraw;
};

struct TStyleFrameResult {
  TRect Dest;                // the rectangle to invalidate after the frame
  bool CompleteNow = false;  // style 0 without a handler: progress jumps to 100
};

// Draws the style's frame into Screen. Styles above 127 are not handled
// here (the caller draws nothing for them).
TStyleFrameResult DrawStyleFrame(const TStyleFrameInput& In);

}  // namespace kinora
