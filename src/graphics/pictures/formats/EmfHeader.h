#pragma once
// The header record of an enhanced metafile (EMF), as Microsoft's published
// description of the format gives it: record type 1, its size, the bounds
// rectangle in device units (inclusive, four signed little-endian dwords at
// offset 8), the frame rectangle in 0.01 mm at 24 and the signature " EMF"
// (dword 464D4520h) at 40. The bounds give the size the picture is drawn at.

#include <cstdint>
#include <span>

namespace kinora {

struct TEmfSize {
  int32_t Width = 0;
  int32_t Height = 0;
};

// The size of the bounds rectangle. Throws EPictureError when the bytes do
// not start with an EMF header, or the bounds are empty or too large.
TEmfSize ReadEmfSize(std::span<const uint8_t> Bytes);

}  // namespace kinora
