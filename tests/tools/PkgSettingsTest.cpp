// kinora-pkg over every row of the settings table: each value appears under
// its own key in info and comes back through build, and set takes exactly
// the values the table allows for the settable keys.

#include <gtest/gtest.h>

#include <sstream>

#include "Commands.h"
#include "PackageJson.h"
#include "SettingValues.h"
#include "TempDir.h"
#include "package/PackageFormat.h"

namespace kinora::pkg {
namespace {

using nlohmann::json;
using test::TTempDir;

std::string RunCommand(void (*Command)(const TArgs&, std::ostream&), const TArgs& Args) {
  std::ostringstream Out;
  Command(Args, Out);
  return Out.str();
}

void WriteStandalone(const std::string& Path, const TPackageSettings& S) {
  TItemList Empty;
  test::WriteBytes(Path, EncodeSettingsBlock(S, Empty, Empty));
}

const TPackageSettings& Settings(const TScreenSaverFile& Package) { return Package; }

TEST(PkgSettings, EveryRowHasItsOwnKeyInJson) {
  TSingleFile Fresh;
  const json Defaults = PackageToJson(Fresh);
  const auto Rows = SettingRows();
  for (size_t I = 0; I < Rows.size(); ++I) {
    TSingleFile Package;
    test::GiveDistinctValue(Rows[I], I, Package);
    const json J = PackageToJson(Package);
    // Only the row's own key differs from a fresh package's JSON.
    EXPECT_NE(J[Rows[I].Key], Defaults[Rows[I].Key]) << Rows[I].Key;
    json Others = J;
    Others[Rows[I].Key] = Defaults[Rows[I].Key];
    EXPECT_EQ(Others, Defaults) << Rows[I].Key;

    TSingleFile Built;
    JsonToPackage(J, Built);
    EXPECT_EQ(Settings(Built), Settings(Package)) << Rows[I].Key;
  }
}

TEST(PkgSettings, InfoAndBuildCarryEveryRowToTheSameBytes) {
  TTempDir Dir;
  TPackageSettings All;
  test::GiveEveryRowADistinctValue(All);
  All.Version = kWriterVersion;  // build writes the newest version
  WriteStandalone(Dir / "in.pkg", All);
  std::ofstream(Dir / "m.json") << RunCommand(CommandInfo, {"--json", Dir / "in.pkg"});
  RunCommand(CommandBuild, {Dir / "m.json", "-o", Dir / "out.pkg", "--standalone"});
  EXPECT_EQ(test::ReadBytes(Dir / "out.pkg"), test::ReadBytes(Dir / "in.pkg"));

  // The text form names every row once, words in hexadecimal.
  const std::string Text = "\n" + RunCommand(CommandInfo, {Dir / "in.pkg"});
  for (const TSettingRow& Row : SettingRows()) {
    const std::string Line = "\n" + std::string(Row.Key) + ": ";
    EXPECT_NE(Text.find(Line), std::string::npos) << Row.Key;
    EXPECT_EQ(Text.find(Line, Text.find(Line) + 1), std::string::npos) << Row.Key;
  }
  EXPECT_NE(Text.find("\nBackgroundColor: 0x0102031C\n"), std::string::npos) << Text;
}

TEST(PkgSettings, SetTakesTheTableRangeOfEachSettableKey) {
  TTempDir Dir;
  const std::string File = Dir / "p.pkg";
  WriteStandalone(File, TPackageSettings{});
  for (const TSettingRow* Row : SettableRows()) {
    if (Row->Kind() == TSettingKind::Font) continue;
    const std::string Key = Row->Key;
    const TValueRange R = Row->Range;
    for (int64_t Value : {R.Low, R.High}) {
      RunCommand(CommandSet, {File, Key + "=" + std::to_string(Value)});
      TSingleFile Package;
      ASSERT_TRUE(Package.OpenFile(File, false));
      EXPECT_EQ(PackageToJson(Package)[Key], Value) << Key;
    }
    const std::vector<uint8_t> Before = test::ReadBytes(File);
    for (int64_t Value : {R.Low - 1, R.High + 1}) {
      try {
        RunCommand(CommandSet, {File, Key + "=" + std::to_string(Value)});
        ADD_FAILURE() << Key << "=" << Value;
      } catch (const EToolError& E) {
        EXPECT_EQ(std::string(E.what()), Key + " needs an integer in " + std::to_string(R.Low) + ".." +
                                             std::to_string(R.High) + ", not '" + std::to_string(Value) + "'");
      }
    }
    EXPECT_EQ(test::ReadBytes(File), Before) << Key;  // a refused value writes nothing
  }
  RunCommand(CommandSet, {File, "CaptionFont={\"Size\":30,\"Style\":3}"});
  TSingleFile Package;
  ASSERT_TRUE(Package.OpenFile(File, false));
  EXPECT_EQ(Package.CaptionFont.Size, 30);
  EXPECT_EQ(Package.CaptionFont.Style, 3u);
  EXPECT_EQ(Package.CaptionFont.Name, TFont{}.Name);
}

TEST(PkgSettings, SetNamesTheSettableKeysForAnyOther) {
  TTempDir Dir;
  const std::string File = Dir / "p.pkg";
  WriteStandalone(File, TPackageSettings{});
  for (const char* Key : {"Row30", "ScreenSaverName", "TransitionStyles", "Bogus"}) {
    try {
      RunCommand(CommandSet, {File, std::string(Key) + "=1"});
      ADD_FAILURE() << Key;
    } catch (const EToolError& E) {
      EXPECT_EQ(std::string(E.what()),
                "no setting " + std::string(Key) +
                    " can be set; these can: CaptionFont DisableMouse MediaPlayOrder CaptionLocation DisableKeyPress "
                    "ImageInterval ImageEnlargeFit ImageTile ImageRandomPosition MovieDisplaySize MovieRandomPosition "
                    "MovieMute FlashDisplaySize FlashRandomPosition FlashAllowMouse AutoFlip MusicRandomOne "
                    "MusicPlayOrder MusicMute MusicInterval");
    }
  }
}

}  // namespace
}  // namespace kinora::pkg
