// The engines' registration: with it the start-up's probes for RealMedia
// and the media player succeed, and the engine makes both controls.

#include "media/mpv/MpvEngine.h"

#include <gtest/gtest.h>

namespace kinora {
namespace {

TEST(MpvEngine, RegistrationMakesBothProbesSucceed) {
  RegisterMediaEngine(TMediaEngineKind::RealMedia, {});
  RegisterMediaEngine(TMediaEngineKind::MediaPlayer, {});
  EXPECT_FALSE(ProbeRealMedia());
  EXPECT_FALSE(ProbeMediaPlayer());
  RegisterMpvEngines();
  EXPECT_TRUE(ProbeRealMedia());
  EXPECT_TRUE(ProbeMediaPlayer());
}

TEST(MpvEngine, MakesTheControlsOnTheirParent) {
  QWidget Parent;
  TMpvEngine Engine;
  TWindowsMediaPlayer* Video = Engine.CreateMediaPlayer(&Parent);
  TWindowsMediaPlayer* Music = Engine.CreateMediaPlayer(&Parent, false);
  TRealAudio* Real = Engine.CreateRealAudio(&Parent);
  EXPECT_EQ(Video->parentWidget(), &Parent);
  EXPECT_NE(Video->Surface(), nullptr);
  EXPECT_EQ(Music->Surface(), nullptr);
  EXPECT_EQ(Real->parentWidget(), &Parent);
  EXPECT_TRUE(Video->Engine().Valid());
}

}  // namespace
}  // namespace kinora
