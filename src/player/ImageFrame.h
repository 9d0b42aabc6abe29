#pragma once
// The screen-sized frame of an image item: the painted background with the
// picture on it, scaled to fit, tiled, centred or at a random place.

#include <cstdint>

#include "graphics/Bitmap.h"
#include "platform/Random.h"

namespace kinora {

struct TImageLayout {
  bool EnlargeFit = false;
  bool Tile = false;
  bool RandomPosition = false;
};

// The size the picture has on screen.
TRect ScaledImageRect(int32_t SourceWidth, int32_t SourceHeight, const TImageLayout& Layout, int32_t ScreenWidth,
                      int32_t ScreenHeight);

// Composes Frame (made a copy of Background, which is screen-sized) with
// Scaled drawn on it as Layout says.
void ComposeImageFrame(const TBitmap& Background, const TBitmap& Scaled, const TImageLayout& Layout, TRandom& Random,
                       TBitmap& Frame);

// Milliseconds an image still stands after its preparation took ElapsedMs:
// the rest of the interval, and never less than 100.
int32_t RemainingDisplayTime(uint32_t ElapsedMs, int32_t ImageIntervalSeconds);

}  // namespace kinora
