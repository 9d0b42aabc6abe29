// A full-screen show on a screen split into two monitors: the show plays on
// one, the painted background covers the other, and input on either ends
// the show.

#include "PlayerFixture.h"

namespace kinora::e2e {
namespace {

constexpr uint32_t kRed = 0xD02020;

class MonitorsEndToEnd : public PlayerEndToEnd {
 protected:
  // Two monitors side by side, each half of the virtual screen.
  void SplitScreen() {
    const auto Env = X->Environment();
    const std::string Log = (Scratch / "xrandr.log").string();
    ASSERT_EQ(RunCommand({"xrandr", "--setmonitor", "left", "512/135x768/203+0+0", "screen"}, Env, 10000, Log), 0);
    ASSERT_EQ(RunCommand({"xrandr", "--setmonitor", "right", "512/135x768/203+512+0", "none"}, Env, 10000, Log), 0);
  }

  std::string RedShow() {
    const std::string Red = JpegPicture("red.jpg", "0xD02020", 512, 768);
    json S = Show(json::array({{{"Kind", 1}, {"Source", Red}}}));
    S["ImageEnlargeFit"] = 1;
    return MakePackage(S);
  }
};

TEST_F(MonitorsEndToEnd, BothMonitorsAreCoveredAndAKeyOnEitherEndsTheShow) {
  ASSERT_NO_FATAL_FAILURE(SplitScreen());
  const std::string Program = RedShow();
  for (const TScreenPoint& Where : {TScreenPoint{256, 384}, TScreenPoint{768, 384}}) {
    SCOPED_TRACE(Where.X);
    // The show on one monitor, the background on the other.
    ASSERT_NO_FATAL_FAILURE(Start(Program, {256, 384}, kRed));
    EXPECT_TRUE(WaitFor([&] { return ScreenAt(768, 384, kBackRgb, 8); }, 5000))
        << "the second monitor is not covered; pixel " << std::hex << X->PixelAt(768, 384);
    EXPECT_TRUE(ScreenAt(1020, 10, kBackRgb, 8));
    EXPECT_FALSE(ScreenAt(768, 384, kRed));
    EXPECT_EQ(X->MappedWindows(), 2);

    X->Xdotool({"mousemove", std::to_string(Where.X), std::to_string(Where.Y)});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    X->Xdotool({"key", "a"});
    const std::optional<int> Code = Player->Wait(10000);
    ASSERT_TRUE(Code.has_value()) << "the key did not end the show";
    EXPECT_EQ(*Code, 0);
    EXPECT_TRUE(WaitFor([&] { return X->MappedWindows() == 0; }, 3000));
  }
}

// A monitor removed while the show runs loses its backdrop, one added gets
// one; the show plays on.
TEST_F(MonitorsEndToEnd, MonitorsAddedAndRemovedAreFollowed) {
  ASSERT_NO_FATAL_FAILURE(SplitScreen());
  const std::string Program = RedShow();
  ASSERT_NO_FATAL_FAILURE(Start(Program, {256, 384}, kRed));
  ASSERT_TRUE(WaitFor([&] { return X->MappedWindows() == 2; }, 5000));
  const auto Env = X->Environment();
  const std::string Log = (Scratch / "xrandr.log").string();
  ASSERT_EQ(RunCommand({"xrandr", "--delmonitor", "right"}, Env, 10000, Log), 0);
  EXPECT_TRUE(WaitFor([&] { return X->MappedWindows() == 1; }, 5000)) << "the backdrop stayed";
  ASSERT_EQ(RunCommand({"xrandr", "--setmonitor", "right", "512/135x768/203+512+0", "none"}, Env, 10000, Log), 0);
  EXPECT_TRUE(WaitFor([&] { return X->MappedWindows() == 2 && ScreenAt(768, 384, kBackRgb, 8); }, 5000))
      << "the added monitor is not covered";
  EXPECT_TRUE(Player->Running());
  EXPECT_TRUE(ScreenAt(256, 384, kRed));
  X->Xdotool({"key", "a"});
  const std::optional<int> Code = Player->Wait(10000);
  ASSERT_TRUE(Code.has_value());
  EXPECT_EQ(*Code, 0);
}

}  // namespace
}  // namespace kinora::e2e
