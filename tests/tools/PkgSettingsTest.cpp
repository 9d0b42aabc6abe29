// kinora-pkg over every row of the settings table: each value appears under
// its own key in info and comes back through build, and set takes exactly
// the values the table allows for the settable keys.

#include <gtest/gtest.h>

#include <fstream>

#include <sstream>

#include "Commands.h"
#include "PackageJson.h"
#include "SettingValues.h"
#include "ValueNames.h"
#include "package/PackageFormat.h"
#include "support/Files.h"
#include "support/ScratchFolder.h"

namespace kinora::pkg {
namespace {

using nlohmann::json;
using test::TScratchFolder;

// Runs a command in-process and returns what it printed; refusals reach the caller as thrown
// EToolError.
std::string RunCommand(void (*Command)(const TArgs&, std::ostream&), const TArgs& Args) {
  std::ostringstream Out;
  Command(Args, Out);
  return Out.str();
}

json Info(const std::string& File) { return json::parse(RunCommand(CommandInfo, {"--json", File})); }

// A package that holds only the settings block, with empty show and music lists.
void WriteStandalone(const std::string& Path, const TPackageSettings& S) {
  TItemList Empty;
  test::WriteBytes(Path, EncodeSettingsBlock(S, Empty, Empty));
}

// Binds the package as its settings part, so == compares the settings alone and ignores the item
// lists.
const TPackageSettings& Settings(const TScreenSaverFile& Package) { return Package; }

// A distinct value that build also takes: choices and styles keep to the
// values the player knows.
void GiveBuildableValue(const TSettingRow& Row, size_t Index, TPackageSettings& S) {
  // The distinct value comes first; the adjustments below overwrite it where build would refuse
  // it.
  test::GiveDistinctValue(Row, Index, S);
  // A choice row gets its highest allowed value.
  if (IsChoice(Row)) S.*std::get<uint8_t TPackageSettings::*>(Row.Field) = static_cast<uint8_t>(Row.Range.High);
  if (Row.Kind() == TSettingKind::StyleList) {
    const TStyleListField Field = std::get<TStyleListField>(Row.Field);
    (S.*Field.Styles)[2] = static_cast<int32_t>(Index % 100) + 20;
  }
}

TEST(PkgSettings, EveryRowHasItsOwnKeyInJson) {
  TSingleFile Fresh;
  // The defaults of a fresh package, against which each row's change is measured.
  const json Defaults = PackageToJson(Fresh);
  const auto Rows = SettingRows();
  for (size_t I = 0; I < Rows.size(); ++I) {
    TSingleFile Package;
    GiveBuildableValue(Rows[I], I, Package);
    const json J = PackageToJson(Package);
    // Only the row's own key differs from a fresh package's JSON.
    EXPECT_NE(J[Rows[I].Key], Defaults[Rows[I].Key]) << Rows[I].Key;
    // Resetting the row's key to its default must give back the default JSON exactly, so no other
    // key changed.
    json Others = J;
    Others[Rows[I].Key] = Defaults[Rows[I].Key];
    EXPECT_EQ(Others, Defaults) << Rows[I].Key;

    TSingleFile Built;
    // The JSON must also convert back to the same settings.
    JsonToPackage(J, Built);
    EXPECT_EQ(Settings(Built), Settings(Package)) << Rows[I].Key;
  }
}

TEST(PkgSettings, InfoAndBuildCarryEveryRowToTheSameBytes) {
  TScratchFolder Dir;
  TPackageSettings All;
  // Every row gets a distinct value first, then the per-row adjustments so the whole set passes
  // build.
  test::GiveEveryRowADistinctValue(All);
  for (size_t I = 0; I < SettingRows().size(); ++I) GiveBuildableValue(SettingRows()[I], I, All);
  // Magic and Version are set to what build writes, so the rebuilt bytes can match.
  All.Magic = kPackageSignature;
  All.Version = kWriterVersion;  // build writes the newest version
  WriteStandalone(Dir / "in.pkg", All);
  // The JSON from info becomes the input to build; the round trip must reproduce the file byte for
  // byte.
  std::ofstream(Dir / "m.json") << RunCommand(CommandInfo, {"--json", Dir / "in.pkg"});
  RunCommand(CommandBuild, {Dir / "m.json", "-o", Dir / "out.pkg", "--standalone"});
  EXPECT_EQ(test::ReadBytes(Dir / "out.pkg"), test::ReadBytes(Dir / "in.pkg"));

  // The text form names every row once, words in hexadecimal.
  const std::string Text = "\n" + RunCommand(CommandInfo, {Dir / "in.pkg"});
  for (const TSettingRow& Row : SettingRows()) {
    // Each key must start a line; the newline put in front of Text lets the first line match too.
    const std::string Line = "\n" + std::string(Row.Key) + ": ";
    EXPECT_NE(Text.find(Line), std::string::npos) << Row.Key;
    // A second search from just past the first match must fail, so the key is named only once.
    EXPECT_EQ(Text.find(Line, Text.find(Line) + 1), std::string::npos) << Row.Key;
  }
  EXPECT_NE(Text.find("\nBackgroundColor: 0x0102031C\n"), std::string::npos) << Text;
}

TEST(PkgSettings, SetTakesTheTableRangeOfEachSettableKey) {
  TScratchFolder Dir;
  const std::string File = Dir / "p.pkg";
  WriteStandalone(File, TPackageSettings{});
  for (const TSettingRow* Row : SettableRows()) {
    // Fonts are set as JSON objects rather than integers and are checked after the loop.
    if (Row->Kind() == TSettingKind::Font) continue;
    const std::string Key = Row->Key;
    const TValueRange R = Row->Range;
    // Both ends of the range are accepted and read back as set.
    for (int64_t Value : {R.Low, R.High}) {
      RunCommand(CommandSet, {File, Key + "=" + std::to_string(Value)});
      TSingleFile Package;
      ASSERT_TRUE(Package.OpenFile(File, false));
      EXPECT_EQ(PackageToJson(Package)[Key], Value) << Key;
    }
    const std::vector<uint8_t> Before = test::ReadBytes(File);
    // One step past either end is refused with the message built from AllowedValues for that key
    // and range.
    for (int64_t Value : {R.Low - 1, R.High + 1}) {
      try {
        RunCommand(CommandSet, {File, Key + "=" + std::to_string(Value)});
        ADD_FAILURE() << Key << "=" << Value;
      } catch (const EToolError& E) {
        EXPECT_EQ(std::string(E.what()),
                  Key + " needs " + AllowedValues(Key, R) + ", not '" + std::to_string(Value) + "'");
      }
    }
    EXPECT_EQ(test::ReadBytes(File), Before) << Key;  // a refused value writes nothing
  }
  // A font object may give only some fields; the rest, such as Name, keep their values, here
  // TFont's default.
  RunCommand(CommandSet, {File, "CaptionFont={\"Size\":30,\"Style\":3}"});
  TSingleFile Package;
  ASSERT_TRUE(Package.OpenFile(File, false));
  EXPECT_EQ(Package.CaptionFont.Size, 30);
  EXPECT_EQ(Package.CaptionFont.Style, 3u);
  EXPECT_EQ(Package.CaptionFont.Name, TFont{}.Name);
}

TEST(PkgSettings, SetTakesEverySettingInfoShowsButThePlacementOfData) {
  TScratchFolder Dir;
  const std::string File = Dir / "p.pkg";
  WriteStandalone(File, TPackageSettings{});
  // One call takes many assignments: quoted and accented text, hexadecimal and decimal colours, a
  // style list, and a number with a leading zero.
  RunCommand(CommandSet, {File, "ScreenSaverName=Caf\u00e9 \"Lumi\u00e8re\"", "BackgroundColor=0x00FF8800",
                          "GradientEndColor=255", "TransitionStyles=1,5,127", "Row30=3", "GradientDirection=3",
                          "ImageInterval=010", "Row61=-7", "BannerPicture=b.bmp"});
  json J = Info(File);
  EXPECT_EQ(J["ScreenSaverName"], "Caf\u00e9 \"Lumi\u00e8re\"");
  EXPECT_EQ(J["BackgroundColor"], 0x00FF8800u);
  EXPECT_EQ(J["GradientEndColor"], 255u);
  EXPECT_EQ(J["TransitionStyles"], json::array({1, 5, 127}));
  EXPECT_EQ(J["Row30"], 3);
  EXPECT_EQ(J["GradientDirection"], 3);
  EXPECT_EQ(J["ImageInterval"], 10);  // a leading zero is not octal
  EXPECT_EQ(J["Row61"], -7);
  EXPECT_EQ(J["BannerPicture"], "b.bmp");
  // An empty value empties the style list.
  RunCommand(CommandSet, {File, "TransitionStyles="});
  EXPECT_EQ(Info(File)["TransitionStyles"], json::array());

  // Every refused case below must leave the file byte for byte as it was.
  const std::vector<uint8_t> Before = test::ReadBytes(File);
  struct TCase {
    const char* Assignment;
    const char* Message;
  } Cases[] = {
      {"Bogus=1", "no setting Bogus; kinora-pkg info FILE lists them"},
      {"Magic=1", "Magic is kept by the tool and cannot be set"},
      {"BackgroundPicturePosition=0", "BackgroundPicturePosition is kept by the tool and cannot be set"},
      {"BannerPictureSize=9", "BannerPictureSize is kept by the tool and cannot be set"},
      {"TransitionStyles=1,128", "TransitionStyles needs an integer in 0..127, not '128'"},
      {"TransitionStyles=1,,2", "TransitionStyles needs an integer in 0..127, not ''"},
      {"GradientDirection=4",
       "GradientDirection needs one of 0 (left to right), 1 (right to left), 2 (top to bottom), 3 (bottom to top), "
       "not '4'"},
      {"BackgroundColor=0x1FFFFFFFF", "BackgroundColor needs an integer in 0..4294967295, not '0x1FFFFFFFF'"},
      {"Row30=1x", "Row30 needs an integer in 0..255, not '1x'"},
      {"ScreenSaverName=\u65e5", "ScreenSaverName holds text that code page 1252 cannot store"},
  };
  // Each message must match in full, not only contain the key.
  for (const TCase& C : Cases) {
    try {
      RunCommand(CommandSet, {File, C.Assignment});
      ADD_FAILURE() << C.Assignment;
    } catch (const EToolError& E) {
      EXPECT_EQ(std::string(E.what()), C.Message);
    }
  }
  EXPECT_EQ(test::ReadBytes(File), Before);  // a refused value writes nothing
}

// Texts are bytes of the caption font's code page: a new character set
// stores them anew, or is refused when one of them does not fit.
TEST(PkgSettings, SetCaptionFontCharsetRecodesEveryText) {
  TScratchFolder Dir;
  const std::string File = Dir / "p.pkg";
  TPackageSettings S;
  S.ScreenSaverName = "\xD8";  // code page 1252: O with stroke
  S.CaptionFont.Name = "\xC9";
  TItemList Show, Music;
  TItemRecord& Item = Show.AddItem();
  Item.Kind = 1;
  Item.Caption = "\xE9t\xE9";
  Item.FileName = "caf\xE9.jpg";
  Item.Location = -1;
  // The texts go in as code-page bytes, not UTF-8.
  test::WriteBytes(File, EncodeSettingsBlock(S, Show, Music));

  // Baltic (186, code page 1257) holds every letter; O with stroke moves to 0xA8.
  RunCommand(CommandSet, {File, "CaptionFont={\"Charset\":186}"});
  // Info shows every text as UTF-8 with the same letters as before the change.
  json J = Info(File);
  EXPECT_EQ(J["CaptionFont"]["Charset"], 186);
  EXPECT_EQ(J["CaptionFont"]["Name"], "\u00c9");
  EXPECT_EQ(J["ScreenSaverName"], "\u00d8");
  EXPECT_EQ(J["ShowList"][0]["Caption"], "\u00e9t\u00e9");
  EXPECT_EQ(J["ShowList"][0]["FileName"], "caf\u00e9.jpg");
  TSingleFile Package;
  ASSERT_TRUE(Package.OpenFile(File, false));
  // Read raw, the name now holds the new code page's byte for the same letter.
  EXPECT_EQ(Package.ScreenSaverName, "\xA8");

  // Greek (161, code page 1253) has no e acute: refused, nothing written.
  const std::vector<uint8_t> Before = test::ReadBytes(File);
  try {
    RunCommand(CommandSet, {File, "CaptionFont={\"Charset\":161}"});
    ADD_FAILURE() << "Greek took Latin letters";
  } catch (const EToolError& E) {
    // The refusal names the character set that was asked for.
    EXPECT_NE(std::string(E.what()).find("cannot change the character set to 161"), std::string::npos) << E.what();
  }
  EXPECT_EQ(test::ReadBytes(File), Before);
}

}  // namespace
}  // namespace kinora::pkg
