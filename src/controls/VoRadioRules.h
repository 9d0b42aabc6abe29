#pragma once
// Where the LED radio button draws, without a toolkit: the bracket about the
// caption of the selected button, the LED at the right edge, its lit core
// and the caption's box to the LED's left.

#include <cstdint>
#include <vector>

#include "graphics/Geometry.h"

namespace kinora {

// Rectangles are right and bottom exclusive. Led and Core are the boxes of
// the two discs (the LED's ring and fill, the core drawn only when
// selected); a disc covers exactly its box's pixels. Bracket is the pixels of
// the open line from the top edge, down the left edge and back along the
// bottom, whose end pixel stays unset, so the bottom arm is one pixel shorter
// than the top one. Caption is the box the caption is set in, right-aligned
// and at its top; it is one font line high and vertically centred.
struct TVoRadioLayout {
  std::vector<TRect> Bracket;
  TRect Led;
  TRect Core;
  TRect Caption;
};

TVoRadioLayout CalcVoRadioLayout(int32_t W, int32_t H, int32_t LedSize, int32_t CaptionHeight);

}  // namespace kinora
