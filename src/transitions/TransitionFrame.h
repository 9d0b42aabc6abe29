#pragma once
// One frame of a transition as the control composes it: the old screen
// restored, then the style's drawing on top. The control, kinora-render and
// the benchmark all compose frames here, so what they show is the same
// pixel for pixel.

#include <functional>
#include <optional>

#include "StyleFrame.h"
#include "graphics/Bitmap.h"
#include "platform/Random.h"

namespace kinora {

// What a control adds to a frame; a tool leaves all of them empty.
struct TTransitionFrameHooks {
  // Called once the old screen is restored, before the style draws.
  std::function<void()> BeforeStyle;
  // Passed on to the style (TStyleFrameInput::Invalidate, ::CustomDraw).
  std::function<void(const TRect&)> Invalidate;
  std::function<void()> CustomDraw;
};

// Makes Screen a copy of OldScreen (and of its size), then draws Style at
// Progress (0..100) with Step from Picture, which has OldScreen's size.
// Styles outside 0..127 draw nothing: the result is empty and the frame is
// the old screen.
std::optional<TStyleFrameResult> ComposeTransitionFrame(const TBitmap& OldScreen, const TBitmap& Picture, int Style,
                                                        int Progress, int Step, TRandom& Random, TBitmap& Screen,
                                                        const TTransitionFrameHooks& Hooks = {});

}  // namespace kinora
