// kinora-pkg on packages made byte by byte: every version round-trips
// through info, build, rehost and set; extraction stays in its folder; bad
// input fails with one line and writes nothing.

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "BlockBuilder.h"
#include "Commands.h"
#include "PackageJson.h"
#include "ValueNames.h"
#include "package/SettingsTable.h"
#include "support/Files.h"
#include "support/ScratchFolder.h"

namespace kinora::pkg {
namespace {

using nlohmann::json;
using test::TBlockBuilder;
using test::TScratchFolder;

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

// What build takes of the printed JSON: the fixture's choices hold numbers the
// player does not know, and embedded data can come only from a Source.
json Buildable(json J) {
  for (auto& [Key, Value] : J.items())
    if (const TSettingRow* Row = FindSetting(Key); Row && IsChoice(*Row) && !Row->Range.Contains(Value.get<int64_t>()))
      Value = Row->Range.High;
  for (auto& Style : J["TransitionStyles"]) Style = Style.get<int>() % 128;
  for (const char* List : {"ShowList", "MusicList"})
    for (auto& Item : J[List])
      if (Item["Location"].get<int>() >= 0) Item["Location"] = -1;
  for (const char* Position : {"BackgroundPicturePosition", "BannerPicturePosition"})
    if (J[Position].get<int>() >= 0) J[Position] = -1;
  return J;
}

class PkgRoundTrip : public ::testing::TestWithParam<uint32_t> {};

TEST_P(PkgRoundTrip, InfoBuildRehostAndSetKeepEverySetting) {
  TScratchFolder Dir;
  const std::string In = Dir / "old.scr", Host = Dir / "host";
  test::WriteBytes(In, MakeAttached(GetParam()));
  test::WriteBytes(Host, {'N', 'E', 'W', 'H', 'O', 'S', 'T'});
  const json Original = Info(In);
  EXPECT_EQ(Original["Version"], GetParam());
  EXPECT_EQ(Original["MusicList"].size(), 2u);  // a missing outside file is kept by the tool
  EXPECT_EQ(Original["ShowList"][0]["Reserved"], 3);

  // Standalone rebuild from the printed JSON.
  const std::string Manifest = Dir / "m.json";
  std::ofstream(Manifest) << Buildable(Original).dump();
  RunCommand(CommandBuild, {Manifest, "-o", Dir / "standalone.pkg", "--standalone"});
  json Rebuilt = Info(Dir / "standalone.pkg");
  json Expected = Buildable(Original);
  Expected["Version"] = 0x10005;
  EXPECT_EQ(Rebuilt, Expected);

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
  json ExpectedChange = Original;
  ExpectedChange["Version"] = 0x10005;
  ExpectedChange["ImageInterval"] = 99;
  ExpectedChange["MovieMute"] = 1;
  ExpectedChange["CaptionFont"]["Size"] = 20;
  EXPECT_EQ(Changed, ExpectedChange);
}

INSTANTIATE_TEST_SUITE_P(, PkgRoundTrip, ::testing::Values(0x10000u, 0x10001u, 0x10004u, 0x10005u, 0xFFFFFFFFu),
                         [](const auto& Info) { return "v" + std::to_string(Info.param); });

TEST(PkgTool, ExtractStaysInsideItsFolder) {
  TScratchFolder Dir;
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
  TScratchFolder Dir;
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
      {R"({"ShowList":[{"Kind":1,"Source":"missing.jpg"}]})", "source file"},
      // Embedded data come from a Source only: offsets from another file point anywhere in this one.
      {R"({"ShowList":[{"Kind":1,"FileName":"a.jpg","Location":12,"Size":3}]})",
       "ShowList[0] has no Source: an item with data needs one, else Location must be -1"},
      {R"({"MusicList":[{"FileName":"a.mp3"}]})", "MusicList[0] has no Source"},
      {R"({"ShowList":[{"Kind":1,"Source":"a.jpg","Location":0}]})",
       "ShowList[0]: Location and Size are filled in from Source"},
      {R"({"BackgroundPicture":"bg.png","BackgroundPicturePosition":30,"BackgroundPictureSize":2})",
       "BackgroundPicture names embedded data without BackgroundPictureSource"},
      {R"({"BannerPictureSource":"bg.png","BannerPicturePosition":0})",
       "BannerPicturePosition and BannerPictureSize are filled in from BannerPictureSource"},
      // Values the player does not know are refused, naming the allowed ones.
      {R"({"ShowList":[{"Source":"a.jpg"}]})", "ShowList[0] needs a Kind"},
      {R"({"ShowList":[{"Kind":5,"Source":"a.jpg"}]})",
       "ShowList[0].Kind must be one of 1 (image), 2 (Flash), 3 (video), 4 (RealMedia), not 5"},
      {R"({"MediaPlayOrder":2})", "MediaPlayOrder must be one of 0 (list order), 1 (random), not 2"},
      {R"({"MusicPlayOrder":2})", "MusicPlayOrder must be one of 0 (list order), 1 (random), not 2"},
      {R"({"TransitionOrder":7})", "TransitionOrder must be one of 0 (list order), 1 (random), not 7"},
      {R"({"CaptionLocation":7})", "CaptionLocation must be one of 0 (none), 1 (top left)"},
      {R"({"MovieDisplaySize":7})", "MovieDisplaySize must be one of 0 (original)"},
      {R"({"FlashDisplaySize":255})", "FlashDisplaySize must be one of 0 (original)"},
      {R"({"BackgroundMode":3})", "BackgroundMode must be one of 0 (solid colour), 1 (gradient), 2 (picture), not 3"},
      {R"({"TransitionStyles":[1,128]})", "TransitionStyles[1] must be an integer in 0..127, not 128"},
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

// Runs kinora-pkg with Args, or sh with Args when InShell; the output is
// standard output and standard error together.
TProcessResult RunTool(const std::string& Args, bool InShell = false) {
  std::string Command = (InShell ? std::string("sh") : std::string(KINORA_PKG_EXE)) + " " + Args + " 2>&1";
  FILE* Pipe = ::popen(Command.c_str(), "r");
  std::string Output;
  char Buffer[512];
  while (size_t N = std::fread(Buffer, 1, sizeof Buffer, Pipe)) Output.append(Buffer, N);
  int Status = ::pclose(Pipe);
  return {WIFEXITED(Status) ? WEXITSTATUS(Status) : -1, Output};
}

TEST(PkgTool, ErrorsAreOneLineAndExitWithOne) {
  TScratchFolder Dir;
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
      {"frobnicate", "kinora-pkg: unknown command 'frobnicate'\n"},
  };
  for (const TCase& C : Cases) {
    TProcessResult R = RunTool(C.Args);
    EXPECT_EQ(R.Status, 1) << C.Args;
    EXPECT_EQ(R.Output.substr(0, C.Output.size()), C.Output);
  }
  EXPECT_EQ(test::ReadBytes(Dir / "good"), Good);  // a refused set writes nothing
  TProcessResult Ok = RunTool("info " + (Dir / "good"));
  EXPECT_EQ(Ok.Status, 0);
  EXPECT_NE(Ok.Output.find("ScreenSaverName: Name\n"), std::string::npos);
}

TEST(PkgTool, HelpGoesToStandardOutputAndEndsWithZero) {
  for (const std::string Args :
       {"--help", "-h", "info --help", "build --help", "extract -h", "set --help", "rehost --help"}) {
    // Only standard output is read: the usage must be there, not on standard error.
    FILE* Pipe = ::popen((std::string(KINORA_PKG_EXE) + " " + Args + " 2>/dev/null").c_str(), "r");
    std::string Output;
    char Buffer[512];
    while (size_t N = std::fread(Buffer, 1, sizeof Buffer, Pipe)) Output.append(Buffer, N);
    const int Status = ::pclose(Pipe);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Args;
    EXPECT_EQ(Output.rfind("usage: kinora-pkg ", 0), 0u) << Args << ": " << Output;
    const std::string Command = Args.substr(0, Args.find(' '));
    if (Command[0] != '-') {
      EXPECT_NE(Output.find("kinora-pkg " + Command + " "), std::string::npos) << Output;
    }
  }
  EXPECT_EQ(RunTool("").Status, 1);  // no command at all is an error
}

// A FIFO would block the open or the first read for good, a device never ends:
// every path the tool reads must be a regular file.
TEST(PkgTool, SpecialFilesFailAtOnceInEveryCommand) {
  TScratchFolder Dir;
  ASSERT_EQ(::mkfifo((Dir / "fifo").c_str(), 0600), 0);
  test::WriteBytes(Dir / "host", kHost);
  test::WriteBytes(Dir / "good", MakeAttached(0x10005));
  std::ofstream(Dir / "m.json") << R"({"ShowList":[{"Kind":1,"Source":")" << Dir / "fifo"
                                << R"("}]})";
  std::ofstream(Dir / "zero.json") << R"({"BackgroundPictureSource":"/dev/zero"})";
  std::ofstream(Dir / "empty.json") << "{}";
  const std::string Fifo = Dir / "fifo";
  struct TCase {
    std::string Args, Output;
  } Cases[] = {
      {"info " + Fifo, "kinora-pkg: package " + Fifo + " is not a regular file\n"},
      {"info /dev/zero", "kinora-pkg: package /dev/zero is not a regular file\n"},
      {"set " + Fifo + " ImageInterval=3", "kinora-pkg: package " + Fifo + " is not a regular file\n"},
      {"extract " + Fifo + " " + (Dir / "out"), "kinora-pkg: package " + Fifo + " is not a regular file\n"},
      {"rehost " + Fifo + " -o " + (Dir / "r"), "kinora-pkg: package " + Fifo + " is not a regular file\n"},
      {"rehost " + (Dir / "good") + " -o " + (Dir / "r") + " --host " + Fifo,
       "kinora-pkg: host program " + Fifo + " is not a regular file\n"},
      {"build " + Fifo + " -o " + (Dir / "b"), "kinora-pkg: manifest " + Fifo + " is not a regular file\n"},
      {"build " + (Dir / "m.json") + " -o " + (Dir / "b") + " --host " + (Dir / "host"),
       "kinora-pkg: source file " + Fifo + " is not a regular file\n"},
      {"build " + (Dir / "zero.json") + " -o " + (Dir / "b") + " --host " + (Dir / "host"),
       "kinora-pkg: source file /dev/zero is not a regular file\n"},
      {"build " + (Dir / "empty.json") + " -o " + (Dir / "b") + " --host " + Fifo,
       "kinora-pkg: host program " + Fifo + " is not a regular file\n"},
  };
  for (const TCase& C : Cases) {
    // Run with a time limit: a blocked tool is killed and fails the case.
    TProcessResult R = RunTool("-c 'exec timeout -s KILL 10 " + std::string(KINORA_PKG_EXE) + " " + C.Args + "'", true);
    EXPECT_EQ(R.Status, 1) << C.Args;
    EXPECT_EQ(R.Output.substr(0, C.Output.size()), C.Output) << C.Args;
  }
  EXPECT_FALSE(std::filesystem::exists(Dir / "b"));
  EXPECT_FALSE(std::filesystem::exists(Dir / "r"));
}

TEST(PkgTool, BuildRefusesToOverwriteItsInputsAndStripsTheHostsPackage) {
  TScratchFolder Dir;
  test::WriteBytes(Dir / "host", kHost);
  test::WriteBytes(Dir / "a.jpg", {1, 2, 3});
  const std::string Manifest = R"({"ShowList":[{"Kind":1,"Source":"a.jpg"}]})";
  std::ofstream(Dir / "m.json") << Manifest;
  for (const std::string Output : {"m.json", "a.jpg", "host"}) {
    try {
      RunCommand(CommandBuild, {Dir / "m.json", "-o", Dir / Output, "--host", Dir / "host"});
      ADD_FAILURE() << Output;
    } catch (const EToolError& E) {
      EXPECT_NE(std::string(E.what()).find("is one of the inputs"), std::string::npos) << E.what();
    }
  }
  EXPECT_EQ(test::ReadBytes(Dir / "host"), kHost);
  EXPECT_EQ(test::ReadBytes(Dir / "a.jpg"), std::vector<uint8_t>({1, 2, 3}));
  std::ifstream In(Dir / "m.json");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(In), {}), Manifest);

  // A host that carries a package (media and settings) lends only its program.
  test::WriteBytes(Dir / "old.scr", MakeAttached(0x10005));
  RunCommand(CommandBuild, {Dir / "m.json", "-o", Dir / "new.scr", "--host", Dir / "old.scr"});
  const std::vector<uint8_t> New = test::ReadBytes(Dir / "new.scr");
  ASSERT_GT(New.size(), kHost.size() + 3);
  EXPECT_EQ(std::vector<uint8_t>(New.begin(), New.begin() + static_cast<long>(kHost.size() + 3)),
            std::vector<uint8_t>({'H', 'O', 'S', 'T', 0, 1, 2, 3, 4, 5, 6, 7, 1, 2, 3}));
  EXPECT_EQ(Info(Dir / "new.scr")["ShowList"][0]["Location"], kHost.size());
  // Rehosting onto such a host strips it the same way.
  RunCommand(CommandRehost, {Dir / "new.scr", "-o", Dir / "again.scr", "--host", Dir / "old.scr"});
  EXPECT_EQ(test::ReadBytes(Dir / "again.scr"), New);
}

TEST(PkgTool, ExtractGoesOnAfterABadItemAndShortensLongNames) {
  TScratchFolder Dir;
  // Stored names hold up to 255 bytes, as many as a file name: the suffix that
  // tells a second item of the same name apart would not fit.
  const std::string LongName = std::string(251, 'n') + ".jpg";
  const int32_t Base = static_cast<int32_t>(kHost.size());
  std::vector<TBlockBuilder::TItem> Show = {{1, "", "first.jpg", ".jpg", Base, 3, 0, 0, 0},
                                            {1, "", "bad.jpg", ".jpg", Base, 5000, 0, 0, 0},
                                            {1, "", LongName, ".jpg", Base + 3, 4, 0, 0, 0},
                                            {1, "", LongName, ".jpg", Base, 3, 0, 0, 0}};
  std::vector<uint8_t> File = kHost;
  File.insert(File.end(), kMedia.begin(), kMedia.end());
  TBlockBuilder Block = TBlockBuilder::Package(0x10005, Show, {});
  File.insert(File.end(), Block.Bytes.begin(), Block.Bytes.end());
  TBlockBuilder Trailer;
  Trailer.Plain(static_cast<uint32_t>(kHost.size() + kMedia.size())).Plain(0xFFEEFFEE);
  File.insert(File.end(), Trailer.Bytes.begin(), Trailer.Bytes.end());
  test::WriteBytes(Dir / "p.scr", File);

  TProcessResult R = RunTool("extract " + (Dir / "p.scr") + " " + (Dir / "out"));
  EXPECT_EQ(R.Status, 1);
  EXPECT_NE(R.Output.find("kinora-pkg: ShowList[1]: its data lie outside"), std::string::npos) << R.Output;
  EXPECT_NE(R.Output.find("kinora-pkg: 1 of 6 files could not be extracted"), std::string::npos) << R.Output;
  EXPECT_EQ(test::ReadBytes(Dir / "out/first.jpg"), std::vector<uint8_t>(kMedia.begin(), kMedia.begin() + 3));
  const std::string Short = std::string(236, 'n') + ".jpg";
  EXPECT_EQ(test::ReadBytes(Dir / "out/" + Short), std::vector<uint8_t>(kMedia.begin() + 3, kMedia.begin() + 7));
  EXPECT_EQ(test::ReadBytes(Dir / "out/" + std::string(236, 'n') + "-2.jpg"),
            std::vector<uint8_t>(kMedia.begin(), kMedia.begin() + 3));
  EXPECT_TRUE(std::filesystem::exists(Dir / "out/back.jpg"));  // the pictures after the bad item come along
  EXPECT_TRUE(std::filesystem::exists(Dir / "out/Banner.bmp"));
}

// set rewrites the file a link points at, keeps its owner, group and mode,
// and refuses a file its user may not write.
TEST(PkgTool, SetKeepsTheFileItRewrites) {
  TScratchFolder Dir;
  ASSERT_EQ(::chmod(Dir.Path().c_str(), 0777), 0);  // the unprivileged run below works in it
  test::WriteBytes(Dir / "target.scr", MakeAttached(0x10005));
  std::filesystem::create_symlink("target.scr", Dir / "link.scr");
  ASSERT_EQ(::chmod((Dir / "target.scr").c_str(), 0751), 0);
  const bool Root = ::geteuid() == 0;
  if (Root) {
    ASSERT_EQ(::chown((Dir / "target.scr").c_str(), 65534, 65534), 0);
  }
  struct stat Before = {};
  ASSERT_EQ(::stat((Dir / "target.scr").c_str(), &Before), 0);

  TProcessResult R = RunTool("set " + (Dir / "link.scr") + " ImageInterval=42");
  EXPECT_EQ(R.Status, 0) << R.Output;
  EXPECT_TRUE(std::filesystem::is_symlink(Dir / "link.scr"));
  EXPECT_EQ(Info(Dir / "target.scr")["ImageInterval"], 42);
  struct stat After = {};
  ASSERT_EQ(::stat((Dir / "target.scr").c_str(), &After), 0);
  EXPECT_EQ(After.st_mode, Before.st_mode);
  EXPECT_EQ(After.st_uid, Before.st_uid);
  EXPECT_EQ(After.st_gid, Before.st_gid);

  // A read-only file in a folder its user may write: refused, untouched.
  ASSERT_EQ(::chmod((Dir / "target.scr").c_str(), 0444), 0);
  const std::vector<uint8_t> Saved = test::ReadBytes(Dir / "target.scr");
  const std::string AsUser = Root ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  TProcessResult Refused =
      RunTool("-c '" + AsUser + std::string(KINORA_PKG_EXE) + " set " + (Dir / "link.scr") + " ImageInterval=7'", true);
  EXPECT_EQ(Refused.Status, 1);
  EXPECT_EQ(Refused.Output, "kinora-pkg: cannot write " + (Dir / "link.scr") + ": Permission denied\n");
  EXPECT_EQ(test::ReadBytes(Dir / "target.scr"), Saved);
}

// Windows players decode embedded image items as JPEG only: a package with
// another format plays on Kinora alone, and build says so once.
TEST(PkgTool, BuildSaysOnceThatPicturesOtherThanJpegNeedKinora) {
  TScratchFolder Dir;
  test::WriteBytes(Dir / "host", kHost);
  test::WriteBytes(Dir / "a.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0});
  test::WriteBytes(Dir / "b.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
  test::WriteBytes(Dir / "c.gif", {'G', 'I', 'F', '8', '9', 'a'});
  std::ofstream(Dir / "jpeg.json") << R"({"ShowList":[{"Kind":1,"Source":"a.jpg"},{"Kind":3,"Source":"b.png"}],
      "MusicList":[{"Kind":1,"Source":"c.gif"}],"BackgroundPictureSource":"b.png"})";
  std::ofstream(Dir / "mixed.json") << R"({"ShowList":[{"Kind":1,"Source":"a.jpg"},{"Kind":1,"Source":"b.png"},
      {"Kind":1,"Source":"c.gif"}]})";
  TProcessResult Jpeg =
      RunTool("build " + (Dir / "jpeg.json") + " -o " + (Dir / "j.scr") + " --host " + (Dir / "host"));
  EXPECT_EQ(Jpeg.Status, 0);
  EXPECT_EQ(Jpeg.Output, "wrote " + (Dir / "j.scr") + "\n");
  // Standard output goes away: the note must come on standard error.
  TProcessResult Mixed = RunTool("-c '" + std::string(KINORA_PKG_EXE) + " build " + (Dir / "mixed.json") + " -o " +
                                     (Dir / "m.scr") + " --host " + (Dir / "host") + " >/dev/null'",
                                 true);
  EXPECT_EQ(Mixed.Status, 0);
  EXPECT_EQ(Mixed.Output, "kinora-pkg: note: ShowList[1].Source (" + (Dir / "b.png") +
                              ") is a picture but not JPEG data: this package shows it only when played by Kinora\n");
}

}  // namespace
}  // namespace kinora::pkg
