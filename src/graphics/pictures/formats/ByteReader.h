#pragma once
// Bounds-checked reading of little- and big-endian fields from bytes in
// memory, for the decoders we write ourselves. Running past the end throws
// EPictureError naming the format, so a truncated file fails cleanly at the
// first field it lacks.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "graphics/pictures/Picture.h"

namespace kinora {

class TByteReader {
 public:
  // Format names the format in error messages ("CEL"); it must outlive the reader.
  TByteReader(std::span<const uint8_t> Bytes, const char* Format) : FBytes(Bytes), FFormat(Format) {}

  size_t Offset() const { return FOffset; }
  size_t Size() const { return FBytes.size(); }
  size_t Remaining() const { return FBytes.size() - FOffset; }

  void Seek(size_t Offset) {
    if (Offset > FBytes.size()) Truncated();
    FOffset = Offset;
  }
  void Skip(size_t Count) { Take(Count); }

  std::span<const uint8_t> Take(size_t Count) {
    if (Count > Remaining()) Truncated();
    std::span<const uint8_t> Part = FBytes.subspan(FOffset, Count);
    FOffset += Count;
    return Part;
  }

  uint8_t U8() { return Take(1)[0]; }
  uint16_t U16LE() {
    auto B = Take(2);
    return static_cast<uint16_t>(B[0] | B[1] << 8);
  }
  uint32_t U32LE() {
    auto B = Take(4);
    return uint32_t(B[0]) | uint32_t(B[1]) << 8 | uint32_t(B[2]) << 16 | uint32_t(B[3]) << 24;
  }
  int32_t I32LE() { return static_cast<int32_t>(U32LE()); }
  uint16_t U16BE() {
    auto B = Take(2);
    return static_cast<uint16_t>(B[0] << 8 | B[1]);
  }
  uint32_t U32BE() {
    auto B = Take(4);
    return uint32_t(B[0]) << 24 | uint32_t(B[1]) << 16 | uint32_t(B[2]) << 8 | uint32_t(B[3]);
  }

  [[noreturn]] void Fail(const std::string& Reason) const { throw EPictureError(std::string(FFormat) + ": " + Reason); }

 private:
  [[noreturn]] void Truncated() const { Fail("the file is truncated"); }

  std::span<const uint8_t> FBytes;
  const char* FFormat;
  size_t FOffset = 0;
};

}  // namespace kinora
