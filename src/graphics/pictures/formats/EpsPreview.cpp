/*
 * Finds the TIFF preview inside a DOS-binary EPS file from the offset and length in its fixed
 * header, and refuses files without one or whose preview runs past the end.
 */
#include "EpsPreview.h"

#include "ByteReader.h"

namespace kinora {

std::span<const uint8_t> FindEpsTiffPreview(std::span<const uint8_t> Bytes) {
  constexpr uint32_t kDosEpsMagic = 0xC6D3D0C5;  // C5 D0 D3 C6 read little-endian
  constexpr size_t kTiffOffsetField = 20;
  constexpr size_t kHeaderSize = 30;
  TByteReader Reader(Bytes, "EPS");
  if (Bytes.size() < kHeaderSize || Reader.U32LE() != kDosEpsMagic)
    Reader.Fail("only DOS-binary EPS files with a TIFF preview can be shown");
  Reader.Seek(kTiffOffsetField);
  const uint32_t TiffOffset = Reader.U32LE();
  const uint32_t TiffLength = Reader.U32LE();
  if (TiffOffset == 0 || TiffLength == 0) Reader.Fail("the file has no TIFF preview");
  // Comparing the length with the size minus the offset avoids the wrap that Offset + Length could
  // cause.
  if (TiffOffset > Bytes.size() || TiffLength > Bytes.size() - TiffOffset)
    Reader.Fail("the TIFF preview lies outside the file");
  return Bytes.subspan(TiffOffset, TiffLength);
}

}  // namespace kinora
