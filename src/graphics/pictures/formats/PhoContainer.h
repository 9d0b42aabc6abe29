#pragma once
// PHO, our own wrapper around one JPEG picture: 8 header bytes that carry
// nothing the picture needs, a signed 32-bit little-endian length N at offset
// 8, then N bytes of JPEG. Bytes after the JPEG are ignored.

#include <cstdint>
#include <span>

namespace kinora {

// Returns the JPEG bytes inside a PHO file: an empty span when N <= 0, which
// stands for an empty picture. Throws EPictureError when the file is shorter
// than 12 + N bytes.
std::span<const uint8_t> FindPhoJpeg(std::span<const uint8_t> Bytes);

}  // namespace kinora
