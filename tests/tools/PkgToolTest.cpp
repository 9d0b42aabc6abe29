// kinora-pkg on packages made byte by byte: every version round-trips
// through info, build, rehost and set; extraction stays in its folder; bad
// input fails with one line and writes nothing.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <sstream>

#include "BlockBuilder.h"
#include "Commands.h"
#include "PackageJson.h"
#include "TempDir.h"

namespace kinora::pkg {
namespace {

using nlohmann::json;
using test::TBlockBuilder;
using test::TTempDir;

const std::vector<uint8_t> kHost = {'H', 'O', 'S', 'T', 0, 1, 2, 3, 4, 5, 6, 7};
const std::vector<uint8_t> kMedia = {0xFF, 0xD8, 'p', 'i', 'c', 0xFF, 0xD9, 's', 'o', 'n', 'g'};

// A package as another tool would have made it: host, media, block, trailer.
// Items point into the media: a picture at 0..7 and a song at 7..11.
std::vector<uint8_t> MakeAttached(uint32_t Version, const std::string& OddName = "pic.jpg") {
  const int32_t Base = static_cast<int32_t>(kHost.size());
  std::vector<TBlockBuilder::TItem> Show = {{1, "Picture", OddName, ".jpg", Base, 7, 0, 0, 3},
                                            {3, "Clip", "clip.avi", ".avi", -2, 0, 320, 240, 0}};
  std::vector<TBlockBuilder::TItem> Music = {{4, "", "song.mp3", ".mp3", Base + 7, 4, 0, 0, 0},
                                             {1, "", "C:\\gone.mp3", ".mp3", -1, 0, 0, 0, 0}};
  std::vector<uint8_t> File = kHost;
  File.insert(File.end(), kMedia.begin(), kMedia.end());
  TBlockBuilder Block = TBlockBuilder::Package(Version, Show, Music);
  File.insert(File.end(), Block.Bytes.begin(), Block.Bytes.end());
  TBlockBuilder Trailer;
  Trailer.Plain(static_cast<uint32_t>(kHost.size() + kMedia.size())).Plain(0xFFEEFFEE);
  File.insert(File.end(), Trailer.Bytes.begin(), Trailer.Bytes.end());
  return File;
}

json Info(const std::string& File) {
  std::ostringstream Out;
  CommandInfo({"--json", File}, Out);
  return json::parse(Out.str());
}

std::string RunCommand(void (*Command)(const TArgs&, std::ostream&), const TArgs& Args) {
  std::ostringstream Out;
  Command(Args, Out);
  return Out.str();
}

// The JSON of a package with what moves between files taken out.
json WithoutPlacement(json J) {
  for (const char* List : {"ShowList", "MusicList"})
    for (auto& Item : J[List])
      if (Item["Location"].get<int>() >= 0) Item["Location"] = "embedded";
  for (const char* Position : {"BackgroundPicturePosition", "BannerPicturePosition"})
    if (J[Position].get<int>() >= 0) J[Position] = "embedded";
  J["Version"] = 0x10005;
  return J;
}

class PkgRoundTrip : public ::testing::TestWithParam<uint32_t> {};

TEST_P(PkgRoundTrip, InfoBuildRehostAndSetKeepEverySetting) {
  TTempDir Dir;
  const std::string In = Dir / "old.scr", Host = Dir / "host";
  test::WriteBytes(In, MakeAttached(GetParam()));
  test::WriteBytes(Host, {'N', 'E', 'W', 'H', 'O', 'S', 'T'});
  const json Original = Info(In);
  EXPECT_EQ(Original["Version"], GetParam());
  EXPECT_EQ(Original["MusicList"].size(), 2u);  // a missing outside file is kept by the tool
  EXPECT_EQ(Original["ShowList"][0]["Reserved"], 3);

  // Standalone rebuild from the printed JSON.
  const std::string Manifest = Dir / "m.json";
  std::ofstream(Manifest) << Original.dump();
  RunCommand(CommandBuild, {Manifest, "-o", Dir / "standalone.pkg", "--standalone"});
  json Rebuilt = Info(Dir / "standalone.pkg");
  json Expected = Original;
  Expected["Version"] = 0x10005;
  EXPECT_EQ(Rebuilt, Expected);
  if (GetParam() == 0x10005) {
    // Newest packages come back byte for byte.
    std::vector<uint8_t> File = MakeAttached(GetParam());
    std::vector<uint8_t> Block(File.begin() + static_cast<long>(kHost.size() + kMedia.size()), File.end() - 8);
    EXPECT_EQ(test::ReadBytes(Dir / "standalone.pkg"), Block);
  }

  // Rehost onto another host: same settings and records, media moved along.
  RunCommand(CommandRehost, {In, "-o", Dir / "new.scr", "--host", Host});
  std::vector<uint8_t> Moved = test::ReadBytes(Dir / "new.scr");
  ASSERT_GT(Moved.size(), 7u);
  EXPECT_EQ(std::string(Moved.begin(), Moved.begin() + 7), "NEWHOST");
  json Rehosted = Info(Dir / "new.scr");
  EXPECT_EQ(WithoutPlacement(Rehosted), WithoutPlacement(Original));
  auto Stretch = [&](const json& Item) {
    int Location = Item["Location"], Size = Item["Size"];
    return std::vector<uint8_t>(Moved.begin() + Location, Moved.begin() + Location + Size);
  };
  EXPECT_EQ(Stretch(Rehosted["ShowList"][0]), std::vector<uint8_t>(kMedia.begin(), kMedia.begin() + 7));
  EXPECT_EQ(Stretch(Rehosted["MusicList"][0]), std::vector<uint8_t>(kMedia.begin() + 7, kMedia.end()));

  // Set changes only what it names and keeps the media in place.
  RunCommand(CommandSet, {In, "ImageInterval=99", "MovieMute=1", "CaptionFont={\"Size\":20}"});
  std::vector<uint8_t> After = test::ReadBytes(In);
  std::vector<uint8_t> Before = MakeAttached(GetParam());
  const size_t Prefix = kHost.size() + kMedia.size();
  EXPECT_TRUE(std::equal(Before.begin(), Before.begin() + static_cast<long>(Prefix), After.begin()));
  json Changed = Info(In);
  json ExpectedChange = Expected;
  ExpectedChange["ImageInterval"] = 99;
  ExpectedChange["MovieMute"] = 1;
  ExpectedChange["CaptionFont"]["Size"] = 20;
  EXPECT_EQ(Changed, ExpectedChange);
}

INSTANTIATE_TEST_SUITE_P(, PkgRoundTrip, ::testing::Values(0x10000u, 0x10001u, 0x10004u, 0x10005u, 0xFFFFFFFFu),
                         [](const auto& Info) { return "v" + std::to_string(Info.param); });

TEST(PkgTool, ExtractStaysInsideItsFolder) {
  TTempDir Dir;
  const std::string In = Dir / "hostile.scr";
  test::WriteBytes(In, MakeAttached(0x10005, "..\\..\\song.mp3"));
  std::filesystem::create_directory(Dir / "out");
  std::string Listing = RunCommand(CommandExtract, {In, Dir / "out"});
  // Both show items claim one name; the pictures of the settings come along.
  const std::string Out = Dir / "out";
  EXPECT_EQ(Listing, Out + "/song.mp3\n" + Out + "/song-2.mp3\n" + Out + "/back.jpg\n" + Out + "/Banner.bmp\n");
  EXPECT_EQ(test::ReadBytes(Dir / "out/song.mp3"), std::vector<uint8_t>(kMedia.begin(), kMedia.begin() + 7));
  EXPECT_EQ(test::ReadBytes(Dir / "out/song-2.mp3"), std::vector<uint8_t>(kMedia.begin() + 7, kMedia.end()));
  EXPECT_FALSE(std::filesystem::exists(Dir / "song.mp3"));
}

TEST(PkgTool, BuildEmbedsSourcesAndRefusesBadManifests) {
  TTempDir Dir;
  test::WriteBytes(Dir / "host", kHost);
  test::WriteBytes(Dir / "a.jpg", {1, 2, 3});
  test::WriteBytes(Dir / "bg.png", {4, 5});
  std::ofstream(Dir / "m.json") << R"({"ScreenSaverName":"Caf\u00e9","ShowList":[{"Kind":1,"Source":"a.jpg"},
      {"Kind":1,"Source":"a.jpg","FileName":"again.jpg"}],"BackgroundPictureSource":"bg.png","BackgroundMode":2})";
  RunCommand(CommandBuild, {Dir / "m.json", "-o", Dir / "out.scr", "--host", Dir / "host"});
  json J = Info(Dir / "out.scr");
  EXPECT_EQ(J["ScreenSaverName"], "Caf\u00e9");
  EXPECT_EQ(J["ShowList"][0]["FileName"], "a.jpg");
  EXPECT_EQ(J["ShowList"][0]["FileType"], ".jpg");
  EXPECT_EQ(J["ShowList"][0]["Location"], kHost.size());
  EXPECT_EQ(J["ShowList"][0]["Size"], 3);
  EXPECT_EQ(J["ShowList"][1]["Location"], kHost.size());  // the same file is stored once
  EXPECT_EQ(J["BackgroundPicture"], "bg.png");
  EXPECT_EQ(J["BackgroundPicturePosition"], kHost.size() + 3);

  struct TCase {
    const char* Manifest;
    const char* Message;
  } Cases[] = {
      {R"({"ImageIntervall":5})", "unknown setting ImageIntervall"},
      {R"({"DisableMouse":256})", "DisableMouse must lie in 0..255"},
      {R"({"ShowList":[{"Source":"missing.jpg"}]})", "source file"},
      {R"({"ScreenSaverName":"\u65e5"})", "ScreenSaverName holds text that code page 1252 cannot store"},
      {R"({"TransitionStyles":"1,2"})", "TransitionStyles must be an array"},
      {R"({"ShowList":[{"Kind":1,"Sauce":"a.jpg"}]})", "ShowList[0] has an unknown key Sauce"},
      {R"([1,2])", "the manifest must be a JSON object"},
      {R"({"ScreenSaverName":)", "parse error"},
  };
  for (const TCase& C : Cases) {
    std::ofstream(Dir / "bad.json") << C.Manifest;
    try {
      RunCommand(CommandBuild, {Dir / "bad.json", "-o", Dir / "bad.scr", "--host", Dir / "host"});
      ADD_FAILURE() << C.Manifest;
    } catch (const EToolError& E) {
      EXPECT_NE(std::string(E.what()).find(C.Message), std::string::npos) << E.what();
    }
    EXPECT_FALSE(std::filesystem::exists(Dir / "bad.scr")) << C.Manifest;
  }
  // Only the manifest and the good output remain: no temporary files left behind.
  size_t Files = 0;
  for ([[maybe_unused]] auto& E : std::filesystem::directory_iterator(Dir.Path())) ++Files;
  EXPECT_EQ(Files, 6u);  // host, a.jpg, bg.png, m.json, out.scr, bad.json
}

struct TProcessResult {
  int Status;
  std::string Output;
};

TProcessResult RunTool(const std::string& Args) {
  std::string Command = std::string(KINORA_PKG_EXE) + " " + Args + " 2>&1";
  FILE* Pipe = ::popen(Command.c_str(), "r");
  std::string Output;
  char Buffer[512];
  while (size_t N = std::fread(Buffer, 1, sizeof Buffer, Pipe)) Output.append(Buffer, N);
  int Status = ::pclose(Pipe);
  return {WIFEXITED(Status) ? WEXITSTATUS(Status) : -1, Output};
}

TEST(PkgTool, ErrorsAreOneLineAndExitWithOne) {
  TTempDir Dir;
  test::WriteBytes(Dir / "plain", kHost);
  // A standalone block that ends inside the length of its second string.
  std::vector<uint8_t> Cut = TBlockBuilder::Package(0x10005, {}, {}).Bytes;
  Cut.resize(18);
  test::WriteBytes(Dir / "cut", Cut);
  test::WriteBytes(Dir / "good", MakeAttached(0x10005));
  const std::vector<uint8_t> Good = test::ReadBytes(Dir / "good");

  struct TCase {
    std::string Args, Output;
  } Cases[] = {
      {"info " + (Dir / "plain"), "kinora-pkg: not a media package: no trailer signature\n"},
      {"info " + (Dir / "cut"), "kinora-pkg: settings block is cut short at byte 16\n"},
      {"set " + (Dir / "good") + " ImageInterval=abc",
       "kinora-pkg: ImageInterval needs an integer in 1..255, not 'abc'\n"},
      {"frobnicate", ""},
  };
  for (const TCase& C : Cases) {
    TProcessResult R = RunTool(C.Args);
    EXPECT_EQ(R.Status, 1) << C.Args;
    if (!C.Output.empty()) {
      EXPECT_EQ(R.Output, C.Output);
    }
  }
  EXPECT_EQ(test::ReadBytes(Dir / "good"), Good);  // a refused set writes nothing
  TProcessResult Ok = RunTool("info " + (Dir / "good"));
  EXPECT_EQ(Ok.Status, 0);
  EXPECT_NE(Ok.Output.find("ScreenSaverName: Name\n"), std::string::npos);
}

}  // namespace
}  // namespace kinora::pkg
