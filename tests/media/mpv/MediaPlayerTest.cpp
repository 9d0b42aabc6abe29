// The media player control on the engine, with the software surface (the
// offscreen platform has no OpenGL): every clip format opens with its
// picture size, plays, draws and ends; state changes come once each and
// only later from the event loop; replaced media stay silent.

#include "media/mpv/MediaPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "ClipTestSupport.h"
#include "support/EnvGuard.h"
#include "support/Files.h"

namespace kinora::test {
namespace {

// The exact log a control with auto start keeps for one medium that opens, starts and plays
// through. Tests compare whole vectors against it, so an extra, missing or repeated state change
// fails them.
const std::vector<std::string> kPlayedToEnd = {"open 0>6", "play 0>2", "play 2>0"};

// Parameterised over every format ClipFormats() returns. Each run makes its clip in the shared
// clip folder, or reuses it if it already exists.
class TMediaPlayerFormats : public ::testing::TestWithParam<TClipFormat> {};

TEST_P(TMediaPlayerFormats, OpensPlaysDrawsAndEndsOnce) {
  const TClipFormat& Format = GetParam();
  TClipOptions Options;
  Options.Width = 176;  // multiples of 16 suit every encoder
  Options.Height = 144;
  const std::string Path = Clip(Format.Name, Options);

  TWindowsMediaPlayer Player(nullptr);
  Player.resize(320, 240);
  Player.show();
  TEventLog Log;
  Log.Attach(Player);
  Player.SetFileName(TMediaSource::File(Path));
  // If the wait gives up, the message shows the log as it stood, with the format's name.
  ASSERT_TRUE(Log.WaitFor("play 2>0")) << Format.Name << " events: " << testing::PrintToString(Log.Events);
  // Events keep being processed after the end, so a second end or a late state change would reach
  // the log before it is compared.
  ProcessFor(200);

  EXPECT_EQ(Log.Events, kPlayedToEnd) << Log.LastError;
  // Audio-only formats must report a zero picture size, not the size the clip options asked for.
  EXPECT_EQ(Player.ImageSourceWidth(), Format.HasVideo ? 176 : 0);
  EXPECT_EQ(Player.ImageSourceHeight(), Format.HasVideo ? 144 : 0);
  EXPECT_EQ(Player.PlayState(), kPlayStateStopped);
  if (Format.HasVideo) {
    // More than five frames for a short clip shows that the software surface drew pictures, not
    // only that the clip decoded.
    EXPECT_GT(Player.Surface()->FramesDrawn(), 5u);
  }
}

// Replaces every non-alphanumeric character with an underscore, because gtest test names allow
// only letters, digits and underscores. For example, "avi-mpeg4-mp3" becomes "avi_mpeg4_mp3".
INSTANTIATE_TEST_SUITE_P(Clips, TMediaPlayerFormats, ::testing::ValuesIn(ClipFormats()), [](const auto& Info) {
  std::string Name = Info.param.Name;
  for (char& C : Name)
    if (!std::isalnum(static_cast<unsigned char>(C))) C = '_';
  return Name;
});

TEST(MediaPlayer, DefaultsAreThoseOfTheControl) {
  // With false as the second argument the control is built without a surface, which is why
  // Surface() is null.
  TWindowsMediaPlayer Player(nullptr, false);
  EXPECT_TRUE(Player.ShowControls());
  EXPECT_TRUE(Player.ClickToPlay());
  EXPECT_TRUE(Player.AutoStart());
  EXPECT_TRUE(Player.EnableContextMenu());
  EXPECT_TRUE(Player.AutoSize());
  EXPECT_EQ(Player.DisplaySize(), 0);
  EXPECT_EQ(Player.Surface(), nullptr);
}

TEST(MediaPlayer, WithoutAutoStartOpensAndWaitsForPlay) {
  TWindowsMediaPlayer Player(nullptr);
  Player.resize(160, 120);
  TEventLog Log;
  Log.Attach(Player);
  // Set before Open, so the load only opens. After 300 ms of event processing, the log must still
  // hold the open change alone.
  Player.SetAutoStart(false);
  Player.Open(TMediaSource::File(Clip("avi-mpeg4-mp3")));
  ASSERT_TRUE(Log.WaitFor("open 0>6"));
  ProcessFor(300);
  EXPECT_EQ(Log.Events, std::vector<std::string>{"open 0>6"});
  // The picture size is known once the medium is open, before any play. A clip made with default
  // options reports 160 here.
  EXPECT_EQ(Player.ImageSourceWidth(), 160);
  EXPECT_EQ(Player.PlayState(), kPlayStateStopped);

  Player.Play();
  // Play must not call the handlers itself. The start comes later from the event loop, so right
  // after the call the log still has one entry.
  EXPECT_EQ(Log.Events.size(), 1u) << "reported from inside Play()";
  ASSERT_TRUE(Log.WaitFor("play 2>0"));
  EXPECT_EQ(Log.Events, kPlayedToEnd);
}

// The music instance playing a piece of 3 s, its start reported.
class TPlayingMusic : public ::testing::Test {
 protected:
  // The log is attached before loading, so both the open change and the start are recorded. A
  // fatal failure here keeps the test body from running.
  void SetUp() override {
    Log.Attach(Player);
    Player.SetFileName(TMediaSource::File(Clip("mp3", LongClip())));
    ASSERT_TRUE(Log.WaitFor("play 0>2"));
  }
  // Built without a surface, so the 3 s mp3 plays as sound only.
  TWindowsMediaPlayer Player{nullptr, false};
  TEventLog Log;
};

TEST_F(TPlayingMusic, StopReportsOnceAndPlayStartsAgain) {
  // Unlike Play, Stop reports inside the call: the log grows from two to three entries before Stop
  // returns.
  Player.Stop();
  EXPECT_EQ(Log.Events.size(), 2u) << "reported from inside Stop()";
  // A second Stop on stopped media must add nothing, even after 500 ms of events.
  Player.Stop();
  ProcessFor(500);
  EXPECT_EQ(Log.Events, (std::vector<std::string>{"open 0>6", "play 0>2", "play 2>0"}));

  // Stopped media start from the beginning on Play and play to their end.
  Log.Events.clear();
  Player.Play();
  ASSERT_TRUE(Log.WaitFor("play 2>0", 10000));
  EXPECT_EQ(Log.Events, (std::vector<std::string>{"play 0>2", "play 2>0"}));

  // Stopping ended media changes nothing.
  Log.Events.clear();
  Player.Stop();
  ProcessFor(300);
  EXPECT_TRUE(Log.Events.empty()) << testing::PrintToString(Log.Events);
}

TEST(MediaPlayer, ReplacedMediaSendNothingMore) {
  TWindowsMediaPlayer Player(nullptr);
  Player.resize(160, 120);
  TEventLog Log;
  Log.Attach(Player);
  TClipOptions Second;
  Second.Width = 96;
  Second.Height = 64;
  Player.SetFileName(TMediaSource::File(Clip("avi-mpeg4-mp3", LongClip())));
  ASSERT_TRUE(Log.WaitFor("play 0>2"));

  // Cleared once the first clip is playing, so only the second load's events can appear. Nothing
  // may come from the first clip's interrupted playback.
  Log.Events.clear();
  Player.SetFileName(TMediaSource::File(Clip("asf-wmv2-wmav2", Second)));
  ASSERT_TRUE(Log.WaitFor("play 2>0"));
  ProcessFor(300);
  EXPECT_EQ(Log.Events, kPlayedToEnd);
  // The second clip's size, 96x64, differs from the first, so this shows the new medium replaced
  // the old one.
  EXPECT_EQ(Player.ImageSourceWidth(), 96);
  EXPECT_EQ(Player.ImageSourceHeight(), 64);
}

TEST(MediaPlayer, ReplacingWhileOpeningSendsOnlyTheNewMedia) {
  TWindowsMediaPlayer Player(nullptr, false);
  TEventLog Log;
  Log.Attach(Player);
  // Loads issued in a row: none of the first two may report anything.
  Player.SetFileName(TMediaSource::File(Clip("wav", LongClip())));
  Player.SetFileName(TMediaSource::File("/nonexistent/kinora.wav"));
  Player.SetFileName(TMediaSource::File(Clip("ogg")));
  ASSERT_TRUE(Log.WaitFor("play 2>0"));
  ProcessFor(300);
  // The missing path in the middle would report an error if it were loaded for real. A log equal
  // to one clean play-through shows that neither earlier load reported anything.
  EXPECT_EQ(Log.Events, kPlayedToEnd);
}

TEST_F(TPlayingMusic, EmptySourceClosesTheMediaSilently) {
  Log.Events.clear();
  // Clears the media while music plays, and the log must stay empty: no play change is reported.
  // The engine is then left idle.
  Player.SetFileName(TMediaSource::None());
  ProcessFor(800);
  EXPECT_TRUE(Log.Events.empty()) << testing::PrintToString(Log.Events);
  EXPECT_EQ(Player.PlayState(), kPlayStateStopped);
  EXPECT_EQ(Player.Engine().PropertyString("idle-active"), "yes");
}

TEST(MediaPlayer, MuteReachesTheEngine) {
  TWindowsMediaPlayer Player(nullptr, false);
  EXPECT_FALSE(Player.Mute());
  Player.SetMute(true);
  EXPECT_TRUE(Player.Mute());
  // The control's mute setting is mirrored in the engine's "mute" property, which reads back as
  // "yes" or "no".
  EXPECT_EQ(Player.Engine().PropertyString("mute"), "yes");
  Player.SetMute(false);
  EXPECT_FALSE(Player.Mute());
  EXPECT_EQ(Player.Engine().PropertyString("mute"), "no");
}

TEST(MediaPlayer, DestroyingAPlayingControlEndsTheEngineThreads) {
  // Counted before the control exists, so engine threads left over from earlier tests do not
  // affect the comparison.
  const int Before = EngineThreads();
  {
    // Held in a unique_ptr so that the closing brace destroys the control while its 3 s clip is
    // still playing.
    auto Player = std::make_unique<TWindowsMediaPlayer>(nullptr);
    Player->resize(160, 120);
    Player->show();
    TEventLog Log;
    Log.Attach(*Player);
    Player->SetFileName(TMediaSource::File(Clip("mp4-h264-aac", LongClip())));
    ASSERT_TRUE(Log.WaitFor("play 0>2"));
    EXPECT_GT(EngineThreads(), Before);
  }
  // By the time the destructor returns, every thread the engine started must be gone.
  EXPECT_EQ(EngineThreads(), Before);
  // Wakeups queued before the end must find nothing to call.
  ProcessFor(200);
}

TEST(MediaPlayer, WritesTheMediaLog) {
  TScratchFolder Folder;
  const std::string LogFile = Folder / "media.log";
  // Points the media log at a file in the scratch folder for as long as Env lives.
  TEnvGuard Env("KINORA_MEDIA_LOG", LogFile);
  TWindowsMediaPlayer Player(nullptr);
  Player.resize(160, 120);
  TEventLog Log;
  Log.Attach(Player);
  const std::string Path = Clip("avi-mjpeg-mp3");
  // The range covers the whole file but names it intro.avi. The log's load line shows that name,
  // not the path.
  Player.SetFileName(TMediaSource::Range(Path, 0, std::filesystem::file_size(Path), "intro.avi"));
  ASSERT_TRUE(Log.WaitFor("play 2>0"));
  Player.SetFileName(TMediaSource::File(Folder / "missing.avi"));
  ASSERT_TRUE(Log.WaitFor("error"));
  // Stopped by the show, and replaced while playing: both end as "stop".
  const std::string Long = Clip("avi-mpeg4-mp3", LongClip());
  Log.Events.clear();
  Player.SetFileName(TMediaSource::File(Long));
  ASSERT_TRUE(Log.WaitFor("play 0>2"));
  Player.Stop();
  Player.SetFileName(TMediaSource::File(Long));
  // Polls the play state rather than the log, because the first load's "play 0>2" is already in
  // the log and would end the wait at once.
  ASSERT_TRUE(ProcessUntil([&] { return Player.PlayState() == kPlayStatePlaying; }));
  // The file is read straight after this call with no event processing in between, so its last
  // "end stop" line must be written during the call.
  Player.SetFileName(TMediaSource::None());

  const std::string Text = ReadFile(LogFile);
  std::vector<std::string> Events;
  std::istringstream Lines(Text);
  // Each line holds a millisecond count, the instance name, the event word and an optional rest.
  // Detail keeps the space after the event word, so a line "15 video loaded 160x120" gives "loaded
  // 160x120". Ms starts at -1, so a line without a leading number fails the check below.
  for (std::string Line; std::getline(Lines, Line);) {
    std::istringstream Fields(Line);
    long long Ms = -1;
    std::string Instance, Event, Detail;
    Fields >> Ms >> Instance >> Event;
    std::getline(Fields, Detail);
    EXPECT_GE(Ms, 0) << Line;
    EXPECT_EQ(Instance, "video") << Line;
    Events.push_back(Event + Detail);
  }
  // Each load logs load, then loaded, playing and an end reason. The missing file logs only load
  // and "end error", which is index 6.
  const std::vector<std::string> Expected = {
      "surface software", "load intro.avi", "loaded 160x120", "playing ", "end eof",  "load " + Folder / "missing.avi",
      "end error",        "load " + Long,   "loaded 160x120", "playing ", "end stop", "load " + Long,
      "loaded 160x120",   "playing ",       "end stop"};
  ASSERT_EQ(Events.size(), Expected.size()) << Text;
  for (size_t I = 0; I < Expected.size(); ++I) {
    // An error's line goes on with the engine's message.
    EXPECT_EQ(Events[I].substr(0, Expected[I].size()), Expected[I]) << I;
  }
  // Index 6 is the missing file's "end error" line. Being longer than "end error " shows the
  // engine's message follows it.
  EXPECT_GT(Events[6].size(), std::string("end error ").size());
}

}  // namespace
}  // namespace kinora::test
