#pragma once
// Geometry helpers: where a picture of a given size goes on the screen.
// Pure math; the default versions read the primary screen's size from the
// provider in Screen.h and draw from the program's generator in Random.h.

#include <cstdint>

#include "graphics/Geometry.h"
#include "platform/Random.h"
#include "platform/Screen.h"

namespace kinora {

// A W x H picture scaled to DW wide, then shrunk to DH high if it is taller,
// centred in a DW x DH box.
TRect FitRect(int32_t W, int32_t H, int32_t DW, int32_t DH);

// Where a W x H medium is shown on the screen in display size Mode
// (0 original, 1 double, 2 half, 3 quarter screen, 4 half screen,
// 5 three quarters of the screen, anything else full screen).
TRect GetDisplayRect(int32_t W, int32_t H, int32_t Mode, TScreenSize Screen);
TRect GetDisplayRect(int32_t W, int32_t H, int32_t Mode);

// A random top-left corner for a W x H box that keeps it on the screen.
TPoint GetRandomPos(int32_t W, int32_t H, TScreenSize Screen, TRandom& Generator);
TPoint GetRandomPos(int32_t W, int32_t H);

// Moves Rect to GetRandomPos(its width, its height); its size is unchanged.
void RandomizeRect(TRect& Rect, TScreenSize Screen, TRandom& Generator);
void RandomizeRect(TRect& Rect);

}  // namespace kinora
