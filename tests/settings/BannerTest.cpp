// The settings dialog's banner: from a stretch of the package file, from a
// file beside the program, and nothing (quietly) when it cannot be read.

#include "settings/Banner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QImage>

#include "package/PackageFormat.h"
#include "package/ScreenSaverFile.h"
#include "support/Files.h"
#include "support/ScratchFolder.h"

namespace kinora {
namespace {

using test::TScratchFolder;

// A 6 x 3 picture with a different colour in every corner, so a picture
// read flipped or mirrored shows.
QImage Corners() {
  QImage Image(6, 3, QImage::Format_RGB32);
  Image.fill(QColor(10, 20, 30));
  Image.setPixel(0, 0, qRgb(255, 0, 0));
  Image.setPixel(5, 0, qRgb(0, 255, 0));
  Image.setPixel(0, 2, qRgb(0, 0, 255));
  Image.setPixel(5, 2, qRgb(255, 255, 0));
  return Image;
}

std::vector<uint8_t> Encoded(const QImage& Image, const char* Format) {
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(Image.save(&Buffer, Format));
  return {Bytes.begin(), Bytes.end()};
}

void ExpectCorners(const QImage& Banner) {
  ASSERT_FALSE(Banner.isNull());
  ASSERT_EQ(Banner.size(), QSize(6, 3));
  EXPECT_EQ(Banner.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(Banner.pixel(5, 0), qRgb(0, 255, 0));
  EXPECT_EQ(Banner.pixel(0, 2), qRgb(0, 0, 255));
  EXPECT_EQ(Banner.pixel(5, 2), qRgb(255, 255, 0));
  EXPECT_EQ(Banner.pixel(2, 1), qRgb(10, 20, 30));
}

bool FolderIsEmpty(const std::string& Path) {
  return QDir(QString::fromStdString(Path)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).empty();
}

// A package file with junk before the picture, as media data before a
// banner would lie in a real one.
struct TPackageWithBanner {
  TScratchFolder Dir;
  std::string FileName = Dir / "saver.kpk";
  std::string TempFolder = Dir / "temp";
  std::string ProgramFolder = Dir / "program";
  TSingleFile Package;

  TPackageWithBanner(const std::vector<uint8_t>& Picture, const std::string& StoredName) {
    std::vector<uint8_t> File(100, 0x5A);
    File.insert(File.end(), Picture.begin(), Picture.end());
    File.insert(File.end(), 20, 0xA5);
    test::WriteBytes(FileName, File);
    ::mkdir(TempFolder.c_str(), 0700);
    ::mkdir(ProgramFolder.c_str(), 0755);
    Package.BannerPicture = StoredName;
    Package.BannerPicturePosition = 100;
    Package.BannerPictureSize = static_cast<int32_t>(Picture.size());
  }
  QImage Load() { return LoadBanner(Package, FileName, TempFolder, ProgramFolder); }
};

TEST(Banner, IsReadFromItsStretchOfThePackage) {
  struct TCase {
    const char* Format;
    const char* StoredName;
  };
  for (const TCase& C :
       {TCase{"PNG", "banner.png"}, TCase{"BMP", "banner.bmp"}, TCase{"PNG", "..\\..\\outside\\banner.png"}}) {
    SCOPED_TRACE(C.StoredName);
    TPackageWithBanner P(Encoded(Corners(), C.Format), C.StoredName);
    ExpectCorners(P.Load());
    // The copy is gone at once, and a stored path never left the folder.
    EXPECT_TRUE(FolderIsEmpty(P.TempFolder));
    EXPECT_FALSE(QDir(QString::fromStdString(P.Dir / "outside")).exists());
  }
}

// The open package's own stream serves the stretch even after its file
// name is gone, as for the running program's own file.
TEST(Banner, IsReadThroughTheOpenPackage) {
  TScratchFolder Dir;
  const std::string FileName = Dir / "saver.kpk";
  const std::vector<uint8_t> Picture = Encoded(Corners(), "PNG");
  TSingleFile Writer;
  Writer.BannerPicture = "banner.png";
  Writer.BannerPictureSize = static_cast<int32_t>(Picture.size());
  // The block's size does not depend on the position it stores.
  Writer.BannerPicturePosition =
      static_cast<int32_t>(EncodeSettingsBlock(Writer, Writer.ShowList, Writer.MusicList).size());
  std::vector<uint8_t> File = EncodeSettingsBlock(Writer, Writer.ShowList, Writer.MusicList);
  ASSERT_EQ(File.size(), static_cast<size_t>(Writer.BannerPicturePosition));
  File.insert(File.end(), Picture.begin(), Picture.end());
  test::WriteBytes(FileName, File);

  TSingleFile Package;
  ASSERT_TRUE(Package.OpenFile(FileName, false)) << Package.LastError;
  ASSERT_EQ(Package.BannerPicturePosition, Writer.BannerPicturePosition);
  ASSERT_EQ(::unlink(FileName.c_str()), 0);
  ExpectCorners(LoadBanner(Package, FileName, Dir.Path(), Dir / "program"));
  EXPECT_TRUE(FolderIsEmpty(Dir.Path()));
}

TEST(Banner, ADamagedOrMissingPictureGivesNoneAndLeavesNoFile) {
  struct TCase {
    const char* Name;
    std::vector<uint8_t> Bytes;
    int32_t Position;  // overrides the fixture's when not 100
    int32_t Size;      // the same
    const char* StoredName;
  };
  std::vector<uint8_t> Cut = Encoded(Corners(), "PNG");
  Cut.resize(Cut.size() / 2);
  const TCase Cases[] = {
      {"not a picture", std::vector<uint8_t>(64, 0x33), 100, 64, "banner.png"},
      {"a PNG cut short", Cut, 100, static_cast<int32_t>(Cut.size()), "banner.png"},
      {"a name without a decoder", Encoded(Corners(), "PNG"), 100, 0, "banner.xyz"},
      {"a stretch past the file's end", Encoded(Corners(), "PNG"), 100, 100000, "banner.png"},
      {"a negative position", Encoded(Corners(), "PNG"), -7, 0, "banner.png"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TPackageWithBanner P(C.Bytes, C.StoredName);
    P.Package.BannerPicturePosition = C.Position;
    if (C.Size != 0) P.Package.BannerPictureSize = C.Size;
    EXPECT_TRUE(P.Load().isNull());
    EXPECT_TRUE(FolderIsEmpty(P.TempFolder));
  }
}

TEST(Banner, AnUnreadablePackageFileGivesNone) {
  TPackageWithBanner P(Encoded(Corners(), "PNG"), "banner.png");
  EXPECT_TRUE(LoadBanner(P.Package, P.Dir / "gone.kpk", P.TempFolder, P.ProgramFolder).isNull());
  EXPECT_TRUE(FolderIsEmpty(P.TempFolder));
}

TEST(Banner, AFileBesideTheProgram) {
  struct TCase {
    const char* StoredName;
    const char* WrittenAs;  // inside the program's folder; empty: nothing written
    bool Shown;
  };
  const TCase Cases[] = {
      {"logo.png", "logo.png", true},
      {"pics\\logo.png", "pics/logo.png", true},  // a stored \ is a folder separator
      {"logo.png", "", false},
      {"", "", false},
      {"logo.png", "logo.png-damaged", false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.StoredName) + " / " + C.WrittenAs);
    TPackageWithBanner P({}, C.StoredName);
    P.Package.BannerPicturePosition = kLocationOutsideFile;
    P.Package.BannerPictureSize = 0;
    const std::string Written = C.WrittenAs;
    if (Written == "logo.png-damaged") {
      test::WriteFile(P.ProgramFolder + "/logo.png", "not a picture at all");
    } else if (!Written.empty()) {
      ::mkdir((P.ProgramFolder + "/pics").c_str(), 0755);
      test::WriteBytes(P.ProgramFolder + "/" + Written, Encoded(Corners(), "PNG"));
    }
    const QImage Banner = P.Load();
    if (C.Shown)
      ExpectCorners(Banner);
    else
      EXPECT_TRUE(Banner.isNull());
    EXPECT_TRUE(FolderIsEmpty(P.TempFolder));
  }
}

}  // namespace
}  // namespace kinora
