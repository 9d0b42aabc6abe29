#pragma once
// Enhanced metafiles (.emf): converted to SVG by libemf2svg and drawn by Qt
// SVG onto an image the size of the metafile's bounds, over white.
//
// Known gap: Qt draws text only inside a QGuiApplication. Without one (tools,
// tests) the text of the metafile is left out rather than crashing the
// process; the screen saver itself always has one.

#include <cstdint>
#include <span>

#include "graphics/Bitmap.h"

namespace kinora {

// Throws EPictureError.
void DecodeEmf(std::span<const uint8_t> Bytes, TBitmap& Out);

}  // namespace kinora
