// PHO files (our wrapper around one JPEG) and the JPEG extensions, through
// the registry. JPEG is lossy: the source comes back within a small
// tolerance at quality 100 without chroma subsampling.

#include <gtest/gtest.h>

#include <climits>

#include "PictureFixtures.h"
#include "graphics/pictures/Jpeg.h"
#include "graphics/pictures/Picture.h"

namespace kinora::test {
namespace {

constexpr int kJpegTolerance = 4;

TBytes MakeJpeg(TScratchFolder& Folder) {
  WritePnm(Folder / "colour.ppm", MakeSource(TSource::Colour), TSource::Colour);
  if (!Folder.Run("pnmtojpeg --quality=100 --sample=1x1 colour.ppm > colour.jpg")) return {};
  return ReadBytes(Folder / "colour.jpg");
}

// 8 header bytes we never read, the length N, then N bytes, then Trailer.
TBytes MakePho(const TBytes& Jpeg, int32_t Length, const TBytes& Trailer = {}) {
  TByteWriter W;
  W.Text("KNRAPHO1").U32LE(static_cast<uint32_t>(Length)).Append(Jpeg).Append(Trailer);
  return W.Bytes;
}

TEST(JpegExtensions, EveryJpegExtensionDecodesTheFile) {
  TScratchFolder Folder;
  const TBytes Jpeg = MakeJpeg(Folder);
  ASSERT_FALSE(Jpeg.empty()) << Folder.CommandLog();
  for (const char* Extension : {"jpg", "jpeg", "jpe", "jfif"}) {
    const std::string Name = Folder / (std::string("photo.") + Extension);
    WriteBytes(Name, Jpeg);
    TBitmap Picture;
    LoadPicture(Name, Picture);
    EXPECT_TRUE(SamePixels(Picture, MakeSource(TSource::Colour), kJpegTolerance)) << Extension;
  }
}

TEST(Pho, DecodesTheJpegInsideAndIgnoresWhatFollows) {
  TScratchFolder Folder;
  const TBytes Jpeg = MakeJpeg(Folder);
  ASSERT_FALSE(Jpeg.empty()) << Folder.CommandLog();
  TBitmap Direct;
  DecodeJpeg(Jpeg, Direct);

  const auto Length = static_cast<int32_t>(Jpeg.size());
  for (const TBytes& Pho : {MakePho(Jpeg, Length), MakePho(Jpeg, Length, TBytes(100, 0xAB))}) {
    WriteBytes(Folder / "photo.pho", Pho);
    TBitmap Picture;
    LoadPicture(Folder / "photo.pho", Picture);
    EXPECT_TRUE(SamePixels(Picture, Direct));
    EXPECT_TRUE(SamePixels(Picture, MakeSource(TSource::Colour), kJpegTolerance));
  }
}

// A length of zero or below is an empty picture by design, not an error,
// and replaces whatever the bitmap held.
TEST(Pho, LengthZeroOrNegativeIsAnEmptyPicture) {
  for (int32_t Length : {0, -1, INT_MIN}) {
    TBitmap Picture(3, 3);
    ASSERT_NO_THROW(LoadPictureFromMemory(MakePho({}, Length), "pho", Picture)) << Length;
    EXPECT_EQ(Picture.Width(), 0) << Length;
    EXPECT_EQ(Picture.Height(), 0) << Length;
  }
}

TEST(Pho, FileShorterThanItsLengthFails) {
  TScratchFolder Folder;
  const TBytes Jpeg = MakeJpeg(Folder);
  ASSERT_FALSE(Jpeg.empty()) << Folder.CommandLog();
  TBytes CutShort = MakePho(Jpeg, static_cast<int32_t>(Jpeg.size()));
  CutShort.pop_back();
  const TBytes Cases[] = {{}, TBytes(11, 0), MakePho({}, 1), MakePho(Jpeg, INT_MAX), CutShort};
  for (const TBytes& Bytes : Cases) {
    TBitmap Picture;
    EXPECT_THROW(LoadPictureFromMemory(Bytes, "pho", Picture), EPictureError) << Bytes.size();
  }
}

}  // namespace
}  // namespace kinora::test
