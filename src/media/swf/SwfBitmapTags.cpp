// The bitmap definitions: JPEG pictures (DefineBits with the shared tables,
// DefineBitsJPEG2, and 3 and 4 with a zlib alpha plane) and the zlib
// lossless bitmaps, all turned into premultiplied 0xAARRGGBB pixels.

#include <algorithm>

#include "SwfBitReader.h"
#include "SwfInflate.h"
#include "SwfJpeg.h"
#include "SwfLossless.h"
#include "SwfTagCodes.h"
#include "SwfTagReaders.h"

namespace kinora::swf {
namespace {

// The colour data of JPEG pictures with alpha comes premultiplied; a
// channel above its alpha (JPEG's rounding) is brought down to it so that
// the pixel stays a valid premultiplied one.
uint32_t WithAlpha(uint32_t Pixel, uint8_t Alpha) {
  const uint32_t R = std::min<uint32_t>(Pixel >> 16 & 0xFF, Alpha);
  const uint32_t G = std::min<uint32_t>(Pixel >> 8 & 0xFF, Alpha);
  const uint32_t B = std::min<uint32_t>(Pixel & 0xFF, Alpha);
  return uint32_t(Alpha) << 24 | R << 16 | G << 8 | B;
}

void ApplyAlphaPlane(std::span<const uint8_t> Compressed, TSwfBitmap& Bitmap, TSwfParseState& State,
                     const TSwfTag& Tag) {
  if (Compressed.empty()) return;
  std::vector<uint8_t> Alpha(Bitmap.Pixels.size(), 0xFF);
  if (InflateInto(Compressed, Alpha) < Alpha.size())
    State.WarnTag(Tag, "the alpha plane is cut short; the rest is opaque");
  for (size_t I = 0; I < Alpha.size(); ++I) Bitmap.Pixels[I] = WithAlpha(Bitmap.Pixels[I], Alpha[I]);
}

void CheckJpegData(std::span<const uint8_t> Data) {
  if (IsPngData(Data)) TSwfBitReader::Fail("PNG pictures in bitmap tags are not supported");
  if (IsGifData(Data)) TSwfBitReader::Fail("GIF pictures in bitmap tags are not supported");
}

TSwfBitmap DecodeJpegBitmap(uint16_t Id, std::vector<uint8_t> Jpeg, TSwfParseState& State) {
  TSwfJpegDecoder Decoder(std::move(Jpeg));
  State.TakeBitmapPixels(static_cast<uint64_t>(Decoder.Width()), static_cast<uint64_t>(Decoder.Height()));
  TSwfBitmap Bitmap;
  Bitmap.Id = Id;
  Bitmap.Width = Decoder.Width();
  Bitmap.Height = Decoder.Height();
  Bitmap.Pixels = Decoder.Decode();
  return Bitmap;
}

}  // namespace

void ReadJpegTablesTag(const TSwfTag& Tag, TSwfParseState& State) {
  // Only the first tables count; later ones would change pictures already read.
  if (State.JpegTables.empty()) State.JpegTables.assign(Tag.Body.begin(), Tag.Body.end());
}

void ReadJpegBitsTag(const TSwfTag& Tag, TSwfParseState& State) {
  TSwfBitReader R(Tag.Body);
  const uint16_t Id = R.U16();
  if (Tag.Code == kTagDefineBits) {
    State.Define(Id, DecodeJpegBitmap(Id, JoinJpegParts(State.JpegTables, R.Rest()), State));
    return;
  }
  const bool HasAlpha = Tag.Code == kTagDefineBitsJpeg3 || Tag.Code == kTagDefineBitsJpeg4;
  size_t ImageSize = R.Remaining();
  if (HasAlpha) {
    ImageSize = R.U32();
    if (Tag.Code == kTagDefineBitsJpeg4) R.U16();  // deblocking strength: not applied
  }
  const auto Image = R.Take(ImageSize);
  CheckJpegData(Image);
  TSwfBitmap Bitmap = DecodeJpegBitmap(Id, JoinJpegParts({}, Image), State);
  if (HasAlpha) ApplyAlphaPlane(R.Rest(), Bitmap, State, Tag);
  State.Define(Id, std::move(Bitmap));
}

void ReadLosslessBitsTag(const TSwfTag& Tag, TSwfParseState& State) {
  TSwfBitReader R(Tag.Body);
  TSwfLosslessHeader Header;
  const uint16_t Id = R.U16();
  Header.Format = R.U8();
  Header.Width = R.U16();
  Header.Height = R.U16();
  Header.HasAlpha = Tag.Code == kTagDefineBitsLossless2;
  if (Header.Format == kLosslessColormapped) Header.ColorCount = R.U8() + 1u;
  State.TakeBitmapPixels(Header.Width, Header.Height);
  bool Whole = true;
  TSwfBitmap Bitmap = DecodeLossless(Header, R.Rest(), Whole);
  if (!Whole) State.WarnTag(Tag, "the bitmap data is cut short; the rest is transparent");
  Bitmap.Id = Id;
  State.Define(Id, std::move(Bitmap));
}

}  // namespace kinora::swf
