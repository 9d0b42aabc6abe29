// kinora-pkg build --folder: a package that carries every file of a folder,
// read back with info and extract; wrong command lines fail with one line
// and write nothing.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "Commands.h"
#include "PackageJson.h"
#include "package/FolderShow.h"
#include "package/ScreenSaverFile.h"
#include "support/Files.h"
#include "support/ScratchFolder.h"

namespace kinora::pkg {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::TScratchFolder;

std::string RunPkg(void (*Command)(const TArgs&, std::ostream&), const TArgs& Args) {
  std::ostringstream Out;
  Command(Args, Out);
  return Out.str();
}

json Info(const std::string& File) { return json::parse(RunPkg(CommandInfo, {"--json", File})); }

// A folder with pictures (one of them JPEG data, one in a subfolder, one
// whose name no Windows code page holds), a Flash movie, a clip, music and a
// file of no kind; plus a host program beside it.
class PkgFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Folder / "sub");
    ASSERT_TRUE(
        Scratch.Run("gm convert -size 8x6 xc:red photos/a1.jpg && gm convert -size 8x6 xc:blue "
                    "photos/sub/a10.png"))
        << Scratch.CommandLog();
    test::WriteFile(Folder / "sun \xF0\x9F\x98\x80.bmp", "BM not really");
    test::WriteFile(Folder / "movie.swf", "FWS\x06 movie bytes");
    test::WriteFile(Folder / "sub" / "clip.rm", "streaming bytes");
    test::WriteFile(Folder / "song.ogg", "music bytes");
    test::WriteFile(Folder / "readme.txt", "not shown");
    test::WriteFile(Host, "HOST PROGRAM");
  }

  TScratchFolder Scratch;
  const fs::path Folder = fs::path(Scratch.Path()) / "photos";
  const std::string Host = Scratch / "host";
  const std::string Out = Scratch / "show.scr";
};

TEST_F(PkgFolder, BuildEmbedsEveryFileAndExtractGivesItBack) {
  const std::string Said = RunPkg(CommandBuild, {"--folder", Folder.string(), "-o", Out, "--host", Host, "--captions",
                                                 "--interval", "7", "--order", "random", "--seed", "3"});
  EXPECT_NE(Said.find("5 show item(s), 1 music piece(s), 1 file(s) left out"), std::string::npos) << Said;

  // The same show as the package layer makes it, for the order and settings.
  TFolderShowOptions Options;
  Options.Captions = true;
  Options.Interval = 7;
  Options.RandomOrder = true;
  Options.Seed = 3;
  TSingleFile Expected;
  BuildFolderShow(ScanFolder(Folder.string()), Options, Expected);

  // Each file by the name the package gives it: its own name as package
  // text, which the package's code page cannot always hold.
  const std::map<std::string, std::string> NameOf = {
      {"a1.jpg", "a1.jpg"},       {"sub/a10.png", "a10.png"}, {"sun \xF0\x9F\x98\x80.bmp", "sun ?.bmp"},
      {"movie.swf", "movie.swf"}, {"sub/clip.rm", "clip.rm"}, {"song.ogg", "song.ogg"},
  };
  auto Relative = [&](const std::string& Path) { return fs::path(Path).lexically_relative(Folder).string(); };

  const json J = Info(Out);
  EXPECT_EQ(J["ImageInterval"], 7);
  EXPECT_EQ(J["CaptionLocation"], 5);
  EXPECT_EQ(J["ScreenSaverName"], "Folder show: photos");
  const std::string Whole = test::ReadFile(Out);
  EXPECT_EQ(Whole.substr(0, 12), "HOST PROGRAM");
  size_t Seen = 0;
  for (const auto& [List, Same] :
       {std::pair{"ShowList", &Expected.ShowList}, std::pair{"MusicList", &Expected.MusicList}}) {
    ASSERT_EQ(J[List].size(), static_cast<size_t>(Same->Count())) << List;
    for (int I = 0; I < Same->Count(); ++I, ++Seen) {
      const json& Item = J[List][static_cast<size_t>(I)];
      const TItemRecord& Source = (*Same)[I];
      ASSERT_TRUE(NameOf.count(Relative(Source.FileName))) << Source.FileName;
      const std::string Name = NameOf.at(Relative(Source.FileName));
      EXPECT_EQ(Item["FileName"], Name);
      EXPECT_EQ(Item["Kind"], Source.Kind) << Name;
      EXPECT_EQ(Item["FileType"], Source.FileType) << Name;
      EXPECT_EQ(Item["Caption"], Source.Caption) << Name;
      const int Location = Item["Location"], Size = Item["Size"];
      ASSERT_GE(Location, 12) << Name;
      EXPECT_EQ(Whole.substr(static_cast<size_t>(Location), static_cast<size_t>(Size)), test::ReadFile(Source.FileName))
          << Name;
    }
  }
  EXPECT_EQ(Seen, NameOf.size());

  const std::string Listing = RunPkg(CommandExtract, {Out, Scratch / "out"});
  for (const auto& [Source, Name] : NameOf)
    EXPECT_EQ(test::ReadFile(Scratch / ("out/" + Name)), test::ReadFile(Folder / Source)) << Name << "\n" << Listing;
}

TEST_F(PkgFolder, WrongCommandLinesFailAndWriteNothing) {
  TScratchFolder Empty;
  test::WriteFile(Scratch / "m.json", "{}");
  struct TCase {
    TArgs Args;
    const char* Says;
  } Cases[] = {
      {{"--folder", Folder.string(), "-o", Out, "--interval", "0"}, "--interval"},
      {{"--folder", Folder.string(), "-o", Out, "--transitions", "5-200"}, "--transitions"},
      {{"--folder", Folder.string(), "-o", Out, "--standalone"}, "standalone"},
      {{"--folder", Folder.string(), "-o", Out, "--base", Scratch.Path()}, "--base"},
      {{"--folder", Folder.string(), "-o", Out, "extra.json"}, "usage"},
      {{"--folder", Folder.string()}, "-o"},
      {{"--folder", Scratch / "missing", "-o", Out}, "missing"},
      {{"--folder", Empty.Path(), "-o", Out}, "no pictures"},
      {{Scratch / "m.json", "-o", Out, "--captions"}, "--captions"},
      {{Scratch / "m.json", "-o", Out, "--seed", "4"}, "--seed"},
      {{"--folder", Folder.string(), "-o", Out, "--host", Scratch / "no-host"}, "no-host"},
  };
  for (const TCase& C : Cases) {
    std::string Message;
    try {
      RunPkg(CommandBuild, C.Args);
    } catch (const EToolError& E) {
      Message = E.what();
    }
    EXPECT_NE(Message.find(C.Says), std::string::npos) << C.Args.back() << ": \"" << Message << "\"";
    EXPECT_EQ(Message.find('\n'), std::string::npos) << Message;
    EXPECT_FALSE(fs::exists(Out)) << C.Args.back();
  }
}

// An output named like a picture inside the folder: the first build scans
// before it writes, so the package does not hold itself; a second build finds
// the first one's output among its inputs and refuses, leaving it intact.
TEST_F(PkgFolder, OutputInsideTheFolder) {
  const std::string Inside = (Folder / "show.jpg").string();
  RunPkg(CommandBuild, {"--folder", Folder.string(), "-o", Inside, "--host", Host});
  EXPECT_EQ(Info(Inside)["ShowList"].size(), 5u);
  const std::string First = test::ReadFile(Inside);
  std::string Message;
  try {
    RunPkg(CommandBuild, {"--folder", Folder.string(), "-o", Inside, "--host", Host});
  } catch (const EToolError& E) {
    Message = E.what();
  }
  EXPECT_NE(Message.find("is one of the inputs"), std::string::npos) << Message;
  EXPECT_EQ(test::ReadFile(Inside), First);
}

TEST(PkgFolderHelp, BuildHelpListsTheFolderOptions) {
  std::string Help;
  FILE* Pipe = ::popen((std::string(KINORA_PKG_EXE) + " build --help").c_str(), "r");
  ASSERT_NE(Pipe, nullptr);
  char Buffer[4096];
  for (size_t N; (N = std::fread(Buffer, 1, sizeof Buffer, Pipe)) > 0;) Help.append(Buffer, N);
  EXPECT_EQ(::pclose(Pipe), 0);
  EXPECT_NE(Help.find("build --folder DIR"), std::string::npos) << Help;
  for (const TFolderOptionEntry& Entry : FolderOptionEntries())
    EXPECT_NE(Help.find(Entry.Help), std::string::npos) << Entry.Name << "\n" << Help;
}

}  // namespace
}  // namespace kinora::pkg
