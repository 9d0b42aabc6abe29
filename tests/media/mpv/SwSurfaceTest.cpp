// The software surface: a flat-coloured clip shows in its colour, kept in
// its aspect inside a wider widget (black bars beside it), and the surface
// counts what it drew.

#include <gtest/gtest.h>

#include <QImage>

#include "ClipTestSupport.h"
#include "media/mpv/MpvSurface.h"

namespace kinora::test {
namespace {

bool Near(QRgb Pixel, int R, int G, int B) {
  // Colour conversion through YUV moves each channel a little.
  return std::abs(qRed(Pixel) - R) <= 12 && std::abs(qGreen(Pixel) - G) <= 12 && std::abs(qBlue(Pixel) - B) <= 12;
}

TEST(SwSurface, DrawsTheClipInItsAspect) {
  TClipOptions Options;
  Options.Colour = 0x3080C0;
  Options.Seconds = 2.0;
  TWindowsMediaPlayer Player(nullptr);
  // Twice as wide as the 4:3 clip: the picture takes the middle 160 columns.
  Player.resize(320, 120);
  Player.show();
  ASSERT_NE(Player.Surface(), nullptr);
  TEventLog Log;
  Log.Attach(Player);
  Player.SetFileName(TMediaSource::File(Clip("avi-mpeg4-mp3", Options)));
  ASSERT_TRUE(Log.WaitFor("play 0>2"));
  ASSERT_TRUE(ProcessUntil([&] { return Player.Surface()->FramesDrawn() >= 10; }, 5000));

  const QImage Shot = Player.Surface()->Widget()->grab().toImage();
  ASSERT_EQ(Shot.size(), QSize(320, 120));
  struct TProbe {
    int X, Y;
    int R, G, B;
  };
  for (const TProbe& Probe :
       {TProbe{160, 60, 0x30, 0x80, 0xC0}, TProbe{85, 5, 0x30, 0x80, 0xC0}, TProbe{235, 115, 0x30, 0x80, 0xC0},
        TProbe{10, 60, 0, 0, 0}, TProbe{310, 60, 0, 0, 0}, TProbe{75, 60, 0, 0, 0}, TProbe{245, 60, 0, 0, 0}}) {
    const QRgb Pixel = Shot.pixel(Probe.X, Probe.Y);
    EXPECT_TRUE(Near(Pixel, Probe.R, Probe.G, Probe.B)) << Probe.X << "," << Probe.Y << " is " << std::hex << Pixel;
  }
}

TEST(SwSurface, APausedClipShowsItsFirstFrameWhenShown) {
  TClipOptions Options;
  Options.Colour = 0xC04020;
  TWindowsMediaPlayer Player(nullptr);
  Player.resize(160, 120);
  TEventLog Log;
  Log.Attach(Player);
  Player.SetAutoStart(false);
  // Opened while hidden, as the show opens a clip before placing its panel.
  Player.Open(TMediaSource::File(Clip("avi-mpeg4-mp3", Options)));
  ASSERT_TRUE(Log.WaitFor("open 0>6"));
  ProcessFor(300);
  Player.show();
  Player.resize(200, 150);
  ProcessFor(300);
  const QImage Shot = Player.Surface()->Widget()->grab().toImage();
  ASSERT_EQ(Shot.size(), QSize(200, 150));
  EXPECT_TRUE(Near(Shot.pixel(100, 75), 0xC0, 0x40, 0x20)) << std::hex << Shot.pixel(100, 75);
  EXPECT_EQ(Log.Events, std::vector<std::string>{"open 0>6"});
}

TEST(SwSurface, FollowsTheControlsSize) {
  TWindowsMediaPlayer Player(nullptr);
  Player.show();
  Player.resize(200, 100);
  EXPECT_EQ(Player.Surface()->Widget()->size(), QSize(200, 100));
  Player.resize(64, 48);
  EXPECT_EQ(Player.Surface()->Widget()->size(), QSize(64, 48));
}

TEST(SwSurface, AttachesOnceAndDetachesTwice) {
  QWidget Parent;
  std::unique_ptr<TMpvSurface> Surface = MakeSoftwareSurface(&Parent);
  TMpvPlayer Engine("test", Surface.get());
  ASSERT_TRUE(Engine.Valid());
  // The engine attached it already; a second context on it is refused.
  EXPECT_FALSE(Surface->Attach(Engine.Handle()));
  Surface->Detach();
  Surface->Detach();
  EXPECT_EQ(Surface->FramesDrawn(), 0u);
}

}  // namespace
}  // namespace kinora::test
