// The real program on a real (virtual) X server: packages made with the
// package tool, input sent through the XTEST extension, the screen read
// back. Each test has a server of its own.

#include "PlayerFixture.h"
#include "background/Background.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace kinora::e2e {
namespace {

TEST_F(PlayerEndToEnd, GradientBackgroundOfAnEmptyShowThenAnyKeyEndsIt) {
  json S = Show();
  S["BackgroundMode"] = 1;
  S["GradientBeginColor"] = 0xFFFFFF;
  S["GradientEndColor"] = 0;
  S["GradientDirection"] = 0;
  X->Xdotool({"mousemove", "200", "150"});
  Start(MakePackage(S), {0, 0}, 0xFEFEFE);
  // The first band (columns 0 to 3) carries step 1's colour; the last
  // column is black; the screen is exactly what the painter makes.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::vector<uint32_t> Screen = X->Grab();
  for (int Col : {0, 3}) EXPECT_EQ(Screen[static_cast<size_t>(kH / 2) * kW + Col], 0xFEFEFEu) << Col;
  EXPECT_EQ(Screen[static_cast<size_t>(kH - 1) * kW + kW - 1], 0u);
  TBitmap Expected(kW, kH);
  TBackground Painter(Expected, kW, kH);
  Painter.SetMode(1);
  Painter.SetBeginColor(0xFFFFFF);
  Painter.SetEndColor(0);
  Painter.Paint();
  size_t Different = 0;
  for (int Y = 0; Y < kH; ++Y)
    for (int Xc = 0; Xc < kW; ++Xc)
      Different += Screen[static_cast<size_t>(Y) * kW + Xc] != (Expected.Pixel(Xc, Y) & 0xFFFFFF);
  EXPECT_EQ(Different, 0u);
  // The pointer was parked in the bottom-right corner.
  EXPECT_EQ(X->Pointer(), (TScreenPoint{kW - 1, kH - 1}));
  X->Xdotool({"key", "a"});
  ExpectCleanEnd({200, 150});
}

TEST_F(PlayerEndToEnd, FirstPictureAppearsAfterItsTransition) {
  const std::string Pic = JpegPicture("green.jpg", "0x20C040", 640, 480);
  json S = Show(json::array({{{"Kind", 1}, {"Caption", ""}, {"Source", Pic}, {"Width", 640}, {"Height", 480}}}));
  S["ImageEnlargeFit"] = 1;
  S["TransitionStyles"] = json::array({51});
  S["ImageInterval"] = 30;
  Start(MakePackage(S), {}, 0, /*WithProbe=*/false);
  // Enlarged to fit a 4:3 screen, the picture covers everything once its
  // transition has run; before that, part of the screen still shows what
  // the control started from. The whole screen is read each time: a few
  // probe points can all lie in the part a transition has already drawn.
  bool SawOther = false;
  ASSERT_TRUE(WaitFor(
      [&] {
        const std::vector<uint32_t> Screen = X->Grab();
        bool Covered = true;
        for (int Y = 2; Y < kH; Y += 8)
          for (int Xc = 2; Xc < kW; Xc += 8)
            Covered = Covered && Near(Screen[static_cast<size_t>(Y) * kW + Xc], 0x20C040);
        SawOther = SawOther || !Covered;
        return Covered;
      },
      10000));
  EXPECT_TRUE(SawOther);
  X->Xdotool({"click", "1"});
  ExpectCleanEnd({kW / 2, kH / 2});
}

TEST_F(PlayerEndToEnd, KeysAndTheMouseWhenDisabled) {
  struct TCase {
    const char* Name;
    int DisableKeyPress, DisableMouse;
    std::vector<std::vector<std::string>> Ignored;  // inputs that leave the show running
    std::vector<std::string> Ending;
  } Cases[] = {
      {"keys disabled", 1, 0, {{"key", "a"}, {"key", "Return"}}, {"key", "Escape"}},
      {"mouse disabled",
       0,
       1,
       {{"mousemove_relative", "--", "-50", "-50"}, {"click", "1"}, {"click", "3"}},
       {"key", "space"}},
      {"5 pixels are not a move",
       0,
       0,
       {{"mousemove_relative", "--", "-5", "-5"}},
       {"mousemove_relative", "--", "-1", "0"}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    json S = Show();
    S["DisableKeyPress"] = C.DisableKeyPress;
    S["DisableMouse"] = C.DisableMouse;
    X->Xdotool({"mousemove", "300", "200"});
    Start(MakePackage(S), {kW / 2, kH / 2}, kBackRgb);
    for (const auto& Input : C.Ignored) {
      X->Xdotool(Input);
      EXPECT_TRUE(StillRunningAfter(400)) << Input[0];
    }
    X->Xdotool(C.Ending);
    ExpectCleanEnd({300, 200});
  }
}

TEST_F(PlayerEndToEnd, CaptionsSitWhereTheLocationPutsThem) {
  const std::string Pic = JpegPicture("black.jpg", "black", 320, 240);
  struct TCase {
    int Location;
    bool Top, Left, Right;  // where the text's pixels may be
  } Cases[] = {{1, true, true, false}, {3, true, false, true}, {5, false, true, true}, {6, false, false, true}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Location);
    json S =
        Show(json::array({{{"Kind", 1}, {"Caption", "WWWWWW"}, {"Source", Pic}, {"Width", 320}, {"Height", 240}}}));
    S["BackgroundColor"] = 0;
    S["ImageEnlargeFit"] = 1;
    S["ImageInterval"] = 30;
    S["CaptionLocation"] = C.Location;
    S["CaptionFont"] = {{"Name", "DejaVu Sans"}, {"Color", 0x00FFFF}, {"Charset", 0}, {"Size", 24}, {"Style", 1}};
    Start(MakePackage(S), {kW / 2, kH / 2}, 0);
    // Yellow text pixels, and where they lie.
    TScreenPoint Min{kW, kH}, Max{-1, -1};
    ASSERT_TRUE(WaitFor([&] {
      const std::vector<uint32_t> Screen = X->Grab();
      Min = {kW, kH};
      Max = {-1, -1};
      for (int Y = 0; Y < kH; ++Y)
        for (int Xc = 0; Xc < kW; ++Xc)
          if (Near(Screen[static_cast<size_t>(Y) * kW + Xc], 0xFFFF00, 40)) {
            Min = {std::min(Min.X, Xc), std::min(Min.Y, Y)};
            Max = {std::max(Max.X, Xc), std::max(Max.Y, Y)};
          }
      return Max.X >= 0;
    }));
    const int LineHeight = 40;  // 24 points at 96 dpi is 32 pixels; a line is a little more
    if (C.Top) {
      EXPECT_LT(Max.Y, LineHeight);
    } else {
      EXPECT_GT(Min.Y, kH - LineHeight);
    }
    if (C.Left && !C.Right) {
      EXPECT_LT(Min.X, 10);
    } else if (C.Right && !C.Left) {
      EXPECT_GT(Max.X, kW - 10);
    } else {
      EXPECT_NEAR((Min.X + Max.X) / 2, kW / 2, 10);  // centred
    }
    X->Xdotool({"key", "q"});
    ExpectCleanEnd({kW / 2, kH / 2});
  }
}

TEST_F(PlayerEndToEnd, SystemScreenSaverIsHeldOffAndGivenBackEvenOnSigterm) {
  X->SetScreenSaverTimeout(1);
  X->Xdotool({"mousemove", "200", "150"});
  Start(MakePackage(Show()), {kW / 2, kH / 2}, kBackRgb);
  // Idle for well over the timeout: the server's screen saver stays off.
  std::this_thread::sleep_for(std::chrono::milliseconds(3000));
  EXPECT_FALSE(X->ScreenSaverShowing());
  Player->Signal(SIGTERM);
  ExpectCleanEnd({200, 150});
  EXPECT_TRUE(WaitFor([&] { return X->ScreenSaverShowing(); }, 5000));
}

// The toolkit is never handed the command line: its own options are
// refused like any unknown one instead of taking the show off this display,
// and /s plays the show here.
TEST_F(PlayerEndToEnd, ToolkitOptionsAreRefusedAndSlashSPlays) {
  const std::string Program = MakePackage(Show());
  auto Env = X->Environment();
  Env["TMPDIR"] = (Scratch / "tmp").string();
  const std::string Log = (Scratch / "refused.log").string();
  EXPECT_EQ(RunCommand({Program, "-platform", "offscreen", "/s"}, Env, 20000, Log), 2);
  EXPECT_EQ(test::ReadFile(Log).rfind("kinora: unknown option '-platform'", 0), 0u) << test::ReadFile(Log);
  EXPECT_EQ(X->MappedWindows(), 0);

  X->Xdotool({"mousemove", "200", "150"});
  Start(Program, {kW / 2, kH / 2}, kBackRgb, true, {"/s"});
  X->Xdotool({"key", "a"});
  ExpectCleanEnd({200, 150});
}

TEST_F(PlayerEndToEnd, WithoutADisplayItSaysSoAndEnds) {
  TProcess P({KINORA_EXE}, {{"DISPLAY", ""}, {"TMPDIR", (Scratch / "tmp").string()}},
             (Scratch / "nodisplay.log").string());
  ASSERT_EQ(P.Wait(10000), std::optional<int>(1));
  const std::string Text = test::ReadFile((Scratch / "nodisplay.log").string());
  EXPECT_NE(Text.find("no display"), std::string::npos) << Text;
  EXPECT_TRUE(fs::is_empty(Scratch / "tmp"));
}

// The toolkit aborts when the display it is to use does not answer; the
// program says which display that is and ends with 1 instead.
TEST_F(PlayerEndToEnd, UnreachableDisplaysAreToldNotAborted) {
  int DeadNumber = 7913;
  while (fs::exists("/tmp/.X11-unix/X" + std::to_string(DeadNumber))) ++DeadNumber;
  const std::string DeadX = ":" + std::to_string(DeadNumber);
  struct TCase {
    const char* Name;
    std::map<std::string, std::string> Env;
    std::string Expected;
  } Cases[] = {
      {"X display without a server", {{"DISPLAY", DeadX}}, "cannot connect to the X display " + DeadX},
      {"dead Wayland display and no X display",
       {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", "wayland-9"}},
       "DISPLAY is not set"},
      {"dead Wayland display in a Wayland session",
       {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", "wayland-9"}, {"XDG_SESSION_TYPE", "wayland"}},
       "wayland"},
      {"a platform that does not exist", {{"QT_QPA_PLATFORM", "bogus"}}, "no display platform 'bogus' here"},
  };
  const std::string Program = MakePackage(Show());
  int Run = 0;
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    std::map<std::string, std::string> Env = X->Environment();  // a live X display unless the case says otherwise
    Env["TMPDIR"] = (Scratch / "tmp").string();
    Env["XDG_RUNTIME_DIR"] = (Scratch / "run").string();
    for (const char* Name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"}) Env[Name] = "";
    for (const auto& [Name, Value] : C.Env) Env[Name] = Value;
    const std::string Log = (Scratch / ("unreachable-" + std::to_string(++Run) + ".log")).string();
    TProcess P({Program}, Env, Log);
    EXPECT_EQ(P.Wait(10000), std::optional<int>(1));  // an abort would be 134
    const std::string Text = test::ReadFile(Log);
    EXPECT_EQ(Text.rfind("kinora: no display to show on (", 0), 0u) << Text;
    EXPECT_NE(Text.find(C.Expected), std::string::npos) << Text;
    EXPECT_EQ(std::count(Text.begin(), Text.end(), '\n'), 1) << Text;  // our line, nothing of the toolkit's
    EXPECT_TRUE(fs::is_empty(Scratch / "tmp"));
  }
  EXPECT_EQ(X->MappedWindows(), 0);
}

}  // namespace
}  // namespace kinora::e2e
