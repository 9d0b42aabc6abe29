/*
 * Reads little-endian fields and bit fields from a byte span, and throws ESwfError through Fail
 * whenever a read would pass the end. Byte reads go through Take or String, which call Align
 * first. UB and SB take bits high bit first from FBitByte, loading the next byte when FBitsLeft
 * reaches zero.
 */
#include "SwfBitReader.h"

#include <bit>
#include <cstring>

#include "SwfParser.h"

namespace kinora::swf {

void TSwfBitReader::Fail(const std::string& Reason) { throw ESwfError(Reason); }

void TSwfBitReader::Seek(size_t Offset) {
  if (Offset > FBytes.size()) Fail("a field points past the end of its data");
  FOffset = Offset;
  FBitsLeft = 0;
}

std::span<const uint8_t> TSwfBitReader::Take(size_t Count) {
  Align();
  if (Count > Remaining()) Fail("the data is cut short");
  const std::span<const uint8_t> Part = FBytes.subspan(FOffset, Count);
  FOffset += Count;
  return Part;
}

uint8_t TSwfBitReader::U8() { return Take(1)[0]; }

uint16_t TSwfBitReader::U16() {
  const auto B = Take(2);
  // For example, bytes 0x34 0x12 give 0x1234.
  return static_cast<uint16_t>(B[0] | B[1] << 8);
}

uint32_t TSwfBitReader::U32() {
  const auto B = Take(4);
  return uint32_t(B[0]) | uint32_t(B[1]) << 8 | uint32_t(B[2]) << 16 | uint32_t(B[3]) << 24;
}

float TSwfBitReader::Float32() { return std::bit_cast<float>(U32()); }

double TSwfBitReader::SwappedDouble() {
  // The double's high 32-bit word comes first, and each word is little-endian.
  const uint64_t High = U32();
  const uint64_t Low = U32();
  return std::bit_cast<double>(High << 32 | Low);
}

std::string TSwfBitReader::String() {
  Align();
  const uint8_t* Start = FBytes.data() + FOffset;
  const void* Zero = std::memchr(Start, 0, Remaining());
  if (!Zero) Fail("a string has no end");
  const size_t Length = static_cast<size_t>(static_cast<const uint8_t*>(Zero) - Start);
  std::string Text(reinterpret_cast<const char*>(Start), Length);
  // The extra 1 skips the terminating zero. memchr found it within Remaining, so the offset stays
  // in range.
  FOffset += Length + 1;
  return Text;
}

uint32_t TSwfBitReader::UB(unsigned Bits) {
  if (Bits > 32) Fail("a bit field is wider than 32 bits");
  uint32_t Value = 0;
  while (Bits > 0) {
    if (FBitsLeft == 0) {
      if (FOffset >= FBytes.size()) Fail("the data is cut short");
      FBitByte = FBytes[FOffset++];
      FBitsLeft = 8;
    }
    const unsigned Now = Bits < FBitsLeft ? Bits : FBitsLeft;
    const unsigned Shift = FBitsLeft - Now;
    // For example, with 8 bits left in byte 0xA0 a 3-bit read gives Now=3 and Shift=5, so Part is
    // (0xA0 >> 5) & 7 = 5.
    const uint32_t Part = (uint32_t(FBitByte) >> Shift) & ((1u << Now) - 1);
    Value = Value << Now | Part;
    FBitsLeft -= Now;
    Bits -= Now;
  }
  return Value;
}

int32_t TSwfBitReader::SB(unsigned Bits) {
  const uint32_t Raw = UB(Bits);
  if (Bits == 0 || Bits >= 32) return static_cast<int32_t>(Raw);
  const uint32_t Sign = 1u << (Bits - 1);
  // This sign-extends: for Bits=3 and Raw=6, Sign=4 and (6^4)-4 = -2. A width of 0 or 32 returns
  // Raw as it is.
  return static_cast<int32_t>((Raw ^ Sign) - Sign);
}

}  // namespace kinora::swf
