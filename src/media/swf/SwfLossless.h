#pragma once
// The pixels of DefineBitsLossless and DefineBitsLossless2: zlib data of a
// colour table and indexes, 15-bit or 32-bit pixels, rows padded to 32 bits.

#include <cstdint>
#include <span>

#include "SwfModel.h"

namespace kinora::swf {

constexpr uint8_t kLosslessColormapped = 3;
constexpr uint8_t kLossless15Bit = 4;
constexpr uint8_t kLossless32Bit = 5;

struct TSwfLosslessHeader {
  uint8_t Format = kLossless32Bit;
  uint16_t Width = 0, Height = 0;
  uint32_t ColorCount = 0;  // colour-mapped: entries in the table (1..256)
  bool HasAlpha = false;    // DefineBitsLossless2: premultiplied alpha in the data
};

// Throws ESwfError for a format the tag cannot have. Whole is false when the
// data ran out; the pixels not reached are transparent.
TSwfBitmap DecodeLossless(const TSwfLosslessHeader& Header, std::span<const uint8_t> Compressed, bool& Whole);

}  // namespace kinora::swf
