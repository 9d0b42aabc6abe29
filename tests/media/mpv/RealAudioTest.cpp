// The streaming clip control: RealMedia clips (and what else it is handed)
// play with state 3 once the clip size is known, end with 0 once; DoStop
// reports 0 once; the volume is clamped to 100.

#include "media/mpv/RealAudio.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "ClipTestSupport.h"

namespace kinora::test {
namespace {

TEST(RealAudio, PlaysEachClipToItsEnd) {
  struct TCase {
    const char* Format;
    int32_t Width, Height;
  };
  // Four formats: two RealMedia variants, an MP4 and an audio-only MP3. The MP3 reports a clip
  // size of 0 x 0 and skips the frame-count check below.
  for (const TCase& Case : {TCase{"rm-rv10-ac3", 176, 144}, TCase{"rm-rv20-ac3", 176, 144},
                            TCase{"mp4-h264-aac", 176, 144}, TCase{"mp3", 0, 0}}) {
    SCOPED_TRACE(Case.Format);
    TClipOptions Options;
    // Every clip is made at 176 x 144. Case.Width and Case.Height are what the control must
    // report, which for the MP3 stays 0.
    Options.Width = 176;
    Options.Height = 144;
    TRealAudio Real(nullptr);
    Real.resize(320, 240);
    Real.show();
    TEventLog Log;
    Log.Attach(Real);
    Real.SetControls("ImageWindow");
    Real.SetSource(TMediaSource::File(Clip(Case.Format, Options)));
    Real.DoPlay();
    // DoPlay reports nothing at once; events arrive only as WaitFor runs the event loop.
    EXPECT_TRUE(Log.Events.empty());
    ASSERT_TRUE(Log.WaitFor("play 3"));
    EXPECT_EQ(Real.GetClipWidth(), Case.Width);
    EXPECT_EQ(Real.GetClipHeight(), Case.Height);
    EXPECT_EQ(Real.PlayState(), kRealStatePlaying);
    ASSERT_TRUE(Log.WaitFor("play 0"));
    // The pause lets any late or repeated event arrive, so the exact two-entry log shows that each
    // state is reported once.
    ProcessFor(200);
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"play 3", "play 0"}));
    if (Case.Width > 0) {
      EXPECT_GT(Real.Surface()->FramesDrawn(), 5u);
    }
    EXPECT_EQ(Real.Controls(), "ImageWindow");
  }
}

// A control playing a clip of 3 s, its start reported.
class TPlayingReal : public ::testing::Test {
 protected:
  void SetUp() override {
    Real.resize(160, 120);
    Log.Attach(Real);
    Real.SetSource(TMediaSource::File(Clip("rm-rv20-ac3", LongClip())));
    Real.DoPlay();
    ASSERT_TRUE(Log.WaitFor("play 3"));
  }
  TRealAudio Real{nullptr};
  TEventLog Log;
};

TEST_F(TPlayingReal, DoStopReportsStoppedOnce) {
  Real.DoStop();
  Real.DoStop();
  EXPECT_EQ(Log.Events.size(), 1u) << "reported from inside DoStop()";
  ProcessFor(500);
  // After 500 ms the log holds SetUp's start and a single stop, so the second DoStop added
  // nothing.
  EXPECT_EQ(Log.Events, (std::vector<std::string>{"play 3", "play 0"}));
  EXPECT_EQ(Real.PlayState(), kPlayStateStopped);
}

TEST_F(TPlayingReal, ANewSourceReplacesThePlayingOne) {
  // Clearing drops SetUp's "play 3", so the one expected below comes from the new clip.
  Log.Events.clear();
  TClipOptions Small;
  Small.Width = 96;
  Small.Height = 64;
  Real.SetSource(TMediaSource::File(Clip("rm-rv20-ac3", Small)));
  Real.DoPlay();
  ASSERT_TRUE(Log.WaitFor("play 0"));
  ProcessFor(200);
  EXPECT_EQ(Log.Events, (std::vector<std::string>{"play 3", "play 0"}));
  // A width of 96 shows that the reported size is the new clip's, not the first clip's.
  EXPECT_EQ(Real.GetClipWidth(), 96);
}

TEST(RealAudio, VolumeIsClampedToFull) {
  TRealAudio Real(nullptr);
  struct TCase {
    int32_t Set;
    double Engine;
  };
  // 1000 clamps to 100 and -5 to 0, while 50 passes as is. The engine's volume is read back as
  // text and parsed with atof.
  for (const TCase& Case : {TCase{1000, 100}, TCase{50, 50}, TCase{100, 100}, TCase{0, 0}, TCase{-5, 0}}) {
    Real.SetVolume(Case.Set);
    EXPECT_DOUBLE_EQ(std::atof(Real.Engine().PropertyString("volume").c_str()), Case.Engine) << Case.Set;
  }
  Real.SetMute(true);
  EXPECT_EQ(Real.Engine().PropertyString("mute"), "yes");
}

}  // namespace
}  // namespace kinora::test
