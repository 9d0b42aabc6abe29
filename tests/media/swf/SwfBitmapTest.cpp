// Bitmap definitions: lossless bitmaps of every format with their row
// padding, JPEG pictures made here with TurboJPEG in each way SWF files
// store them, alpha planes, and the data the reader refuses.

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <array>
#include <cstdlib>

#include "SwfBytes.h"
#include "media/swf/SwfParser.h"

namespace kinora::swf {
namespace {

using bytes::TBitWriter;
using bytes::TBytes;

// Copies the tags, closes them with an End tag and wraps them in an uncompressed movie with the
// default header.
TSwfMovie ReadTags(const std::vector<TBytes>& Tags) {
  std::vector<TBytes> All = Tags;
  All.push_back(bytes::End());
  return ParseSwf(bytes::Movie(All));
}

const TSwfBitmap* BitmapOf(const TSwfMovie& Movie, uint16_t Id) {
  const TSwfCharacter* Character = Movie.Find(Id);
  // Null both when the id is undefined and when its character is not a bitmap, as std::get_if
  // gives null for any other alternative.
  return Character ? std::get_if<TSwfBitmap>(Character) : nullptr;
}

TBytes Lossless(uint16_t Code, uint8_t Format, uint16_t Width, uint16_t Height, int ColorCount, const TBytes& Data) {
  TBitWriter W;
  W.U16(1).U8(Format).U16(Width).U16(Height);
  // The stored byte is the colour count less one, so ColorCount 2 writes 1; a count of 0 writes no
  // byte.
  if (ColorCount > 0) W.U8(static_cast<uint8_t>(ColorCount - 1));
  // Data carries any colour table ahead of the pixel rows, so both share the one zlib stream.
  return bytes::Tag(Code, W.Bytes(bytes::Zlib(Data)).Take());
}

// Pixels are packed A<<24 | R<<16 | G<<8 | B. In the first case each 3-byte row is padded to 4
// with 0xEE, and index 5, past the 2-entry table, comes out opaque black. In the 15-bit case each
// 5-bit channel widens as v<<3 | v>>2, so 31 gives 255 and 16 gives 132 (0x84).
TEST(SwfBitmapTest, DecodesEachLosslessFormat) {
  const struct {
    const char* Name;
    uint16_t Code;
    uint8_t Format;
    uint16_t Width, Height;
    int ColorCount;
    TBytes Data;
    std::vector<uint32_t> Pixels;
  } Cases[] = {
      {"colour-mapped, rows padded from 3 to 4 bytes",
       20,
       3,
       3,
       2,
       2,
       {10, 20, 30, 200, 100, 50, /**/ 0, 1, 0, 0xEE, /**/ 1, 1, 5, 0xEE},
       {0xFF0A141E, 0xFFC86432, 0xFF0A141E, 0xFFC86432, 0xFFC86432, 0xFF000000}},
      {"15-bit, rows padded from 6 to 8 bytes",
       20,
       4,
       3,
       1,
       0,
       {0x7C, 0x00, 0x03, 0xE0, 0x42, 0x10, 0xEE, 0xEE},
       {0xFFFF0000, 0xFF00FF00, 0xFF848484}},
      {"32-bit without alpha: the first byte is not alpha",
       20,
       5,
       2,
       1,
       0,
       {0x00, 1, 2, 3, 0x7F, 4, 5, 6},
       {0xFF010203, 0xFF040506}},
      {"colour-mapped with premultiplied alpha",
       36,
       3,
       2,
       1,
       2,
       {50, 60, 70, 128, 200, 0, 0, 100, /**/ 0, 1, 0xEE, 0xEE},
       {0x80323C46, 0x64640000}},
      {"32-bit premultiplied ARGB, a channel over its alpha clamped",
       36,
       5,
       3,
       1,
       0,
       {128, 64, 32, 16, 0, 0, 0, 0, 10, 200, 5, 10},
       {0x80402010, 0x00000000, 0x0A0A050A}},
  };
  // Under tag 20, format 5's first bytes 0x00 and 0x7F both give alpha 255. Under tag 36 a channel
  // above its alpha is clamped, so red 200 over alpha 100 gives 100 and over alpha 10 gives 10.
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TSwfMovie Movie =
        ReadTags({Lossless(Case.Code, Case.Format, Case.Width, Case.Height, Case.ColorCount, Case.Data)});
    // Warnings[0] is streamed, and so read, only when the expectation fails, that is when the list
    // is not empty.
    EXPECT_TRUE(Movie.Warnings.empty()) << Movie.Warnings[0];
    const TSwfBitmap* Bitmap = BitmapOf(Movie, 1);
    ASSERT_NE(Bitmap, nullptr);
    EXPECT_EQ(Bitmap->Width, Case.Width);
    EXPECT_EQ(Bitmap->Height, Case.Height);
    EXPECT_EQ(Bitmap->Pixels, Case.Pixels);
  }
}

TEST(SwfBitmapTest, ShortLosslessDataLeavesTheRestTransparent) {
  // A 2x2 32-bit bitmap needs 16 bytes and gets 10: two whole pixels, then two bytes too few for a
  // third, so pixels 2 and 3 stay 0 with one warning.
  const TSwfMovie Movie = ReadTags({Lossless(36, 5, 2, 2, 0, {255, 1, 2, 3, 255, 4, 5, 6, 255, 7})});
  const TSwfBitmap* Bitmap = BitmapOf(Movie, 1);
  ASSERT_NE(Bitmap, nullptr);
  EXPECT_EQ(Bitmap->Pixels, (std::vector<uint32_t>{0xFF010203, 0xFF040506, 0, 0}));
  EXPECT_EQ(Movie.Warnings.size(), 1u);
}

TEST(SwfBitmapTest, RefusesLosslessFormatsThatDoNotExist) {
  // Neither the 15-bit format under tag 36 nor format 7 under tag 20 gives a bitmap, and each
  // gives one warning.
  for (const TBytes& Tag : {Lossless(36, 4, 1, 1, 0, {0, 0, 0, 0}), Lossless(20, 7, 1, 1, 0, {0, 0, 0, 0})}) {
    const TSwfMovie Movie = ReadTags({Tag});
    EXPECT_EQ(BitmapOf(Movie, 1), nullptr);
    EXPECT_EQ(Movie.Warnings.size(), 1u);
  }
}

// A Width x Height JPEG of one colour, 4:4:4 at full quality so that the
// colour comes back within a step or two.
TBytes MakeJpeg(int Width, int Height, uint8_t R, uint8_t G, uint8_t B) {
  std::vector<uint8_t> Rgb(static_cast<size_t>(Width * Height * 3));
  for (size_t I = 0; I < Rgb.size(); I += 3) Rgb[I] = R, Rgb[I + 1] = G, Rgb[I + 2] = B;
  tjhandle Handle = tjInitCompress();
  unsigned char* Out = nullptr;
  unsigned long Size = 0;
  // Pitch 0 tells TurboJPEG the rows are Width * 3 bytes with no gap, and TJSAMP_444 keeps chroma
  // at full resolution.
  const int Code = tjCompress2(Handle, Rgb.data(), Width, 0, Height, TJPF_RGB, &Out, &Size, TJSAMP_444, 100, 0);
  TBytes Jpeg(Out, Out + Size);
  // Buffer and handle are released before the result is checked, so a failed compression throws
  // without leaking them.
  tjFree(Out);
  tjDestroy(Handle);
  if (Code != 0) throw std::runtime_error("jpeg");
  return Jpeg;
}

// Splits a JPEG into its coding tables (quantisation and Huffman) and the
// rest, each a stream of its own, as DefineBits and JPEGTables keep them.
std::pair<TBytes, TBytes> SplitTables(const TBytes& Jpeg) {
  TBytes Tables = {0xFF, 0xD8}, Picture = {0xFF, 0xD8};
  size_t At = 2;
  // Walks marker segments up to the start of scan (0xDA). A segment's big-endian length counts its
  // own two bytes but not the marker, so length 0x0043 spans 69 bytes.
  while (Jpeg[At + 1] != 0xDA) {
    const size_t Length = size_t(Jpeg[At + 2]) << 8 | Jpeg[At + 3];
    // Quantisation (0xDB) and Huffman (0xC4) segments go to Tables, and every other header segment
    // goes to Picture.
    TBytes& To = Jpeg[At + 1] == 0xDB || Jpeg[At + 1] == 0xC4 ? Tables : Picture;
    To.insert(To.end(), Jpeg.begin() + At, Jpeg.begin() + At + 2 + Length);
    At += 2 + Length;
  }
  Picture.insert(Picture.end(), Jpeg.begin() + At, Jpeg.end());
  Tables.insert(Tables.end(), {0xFF, 0xD9});
  return {Tables, Picture};
}

void ExpectColour(uint32_t Pixel, uint32_t A, uint32_t R, uint32_t G, uint32_t B) {
  EXPECT_EQ(Pixel >> 24, A);
  // Alpha must match exactly, while colour channels may be off by 2 as JPEG is lossy; the shift
  // binds before &.
  EXPECT_NEAR(Pixel >> 16 & 0xFF, R, 2) << std::hex << Pixel;
  EXPECT_NEAR(Pixel >> 8 & 0xFF, G, 2) << std::hex << Pixel;
  EXPECT_NEAR(Pixel & 0xFF, B, 2) << std::hex << Pixel;
}

TEST(SwfBitmapTest, DecodesJpegInEachLayout) {
  const TBytes Jpeg = MakeJpeg(16, 8, 40, 120, 200);
  const auto [Tables, Picture] = SplitTables(Jpeg);
  TBytes StrayHeader = {0xFF, 0xD9, 0xFF, 0xD8};
  // Copied before Picture is appended below, so StrayJpeg holds the end-start prefix and the whole
  // JPEG, and StrayHeader the prefix and the picture only.
  TBytes StrayJpeg = StrayHeader;
  StrayJpeg.insert(StrayJpeg.end(), Jpeg.begin(), Jpeg.end());
  StrayHeader.insert(StrayHeader.end(), Picture.begin(), Picture.end());
  TBytes TwoStreams = Tables;
  TwoStreams.insert(TwoStreams.end(), Picture.begin(), Picture.end());
  const auto WithId = [](const TBytes& Data) { return TBitWriter().U16(1).Bytes(Data).Take(); };
  const struct {
    const char* Name;
    std::vector<TBytes> Tags;
  } Cases[] = {
      {"DefineBitsJPEG2", {bytes::Tag(21, WithId(Jpeg))}},
      {"DefineBitsJPEG2 with tables and picture in two streams", {bytes::Tag(21, WithId(TwoStreams))}},
      {"DefineBitsJPEG2 with the stray end-start header", {bytes::Tag(21, WithId(StrayJpeg))}},
      {"DefineBits with JPEGTables", {bytes::Tag(8, Tables), bytes::Tag(6, WithId(Picture))}},
      {"DefineBits with JPEGTables and the stray header", {bytes::Tag(8, Tables), bytes::Tag(6, WithId(StrayHeader))}},
      {"DefineBitsJPEG3 without alpha data",
       {bytes::Tag(35, TBitWriter().U16(1).U32(uint32_t(Jpeg.size())).Bytes(Jpeg).Take())}},
  };
  // Tag 8 has no character id and comes before the tag 6 that uses it. Tag 35 gives the JPEG
  // length as a U32 and nothing follows, so there is no alpha.
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TSwfMovie Movie = ReadTags(Case.Tags);
    EXPECT_TRUE(Movie.Warnings.empty()) << Movie.Warnings[0];
    const TSwfBitmap* Bitmap = BitmapOf(Movie, 1);
    ASSERT_NE(Bitmap, nullptr);
    EXPECT_EQ(Bitmap->Width, 16);
    EXPECT_EQ(Bitmap->Height, 8);
    ASSERT_EQ(Bitmap->Pixels.size(), 128u);
    ExpectColour(Bitmap->Pixels[0], 255, 40, 120, 200);
    ExpectColour(Bitmap->Pixels[127], 255, 40, 120, 200);
  }
}

TEST(SwfBitmapTest, AppliesTheAlphaPlaneOfJpeg3And4) {
  const TBytes Jpeg = MakeJpeg(4, 1, 100, 100, 100);
  const TBytes Alpha = {0, 60, 128, 255};
  // The colour data counts as premultiplied: a channel above its alpha is brought down to it.
  const std::vector<std::array<uint32_t, 4>> Expected = {
      {0, 0, 0, 0}, {60, 60, 60, 60}, {128, 100, 100, 100}, {255, 100, 100, 100}};
  TBitWriter Jpeg3, Jpeg4;
  Jpeg3.U16(1).U32(uint32_t(Jpeg.size())).Bytes(Jpeg).Bytes(bytes::Zlib(Alpha));
  // Tag 90 differs only by a 16-bit field, here 0x0100, between the JPEG length and the JPEG.
  Jpeg4.U16(1).U32(uint32_t(Jpeg.size())).U16(0x0100).Bytes(Jpeg).Bytes(bytes::Zlib(Alpha));
  for (const TBytes& Tag : {bytes::Tag(35, Jpeg3.Take()), bytes::Tag(90, Jpeg4.Take())}) {
    const TSwfMovie Movie = ReadTags({Tag});
    EXPECT_TRUE(Movie.Warnings.empty()) << Movie.Warnings[0];
    const TSwfBitmap* Bitmap = BitmapOf(Movie, 1);
    ASSERT_NE(Bitmap, nullptr);
    ASSERT_EQ(Bitmap->Pixels.size(), 4u);
    for (size_t I = 0; I < 4; ++I) {
      SCOPED_TRACE(I);
      ExpectColour(Bitmap->Pixels[I], Expected[I][0], Expected[I][1], Expected[I][2], Expected[I][3]);
    }
  }
}

TEST(SwfBitmapTest, RefusesPngGifAndDamagedJpegWithAWarning) {
  // A PNG signature and a GIF header, both cut short, and bytes that open with the JPEG start
  // marker but do not decode.
  const TBytes Png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13};
  const TBytes Gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
  const TBytes NotJpeg = {0xFF, 0xD8, 0xFF, 0xFF, 0x12, 0x34};
  for (const TBytes& Data : {Png, Gif, NotJpeg}) {
    const TSwfMovie Movie = ReadTags({bytes::Tag(21, TBitWriter().U16(1).Bytes(Data).Take())});
    EXPECT_EQ(BitmapOf(Movie, 1), nullptr);
    ASSERT_EQ(Movie.Warnings.size(), 1u);
    EXPECT_NE(Movie.Warnings[0].find("DefineBitsJPEG2"), std::string::npos);
  }
}

}  // namespace
}  // namespace kinora::swf
