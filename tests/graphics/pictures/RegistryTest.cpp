// The extension registry: which names reach which decoder, and what happens
// to files that do not belong to the format their name gives.

#include <gtest/gtest.h>
#include <magick/api.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "PictureFixtures.h"
#include "graphics/pictures/MagickDecoder.h"
#include "graphics/pictures/Picture.h"
#include "support/SpecialFiles.h"

namespace kinora::test {
namespace {

TEST(Registry, ListsExactlyTheShowsExtensions) {
  const std::set<std::string> Expected = {
      "bmp", "ico", "rle",  "dib", "wmf", "emf", "jfif", "jpg", "jpe", "jpeg", "gif", "win", "vst",  "vda",
      "tga", "icb", "tiff", "tif", "fax", "eps", "pcx",  "pcc", "scr", "rpf",  "rla", "sgi", "rgba", "rgb",
      "bw",  "psd", "pdd",  "ppm", "pgm", "pbm", "cel",  "pic", "pcd", "cut",  "psp", "png", "pho"};
  const std::vector<std::string> Listed = RegisteredExtensions();
  EXPECT_EQ(std::set<std::string>(Listed.begin(), Listed.end()), Expected);
  EXPECT_EQ(Listed.size(), Expected.size()) << "an extension is listed twice";
}

TEST(Registry, ExtensionsMatchWithoutCaseWithOrWithoutDot) {
  const struct {
    const char* Extension;
    bool Registered;
  } Cases[] = {{"png", true},   {".png", true},  {"PNG", true},   {".JpEg", true}, {"Rgba", true},
               {"", false},     {".", false},    {"xyz", false},  {"pn", false},   {"pngx", false},
               {" png", false}, {"png.", false}, {"..png", false}};
  for (const auto& Case : Cases) EXPECT_EQ(IsRegisteredExtension(Case.Extension), Case.Registered) << Case.Extension;
}

// A FIFO would block the open for good and /dev/zero never ends: a name
// with a picture's extension on anything but a regular file fails at once.
TEST(Registry, SpecialFilesFailAtOnce) {
  TScratchFolder Folder;
  const TWatchdog Watchdog;
  for (const std::string& Name : SpecialFiles(Folder, ".png")) {
    TBitmap Picture;
    EXPECT_THROW(LoadPicture(Name, Picture), EPictureError) << Name;
  }
}

class RegistryFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    WritePnm(Folder / "colour.ppm", MakeSource(TSource::Colour), TSource::Colour);
    ASSERT_TRUE(Folder.Run("pnmtopng colour.ppm > picture.png && ppmtotga -rgb colour.ppm > picture.tga"))
        << Folder.CommandLog();
  }
  TScratchFolder Folder;
};

TEST_F(RegistryFiles, UpperCaseExtensionsPickTheSameDecoder) {
  std::filesystem::copy_file(Folder / "picture.png", Folder / "UPPER.PNG");
  std::filesystem::copy_file(Folder / "picture.tga", Folder / "Mixed.Tga");
  for (const char* Name : {"UPPER.PNG", "Mixed.Tga"}) {
    TBitmap Picture;
    LoadPicture(Folder / Name, Picture);
    EXPECT_TRUE(SamePixels(Picture, MakeSource(TSource::Colour))) << Name;
  }
  TBitmap FromMemory;
  LoadPictureFromMemory(ReadBytes(Folder / "picture.png"), ".PNG", FromMemory);
  EXPECT_TRUE(SamePixels(FromMemory, MakeSource(TSource::Colour)));
}

// A good PNG under a name with no decoder is refused, not sniffed.
TEST_F(RegistryFiles, UnknownOrMissingExtensionsFail) {
  for (const char* Name : {"picture.xyz", "picture", "picture.png.bak", "picture.jpg~"}) {
    std::filesystem::copy_file(Folder / "picture.png", Folder / Name);
    TBitmap Picture;
    EXPECT_THROW(LoadPicture(Folder / Name, Picture), EPictureError) << Name;
  }
  TBitmap Picture;
  EXPECT_THROW(LoadPictureFromMemory(ReadBytes(Folder / "picture.png"), "xyz", Picture), EPictureError);
}

TEST_F(RegistryFiles, MissingFileFails) {
  TBitmap Picture;
  EXPECT_THROW(LoadPicture(Folder / "absent.png", Picture), EPictureError);
}

// A picture under another format's extension reaches that format's decoder
// only, and fails there.
TEST_F(RegistryFiles, ContentOfAnotherFormatIsNotSniffed) {
  std::filesystem::copy_file(Folder / "picture.png", Folder / "picture.gif");
  std::filesystem::copy_file(Folder / "picture.tga", Folder / "picture.bmp");
  for (const char* Name : {"picture.gif", "picture.bmp"}) {
    TBitmap Picture;
    EXPECT_THROW(LoadPicture(Folder / Name, Picture), EPictureError) << Name;
  }
}

// A stand-in "gs" first on PATH leaves a mark when anything runs it, as
// GraphicsMagick would for PostScript it recognised by content.
class PostScriptTrap : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(
        Folder.Run("mkdir bin && printf '#!/bin/sh\\ntouch \"%s/ran\"\\nexit 1\\n' \"$PWD\" > bin/gs && "
                   "chmod +x bin/gs"))
        << Folder.CommandLog();
    const char* Path = std::getenv("PATH");
    FOldPath = Path != nullptr ? Path : "";
    ::setenv("PATH", (Folder / "bin" + ":" + FOldPath).c_str(), 1);
    const std::string PostScript =
        "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 10 10\n0 0 moveto 10 10 lineto stroke\nshowpage\n";
    FPostScript.assign(PostScript.begin(), PostScript.end());
  }
  void TearDown() override { ::setenv("PATH", FOldPath.c_str(), 1); }
  bool SomethingRan() const { return std::filesystem::exists(Folder / "ran"); }

  TScratchFolder Folder;
  TBytes FPostScript;

 private:
  std::string FOldPath;
};

TEST_F(PostScriptTrap, PostScriptNamedPngFailsWithoutRunningAnything) {
  WriteBytes(Folder / "x.png", FPostScript);
  TBitmap Picture;
  EXPECT_THROW(LoadPicture(Folder / "x.png", Picture), EPictureError);
  EXPECT_FALSE(SomethingRan());
}

// Whatever each decoder makes of PostScript, it never hands it on.
TEST_F(PostScriptTrap, NoExtensionRunsAnInterpreter) {
  for (const std::string& Extension : RegisteredExtensions()) {
    const std::string Name = Folder / ("x." + Extension);
    WriteBytes(Name, FPostScript);
    TBitmap Picture;
    try {
      LoadPicture(Name, Picture);
    } catch (const EPictureError&) {
    }
    EXPECT_FALSE(SomethingRan()) << Extension;
  }
}

// Even a coder that does use an external program (GraphicsMagick's own
// PostScript coder, which no row names) is refused one.
TEST_F(PostScriptTrap, GraphicsMagickMayNotRunPrograms) {
  TBitmap Picture;
  EXPECT_THROW(DecodeWithMagick(FPostScript, {.Coder = "PS"}, Picture), EPictureError);
  EXPECT_FALSE(SomethingRan());

  EnsureMagickReady();
  ExceptionInfo Exception;
  GetExceptionInfo(&Exception);
  EXPECT_EQ(MagickConfirmAccess(FileExecuteConfirmAccessMode, "gs", &Exception), static_cast<unsigned>(MagickFail));
  EXPECT_EQ(MagickConfirmAccess(URLGetHTTPConfirmAccessMode, "http://127.0.0.1/", &Exception),
            static_cast<unsigned>(MagickFail));
  DestroyExceptionInfo(&Exception);
}

struct TTruncation {
  const char* Extension;
  const char* Command;  // writes out.<extension> from colour.ppm
};

// clang-format off
const TTruncation kTruncations[] = {
    {"png", "pnmtopng colour.ppm > out.png"},
    {"gif", "pamtogif colour.ppm > out.gif"},
    {"bmp", "ppmtobmp -bpp 24 colour.ppm > out.bmp"},
    {"tif", "pnmtotiff -truecolor colour.ppm > out.tif"},
    {"pcx", "ppmtopcx -24bit colour.ppm > out.pcx"},
    {"sgi", "pnmtosgi colour.ppm > out.sgi"},
    {"tga", "pamtotga -rgb -norle colour.ppm > out.tga"},
    {"ppm", "cp colour.ppm out.ppm"},
    {"ico", "pamtowinicon colour.ppm > out.ico"},
};
// clang-format on

// The first half of a file fails with EPictureError, never a crash or a
// picture padded with made-up pixels.
TEST(Truncation, HalfAFileFailsCleanly) {
  TScratchFolder Folder;
  WritePnm(Folder / "colour.ppm", MakeSource(TSource::Colour, 40, 30), TSource::Colour);
  for (const TTruncation& Row : kTruncations) {
    ASSERT_TRUE(Folder.Run(Row.Command)) << Row.Command << "\n" << Folder.CommandLog();
    TBytes Bytes = ReadBytes(Folder / (std::string("out.") + Row.Extension));
    Bytes.resize(Bytes.size() / 2);
    TBitmap Picture;
    EXPECT_THROW(LoadPictureFromMemory(Bytes, Row.Extension, Picture), EPictureError) << Row.Extension;
  }
}

TEST(Truncation, EmptyFilesFailForEveryExtension) {
  for (const std::string& Extension : RegisteredExtensions()) {
    if (Extension == "pho") continue;  // shorter than its length field: checked with PHO
    TBitmap Picture;
    EXPECT_THROW(LoadPictureFromMemory({}, Extension, Picture), EPictureError) << Extension;
  }
}

}  // namespace
}  // namespace kinora::test
