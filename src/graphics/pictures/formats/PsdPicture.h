#pragma once
// Photoshop pictures (.psd, .pdd): the flattened composite image that every
// PSD file stores after its layers, decoded by stb_image. Only RGB documents
// of 8 or 16 bits a channel are read; layers are never composed by us.

#include <cstdint>
#include <span>

#include "graphics/Bitmap.h"

namespace kinora {

// Throws EPictureError.
void DecodePsd(std::span<const uint8_t> Bytes, TBitmap& Out);

}  // namespace kinora
