// Shows in a window the program is given, as screen-saver daemons and
// preview panes run it: the show draws inside that window and nowhere else,
// follows its size, leaves the input and the pointer to the host, and ends
// at once on SIGTERM or when the window goes.

#include <signal.h>

#include "PlayerFixture.h"

namespace kinora::e2e {
namespace {

constexpr uint32_t kRed = 0xD02020;
constexpr uint32_t kHostGreen = 0x00FF00;

class HostWindowEndToEnd : public PlayerEndToEnd {
 protected:
  // Two red pictures, enlarged to fit whatever area the show has, each
  // shown for a second.
  std::string RedShow() {
    const std::string Red = JpegPicture("red.jpg", "0xD02020", 640, 480);
    const std::string Red2 = JpegPicture("red2.jpg", "0xD02020", 320, 240);
    json S = Show(json::array({{{"Kind", 1}, {"Source", Red}}, {{"Kind", 1}, {"Source", Red2}}}));
    S["ImageEnlargeFit"] = 1;
    S["ImageInterval"] = 1;
    return MakePackage(S);
  }

  // The program ended with 0, gave its temporary folder back and left no
  // window inside the host.
  void ExpectEndedInside(uint64_t Host) {
    const std::optional<int> Code = Player->Wait(5000);
    ASSERT_TRUE(Code.has_value()) << "the show did not end";
    EXPECT_EQ(*Code, 0);
    EXPECT_TRUE(fs::is_empty(Scratch / "tmp"));
    if (Host != 0) {
      EXPECT_TRUE(WaitFor([&] { return X->ChildWindows(Host) == 0; }, 3000));
    }
  }
};

TEST_F(HostWindowEndToEnd, AHackPlaysInsideItsWindowFollowsItAndEndsOnSigterm) {
  const std::string Program = RedShow();
  const uint64_t Host = X->CreateHostWindow(100, 80, 400, 300, kHostGreen);
  const uint32_t Outside = X->PixelAt(50, 50);
  ASSERT_NO_FATAL_FAILURE(Start(Program, {300, 230}, kRed, true, {"-window-id", std::to_string(Host)}));

  // Inside the host from corner to corner, nothing outside it.
  EXPECT_TRUE(ScreenAt(102, 82, kRed));
  EXPECT_TRUE(ScreenAt(497, 377, kRed));
  EXPECT_EQ(X->PixelAt(50, 50), Outside);
  EXPECT_EQ(X->PixelAt(520, 400), Outside);

  // The host owns the input: moves, keys and clicks leave the show running,
  // and the pointer stays where the person put it.
  X->Xdotool({"mousemove", "300", "200"});
  X->Xdotool({"mousemove", "340", "240"});
  X->Xdotool({"key", "a"});
  X->Xdotool({"click", "1"});
  EXPECT_TRUE(StillRunningAfter(800));
  EXPECT_EQ(X->Pointer(), (TScreenPoint{340, 240}));

  // A larger host: the show's window covers it at once, and the next
  // picture is fitted to the new size (560 x 420 between two bars of
  // background).
  X->ResizeWindow(Host, 600, 420);
  EXPECT_TRUE(WaitFor([&] { return !ScreenAt(690, 490, kHostGreen); }, 2000));
  EXPECT_TRUE(WaitFor([&] { return ScreenAt(640, 480, kRed) && ScreenAt(690, 490, kBackRgb); }, 8000))
      << "the show did not follow the resize; pixels " << std::hex << X->PixelAt(640, 480) << " "
      << X->PixelAt(690, 490);
  EXPECT_EQ(X->PixelAt(50, 50), Outside);

  const int64_t Before = MonotonicMs();
  Player->Signal(SIGTERM);
  ASSERT_NO_FATAL_FAILURE(ExpectEndedInside(Host));
  std::printf("ended %lld ms after SIGTERM\n", static_cast<long long>(MonotonicMs() - Before));
}

// -root plays into the window a daemon names in XSCREENSAVER_WINDOW; the
// hack keeps playing through a stop and a continue (a daemon pausing it).
TEST_F(HostWindowEndToEnd, RootModeUsesTheDaemonsWindowAndSurvivesAPause) {
  const std::string Program = RedShow();
  const uint64_t Host = X->CreateHostWindow(200, 100, 320, 240, kHostGreen);
  char Hex[32];
  std::snprintf(Hex, sizeof Hex, "0x%llx", static_cast<unsigned long long>(Host));
  ExtraEnv["XSCREENSAVER_WINDOW"] = Hex;
  ASSERT_NO_FATAL_FAILURE(Start(Program, {360, 220}, kRed, true, {"-root"}));
  EXPECT_TRUE(ScreenAt(202, 102, kRed));
  EXPECT_FALSE(ScreenAt(150, 80, kRed));

  // The daemon owns the screen: the server's own screen saver is not held off.
  X->SetScreenSaverTimeout(1);
  EXPECT_TRUE(WaitFor([&] { return X->ScreenSaverShowing(); }, 5000)) << "the hack held the screen saver off";
  X->SetScreenSaverTimeout(0);
  X->Xdotool({"mousemove", "10", "10"});  // the server's saver ends on input; the hack does not
  ASSERT_TRUE(WaitFor([&] { return !X->ScreenSaverShowing(); }, 3000));

  Player->Signal(SIGSTOP);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Player->Signal(SIGCONT);
  EXPECT_TRUE(StillRunningAfter(500));
  EXPECT_TRUE(WaitFor([&] { return ScreenAt(360, 220, kRed); }, 3000));
  Player->Signal(SIGTERM);
  ASSERT_NO_FATAL_FAILURE(ExpectEndedInside(Host));
}

// A preview pane of a few hundred pixels: the show fits it, and the program
// ends by itself when the pane is destroyed.
TEST_F(HostWindowEndToEnd, APreviewEndsWithItsPane) {
  const std::string Program = RedShow();
  const uint64_t Pane = X->CreateHostWindow(40, 40, 200, 150, kHostGreen);
  ASSERT_NO_FATAL_FAILURE(Start(Program, {140, 115}, kRed, true, {"/p", std::to_string(Pane)}));
  EXPECT_TRUE(ScreenAt(42, 42, kRed));
  EXPECT_TRUE(ScreenAt(237, 187, kRed));
  EXPECT_FALSE(ScreenAt(260, 200, kRed));
  X->DestroyWindow(Pane);
  ASSERT_NO_FATAL_FAILURE(ExpectEndedInside(0));
}

// -window: a window of the program's own, where input does not end the show.
TEST_F(HostWindowEndToEnd, AWindowOfItsOwn) {
  const std::string Program = RedShow();
  ASSERT_NO_FATAL_FAILURE(Start(Program, {400, 300}, kRed, true, {"-window"}));
  X->Xdotool({"mousemove", "100", "100"});
  X->Xdotool({"key", "a"});
  EXPECT_TRUE(StillRunningAfter(500));
  EXPECT_FALSE(ScreenAt(900, 700, kRed));  // 800 x 600, not the whole screen
  Player->Signal(SIGTERM);
  ASSERT_NO_FATAL_FAILURE(ExpectEndedInside(0));
}

// A window id that names no window: a one-line error, exit 1, nothing left.
TEST_F(HostWindowEndToEnd, AMissingWindowIsRefused) {
  const std::string Program = RedShow();
  auto Env = X->Environment();
  Env["TMPDIR"] = (Scratch / "tmp").string();
  Env["XDG_RUNTIME_DIR"] = (Scratch / "run").string();
  const int Rc = RunCommand({Program, "-window-id", "0x3fffff0"}, Env, 20000, (Scratch / "missing.log").string());
  EXPECT_EQ(Rc, 1);
  EXPECT_NE(test::ReadFile((Scratch / "missing.log").string()).find("no window"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(Scratch / "tmp"));
}

}  // namespace
}  // namespace kinora::e2e
