// The settings dialog as a person meets it: the real program started with
// the settings switches on a virtual X server, its controls found on the
// screen and worked with the mouse and the keyboard through xdotool.

#include <sys/stat.h>

#include <optional>

#include "PlayerFixture.h"
#include "package/PackageFormat.h"
#include "package/ScreenSaverFile.h"
#include "support/Clips.h"

namespace kinora::e2e {
namespace {

// The pale blue of the side strip and of the dialog's buttons, as 0xRRGGBB.
constexpr uint32_t kPaleBlue = 0xC9D3EB;

class SettingsEndToEnd : public PlayerEndToEnd {
 protected:
  // A program carrying pictures, a clip, a music piece and a banner, every
  // one of them embedded.
  std::string MediaProgram() {
    const std::string Red = JpegPicture("red.jpg", "0xD02020", 320, 240);
    const std::string Green = JpegPicture("green.jpg", "0x20D020", 320, 240);
    const std::string Banner = JpegPicture("banner.jpg", "0xE08020", 440, 64);
    test::TClipOptions Options;
    Options.Seconds = 1.0;
    const std::string Clip = fs::path(test::MakeClip(Scratch.string(), "avi-mpeg4-mp3", Options)).filename().string();
    json S = Show(json::array({{{"Kind", 1}, {"Source", Red}},
                               {{"Kind", 3}, {"Source", Clip}, {"Width", 160}, {"Height", 120}},
                               {{"Kind", 1}, {"Source", Green}}}));
    S["MusicList"] = json::array({{{"Kind", 3}, {"Source", Clip}}});
    S["ImageInterval"] = 15;
    S["ShowOptionPage"] = 1;
    S["ShowBanner"] = 1;
    S["BannerPicture"] = "banner.jpg";
    S["BannerPictureSource"] = Banner;
    S["WebSite"] = "http://127.0.0.1/";
    return MakePackage(S);
  }

  void OpenDialog(const std::string& Program, const std::vector<std::string>& Switches) {
    Start(Program, {0, 0}, 0, false, Switches);
    ASSERT_TRUE(WaitFor([&] { return FindSheet().has_value(); })) << "no settings dialog on the screen";
  }

  // The top-left corner of the option page: the first pale-blue pixel of the
  // side strip (the strip lies in the left half of the screen, the buttons
  // in the right half).
  std::optional<TScreenPoint> FindSheet() {
    const std::vector<uint32_t> Screen = X->Grab();
    for (int Y = 0; Y < kH; ++Y)
      for (int X0 = 0; X0 < kCx; ++X0)
        if ((Screen[static_cast<size_t>(Y * kW + X0)] & 0xFFFFFF) == kPaleBlue) return TScreenPoint{X0, Y};
    return std::nullopt;
  }

  // The top-left pixel of the OK button's face: the topmost pale blue right
  // of the notebook.
  std::optional<TScreenPoint> FindOkButton(TScreenPoint Sheet) {
    const std::vector<uint32_t> Screen = X->Grab();
    for (int Y = 0; Y < kH; ++Y)
      for (int X0 = Sheet.X + 420; X0 < kW; ++X0)
        if ((Screen[static_cast<size_t>(Y * kW + X0)] & 0xFFFFFF) == kPaleBlue) return TScreenPoint{X0, Y};
    return std::nullopt;
  }

  void Click(int X0, int Y0) {
    X->Xdotool({"mousemove", std::to_string(X0), std::to_string(Y0)});
    X->Xdotool({"click", "1"});
  }

  // Shows the "Image" page with its side button and types Value into the
  // display interval.
  void TypeImageInterval(TScreenPoint Sheet, const std::string& Value) {
    Click(Sheet.X + 68, Sheet.Y + 72);  // "Image": left 8, top 56, 120 x 33
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Click(Sheet.X + 147 + 160 + 30, Sheet.Y + 24 + 11);  // the spin edit: notebook at 147, edit at 160, 24
    X->Xdotool({"key", "ctrl+a"});
    X->Xdotool({"type", "--delay", "30", Value});
  }

  void PressOk(TScreenPoint Sheet) {
    const std::optional<TScreenPoint> Ok = FindOkButton(Sheet);
    ASSERT_TRUE(Ok.has_value()) << "no OK button";
    Click(Ok->X + 38, Ok->Y + 11);
  }

  json Info(const std::string& Program) {
    const fs::path Out = Scratch / "info.json";
    EXPECT_EQ(RunCommand({KINORA_PKG_EXE, "info", "--json", Program}, {}, 30000, Out.string()), 0);
    return json::parse(test::ReadFile(Out.string()));
  }

  // Every embedded file of the program, by name.
  std::map<std::string, std::vector<uint8_t>> Media(const std::string& Program, const std::string& Into) {
    const fs::path Dir = Scratch / Into;
    EXPECT_EQ(RunCommand({KINORA_PKG_EXE, "extract", Program, Dir.string()}, {}, 30000, (Scratch / "x.log").string()),
              0);
    std::map<std::string, std::vector<uint8_t>> Files;
    for (const auto& Entry : fs::directory_iterator(Dir))
      Files[Entry.path().filename().string()] = test::ReadBytes(Entry.path().string());
    return Files;
  }

  // The program and its media: everything before the settings block.
  static std::vector<uint8_t> Prefix(const std::string& Program) {
    TSingleFile P;
    EXPECT_TRUE(P.OpenAttached(Program)) << P.LastError;
    std::vector<uint8_t> Bytes = test::ReadBytes(Program);
    Bytes.resize(static_cast<size_t>(std::max<int64_t>(P.SettingsOffset, 0)));
    return Bytes;
  }
};

// The interval changed with the keyboard reaches the file on OK; the program
// ends with 0 and the program and every media byte stay as they were.
TEST_F(SettingsEndToEnd, OkSavesTheChangedIntervalAndKeepsTheMedia) {
  const std::string Program = MediaProgram();
  const auto MediaBefore = Media(Program, "before");
  const std::vector<uint8_t> PrefixBefore = Prefix(Program);
  ASSERT_GE(MediaBefore.size(), 3u);  // pictures, clip, banner
  struct stat Before {};
  ASSERT_EQ(::stat(Program.c_str(), &Before), 0);

  ASSERT_NO_FATAL_FAILURE(OpenDialog(Program, {"--settings"}));
  const TScreenPoint Sheet = *FindSheet();
  TypeImageInterval(Sheet, "42");
  ASSERT_NO_FATAL_FAILURE(PressOk(Sheet));
  const std::optional<int> Code = Player->Wait(10000);
  ASSERT_TRUE(Code.has_value()) << "the dialog did not close on OK";
  EXPECT_EQ(*Code, 0);

  const json After = Info(Program);
  EXPECT_EQ(After["ImageInterval"], 42);
  EXPECT_EQ(After["MusicInterval"], 5);  // untouched settings keep their values
  EXPECT_EQ(Media(Program, "after"), MediaBefore);
  EXPECT_EQ(Prefix(Program), PrefixBefore);
  struct stat Saved {};
  ASSERT_EQ(::stat(Program.c_str(), &Saved), 0);
  EXPECT_EQ(Saved.st_mode, Before.st_mode);
  EXPECT_TRUE(fs::is_empty(Scratch / "tmp"));  // the extracted banner is gone with the private folder
}

// A read-only program file: OK shows a message instead of saving, the dialog
// stays, and Cancel afterwards leaves the file as it was.
TEST_F(SettingsEndToEnd, AReadOnlyFileShowsAMessageAndKeepsTheDialog) {
  const std::string Program = MediaProgram();
  ::chmod(Program.c_str(), 0555);
  const std::vector<uint8_t> Original = test::ReadBytes(Program);

  ASSERT_NO_FATAL_FAILURE(OpenDialog(Program, {"/c"}));
  const TScreenPoint Sheet = *FindSheet();
  TypeImageInterval(Sheet, "99");
  ASSERT_NO_FATAL_FAILURE(PressOk(Sheet));
  ASSERT_TRUE(WaitFor([&] { return X->MappedWindows() >= 2; })) << "no message box";
  EXPECT_TRUE(Player->Running());
  EXPECT_EQ(test::ReadBytes(Program), Original);

  X->Xdotool({"key", "Return"});  // the message box's only button
  ASSERT_TRUE(WaitFor([&] { return X->MappedWindows() == 1; })) << "the message box stayed";
  EXPECT_TRUE(StillRunningAfter(300)) << "the dialog closed with the message";
  EXPECT_TRUE(FindSheet().has_value());

  X->Xdotool({"key", "Escape"});  // Cancel
  const std::optional<int> Code = Player->Wait(10000);
  ASSERT_TRUE(Code.has_value()) << "Escape did not close the dialog";
  EXPECT_EQ(*Code, 0);
  EXPECT_EQ(test::ReadBytes(Program), Original);
}

// Every spelling of the settings switch opens the dialog; Escape ends the
// program with 0 and writes nothing.
TEST_F(SettingsEndToEnd, EverySettingsSwitchOpensTheDialog) {
  const std::string Program = MediaProgram();
  const std::vector<uint8_t> Original = test::ReadBytes(Program);
  for (const char* Switch : {"/c", "/C", "-c", "/c:1234", "--settings"}) {
    SCOPED_TRACE(Switch);
    ASSERT_NO_FATAL_FAILURE(OpenDialog(Program, {Switch}));
    X->Xdotool({"key", "Escape"});
    const std::optional<int> Code = Player->Wait(10000);
    ASSERT_TRUE(Code.has_value());
    EXPECT_EQ(*Code, 0);
    ASSERT_TRUE(WaitFor([&] { return X->MappedWindows() == 0; }, 3000));
  }
  EXPECT_EQ(test::ReadBytes(Program), Original);
}

}  // namespace
}  // namespace kinora::e2e
