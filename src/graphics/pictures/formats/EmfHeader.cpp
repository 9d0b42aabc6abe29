/*
 * Reads the drawn size of an enhanced metafile from its header record, checking the record type
 * and the signature before the bounds are trusted, then passes the size through the shared picture
 * limits.
 */
#include "EmfHeader.h"

#include "ByteReader.h"
#include "PictureLimits.h"

namespace kinora {

TEmfSize ReadEmfSize(std::span<const uint8_t> Bytes) {
  constexpr uint32_t kHeaderRecord = 1;
  constexpr uint32_t kSignature = 0x464D4520;
  constexpr size_t kBoundsOffset = 8;
  constexpr size_t kSignatureOffset = 40;
  TByteReader Reader(Bytes, "EMF");
  if (Reader.U32LE() != kHeaderRecord) Reader.Fail("the file does not start with a metafile header");
  Reader.Seek(kSignatureOffset);
  if (Reader.U32LE() != kSignature) Reader.Fail("the metafile signature is missing");
  Reader.Seek(kBoundsOffset);
  const int64_t Left = Reader.I32LE();
  const int64_t Top = Reader.I32LE();
  const int64_t Right = Reader.I32LE();
  const int64_t Bottom = Reader.I32LE();
  // The bounds are inclusive, so left 0 and right 99 give a width of 100; holding them in int64
  // keeps the subtraction from overflowing.
  const int64_t Width = Right - Left + 1;
  const int64_t Height = Bottom - Top + 1;
  if (Width <= 0 || Height <= 0) Reader.Fail("the metafile's bounds are empty");
  CheckPictureSize(Width, Height, "EMF");
  return {static_cast<int32_t>(Width), static_cast<int32_t>(Height)};
}

}  // namespace kinora
