// Pictures no tool here writes, written byte by byte from the formats'
// public descriptions, then read back through the registry.

#include <gtest/gtest.h>

#include <array>

#include "PictureFixtures.h"
#include "graphics/pictures/Picture.h"
#include "support/SpecialFiles.h"

namespace kinora::test {
namespace {

// Index i of the source's 35 colours: pixel (x, y) has index y * 7 + x.
int SourceIndex(int32_t X, int32_t Y) { return Y * kSourceWidth + X; }
TPixel SourceColourAt(int Index) { return SourceColour(Index % kSourceWidth, Index / kSourceWidth); }

TBitmap Decode(const TBytes& Bytes, std::string_view Extension) {
  TBitmap Picture;
  LoadPictureFromMemory(Bytes, Extension, Picture);
  return Picture;
}

// --- Windows bitmap, 8-bit run-length encoding (.rle) -----------------------

// Rows bottom-up; each row has an absolute run of four indexes (padded to a
// word), three encoded runs of one, and an end-of-line; end-of-bitmap last.
TBytes MakeRle8Bitmap() {
  TByteWriter Data;
  for (int32_t Y = kSourceHeight - 1; Y >= 0; --Y) {
    Data.U8(0).U8(4);
    for (int32_t X = 0; X < 4; ++X) Data.U8(SourceIndex(X, Y));
    for (int32_t X = 4; X < kSourceWidth; ++X) Data.U8(1).U8(SourceIndex(X, Y));
    Data.U8(0).U8(0);
  }
  Data.U8(0).U8(1);

  constexpr int kColours = kSourceWidth * kSourceHeight;
  const uint32_t PixelOffset = 14 + 40 + 4 * kColours;
  TByteWriter File;
  File.Text("BM").U32LE(PixelOffset + static_cast<uint32_t>(Data.Size())).U16LE(0).U16LE(0).U32LE(PixelOffset);
  File.U32LE(40).U32LE(kSourceWidth).U32LE(kSourceHeight).U16LE(1).U16LE(8);
  File.U32LE(1 /* BI_RLE8 */).U32LE(static_cast<uint32_t>(Data.Size())).U32LE(2835).U32LE(2835);
  File.U32LE(kColours).U32LE(0);
  for (int I = 0; I < kColours; ++I) {
    const TPixel C = SourceColourAt(I);
    File.U8(Blue(C)).U8(Green(C)).U8(Red(C)).U8(0);
  }
  return File.Append(Data.Bytes).Bytes;
}

TEST(WrittenFixture, RunLengthBitmap) {
  EXPECT_TRUE(SamePixels(Decode(MakeRle8Bitmap(), "rle"), MakeSource(TSource::Colour)));
}

// --- Autodesk Animator .cel / .pic -------------------------------------------

uint8_t ExpandVga(uint8_t Six) { return static_cast<uint8_t>(Six << 2 | Six >> 4); }

// The 6-bit palette entry of index I, and the colour it stands for.
std::array<uint8_t, 3> VgaEntry(int I) {
  return {static_cast<uint8_t>(I % 64), static_cast<uint8_t>(63 - I % 64), static_cast<uint8_t>(I / 4 % 64)};
}
TPixel VgaColour(int I) {
  const auto E = VgaEntry(I);
  return RGBPixel(ExpandVga(E[0]), ExpandVga(E[1]), ExpandVga(E[2]));
}
int AnimatorIndex(int32_t X, int32_t Y) { return (X * 3 + Y * 5) % 256; }

TBytes MakeAnimatorPicture(int32_t Width, int32_t Height) {
  TByteWriter W;
  W.U16LE(0x9119).U16LE(Width).U16LE(Height).U16LE(0).U16LE(0).U8(8).U8(0).U32LE(Width * Height).Zeros(16);
  for (int I = 0; I < 256; ++I)
    for (uint8_t C : VgaEntry(I)) W.U8(C);
  for (int32_t Y = 0; Y < Height; ++Y)
    for (int32_t X = 0; X < Width; ++X) W.U8(AnimatorIndex(X, Y));
  return W.Bytes;
}

TBitmap ExpectedAnimatorPicture(int32_t Width, int32_t Height) {
  TBitmap Expected(Width, Height);
  for (int32_t Y = 0; Y < Height; ++Y)
    for (int32_t X = 0; X < Width; ++X) Expected.SetPixel(X, Y, VgaColour(AnimatorIndex(X, Y)));
  return Expected;
}

// Animator Pro: 64-byte header, then blocks; here the pixels come before the
// palette, which the format allows.
TBytes MakeAnimatorProPicture(int32_t Width, int32_t Height) {
  TByteWriter W;
  W.U32LE(0).U16LE(0x9500).U16LE(Width).U16LE(Height).U16LE(0).U16LE(0).U32LE(0).U8(8).Zeros(45);
  const uint32_t PixelBlock = 6 + static_cast<uint32_t>(Width * Height);
  W.U32LE(PixelBlock + PixelBlock % 2).U16LE(1);
  for (int32_t Y = 0; Y < Height; ++Y)
    for (int32_t X = 0; X < Width; ++X) W.U8(AnimatorIndex(X, Y));
  if (PixelBlock % 2 != 0) W.U8(0);
  W.U32LE(6 + 2 + 768).U16LE(0).U16LE(0);
  for (int I = 0; I < 256; ++I) {
    const TPixel C = VgaColour(I);
    W.U8(Red(C)).U8(Green(C)).U8(Blue(C));
  }
  W.PatchU32LE(0, static_cast<uint32_t>(W.Size()));
  return W.Bytes;
}

TEST(WrittenFixture, AnimatorCelAndPic) {
  EXPECT_TRUE(SamePixels(Decode(MakeAnimatorPicture(7, 5), "cel"), ExpectedAnimatorPicture(7, 5)));
  EXPECT_TRUE(SamePixels(Decode(MakeAnimatorPicture(320, 200), "pic"), ExpectedAnimatorPicture(320, 200)));
  EXPECT_TRUE(SamePixels(Decode(MakeAnimatorProPicture(7, 5), "pic"), ExpectedAnimatorPicture(7, 5)));
}

TEST(WrittenFixture, AnimatorDamageFailsCleanly) {
  TBytes Short = MakeAnimatorPicture(7, 5);
  Short.pop_back();
  TBytes NoSignature = MakeAnimatorPicture(7, 5);
  NoSignature[0] = 0;
  TBytes Compressed = MakeAnimatorPicture(7, 5);
  Compressed[11] = 1;
  TBytes Mask = MakeAnimatorProPicture(7, 5);
  Mask[18] = 1;
  TBytes BlockPastEnd = MakeAnimatorProPicture(7, 5);
  BlockPastEnd[64] = 0xFF;
  for (const TBytes& Bytes : {Short, NoSignature, Compressed, Mask, BlockPastEnd})
    EXPECT_THROW(Decode(Bytes, "cel"), EPictureError);
}

// --- Photoshop .psd / .pdd ---------------------------------------------------

// An RGB document without layers: header, empty colour-mode, resource and
// layer sections, then the composite image as planes, raw (0) or PackBits (1).
TBytes MakePsd(int Compression) {
  TByteWriter W;
  W.Text("8BPS").U16BE(1).Zeros(6).U16BE(3).U32BE(kSourceHeight).U32BE(kSourceWidth).U16BE(8).U16BE(3);
  W.U32BE(0).U32BE(0).U32BE(0);
  W.U16BE(Compression);
  auto ChannelOf = [](int Channel, TPixel P) { return Channel == 0 ? Red(P) : Channel == 1 ? Green(P) : Blue(P); };
  if (Compression == 1) {
    // Byte counts of every row of every channel, then each row as one literal run.
    for (int I = 0; I < 3 * kSourceHeight; ++I) W.U16BE(1 + kSourceWidth);
  }
  for (int Channel = 0; Channel < 3; ++Channel)
    for (int32_t Y = 0; Y < kSourceHeight; ++Y) {
      if (Compression == 1) W.U8(kSourceWidth - 1);
      for (int32_t X = 0; X < kSourceWidth; ++X) W.U8(ChannelOf(Channel, SourceColour(X, Y)));
    }
  return W.Bytes;
}

TEST(WrittenFixture, PhotoshopComposite) {
  EXPECT_TRUE(SamePixels(Decode(MakePsd(0), "psd"), MakeSource(TSource::Colour)));
  EXPECT_TRUE(SamePixels(Decode(MakePsd(1), "pdd"), MakeSource(TSource::Colour)));
  TBytes Truncated = MakePsd(0);
  Truncated.erase(Truncated.end() - 10, Truncated.end());
  EXPECT_THROW(Decode(Truncated, "psd"), EPictureError);
}

// --- Dr. Halo .cut with its .pal ---------------------------------------------

// Each row: a byte count, literal runs (count < 80h then the bytes), and a
// terminating zero; the count covers everything after itself.
TBytes MakeCut() {
  TByteWriter W;
  W.U16LE(kSourceWidth).U16LE(kSourceHeight).U16LE(0);
  for (int32_t Y = 0; Y < kSourceHeight; ++Y) {
    W.U16LE(1 + kSourceWidth + 1).U8(kSourceWidth);
    for (int32_t X = 0; X < kSourceWidth; ++X) W.U8(SourceIndex(X, Y));
    W.U8(0);
  }
  return W.Bytes;
}

// A 40-byte "AH" header, then 16-bit red, green, blue per entry, scaled to
// the header's maxima (255 here).
TBytes MakeHaloPalette() {
  constexpr int kColours = kSourceWidth * kSourceHeight;
  TByteWriter W;
  W.Text("AH").U16LE(0xE3).U16LE(0).U8(10).U8(0).U16LE(0).U16LE(0);
  W.U16LE(kColours - 1).U16LE(255).U16LE(255).U16LE(255).Text("Dr. Halo").Zeros(12);
  for (int I = 0; I < kColours; ++I) {
    const TPixel C = SourceColourAt(I);
    W.U16LE(Red(C)).U16LE(Green(C)).U16LE(Blue(C));
  }
  return W.Bytes;
}

TEST(WrittenFixture, HaloCutTakesThePaletteBesideIt) {
  TScratchFolder Folder;
  WriteBytes(Folder / "halo.cut", MakeCut());
  WriteBytes(Folder / "halo.pal", MakeHaloPalette());
  TBitmap Picture;
  LoadPicture(Folder / "halo.cut", Picture);
  EXPECT_TRUE(SamePixels(Picture, MakeSource(TSource::Colour)));
}

// The coder opens the palette itself: one that is a FIFO is left alone (it
// would block the coder) and the picture shows as without a palette.
TEST(WrittenFixture, HaloCutBesideAFifoPaletteShowsIndexesAsGrey) {
  TScratchFolder Folder;
  const TWatchdog Watchdog;
  WriteBytes(Folder / "halo.cut", MakeCut());
  ASSERT_EQ(::mkfifo((Folder / "halo.pal").c_str(), 0600), 0);
  TBitmap Picture;
  LoadPicture(Folder / "halo.cut", Picture);
  EXPECT_TRUE(SamePixels(Picture, Decode(MakeCut(), "cut")));
}

TEST(WrittenFixture, HaloCutWithoutPaletteShowsIndexesAsGrey) {
  TBitmap Expected(kSourceWidth, kSourceHeight);
  for (int32_t Y = 0; Y < kSourceHeight; ++Y)
    for (int32_t X = 0; X < kSourceWidth; ++X) {
      const auto Level = static_cast<uint8_t>(SourceIndex(X, Y));
      Expected.SetPixel(X, Y, RGBPixel(Level, Level, Level));
    }
  EXPECT_TRUE(SamePixels(Decode(MakeCut(), "cut"), Expected));
}

// --- Wavefront .rla / .rpf ---------------------------------------------------

// A 740-byte header (big-endian), a table of scanline offsets starting with
// the bottom row, then per row and channel a byte count and run-length data
// (a negative count c is followed by -c literal bytes).
TBytes MakeRla(int32_t Width = kSourceWidth, int32_t Height = kSourceHeight) {
  TByteWriter W;
  W.U16BE(0).U16BE(Width - 1).U16BE(0).U16BE(Height - 1);         // window
  W.U16BE(0).U16BE(Width - 1).U16BE(0).U16BE(Height - 1);         // active window
  W.U16BE(1).U16BE(0).U16BE(3).U16BE(0).U16BE(0).U16BE(0);        // frame, 8-bit, 3 colour, 0 matte, 0 aux, revision
  W.Text("2.2").PadTo(28 + 16).PadTo(28 + 16 + 4 * 24).U32BE(0);  // gamma, primaries, white point, job
  W.PadTo(548 + 24 + 8).Text("rgb").PadTo(612).U16BE(0).PadTo(740);
  const size_t Table = W.Size();
  W.Zeros(4 * static_cast<size_t>(Height));
  for (int32_t Row = 0; Row < Height; ++Row) {
    const int32_t Y = Height - 1 - Row;
    for (int I = 0; I < 4; ++I) W.Bytes[Table + 4 * Row + I] = static_cast<uint8_t>(W.Size() >> (24 - 8 * I));
    for (int Channel = 0; Channel < 3; ++Channel) {
      W.U16BE(1 + Width).U8(256 - Width);
      for (int32_t X = 0; X < Width; ++X) {
        const TPixel P = SourceColour(X % kSourceWidth, Y % kSourceHeight);
        W.U8(Channel == 0 ? Red(P) : Channel == 1 ? Green(P) : Blue(P));
      }
    }
  }
  return W.Bytes;
}

TEST(WrittenFixture, WavefrontRlaAndRpf) {
  EXPECT_TRUE(SamePixels(Decode(MakeRla(), "rla"), MakeSource(TSource::Colour)));
  EXPECT_TRUE(SamePixels(Decode(MakeRla(), "rpf"), MakeSource(TSource::Colour)));
}

// The library scrambles the rows of RLA pictures taller than wide; such a
// picture must fail rather than show scrambled.
TEST(WrittenFixture, TallRlaIsRefusedNotScrambled) { EXPECT_THROW(Decode(MakeRla(3, 9), "rla"), EPictureError); }

// --- Photo CD .pcd -----------------------------------------------------------

// "PCD_IPI" at 800h; the 768 x 512 base image at 30000h as pairs of luma rows
// followed by the two half-size chroma rows they share. Luma differs by
// quadrant; chroma is neutral (156, 137), so every quadrant is a grey.
constexpr std::array<uint8_t, 4> kPcdLuma = {40, 90, 140, 190};  // top left, top right, bottom left, bottom right
int PcdQuadrant(int32_t X, int32_t Y) { return (Y >= 256 ? 2 : 0) + (X >= 384 ? 1 : 0); }

TBytes MakePhotoCd() {
  TByteWriter W;
  W.PadTo(0x800).Text("PCD_IPI").PadTo(0x30000);
  for (int32_t Y = 0; Y < 512; Y += 2) {
    for (int32_t Row = Y; Row < Y + 2; ++Row)
      for (int32_t X = 0; X < 768; ++X) W.U8(kPcdLuma[PcdQuadrant(X, Row)]);
    W.Bytes.insert(W.Bytes.end(), 384, 156);
    W.Bytes.insert(W.Bytes.end(), 384, 137);
  }
  return W.Bytes;
}

TEST(WrittenFixture, PhotoCdBaseImage) {
  const TBitmap Picture = Decode(MakePhotoCd(), "pcd");
  ASSERT_EQ(Picture.Width(), 768);
  ASSERT_EQ(Picture.Height(), 512);
  // Each quadrant is one grey, brighter with more luma, and the edges between
  // quadrants fall exactly where the luma changes.
  std::array<TPixel, 4> Quadrant{};
  for (int Q = 0; Q < 4; ++Q) Quadrant[Q] = Picture.Pixel(Q % 2 == 0 ? 100 : 600, Q < 2 ? 100 : 400);
  for (int Q = 0; Q < 4; ++Q) {
    EXPECT_NEAR(Red(Quadrant[Q]), Green(Quadrant[Q]), 6) << Q;
    EXPECT_NEAR(Blue(Quadrant[Q]), Green(Quadrant[Q]), 6) << Q;
    if (Q > 0) {
      EXPECT_GT(Green(Quadrant[Q]), Green(Quadrant[Q - 1]) + 20) << Q;
    }
  }
  for (int32_t Y = 0; Y < 512; Y += 7)
    for (int32_t X = 0; X < 768; X += 5) ASSERT_EQ(Picture.Pixel(X, Y), Quadrant[PcdQuadrant(X, Y)]) << X << ", " << Y;
  for (int32_t Y : {255, 256})
    for (int32_t X : {383, 384}) EXPECT_EQ(Picture.Pixel(X, Y), Quadrant[PcdQuadrant(X, Y)]) << X << ", " << Y;
}

// --- DOS-binary EPS with a TIFF preview --------------------------------------

TBytes MakeDosEps(const TBytes& Tiff) {
  const std::string PostScript = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 7 5\nshowpage\n";
  TByteWriter W;
  W.U8(0xC5).U8(0xD0).U8(0xD3).U8(0xC6);
  W.U32LE(30).U32LE(static_cast<uint32_t>(PostScript.size()));
  W.U32LE(0).U32LE(0);
  W.U32LE(30 + static_cast<uint32_t>(PostScript.size())).U32LE(static_cast<uint32_t>(Tiff.size()));
  W.U16LE(0xFFFF).Text(PostScript).Append(Tiff);
  return W.Bytes;
}

TEST(WrittenFixture, EpsShowsItsTiffPreview) {
  TScratchFolder Folder;
  WritePnm(Folder / "colour.ppm", MakeSource(TSource::Colour), TSource::Colour);
  ASSERT_TRUE(Folder.Run("pnmtotiff -truecolor colour.ppm > preview.tiff")) << Folder.CommandLog();
  const TBytes Eps = MakeDosEps(ReadBytes(Folder / "preview.tiff"));
  EXPECT_TRUE(SamePixels(Decode(Eps, "eps"), MakeSource(TSource::Colour)));
}

TEST(WrittenFixture, EpsWithoutUsablePreviewFails) {
  TBytes NoPreview = MakeDosEps({});
  TBytes PreviewPastEnd = MakeDosEps(TBytes(16, 0));
  PreviewPastEnd[24] = 0xFF;  // TIFF length
  const std::string Text = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 7 5\nshowpage\n";
  const TBytes PlainPostScript(Text.begin(), Text.end());
  for (const TBytes& Bytes : {NoPreview, PreviewPastEnd, PlainPostScript})
    EXPECT_THROW(Decode(Bytes, "eps"), EPictureError);
}

// --- Windows metafile .wmf and enhanced metafile .emf ------------------------

// A placeable WMF (inch = 96 units) whose left half is a red rectangle and
// right half a blue one, both without outline.
TBytes MakeWmf(int Width, int Height) {
  TByteWriter Records;
  auto Record = [&Records](unsigned Function, std::initializer_list<unsigned> Words) {
    Records.U32LE(3 + static_cast<uint32_t>(Words.size())).U16LE(Function);
    for (unsigned Word : Words) Records.U16LE(Word);
  };
  Record(0x020B, {0, 0});                                                         // SETWINDOWORG y, x
  Record(0x020C, {static_cast<unsigned>(Height), static_cast<unsigned>(Width)});  // SETWINDOWEXT
  Record(0x02FA, {5, 0, 0, 0, 0});         // CREATEPENINDIRECT null pen -> object 0
  Record(0x012D, {0});                     // SELECTOBJECT
  Record(0x02FC, {0, 0x00FF, 0x0000, 0});  // CREATEBRUSHINDIRECT red -> object 1
  Record(0x012D, {1});
  Record(0x041B, {static_cast<unsigned>(Height), static_cast<unsigned>(Width / 2), 0, 0});  // RECTANGLE b, r, t, l
  Record(0x02FC, {0, 0x0000, 0x00FF, 0});                                                   // blue -> object 2
  Record(0x012D, {2});
  Record(0x041B, {static_cast<unsigned>(Height), static_cast<unsigned>(Width), 0, static_cast<unsigned>(Width / 2)});
  Record(0x0000, {});  // EOF

  TByteWriter W;
  W.U32LE(0x9AC6CDD7).U16LE(0).U16LE(0).U16LE(0).U16LE(Width).U16LE(Height).U16LE(96).U32LE(0);
  unsigned Checksum = 0;
  for (size_t I = 0; I < W.Size(); I += 2) Checksum ^= W.Bytes[I] | W.Bytes[I + 1] << 8;
  W.U16LE(Checksum);
  const uint32_t Words = 9 + static_cast<uint32_t>(Records.Size() / 2);
  W.U16LE(1).U16LE(9).U16LE(0x0300).U32LE(Words).U16LE(3).U32LE(8).U16LE(0);
  return W.Append(Records.Bytes).Bytes;
}

// The left and right quarters of a picture drawn from MakeWmf / MakeEmf.
void ExpectRedLeftBlueRight(const TBitmap& Picture) {
  ASSERT_FALSE(Picture.Empty());
  const int32_t Y = Picture.Height() / 2;
  const TPixel Left = Picture.Pixel(Picture.Width() / 4, Y);
  const TPixel Right = Picture.Pixel(Picture.Width() * 3 / 4, Y);
  EXPECT_EQ(Left, 0xFF0000u) << std::hex << Left;
  EXPECT_EQ(Right, 0x0000FFu) << std::hex << Right;
}

TEST(WrittenFixture, WindowsMetafile) { ExpectRedLeftBlueRight(Decode(MakeWmf(96, 48), "wmf")); }

// An EMF of Width x Height device pixels: a header, red and blue rectangles
// with a null pen, optionally a line of text, and the end record.
TBytes MakeEmf(int Width, int Height, bool WithText) {
  TByteWriter Records;
  int Count = 0;
  auto Record = [&](uint32_t Type, const TBytes& Payload) {
    Records.U32LE(Type).U32LE(8 + static_cast<uint32_t>(Payload.size())).Append(Payload);
    ++Count;
  };
  auto Words = [](std::initializer_list<uint32_t> Values) {
    TByteWriter P;
    for (uint32_t V : Values) P.U32LE(V);
    return P.Bytes;
  };
  const auto W = static_cast<uint32_t>(Width), H = static_cast<uint32_t>(Height);
  Record(38, Words({1, 5, 0, 0, 0}));        // CREATEPEN 1: null
  Record(37, Words({1}));                    // SELECTOBJECT
  Record(39, Words({2, 0, 0x000000FF, 0}));  // CREATEBRUSHINDIRECT 2: solid red (COLORREF 00BBGGRR)
  Record(37, Words({2}));
  Record(43, Words({0, 0, W / 2, H}));       // RECTANGLE
  Record(39, Words({3, 0, 0x00FF0000, 0}));  // 3: solid blue
  Record(37, Words({3}));
  Record(43, Words({W / 2, 0, W, H}));
  if (WithText) {
    // EXTTEXTOUTW: bounds, graphics mode, scales, then the text at 76 bytes
    // into the record and its advances after it.
    TByteWriter P;
    P.U32LE(0).U32LE(0).U32LE(W).U32LE(H).U32LE(1).U32LE(0x3F800000).U32LE(0x3F800000);
    P.U32LE(2).U32LE(H / 2).U32LE(2).U32LE(76).U32LE(0).Zeros(16).U32LE(80);
    P.U16LE('H').U16LE('i').U32LE(8).U32LE(8);
    Record(84, P.Bytes);
  }
  Record(14, Words({0, 16, 20}));  // EOF

  TByteWriter File;
  File.U32LE(1).U32LE(88);
  File.U32LE(0).U32LE(0).U32LE(W - 1).U32LE(H - 1);                  // bounds, inclusive
  File.U32LE(0).U32LE(0).U32LE(W * 2540 / 96).U32LE(H * 2540 / 96);  // frame, 0.01 mm
  File.U32LE(0x464D4520).U32LE(0x10000).U32LE(88 + static_cast<uint32_t>(Records.Size()));
  File.U32LE(static_cast<uint32_t>(Count + 1)).U16LE(4).U16LE(0).U32LE(0).U32LE(0).U32LE(0);
  File.U32LE(1024).U32LE(768).U32LE(270).U32LE(203);
  return File.Append(Records.Bytes).Bytes;
}

TEST(WrittenFixture, EnhancedMetafileAtItsBoundsSize) {
  const TBitmap Picture = Decode(MakeEmf(40, 30, false), "emf");
  EXPECT_EQ(Picture.Width(), 40);
  EXPECT_EQ(Picture.Height(), 30);
  ExpectRedLeftBlueRight(Picture);
}

// These tests run without a QGuiApplication, where Qt cannot draw text: the
// text is left out and the rest is drawn.
TEST(WrittenFixture, EnhancedMetafileWithTextOutsideAGuiApplication) {
  ExpectRedLeftBlueRight(Decode(MakeEmf(40, 30, true), "emf"));
}

// The EMF converter and GraphicsMagick's WMF coder bring libraries that
// export a function of the same name; both kinds must still work in one
// process, in either order.
TEST(WrittenFixture, MetafilesOfBothKindsInOneProcess) {
  ExpectRedLeftBlueRight(Decode(MakeWmf(96, 48), "wmf"));
  ExpectRedLeftBlueRight(Decode(MakeEmf(40, 30, false), "emf"));
  ExpectRedLeftBlueRight(Decode(MakeWmf(96, 48), "wmf"));
}

TEST(WrittenFixture, EnhancedMetafileDamageFailsCleanly) {
  TBytes NoSignature = MakeEmf(40, 30, false);
  NoSignature[40] = 0;
  TBytes EmptyBounds = MakeEmf(40, 30, false);
  EmptyBounds[16] = 0xFF;  // right = -1
  EmptyBounds[17] = EmptyBounds[18] = EmptyBounds[19] = 0xFF;
  TBytes HugeBounds = MakeEmf(40, 30, false);
  HugeBounds[19] = 0x40;  // right = 1 G
  for (const TBytes& Bytes : {NoSignature, EmptyBounds, HugeBounds}) EXPECT_THROW(Decode(Bytes, "emf"), EPictureError);
}

}  // namespace
}  // namespace kinora::test
