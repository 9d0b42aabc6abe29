// Flash items in the real program on a virtual X server: a movie written
// byte by byte, packed with the package tool, played by the program's own
// animation engine and read back from the screen.

#include "PlayerFixture.h"
#include "media/SwfTestFile.h"

namespace kinora::e2e {
namespace {

constexpr uint32_t kRed = 0xFF0000, kBlack = 0x000000, kBlue = 0x2040E0, kYellow = 0xE0E020;

class FlashEndToEnd : public PlayerEndToEnd {
 protected:
  // A 100 x 100 movie of Frames frames at Rate a second: a red square in its
  // middle half; with Halt, the last frame stops it.
  std::string Movie(const std::string& Name, int Frames, uint8_t Rate, bool Halt) {
    std::set<int> Stops;
    if (Halt) Stops.insert(Frames - 1);
    const std::vector<uint8_t> Bytes = test::SquareMovie(Frames, Rate, Stops);
    test::WriteFile((Scratch / Name).string(), std::string(Bytes.begin(), Bytes.end()));
    return Name;
  }
  static json FlashItem(const std::string& Source) {
    return {{"Kind", 2}, {"Caption", ""}, {"Source", Source}, {"Width", 100}, {"Height", 100}};
  }
  static json Picture(const std::string& Source) {
    return {{"Kind", 1}, {"Caption", ""}, {"Source", Source}, {"Width", 320}, {"Height", 240}};
  }
};

// Picture, movie, picture: the movie shows at its own size in the middle
// (black behind it, the show's background around it), plays its ten frames,
// halts, and the next picture follows at the next check.
TEST_F(FlashEndToEnd, AHaltedMovieFlipsToTheNextItem) {
  const std::string Blue = JpegPicture("blue.jpg", "0x2040E0", kW, kH);
  const std::string Yellow = JpegPicture("yellow.jpg", "0xE0E020", kW, kH);
  json S = Show(json::array({Picture(Blue), FlashItem(Movie("ten.swf", 10, 10, true)), Picture(Yellow)}));
  S["ImageInterval"] = 1;
  S["TransitionStyles"] = json::array({1});
  S["FlashDisplaySize"] = 0;
  S["AutoFlip"] = 1;
  const TScreenPoint Before = X->Pointer();
  Start(MakePackage(S), {kCx, kCy}, kBlue);

  const int64_t RedAt = WaitForCentre(kRed);
  ASSERT_GE(RedAt, 0) << "the movie did not appear; centre " << std::hex << X->PixelAt(kCx, kCy);
  // The square covers the middle half of the movie's 100 x 100 pixels.
  EXPECT_TRUE(ScreenAt(kCx - 20, kCy + 20, kRed));
  EXPECT_TRUE(ScreenAt(kCx - 40, kCy, kBlack)) << std::hex << X->PixelAt(kCx - 40, kCy);
  EXPECT_TRUE(ScreenAt(kCx + 40, kCy - 40, kBlack)) << std::hex << X->PixelAt(kCx + 40, kCy - 40);
  EXPECT_TRUE(ScreenAt(kCx - 60, kCy, kBackRgb)) << std::hex << X->PixelAt(kCx - 60, kCy);
  EXPECT_TRUE(ScreenAt(kCx, kCy + 60, kBackRgb)) << std::hex << X->PixelAt(kCx, kCy + 60);

  const int64_t YellowAt = WaitForCentre(kYellow);
  ASSERT_GE(YellowAt, 0) << "the show stayed on the halted movie";
  // Ten frames at ten a second, then a check every 500 ms and a transition.
  EXPECT_GE(YellowAt - RedAt, 900);
  EXPECT_LE(YellowAt - RedAt, 4000);
  std::printf("movie on screen until the next picture: %lld ms\n", static_cast<long long>(YellowAt - RedAt));
  X->Xdotool({"key", "Escape"});
  ExpectCleanEnd(Before);
}

// With the mouse allowed, moves and clicks reach the movie and the show goes
// on; a key still ends it. Without AutoFlip a looping movie stands.
TEST_F(FlashEndToEnd, TheMouseReachesTheMovieWhenAllowed) {
  json S = Show(json::array({FlashItem(Movie("loop.swf", 5, 20, false))}));
  S["FlashDisplaySize"] = 1;  // twice its size
  S["FlashAllowMouse"] = 1;
  S["AutoFlip"] = 0;
  X->Xdotool({"mousemove", "30", "30"});
  Start(MakePackage(S), {kCx, kCy}, kRed);
  EXPECT_TRUE(ScreenAt(kCx - 45, kCy - 45, kRed));
  EXPECT_TRUE(ScreenAt(kCx - 90, kCy, kBlack));
  X->Xdotool({"mousemove", std::to_string(kCx), std::to_string(kCy)});
  X->Xdotool({"click", "1"});
  X->Xdotool({"mousemove_relative", "--", "30", "20"});
  EXPECT_TRUE(StillRunningAfter(1500)) << "the mouse ended the show";
  EXPECT_TRUE(ScreenAt(kCx, kCy, kRed));
  X->Xdotool({"key", "space"});
  const std::optional<int> Code = Player->Wait(10000);
  ASSERT_TRUE(Code.has_value()) << "a key did not end the show";
  EXPECT_EQ(*Code, 0);
}

// Without the mouse allowed, a click on the movie ends the show as any
// input does.
TEST_F(FlashEndToEnd, WithoutTheMouseAllowedAClickEndsTheShow) {
  json S = Show(json::array({FlashItem(Movie("loop.swf", 5, 20, false))}));
  S["FlashAllowMouse"] = 0;
  X->Xdotool({"mousemove", "30", "30"});
  Start(MakePackage(S), {kCx, kCy}, kRed);
  X->Xdotool({"click", "1"});
  ExpectCleanEnd({30, 30});
}

}  // namespace
}  // namespace kinora::e2e
