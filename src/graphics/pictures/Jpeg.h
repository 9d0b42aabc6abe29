#pragma once
// JPEG decoding, the format of every embedded picture, with scaling in the
// decoder (1/2, 1/4) when the caller will shrink the picture at least that
// much anyway.

#include <span>

#include "Picture.h"

namespace kinora {

// Decodes JPEG bytes into Out (reusing Out's memory) and returns the size the
// picture is stored at. Throws EPictureError. Formats the fast decoder cannot
// take (CMYK and the like) go to the general image library.
TPictureSize DecodeJpeg(std::span<const uint8_t> Bytes, TBitmap& Out, const TDecodeHint& Hint = {});

}  // namespace kinora
