// Headers that declare an absurd size (more than 400 megapixels, or a side
// above 65535) fail with EPictureError before anything that size is taken:
// neither std::bad_alloc nor a long decode of made-up pixels.

#include <gtest/gtest.h>

#include "PictureFixtures.h"
#include "graphics/pictures/Picture.h"

namespace kinora::test {
namespace {

// Standard bitwise CRC-32 with the reflected polynomial, as PNG chunks need; the register starts
// all ones and is inverted at the end.
uint32_t Crc32(const uint8_t* Data, size_t Size) {
  uint32_t Crc = 0xFFFFFFFF;
  for (size_t I = 0; I < Size; ++I) {
    Crc ^= Data[I];
    // 0 - (Crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // folded in only for set bits, without a branch.
    for (int Bit = 0; Bit < 8; ++Bit) Crc = (Crc >> 1) ^ (0xEDB88320 & (0 - (Crc & 1)));
  }
  return ~Crc;
}

// Signature and IHDR only; the decoder must stop at the size.
TBytes HugePng(uint32_t Width, uint32_t Height) {
  TByteWriter W;
  W.U8(0x89).Text("PNG\r\n\x1a\n").U32BE(13);
  // The CRC covers the chunk type and data but not the length, so it starts after the length
  // field.
  const size_t ChunkStart = W.Size();
  W.Text("IHDR").U32BE(Width).U32BE(Height).U8(8).U8(2).U8(0).U8(0).U8(0);
  W.U32BE(Crc32(W.Bytes.data() + ChunkStart, W.Size() - ChunkStart));
  return W.Bytes;
}

TBytes HugeBmp(int32_t Width, int32_t Height) {
  TByteWriter W;
  W.Text("BM").U32LE(54).U32LE(0).U32LE(54);
  // A negative height, as in the top-down case, is written as its two's-complement bit pattern.
  W.U32LE(40).U32LE(static_cast<uint32_t>(Width)).U32LE(static_cast<uint32_t>(Height)).U16LE(1).U16LE(24);
  W.U32LE(0).U32LE(0).U32LE(2835).U32LE(2835).U32LE(0).U32LE(0);
  return W.Zeros(64).Bytes;
}

TBytes HugeTga(unsigned Width, unsigned Height) {
  TByteWriter W;
  // Width and height are 16-bit fields, so 65535 is the largest side a Targa header can declare.
  W.U8(0).U8(0).U8(2).Zeros(5).U16LE(0).U16LE(0).U16LE(Width).U16LE(Height).U8(24).U8(0x20);
  return W.Zeros(64).Bytes;
}

TBytes HugePcx(unsigned Width, unsigned Height) {
  TByteWriter W;
  // Extents are inclusive, so Width - 1 and Height - 1 give a picture exactly Width by Height.
  W.U8(10).U8(5).U8(1).U8(8).U16LE(0).U16LE(0).U16LE(Width - 1).U16LE(Height - 1).U16LE(72).U16LE(72);
  W.Zeros(48).U8(0).U8(3).U16LE(Width + Width % 2).U16LE(1).PadTo(128);
  return W.Zeros(64).Bytes;
}

TBytes HugeAnimator(unsigned Width, unsigned Height) {
  TByteWriter W;
  W.U16LE(0x9119).U16LE(Width).U16LE(Height).U16LE(0).U16LE(0).U8(8).U8(0).U32LE(0).Zeros(16);
  // Only the 768-byte palette and 64 bytes follow, far fewer than the declared pixels.
  return W.Zeros(768 + 64).Bytes;
}

TBytes HugePsd(uint32_t Width, uint32_t Height) {
  TByteWriter W;
  // Height comes before width here, both big-endian.
  W.Text("8BPS").U16BE(1).Zeros(6).U16BE(3).U32BE(Height).U32BE(Width).U16BE(8).U16BE(3);
  W.U32BE(0).U32BE(0).U32BE(0).U16BE(0);
  return W.Zeros(64).Bytes;
}

TBytes HugeEmf(uint32_t Width, uint32_t Height) {
  TByteWriter W;
  W.U32LE(1).U32LE(88).U32LE(0).U32LE(0).U32LE(Width - 1).U32LE(Height - 1).Zeros(16);
  // 0x464D4520 written little-endian is the " EMF" signature that sniffing looks for at offset 40.
  W.U32LE(0x464D4520).U32LE(0x10000).U32LE(108).U32LE(2).Zeros(40);
  W.U32LE(14).U32LE(20).U32LE(0).U32LE(16).U32LE(20);
  return W.Bytes;
}

struct THugeCase {
  const char* Label;
  const char* Extension;
  TBytes Bytes;
};

TEST(SizeLimits, AbsurdDeclaredSizesFailCleanly) {
  const THugeCase Cases[] = {
      {"png, side above 65535", "png", HugePng(100000, 10)},
      {"png, 4 gigapixels", "png", HugePng(65535, 65535)},
      {"bmp, 900 megapixels", "bmp", HugeBmp(30000, 30000)},
      {"bmp, top-down, 900 megapixels", "dib", HugeBmp(30000, -30000)},
      {"tga, 4 gigapixels", "tga", HugeTga(65535, 65535)},
      {"pcx, 4 gigapixels", "pcx", HugePcx(65535, 65535)},
      {"cel, 4 gigapixels", "cel", HugeAnimator(65535, 65535)},
      {"psd, 900 megapixels", "psd", HugePsd(30000, 30000)},
      {"psd, side above 65535", "psd", HugePsd(70000, 2)},
      {"emf, 3.6 gigapixels", "emf", HugeEmf(60000, 60000)},
  };
  for (const THugeCase& Case : Cases) {
    // A fresh bitmap per case, so no case can pass on what an earlier one left behind.
    TBitmap Picture;
    EXPECT_THROW(LoadPictureFromMemory(Case.Bytes, Case.Extension, Picture), EPictureError) << Case.Label;
  }
}

}  // namespace
}  // namespace kinora::test
