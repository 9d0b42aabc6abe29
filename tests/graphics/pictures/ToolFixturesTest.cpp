// Pictures made by independent tools (netpbm, ffmpeg, GraphicsMagick's gm)
// from the known source pictures, read back through LoadPicture and compared
// pixel by pixel. One row per extension, with the tool that wrote it.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "PictureFixtures.h"
#include "graphics/pictures/Picture.h"

namespace kinora::test {
namespace {

struct TToolFixture {
  const char* Label;
  const char* FileName;  // what the tool writes; its extension picks the decoder
  const char* Command;   // run in the scratch folder beside colour.ppm, grey.pgm and mono.pbm
  TSource Source;
  int Tolerance;
};

void PrintTo(const TToolFixture& Row, std::ostream* Out) { *Out << Row.Label; }

constexpr const char* kFfmpeg = "ffmpeg -nostdin -loglevel error -y";

// clang-format off
const TToolFixture kToolFixtures[] = {
    {"bmp, 8-bit palette (ppmtobmp)", "out.bmp", "ppmtobmp colour.ppm > out.bmp", TSource::Colour, 0},
    {"dib, 24-bit (ffmpeg)", "out.dib", "{ffmpeg} -i colour.ppm -c:v bmp -f image2 out.dib", TSource::Colour, 0},
    {"ico (pamtowinicon)", "out.ico", "pamtowinicon colour.ppm > out.ico", TSource::Colour, 0},
    {"gif (pamtogif)", "out.gif", "pamtogif colour.ppm > out.gif", TSource::Colour, 0},
    {"tga, run-length (ffmpeg)", "out.tga", "{ffmpeg} -i colour.ppm -c:v targa -f image2 out.tga", TSource::Colour, 0},
    {"win, run-length RGB (pamtotga)", "out.win", "pamtotga -rgb colour.ppm > out.win", TSource::Colour, 0},
    {"vst, plain RGB (pamtotga)", "out.vst", "pamtotga -rgb -norle colour.ppm > out.vst", TSource::Colour, 0},
    {"vda, colour-mapped (pamtotga)", "out.vda", "pamtotga -cmap colour.ppm > out.vda", TSource::Colour, 0},
    {"icb (gm convert)", "out.icb", "gm convert colour.ppm TGA:out.icb", TSource::Colour, 0},
    {"tiff, palette (pnmtotiff)", "out.tiff", "pnmtotiff colour.ppm > out.tiff", TSource::Colour, 0},
    {"tif, PackBits RGB (ffmpeg)", "out.tif", "{ffmpeg} -i colour.ppm -c:v tiff -f image2 out.tif", TSource::Colour, 0},
    {"fax, TIFF class F group 4 (pnmtotiff)", "out.fax", "pnmtotiff -g4 mono.pbm > out.fax", TSource::Mono, 0},
    {"fax, TIFF class F group 3 (pnmtotiff)", "out.fax", "pnmtotiff -g3 mono.pbm > out.fax", TSource::Mono, 0},
    {"pcx, 8-bit palette (ppmtopcx)", "out.pcx", "ppmtopcx colour.ppm > out.pcx", TSource::Colour, 0},
    {"pcc, 24-bit planes (ppmtopcx)", "out.pcc", "ppmtopcx -24bit colour.ppm > out.pcc", TSource::Colour, 0},
    {"scr (ffmpeg)", "out.scr", "{ffmpeg} -i colour.ppm -c:v pcx -f image2 out.scr", TSource::Colour, 0},
    {"sgi, run-length (pnmtosgi)", "out.sgi", "pnmtosgi colour.ppm > out.sgi", TSource::Colour, 0},
    {"rgb, verbatim (pnmtosgi)", "out.rgb", "pnmtosgi -verbatim colour.ppm > out.rgb", TSource::Colour, 0},
    {"rgba, verbatim (ffmpeg)", "out.rgba", "{ffmpeg} -i colour.ppm -c:v sgi -rle 0 -f image2 out.rgba", TSource::Colour, 0},
    {"bw, grey (pnmtosgi)", "out.bw", "pnmtosgi grey.pgm > out.bw", TSource::Grey, 0},
    {"ppm, plain text (pnmtoplainpnm)", "out.ppm", "pnmtoplainpnm colour.ppm > out.ppm", TSource::Colour, 0},
    {"pgm, plain text (pnmtoplainpnm)", "out.pgm", "pnmtoplainpnm grey.pgm > out.pgm", TSource::Grey, 0},
    {"pbm, plain text (pnmtoplainpnm)", "out.pbm", "pnmtoplainpnm mono.pbm > out.pbm", TSource::Mono, 0},
    {"png, palette (pnmtopng)", "out.png", "pnmtopng colour.ppm > out.png", TSource::Colour, 0},
    {"png, RGB (ffmpeg)", "out.png", "{ffmpeg} -i colour.ppm -c:v png -f image2 out.png", TSource::Colour, 0},
};
// clang-format on

std::string Expand(std::string Command) {
  const std::string Token = "{ffmpeg}";
  if (auto At = Command.find(Token); At != std::string::npos) Command.replace(At, Token.size(), kFfmpeg);
  return Command;
}

// Writes the sources into Folder and runs Row's tool on them.
::testing::AssertionResult MakeFixture(const TScratchFolder& Folder, const TToolFixture& Row) {
  WritePnm(Folder / "colour.ppm", MakeSource(TSource::Colour), TSource::Colour);
  WritePnm(Folder / "grey.pgm", MakeSource(TSource::Grey), TSource::Grey);
  WritePnm(Folder / "mono.pbm", MakeSource(TSource::Mono), TSource::Mono);
  if (Folder.Run(Expand(Row.Command))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Row.Command << "\n" << Folder.CommandLog();
}

class ToolFixtureTest : public ::testing::TestWithParam<TToolFixture> {};

TEST_P(ToolFixtureTest, DecodesToTheSourcePixels) {
  const TToolFixture& Row = GetParam();
  TScratchFolder Folder;
  ASSERT_TRUE(MakeFixture(Folder, Row));

  TBitmap Picture;
  LoadPicture(Folder / Row.FileName, Picture);
  EXPECT_TRUE(SamePixels(Picture, MakeSource(Row.Source), Row.Tolerance)) << Row.Label;
}

// Embedded pictures come without a name: the same bytes decode by their
// signature to the same pixels. Targa has no signature and is never guessed.
TEST_P(ToolFixtureTest, DecodesByItsSignatureToo) {
  const TToolFixture& Row = GetParam();
  TScratchFolder Folder;
  ASSERT_TRUE(MakeFixture(Folder, Row));

  const TBytes Bytes = ReadBytes(Folder / Row.FileName);
  const std::string Extension = std::filesystem::path(Row.FileName).extension().string().substr(1);
  const std::set<std::string> Targa = {"tga", "win", "vst", "vda", "icb"};
  if (Targa.count(Extension) != 0) {
    EXPECT_EQ(SniffPictureExtension(Bytes), "") << Row.Label;
    return;
  }
  EXPECT_NE(SniffPictureExtension(Bytes), "") << Row.Label;
  TBitmap Picture;
  LoadPictureBySignature(Bytes, Picture);
  EXPECT_TRUE(SamePixels(Picture, MakeSource(Row.Source), Row.Tolerance)) << Row.Label;
}

INSTANTIATE_TEST_SUITE_P(Formats, ToolFixtureTest, ::testing::ValuesIn(kToolFixtures),
                         [](const auto& Info) { return "Row" + std::to_string(Info.index); });

// Raw Group 3 data has no header; its lines are the standard fax width.
TEST(RawFax, Group3LinesAre1728PixelsWide) {
  TScratchFolder Folder;
  const TBitmap Page = MakeSource(TSource::Mono, 1728, 9);
  WritePnm(Folder / "page.pbm", Page, TSource::Mono);
  ASSERT_TRUE(Folder.Run("pbmtog3 page.pbm > page.fax")) << Folder.CommandLog();

  TBitmap Picture;
  LoadPicture(Folder / "page.fax", Picture);
  EXPECT_TRUE(SamePixels(Picture, Page));
}

// An icon holds one picture at several sizes; the largest is shown.
TEST(Icon, TheLargestOfSeveralSizesIsShown) {
  TScratchFolder Folder;
  WritePnm(Folder / "colour.ppm", MakeSource(TSource::Colour), TSource::Colour);
  ASSERT_TRUE(
      Folder.Run("ppmmake rgb:ff/00/00 3 3 > small.ppm && ppmmake rgb:00/ff/00 4 4 > middle.ppm && "
                 "cat small.ppm colour.ppm middle.ppm | pamtowinicon > sizes.ico"))
      << Folder.CommandLog();

  TBitmap Picture;
  LoadPicture(Folder / "sizes.ico", Picture);
  EXPECT_TRUE(SamePixels(Picture, MakeSource(TSource::Colour)));
}

// A picture whose size is not a multiple of anything convenient, through
// coders that pad rows, so row strides are exercised beyond 7 x 5.
TEST(OddSizes, WideAndTallPicturesKeepTheirRows) {
  TScratchFolder Folder;
  for (auto [Width, Height] : {std::pair{33, 3}, std::pair{3, 29}}) {
    const TBitmap Source = MakeSource(TSource::Colour, Width, Height);
    WritePnm(Folder / "odd.ppm", Source, TSource::Colour);
    ASSERT_TRUE(Folder.Run("ppmtobmp -bpp 24 odd.ppm > odd.bmp && pnmtosgi odd.ppm > odd.sgi")) << Folder.CommandLog();
    for (const char* Name : {"odd.bmp", "odd.sgi"}) {
      TBitmap Picture;
      LoadPicture(Folder / Name, Picture);
      EXPECT_TRUE(SamePixels(Picture, Source)) << Name << " " << Width << "x" << Height;
    }
  }
}

}  // namespace
}  // namespace kinora::test
