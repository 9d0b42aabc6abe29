#pragma once
// One transition frame rendered without a control: the old screen restored,
// then the style's drawing, exactly as the control composes a frame.

#include "graphics/Bitmap.h"
#include "platform/Random.h"

namespace kinora::render {

// Screen receives the frame (it is resized to the pictures' size). Old and
// New must have the same size.
void RenderFrame(const TBitmap& Old, const TBitmap& New, int Style, int Progress, int Step, TRandom& Random,
                 TBitmap& Screen);

}  // namespace kinora::render
