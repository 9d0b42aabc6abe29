/*
 * Cuts the JPEG out of a PHO wrapper using the signed length at offset 8; Take throws when fewer
 * bytes remain.
 */
#include "PhoContainer.h"

#include "ByteReader.h"

namespace kinora {

std::span<const uint8_t> FindPhoJpeg(std::span<const uint8_t> Bytes) {
  constexpr size_t kLengthOffset = 8;
  TByteReader Reader(Bytes, "PHO");
  Reader.Seek(kLengthOffset);
  const int32_t Length = Reader.I32LE();
  if (Length <= 0) return {};
  return Reader.Take(static_cast<size_t>(Length));
}

}  // namespace kinora
