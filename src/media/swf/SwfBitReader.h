#pragma once
// Reads the fields of an SWF stream: little-endian bytes and the bit fields
// that pack rectangles, matrices and shape records most significant bit
// first. Every read is checked against the end of the span; running past it
// throws ESwfError, which the tag loop turns into a warning for that tag.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kinora::swf {

class TSwfBitReader {
 public:
  explicit TSwfBitReader(std::span<const uint8_t> Bytes) : FBytes(Bytes) {}

  size_t Offset() const { return FOffset; }
  size_t Size() const { return FBytes.size(); }
  size_t Remaining() const { return FBytes.size() - FOffset; }
  bool AtEnd() const { return FOffset >= FBytes.size(); }

  void Seek(size_t Offset);
  void Skip(size_t Count) { Take(Count); }
  std::span<const uint8_t> Take(size_t Count);
  std::span<const uint8_t> Rest() { return Take(Remaining()); }

  // Byte fields start on a byte: any bits left of the current byte are dropped.
  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  int16_t S16() { return static_cast<int16_t>(U16()); }
  double Fixed8() { return S16() / 256.0; }
  double Fixed16() { return static_cast<int32_t>(U32()) / 65536.0; }
  float Float32();
  // Action doubles store their high 32-bit word first, each word little-endian.
  double SwappedDouble();
  // Up to the terminating zero, which is consumed.
  std::string String();

  uint32_t UB(unsigned Bits);
  int32_t SB(unsigned Bits);
  double FB(unsigned Bits) { return SB(Bits) / 65536.0; }
  bool Flag() { return UB(1) != 0; }
  void Align() { FBitsLeft = 0; }

  [[noreturn]] static void Fail(const std::string& Reason);

 private:
  std::span<const uint8_t> FBytes;
  size_t FOffset = 0;
  uint8_t FBitByte = 0;
  unsigned FBitsLeft = 0;
};

}  // namespace kinora::swf
