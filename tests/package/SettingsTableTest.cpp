// The settings table against bytes built by hand: its rows are the block's
// fields in the block's order, each row's value survives a write and a read,
// the defaults are those of a fresh package, and each setter changes its own
// field.

#include <gtest/gtest.h>

#include "BlockBuilder.h"
#include "SettingValues.h"
#include "package/PackageFormat.h"
#include "package/ScreenSaverFile.h"

namespace kinora {
namespace {

using test::TBlockBuilder;
using P = TPackageSettings;

TDecodeResult Decode(const std::vector<uint8_t>& Bytes, TDecodedPackage& Out) {
  TSpanSource Source(Bytes);
  return DecodeSettingsBlock(Source, Out, nullptr);
}

std::vector<uint8_t> Encode(const TPackageSettings& S) {
  TItemList Empty;
  return EncodeSettingsBlock(S, Empty, Empty);
}

int64_t NumberOf(const TSettingRow& Row, const TPackageSettings& S) {
  switch (Row.Kind()) {
    case TSettingKind::Byte: return S.*std::get<uint8_t P::*>(Row.Field);
    case TSettingKind::Int: return S.*std::get<int32_t P::*>(Row.Field);
    case TSettingKind::Word: return S.*std::get<uint32_t P::*>(Row.Field);
    default: return -1;
  }
}

// The fields of a settings block in the order it stores them.
// clang-format off
const char* const kBlockOrder[] = {
    "Magic", "Version", "ScreenSaverName", "AuthorName", "RightsNotice", "WebSite", "EMail", "DisableMouse",
    "DisableKeyPress", "CaptionLocation", "CaptionFont", "MediaPlayOrder", "ImageInterval", "ImageEnlargeFit",
    "ImageTile", "ImageRandomPosition", "MovieDisplaySize", "MovieRandomPosition", "MovieMute", "FlashDisplaySize",
    "FlashRandomPosition", "AutoFlip", "FlashAllowMouse", "MusicPlayOrder", "MusicInterval", "MusicRandomOne",
    "MusicMute", "BackgroundMode", "BackgroundColor", "Row30", "GradientBeginColor", "GradientEndColor",
    "GradientDirection", "BackgroundPicture", "BackgroundPicturePosition", "BackgroundPictureSize",
    "BackgroundPictureMode", "Row38", "TransitionOrder", "TransitionStyles", "Note", "BannerPicture", "Row43", "Row44",
    "Row45", "Row46", "Row47", "ShowOptionPage", "ShowBanner", "Row50", "Row51", "Row52", "Row53", "Row54", "Row55",
    "BannerPictureSize", "BannerPicturePosition", "Row58", "Row59", "Row60", "Row61", "Row62", "Row63"};
// clang-format on

TEST(SettingsTable, RowsAreTheBlockFieldsInBlockOrder) {
  const auto Rows = SettingRows();
  ASSERT_EQ(Rows.size(), std::size(kBlockOrder));
  for (size_t I = 0; I < Rows.size(); ++I) EXPECT_STREQ(Rows[I].Key, kBlockOrder[I]) << "row " << I + 1;

  // Each row takes the width of its kind: the hand-built block stores its
  // row number in every byte and integer field, so row I of the table must
  // read I + 1; texts and words hold distinct values in a known order.
  TDecodedPackage Out;
  ASSERT_TRUE(Decode(TBlockBuilder::Package(0x10005, {}, {}, {5, 127, 300}).Bytes, Out).Ok());
  const TPackageSettings& S = Out.Settings;
  std::vector<std::string> Texts;
  std::vector<int64_t> Words;
  for (size_t I = 0; I < Rows.size(); ++I) {
    const TSettingRow& Row = Rows[I];
    switch (Row.Kind()) {
      case TSettingKind::Byte:
      case TSettingKind::Int: EXPECT_EQ(NumberOf(Row, S), static_cast<int64_t>(I + 1)) << Row.Key; break;
      case TSettingKind::Word: Words.push_back(NumberOf(Row, S)); break;
      case TSettingKind::Text: Texts.push_back(S.*std::get<std::string P::*>(Row.Field)); break;
      case TSettingKind::Font:
        EXPECT_EQ(I, 10u);
        EXPECT_EQ((S.*std::get<TFont P::*>(Row.Field)).Name, "Arial");
        break;
      case TSettingKind::StyleList:
        EXPECT_EQ(I, 39u);
        EXPECT_EQ(S.*std::get<TStyleListField>(Row.Field).Count, 3);
        break;
    }
  }
  EXPECT_EQ(Texts, (std::vector<std::string>{"Name", "Author", "Rights", "http://x.test/", "a@b.test", "back.jpg",
                                             "Note", "Banner.bmp", "o43", "o44", "o45", "o46", "r58", "r63"}));
  EXPECT_EQ(Words, (std::vector<int64_t>{0xFFEEFFEE, 0x10005, 0x00ABCDEF, 0x00FEDCBA, 0x00102030}));
}

TEST(SettingsTable, EveryRowSurvivesAWriteAndARead) {
  const auto Rows = SettingRows();
  for (size_t I = 0; I < Rows.size(); ++I) {
    TPackageSettings S;
    test::GiveDistinctValue(Rows[I], I, S);
    ASSERT_NE(S, TPackageSettings{}) << Rows[I].Key;
    TDecodedPackage Out;
    const TDecodeResult Result = Decode(Encode(S), Out);
    if (std::string(Rows[I].Key) == "Magic") {
      EXPECT_EQ(Result.Status, TDecodeStatus::BadMagic);  // a block is known by its signature alone
      continue;
    }
    ASSERT_TRUE(Result.Ok()) << Rows[I].Key << ": " << Result.Message();
    EXPECT_EQ(Out.Settings, S) << Rows[I].Key;
  }
  TPackageSettings All;
  test::GiveEveryRowADistinctValue(All);
  TDecodedPackage Out;
  ASSERT_TRUE(Decode(Encode(All), Out).Ok());
  EXPECT_EQ(Out.Settings, All);
}

TEST(SettingsTable, AFreshPackageWritesTheDefaults) {
  TBlockBuilder B;
  B.Int(0xFFEEFFEE).Int(0x10005).Str("").Str("").Str("").Str("").Str("");
  B.Ints(3, 0).Str("MS Sans Serif").Int(0x80000008).Int(1).Int(8).Int(0);  // rows 8-10, caption font
  B.Int(0).Int(15).Ints(11, 0).Int(5).Ints(3, 0);                          // rows 12-28: intervals 15 and 5
  B.Int(0).Int(0).Int(0xFFFFFF).Int(0).Int(0);                             // rows 29-33
  B.Str("").Int(0).Int(0).Int(1).Int(40).Int(0).Int(0);                    // rows 34-40
  for (int Row = 41; Row <= 46; ++Row) B.Str("");
  B.Ints(9, 0).Int(0).Int(-1).Str("").Int(0).Int(0).Int(-1).Int(0).Str("");  // rows 47-63
  B.Int(0).Int(0);                                                           // both lists empty
  EXPECT_EQ(Encode(TPackageSettings{}), B.Bytes);
}

TEST(SettingsTable, ResetDefaultsRestoresAFreshPackageButRow63) {
  TSingleFile Package;
  test::GiveEveryRowADistinctValue(Package);
  Package.Magic = 0;
  Package.ShowList.AddItem().FileName = "a.jpg";
  Package.MusicList.AddItem().FileName = "b.mp3";
  Package.ResetDefaults();
  TPackageSettings Expected;
  Expected.Row63 = "vRow63";
  EXPECT_EQ(static_cast<const TPackageSettings&>(Package), Expected);
  EXPECT_EQ(Package.ShowList.Count(), 0);
  EXPECT_EQ(Package.MusicList.Count(), 0);
}

TEST(SettingsTable, EachSetterChangesItsOwnFieldOnce) {
  std::vector<std::string> Settable;
  for (const TSettingRow* Row : SettableRows()) {
    Settable.push_back(Row->Key);
    EXPECT_EQ(Row->StoreOrder, static_cast<int>(Settable.size())) << Row->Key;
    TSingleFile Package;
    int Changes = 0;
    Package.OnChange = [&](TScreenSaverFile&) { ++Changes; };
    TPackageSettings Expected;
    if (Row->Kind() == TSettingKind::Font) {
      const TFont Font{"Tahoma", 0x00123456, 0, 13, fsBold | 0x30};
      ASSERT_TRUE(ApplySetting(Package, *Row, Font));
      ASSERT_TRUE(ApplySetting(Package, *Row, Font));
      Expected.CaptionFont = Font;
      Expected.CaptionFont.Style = fsBold;  // bits beyond the four styles are not kept
      EXPECT_EQ(Changes, 2) << Row->Key;    // the font setter fires even without a change
    } else {
      ASSERT_TRUE(ApplySetting(Package, *Row, Row->Range.High)) << Row->Key;
      ASSERT_TRUE(ApplySetting(Package, *Row, Row->Range.High)) << Row->Key;
      if (Row->Kind() == TSettingKind::Byte)
        Expected.*std::get<uint8_t P::*>(Row->Field) = static_cast<uint8_t>(Row->Range.High);
      else
        Expected.*std::get<int32_t P::*>(Row->Field) = static_cast<int32_t>(Row->Range.High);
      EXPECT_EQ(Changes, 1) << Row->Key;
    }
    EXPECT_EQ(static_cast<const TPackageSettings&>(Package), Expected) << Row->Key;
  }
  EXPECT_EQ(Settable.size(), 20u);

  // A row without a setter is not changed through the table.
  TSingleFile Package;
  EXPECT_FALSE(ApplySetting(Package, *FindSetting("BackgroundMode"), 2));
  EXPECT_EQ(Package.BackgroundMode, 0);
}

}  // namespace
}  // namespace kinora
