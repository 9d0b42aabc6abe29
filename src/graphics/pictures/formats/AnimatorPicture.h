#pragma once
// Autodesk Animator pictures (.cel, .pic), as the format lists of the DOS
// era describe them ("PIC" and "PIC(PRO)" in the File Format List 2.0):
//
//  - Animator: a 32-byte header (word 9119h, width, height, x, y, bits per
//    pixel = 8, compression = 0, data size, 16 reserved bytes), 256 palette
//    entries of 6-bit VGA red, green and blue, then one byte a pixel, rows top
//    to bottom.
//  - Animator Pro: a 64-byte header (file size, word 9500h at offset 4,
//    width, height, x, y, user id, bits per pixel) followed by blocks of
//    {dword size including its 6-byte header, word type}: type 0 is the
//    palette (a version word, then 256 entries of 8-bit red, green, blue),
//    type 1 the pixels, one byte each.
//
// All fields are little-endian. The 1-bit mask files of Animator Pro (.msk)
// hold no picture and are refused.

#include <cstdint>
#include <span>

#include "graphics/Bitmap.h"

namespace kinora {

// Decodes either variant into Out. Throws EPictureError.
void DecodeAnimatorPicture(std::span<const uint8_t> Bytes, TBitmap& Out);

}  // namespace kinora
