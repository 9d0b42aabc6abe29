#include "AnimatorPicture.h"

#include <array>

#include "ByteReader.h"
#include "PictureLimits.h"

namespace kinora {
namespace {

constexpr const char* kFormat = "Animator picture";
constexpr uint16_t kAnimatorMagic = 0x9119;
constexpr uint16_t kAnimatorProMagic = 0x9500;
constexpr size_t kAnimatorHeaderSize = 32;
constexpr size_t kAnimatorProHeaderSize = 64;
constexpr size_t kBlockHeaderSize = 6;
constexpr uint16_t kProPaletteBlock = 0;
constexpr uint16_t kProBytePixelsBlock = 1;

using TPalette = std::array<TPixel, 256>;

// The VGA DAC takes the low 6 bits of each component; 63 must become 255.
uint8_t ExpandSixBits(uint8_t Value) {
  Value &= 0x3F;
  return static_cast<uint8_t>(Value << 2 | Value >> 4);
}

TPalette ReadPalette(TByteReader& Reader, bool SixBit) {
  TPalette Palette{};
  for (TPixel& Entry : Palette) {
    auto Rgb = Reader.Take(3);
    Entry = SixBit ? RGBPixel(ExpandSixBits(Rgb[0]), ExpandSixBits(Rgb[1]), ExpandSixBits(Rgb[2]))
                   : RGBPixel(Rgb[0], Rgb[1], Rgb[2]);
  }
  return Palette;
}

void PaintIndexedPixels(std::span<const uint8_t> Indexes, const TPalette& Palette, int32_t Width, int32_t Height,
                        TBitmap& Out) {
  Out.SetSize(Width, Height);
  for (int32_t Y = 0; Y < Height; ++Y) {
    const uint8_t* Source = Indexes.data() + static_cast<size_t>(Y) * static_cast<size_t>(Width);
    TPixel* Row = Out.Scanline(Y);
    for (int32_t X = 0; X < Width; ++X) Row[X] = Palette[Source[X]];
  }
}

void CheckDimensions(uint16_t Width, uint16_t Height, TByteReader& Reader) {
  if (Width == 0 || Height == 0) Reader.Fail("the picture has no pixels");
  CheckPictureSize(Width, Height, kFormat);
}

void DecodeOriginal(TByteReader& Reader, TBitmap& Out) {
  Reader.Skip(2);  // magic
  const uint16_t Width = Reader.U16LE();
  const uint16_t Height = Reader.U16LE();
  Reader.Skip(4);  // position of a cel on the screen; a picture of its own starts at 0, 0
  const uint8_t BitsPerPixel = Reader.U8();
  const uint8_t Compression = Reader.U8();
  CheckDimensions(Width, Height, Reader);
  if (BitsPerPixel != 8 || Compression != 0) Reader.Fail("only uncompressed 8-bit pictures exist in this format");
  Reader.Seek(kAnimatorHeaderSize);
  const TPalette Palette = ReadPalette(Reader, true);
  // The header's data size is not trusted: the pixels are width x height bytes.
  const auto Indexes = Reader.Take(static_cast<size_t>(Width) * Height);
  PaintIndexedPixels(Indexes, Palette, Width, Height, Out);
}

void DecodePro(TByteReader& Reader, TBitmap& Out) {
  Reader.Skip(6);  // file size and magic
  const uint16_t Width = Reader.U16LE();
  const uint16_t Height = Reader.U16LE();
  Reader.Skip(8);  // position and user id
  const uint8_t BitsPerPixel = Reader.U8();
  CheckDimensions(Width, Height, Reader);
  if (BitsPerPixel != 8) Reader.Fail("1-bit mask files hold no picture");
  Reader.Seek(kAnimatorProHeaderSize);

  // Without a palette block the pixels are shown as grey levels. The blocks
  // may come in any order, so the pixels are painted once all are read.
  TPalette Palette{};
  for (size_t I = 0; I < Palette.size(); ++I) {
    const auto Level = static_cast<uint8_t>(I);
    Palette[I] = RGBPixel(Level, Level, Level);
  }
  std::span<const uint8_t> Indexes;
  bool HasPixels = false;
  while (Reader.Remaining() >= kBlockHeaderSize) {
    const uint32_t BlockSize = Reader.U32LE();
    const uint16_t BlockType = Reader.U16LE();
    if (BlockSize < kBlockHeaderSize || BlockSize - kBlockHeaderSize > Reader.Remaining())
      Reader.Fail("a block runs past the end of the file");
    TByteReader Block(Reader.Take(BlockSize - kBlockHeaderSize), kFormat);
    if (BlockType == kProPaletteBlock) {
      Block.Skip(2);  // version
      Palette = ReadPalette(Block, false);
    } else if (BlockType == kProBytePixelsBlock && !HasPixels) {
      Indexes = Block.Take(static_cast<size_t>(Width) * Height);
      HasPixels = true;
    }
  }
  if (!HasPixels) Reader.Fail("the file holds no pixel block");
  PaintIndexedPixels(Indexes, Palette, Width, Height, Out);
}

}  // namespace

void DecodeAnimatorPicture(std::span<const uint8_t> Bytes, TBitmap& Out) {
  TByteReader Reader(Bytes, kFormat);
  if (Bytes.size() >= 2 && (Bytes[0] | Bytes[1] << 8) == kAnimatorMagic) return DecodeOriginal(Reader, Out);
  if (Bytes.size() >= 6 && (Bytes[4] | Bytes[5] << 8) == kAnimatorProMagic) return DecodePro(Reader, Out);
  Reader.Fail("not an Animator picture (no 9119h or 9500h signature)");
}

}  // namespace kinora
