#pragma once
// The TIFF preview of a DOS-binary EPS file. Such a file starts with a 30-byte
// header: the bytes C5 D0 D3 C6, then little-endian dwords giving the offset
// and length of the PostScript (at 4 and 8), of a WMF preview (12, 16) and of
// a TIFF preview (20, 24), and a checksum word. We show the TIFF preview only:
// interpreting PostScript would mean running an interpreter on untrusted
// input, so an EPS without a TIFF preview is refused.

#include <cstdint>
#include <span>

namespace kinora {

// Returns the TIFF preview's bytes. Throws EPictureError when the file is not
// a DOS-binary EPS, holds no TIFF preview, or the preview lies outside it.
std::span<const uint8_t> FindEpsTiffPreview(std::span<const uint8_t> Bytes);

}  // namespace kinora
