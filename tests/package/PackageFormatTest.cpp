// Settings blocks decoded from bytes built by hand, encoded back, and
// malformed blocks refused without reading past their end.

#include <gtest/gtest.h>

#include "BlockBuilder.h"
#include "package/PackageFormat.h"

namespace kinora {
namespace {

using test::TBlockBuilder;

TDecodeResult Decode(const std::vector<uint8_t>& Bytes, TDecodedPackage& Out) {
  TSpanSource Source(Bytes);
  return DecodeSettingsBlock(Source, Out, nullptr);
}

std::vector<TBlockBuilder::TItem> SampleShow() {
  return {{1, "Caption one", "clip.avi", ".avi", 100, 20, 640, 480, 7},
          {3, "", "noext", "", -2, 0, 0, 0, 0},
          {2, "c", "dir.x\\movie", "", -5, 1, 2, 3, 4}};
}

TEST(PackageFormat, EncodingsOfSingleValues) {
  EXPECT_EQ(TBlockBuilder().Int(0).Bytes, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(TBlockBuilder().Int(-1).Bytes, (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(TBlockBuilder().Int(15).Bytes, (std::vector<uint8_t>{0xF0, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(TBlockBuilder().Int(0xFFEEFFEE).Bytes, (std::vector<uint8_t>{0x11, 0x00, 0x11, 0x00}));
  EXPECT_EQ(TBlockBuilder().Str("").Bytes, (std::vector<uint8_t>{0, 0, 0, 0}));

  // The writer produces the same encodings: a fresh object's block starts
  // with the signature and the version, and an empty name is four zeros.
  TPackageSettings Defaults;
  TItemList Empty;
  std::vector<uint8_t> Block = EncodeSettingsBlock(Defaults, Empty, Empty);
  std::vector<uint8_t> Head(Block.begin(), Block.begin() + 12);
  EXPECT_EQ(Head, (std::vector<uint8_t>{0x11, 0x00, 0x11, 0x00, 0xFA, 0xFF, 0xFE, 0xFF, 0, 0, 0, 0}));
}

struct TVersionCase {
  uint32_t Version;
  bool HasRow62;
  bool HasRow63;
};

class PackageFormatVersions : public ::testing::TestWithParam<TVersionCase> {};

TEST_P(PackageFormatVersions, ReadsEveryFieldFromItsPlace) {
  const TVersionCase C = GetParam();
  // Character set and style carry stray high bits that are not held.
  std::vector<uint8_t> Bytes =
      TBlockBuilder::Package(C.Version, SampleShow(), {{4, "m", "song.mp3", ".mp3"}}, {5, 127, 300}, 0x1A2, 0xF5).Bytes;
  TDecodedPackage Out;
  Out.Settings.Row62 = 0xAA;  // fields the version does not store keep their values
  Out.Settings.Row63 = "kept";
  ASSERT_TRUE(Decode(Bytes, Out).Ok());
  const TPackageSettings& S = Out.Settings;
  EXPECT_EQ(S.Version, C.Version);
  EXPECT_EQ(S.ScreenSaverName, "Name");
  EXPECT_EQ(S.EMail, "a@b.test");
  EXPECT_EQ(S.DisableMouse, 8);
  EXPECT_EQ(S.CaptionLocation, 10);
  EXPECT_EQ(S.CaptionFont.Name, "Arial");
  EXPECT_EQ(S.CaptionFont.Color, 0x00112233u);
  EXPECT_EQ(S.CaptionFont.Charset, 0xA2);
  EXPECT_EQ(S.CaptionFont.Size, 12);
  EXPECT_EQ(S.CaptionFont.Style, 5u);
  EXPECT_EQ(S.MediaPlayOrder, 12);
  EXPECT_EQ(S.ImageInterval, 13);
  EXPECT_EQ(S.ImageEnlargeFit, 14);
  EXPECT_EQ(S.MusicPlayOrder, 24);
  EXPECT_EQ(S.MusicInterval, 25);
  EXPECT_EQ(S.BackgroundMode, 28);
  EXPECT_EQ(S.BackgroundColor, 0x00ABCDEFu);
  EXPECT_EQ(S.Row30, 30);
  EXPECT_EQ(S.GradientBeginColor, 0x00FEDCBAu);
  EXPECT_EQ(S.GradientDirection, 33);
  EXPECT_EQ(S.BackgroundPicture, "back.jpg");
  EXPECT_EQ(S.BackgroundPicturePosition, 35);
  EXPECT_EQ(S.BackgroundPictureSize, 36);
  EXPECT_EQ(S.Row38, 38);
  EXPECT_EQ(S.TransitionOrder, 39);
  ASSERT_EQ(S.TransitionStyleCount, 3);
  EXPECT_EQ(S.TransitionStyles[2], 300);  // held whole; users take the low 8 bits
  EXPECT_EQ(S.BannerPicture, "Banner.bmp");
  EXPECT_EQ(S.Row46, "o46");
  EXPECT_EQ(S.ShowBanner, 49);
  EXPECT_EQ(S.Row54, 54);
  EXPECT_EQ(S.Row55, 55);
  EXPECT_EQ(S.BannerPictureSize, 56);
  EXPECT_EQ(S.BannerPicturePosition, 57);
  EXPECT_EQ(S.Row58, "r58");
  EXPECT_EQ(S.Row61, 61);
  EXPECT_EQ(S.Row62, C.HasRow62 ? 62 : 0xAA);
  EXPECT_EQ(S.Row63, C.HasRow63 ? "r63" : "kept");

  ASSERT_EQ(Out.ShowList.size(), 3u);
  EXPECT_EQ(Out.ShowList[0], (TItemRecord{"Caption one", "clip.avi", ".avi", 1, 100, 20, 640, 480, 7}));
  // Without stored FileType the extension of the name stands in; a dot in a
  // folder name is not an extension.
  EXPECT_EQ(Out.ShowList[1].FileType, "");
  EXPECT_EQ(Out.ShowList[2].FileType, "");
  EXPECT_EQ(Out.ShowList[2].Location, -5);
  ASSERT_EQ(Out.MusicList.size(), 1u);
  EXPECT_EQ(Out.MusicList[0].FileType, ".mp3");
  EXPECT_EQ(Out.MusicList[0].Kind, 4);
}

INSTANTIATE_TEST_SUITE_P(, PackageFormatVersions,
                         ::testing::Values(TVersionCase{0x10000, false, false}, TVersionCase{0x10001, true, false},
                                           TVersionCase{0x10004, true, false}, TVersionCase{0x10005, true, true},
                                           TVersionCase{0xFFFFFFFF, true, true}),
                         [](const auto& Info) { return "v" + std::to_string(Info.param.Version); });

TEST(PackageFormat, OldVersionDerivesFileTypeAndWritesBackAsNewest) {
  std::vector<TBlockBuilder::TItem> Show = {{1, "a", "clip.avi", "", 0, 1, 2, 3, 4}};
  TDecodedPackage Out;
  ASSERT_TRUE(Decode(TBlockBuilder::Package(0x10000, Show, {}).Bytes, Out).Ok());
  EXPECT_EQ(Out.ShowList[0].FileType, ".avi");

  TItemList ShowList, MusicList;
  for (auto& R : Out.ShowList) ShowList.AddItem() = R;
  Out.Settings.Version = 0x10005;
  Out.Settings.Row62 = 62;
  Out.Settings.Row63 = "r63";
  Show[0].FileType = ".avi";
  EXPECT_EQ(EncodeSettingsBlock(Out.Settings, ShowList, MusicList), TBlockBuilder::Package(0x10005, Show, {}).Bytes);
}

TEST(PackageFormat, WriterReproducesANewestBlockByteForByte) {
  std::vector<uint8_t> Bytes =
      TBlockBuilder::Package(0x10005, SampleShow(), {{4, "m", "s.mp3", ".mp3"}}, {1, 2}, 0x1A2, 0xF5).Bytes;
  TDecodedPackage Out;
  ASSERT_TRUE(Decode(Bytes, Out).Ok());
  TItemList ShowList, MusicList;
  for (auto& R : Out.ShowList) ShowList.AddItem() = R;
  for (auto& R : Out.MusicList) MusicList.AddItem() = R;
  // The font's character set and style are held in part (low byte, four
  // flags), so the writer's bytes differ from the input exactly there.
  std::vector<uint8_t> Expected = Bytes;
  EXPECT_EQ(EncodeSettingsBlock(Out.Settings, ShowList, MusicList).size(), Expected.size());
  TDecodedPackage Again;
  std::vector<uint8_t> Written = EncodeSettingsBlock(Out.Settings, ShowList, MusicList);
  ASSERT_TRUE(Decode(Written, Again).Ok());
  EXPECT_EQ(Again.Settings, Out.Settings);
  EXPECT_EQ(Again.ShowList, Out.ShowList);
  size_t Differ = 0;
  for (size_t I = 0; I < Written.size(); ++I) Differ += Written[I] != Expected[I];
  EXPECT_EQ(Differ, 2u);  // charset's second byte, style's low byte
}

TEST(PackageFormat, StringRules) {
  struct TCase {
    std::string Stored;
    std::string Held;
  } Cases[] = {
      {"", ""},
      {std::string("ab\0cd", 5), "ab"},  // a zero ends the text
      {std::string(255, 'x'), std::string(255, 'x')},
      {std::string(300, 'y'), std::string(255, 'y')},  // clipped, stream stays in step
      {std::string(70000, 'z'), std::string(255, 'z')},
  };
  for (const TCase& C : Cases) {
    TBlockBuilder B = TBlockBuilder::Package(0x10005, {}, {});
    // Replace the screensaver name: rebuild with the stored string in its place.
    TBlockBuilder Custom;
    Custom.Int(0xFFEEFFEE).Int(0x10005).Str(C.Stored);
    std::vector<uint8_t> Rest(B.Bytes.begin() + 8 + 4 + 4, B.Bytes.end());  // after "Name"
    Custom.Bytes.insert(Custom.Bytes.end(), Rest.begin(), Rest.end());
    TDecodedPackage Out;
    ASSERT_TRUE(Decode(Custom.Bytes, Out).Ok()) << C.Stored.size();
    EXPECT_EQ(Out.Settings.ScreenSaverName, C.Held);
    EXPECT_EQ(Out.Settings.AuthorName, "Author");  // next field read from the right place
    EXPECT_EQ(Out.Settings.Row63, "r63");
  }
}

TEST(PackageFormat, StyleCountLimits) {
  std::vector<int32_t> Full(256);
  for (int I = 0; I < 256; ++I) Full[static_cast<size_t>(I)] = I;
  TDecodedPackage Out;
  ASSERT_TRUE(Decode(TBlockBuilder::Package(0x10005, {}, {}, Full).Bytes, Out).Ok());
  EXPECT_EQ(Out.Settings.TransitionStyleCount, 256);
  EXPECT_EQ(Out.Settings.TransitionStyles[255], 255);

  TDecodedPackage Empty;
  ASSERT_TRUE(Decode(TBlockBuilder::Package(0x10005, {}, {}, {}).Bytes, Empty).Ok());
  EXPECT_EQ(Empty.Settings.TransitionStyleCount, 0);

  Full.push_back(1);
  TDecodedPackage TooMany;
  EXPECT_EQ(Decode(TBlockBuilder::Package(0x10005, {}, {}, Full).Bytes, TooMany).Status, TDecodeStatus::BadStyleCount);
}

// Overwrites the 4 bytes at Offset with a plain or complemented value.
std::vector<uint8_t> Patched(std::vector<uint8_t> Bytes, size_t Offset, uint32_t Stored) {
  for (int I = 0; I < 4; ++I) Bytes[Offset + static_cast<size_t>(I)] = static_cast<uint8_t>(Stored >> (8 * I));
  return Bytes;
}

TEST(PackageFormat, MalformedBlocksAreRefused) {
  const std::vector<uint8_t> Good = TBlockBuilder::Package(0x10005, SampleShow(), {}, {}).Bytes;
  // Offsets inside the sample: the show list's count follows the row-63
  // string; find it from the end, where three records take known space.
  size_t RecordsBytes = 0;
  for (const auto& It : SampleShow())
    RecordsBytes += 4 + 4 + It.Caption.size() + 4 + It.FileName.size() + 4 + It.FileType.size() + 20;
  const size_t ShowCountAt = Good.size() - 4 /*music count*/ - RecordsBytes - 4;
  const size_t StyleCountAt = [&] {
    TBlockBuilder Head;
    Head.Int(0).Int(0).Str("Name").Str("Author").Str("Rights").Str("http://x.test/").Str("a@b.test");
    Head.Ints(3, 0).Str("Arial").Ints(4, 0).Ints(2, 0).Ints(11, 0).Ints(4, 0).Ints(5, 0).Str("back.jpg").Ints(5, 0);
    return Head.Bytes.size();
  }();
  struct TCase {
    const char* Name;
    std::vector<uint8_t> Bytes;
    TDecodeStatus Status;
  } Cases[] = {
      {"wrong magic", Patched(Good, 0, 0x12345678), TDecodeStatus::BadMagic},
      {"style count -1", Patched(Good, StyleCountAt, 0), TDecodeStatus::BadStyleCount},
      {"style count 257", Patched(Good, StyleCountAt, ~257u), TDecodeStatus::BadStyleCount},
      {"item count -1", Patched(Good, ShowCountAt, 0), TDecodeStatus::BadItemCount},
      {"item count huge", Patched(Good, ShowCountAt, ~0x7FFFFFFFu), TDecodeStatus::BadItemCount},
      {"string longer than file", Patched(Good, 8, 0xFFFFFFF0u), TDecodeStatus::BadString},
      {"empty", {}, TDecodeStatus::CutShort},
  };
  for (const TCase& C : Cases) {
    TDecodedPackage Out;
    EXPECT_EQ(Decode(C.Bytes, Out).Status, C.Status) << C.Name;
  }
  // Cut at every length: never Ok, never a read past the end (the sanitizer
  // build watches the latter).
  for (size_t Length = 0; Length < Good.size(); ++Length) {
    TDecodedPackage Out;
    std::vector<uint8_t> Cut(Good.begin(), Good.begin() + static_cast<long>(Length));
    EXPECT_FALSE(Decode(Cut, Out).Ok()) << Length;
  }
}

TEST(PackageFormat, ErrorMessageNamesTheAbsoluteOffset) {
  std::vector<uint8_t> Cut = TBlockBuilder::Package(0x10005, {}, {}).Bytes;
  Cut.resize(10);
  TSpanSource Source(Cut, 1000);
  TDecodedPackage Out;
  EXPECT_EQ(DecodeSettingsBlock(Source, Out, nullptr).Message(), "settings block is cut short at byte 1008");
}

TEST(PackageFormat, TrailerNamesTheBlockAndEndsWithTheSignature) {
  const TTrailer Trailer = EncodeTrailer(0x01020304);
  EXPECT_EQ(Trailer, (TTrailer{0x04, 0x03, 0x02, 0x01, 0xEE, 0xFF, 0xEE, 0xFF}));
  EXPECT_EQ(DecodeTrailer(Trailer), 0x01020304u);
  TTrailer Broken = Trailer;
  Broken[7] = 0xFE;
  EXPECT_EQ(DecodeTrailer(Broken), std::nullopt);
}

}  // namespace
}  // namespace kinora
