// Video and streaming clips without a window or an engine: what the
// presenters ask of fake controls, event by event, and how each item ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "FakeMediaControls.h"
#include "player/ClipPresenters.h"

namespace kinora {
namespace {

using test::TCallLog;
using test::TFakeMediaPlayer;
using test::TFakeRealControl;
using test::TFakeVisual;

// The first folder is where package ranges are opened and the second is where program-folder names
// are resolved: in SourcesByLocation, clips\\b.mpg becomes /opt/show/clips/b.mpg and an item at
// 4096 becomes a range of /opt/show/kinora.
const TMediaFolders kFolders{"/opt/show/kinora", "/opt/show"};

// Size defaults to 0, which outside and web items accept but which makes an item at a package
// offset fail, as the empty.avi case shows.
TItemRecord Clip(int32_t Location, const std::string& Name, int32_t Size = 0) {
  TItemRecord Item;
  Item.Kind = ikVideo;
  Item.Location = Location;
  Item.FileName = Name;
  Item.Size = Size;
  return Item;
}

// What a presenter reported: nothing yet, finished with a pause, or failed.
struct TOutcome {
  // Holds the pause passed to OnFinished; empty means the item has not finished, and tests reset
  // it to see whether a repeated event finishes the item again.
  std::optional<uint32_t> FinishedMs;
  // Counts OnFailed calls, so a test can tell one failure from a failure reported twice.
  int Failures = 0;
  void Watch(TPresenter& P) {
    P.OnFinished = [this](uint32_t Ms) { FinishedMs = Ms; };
    P.OnFailed = [this] { ++Failures; };
  }
};

// Control and Panel share one Log, so their calls appear in the order the presenter made them.
// Settings is declared before Presenter, which is emplaced in the constructor body, so the
// presenter gets the test's settings; the fixed seed makes random places repeat from run to run.
struct TVideoRig {
  TCallLog Log;
  TFakeMediaPlayer Control{Log};
  TFakeVisual Panel{Log};
  TFixedStage Stage{800, 600, true};
  TRandom Random{7};
  TClipSettings Settings;
  std::optional<TVideoPresenter> Presenter;
  TOutcome Outcome;
  explicit TVideoRig(TClipSettings S = {}) : Settings(S) {
    Presenter.emplace(&Control, Panel, kFolders, Settings, Stage, Random);
    Outcome.Watch(*Presenter);
  }
};

TEST(VideoPresenter, OpensPlacesPlaysAndEnds) {
  TVideoRig Rig;
  Rig.Presenter->Start(Clip(kLocationOutsideFile, "/media/a.wmv"), 0);
  EXPECT_EQ(Rig.Log, (TCallLog{"filename none", "showcontrols 0", "open file /media/a.wmv", "mute 0"}));
  Rig.Log.clear();
  // Centring 320 x 240 on 800 x 600 puts the left edge at (800 - 320) / 2 = 240 and the top at
  // (600 - 240) / 2 = 180; the panel is placed and shown before play is asked.
  Rig.Control.Opened(320, 240);
  // Display size 0 is the clip's own size, centred on the stage.
  EXPECT_EQ(Rig.Log, (TCallLog{"bounds 240,180,560,420", "show", "play"}));
  Rig.Log.clear();
  Rig.Control.Started();
  EXPECT_TRUE(Rig.Log.empty());
  EXPECT_FALSE(Rig.Outcome.FinishedMs);
  Rig.Control.Ended();
  EXPECT_EQ(Rig.Log, (TCallLog{"hide"}));
  EXPECT_EQ(Rig.Outcome.FinishedMs, kClipPauseMs);
  // A second report of the end (an engine may repeat it) changes nothing.
  Rig.Outcome.FinishedMs.reset();
  Rig.Control.OnPlayStateChange(kPlayStatePlaying, kPlayStateStopped);
  EXPECT_FALSE(Rig.Outcome.FinishedMs);
}

TEST(VideoPresenter, DisplaySizeRandomPositionAndMute) {
  struct TCase {
    TClipSettings Settings;
    int32_t W, H;
    TRect Expected;  // Left -1: any place that keeps the size inside the stage
  };
  // Settings are given as display size, random position, mute. Mode 6 fills the stage; mode 1
  // doubles 320 x 240 to 640 x 480, centred at (800 - 640) / 2 = 80 and (600 - 480) / 2 = 60; a
  // clip with no picture gets a 1 x 1 panel, at the corner unless placed at random.
  const TCase Cases[] = {
      {{6, false, false}, 320, 240, {0, 0, 800, 600}}, {{1, false, true}, 320, 240, {80, 60, 720, 540}},
      {{0, false, false}, 0, 0, {0, 0, 1, 1}},  // sound only
      {{0, true, false}, 320, 240, {-1, 0, 320, 240}}, {{0, true, false}, 0, 0, {-1, 0, 1, 1}},
  };
  for (const TCase& C : Cases) {
    TVideoRig Rig(C.Settings);
    Rig.Presenter->Start(Clip(kLocationOutsideFile, "/a.avi"), 0);
    // Mute reaches the control at Start, before the clip has opened.
    EXPECT_EQ(Rig.Control.Muted, C.Settings.Mute);
    Rig.Control.Opened(C.W, C.H);
    ASSERT_TRUE(Rig.Panel.Visible);
    const TRect R = Rig.Panel.Bounds;
    if (C.Expected.Left >= 0) {
      EXPECT_EQ(test::Describe(R), test::Describe(C.Expected))
          << C.W << "x" << C.H << " mode " << int(C.Settings.DisplaySize);
    } else {
      // In the random cases Expected.Right and Expected.Bottom carry the width and height rather
      // than edges, and the place is only checked to lie inside the 800 x 600 stage.
      EXPECT_EQ(R.Width(), C.Expected.Right);
      EXPECT_EQ(R.Height(), C.Expected.Bottom);
      EXPECT_GE(R.Left, 0);
      EXPECT_GE(R.Top, 0);
      EXPECT_LE(R.Right, 800);
      EXPECT_LE(R.Bottom, 600);
    }
  }
}

// Eight 100 x 100 clips with seed 7 must land in at least two different places; Ended closes each
// item before the next Start.
TEST(VideoPresenter, RandomPositionVariesBetweenClips) {
  TVideoRig Rig({0, true, false});
  std::vector<std::string> Places;
  for (int I = 0; I < 8; ++I) {
    Rig.Presenter->Start(Clip(kLocationOutsideFile, "/a.avi"), 0);
    Rig.Control.Opened(100, 100);
    Places.push_back(test::Describe(Rig.Panel.Bounds));
    Rig.Control.Ended();
  }
  std::sort(Places.begin(), Places.end());
  EXPECT_GT(std::unique(Places.begin(), Places.end()) - Places.begin(), 1);
}

TEST(VideoPresenter, SourcesByLocation) {
  struct TCase {
    TItemRecord Item;
    const char* Expected;  // the open call, or nullptr: the item fails at once
  };
  // Backslashes in a name are opened as slashes; a package range keeps only the last part of the
  // name, whatever separator precedes it. A negative location other than the named ones, a package
  // item of size 0 and an empty name fail during Start.
  const TCase Cases[] = {
      {Clip(kLocationOutsideFile, "/media/a.wmv"), "open file /media/a.wmv"},
      {Clip(kLocationWeb, "http://127.0.0.1:9/c.asf"), "open address http://127.0.0.1:9/c.asf"},
      {Clip(kLocationProgramFolder, "clips\\b.mpg"), "open file /opt/show/clips/b.mpg"},
      {Clip(4096, "..\\evil/c.avi", 1000), "open range /opt/show/kinora @4096+1000 c.avi"},
      {Clip(-3, "x.avi", 10), nullptr},
      {Clip(100, "empty.avi", 0), nullptr},
      {Clip(kLocationOutsideFile, ""), nullptr},
  };
  for (const TCase& C : Cases) {
    TVideoRig Rig;
    Rig.Presenter->Start(C.Item, 0);
    if (C.Expected != nullptr) {
      EXPECT_NE(std::find(Rig.Log.begin(), Rig.Log.end(), C.Expected), Rig.Log.end()) << C.Expected;
      EXPECT_EQ(Rig.Outcome.Failures, 0);
    } else {
      EXPECT_EQ(Rig.Outcome.Failures, 1) << C.Item.FileName;
      EXPECT_FALSE(Rig.Presenter->Active());
    }
  }
}

TEST(VideoPresenter, AClipThatCannotPlayFailsOnce) {
  TVideoRig Rig;
  Rig.Presenter->Start(Clip(kLocationOutsideFile, "/missing.avi"), 0);
  Rig.Log.clear();
  Rig.Control.Error();
  Rig.Control.Error();
  EXPECT_EQ(Rig.Outcome.Failures, 1);
  EXPECT_FALSE(Rig.Outcome.FinishedMs);
  EXPECT_EQ(Rig.Log, (TCallLog{"stop", "hide"}));
}

TEST(VideoPresenter, StoppedItemsIgnoreLateEvents) {
  {  // stopped while opening: the media are let go, and their opening later starts nothing
    TVideoRig Rig;
    Rig.Presenter->Start(Clip(kLocationOutsideFile, "/a.avi"), 0);
    Rig.Log.clear();
    Rig.Presenter->Stop();
    // Nothing was shown or played yet, so only the source is released: no stop and no hide.
    EXPECT_EQ(Rig.Log, (TCallLog{"filename none"}));
    Rig.Log.clear();
    Rig.Control.Opened(320, 240);
    Rig.Control.Ended();
    Rig.Control.Error();
    EXPECT_TRUE(Rig.Log.empty());
    EXPECT_FALSE(Rig.Outcome.FinishedMs);
    EXPECT_EQ(Rig.Outcome.Failures, 0);
  }
  {  // stopped while playing: the control stops; its report of that is no end of an item
    TVideoRig Rig;
    Rig.Presenter->Start(Clip(kLocationOutsideFile, "/a.avi"), 0);
    Rig.Control.Opened(320, 240);
    Rig.Log.clear();
    Rig.Presenter->Stop();
    Rig.Presenter->Hide();
    EXPECT_EQ(Rig.Log, (TCallLog{"stop", "hide"}));
    Rig.Control.OnPlayStateChange(kPlayStatePlaying, kPlayStateStopped);
    EXPECT_FALSE(Rig.Outcome.FinishedMs);
  }
}

TEST(VideoPresenter, TwoClipsInARowEachTakeTheirOwnSize) {
  TVideoRig Rig;
  Rig.Presenter->Start(Clip(kLocationOutsideFile, "/a.avi"), 0);
  Rig.Control.Opened(320, 240);
  Rig.Control.Ended();
  Rig.Log.clear();
  Rig.Presenter->Start(Clip(kLocationOutsideFile, "/b.avi"), 1);
  // The previous clip's source is released before anything else is asked for the next one.
  EXPECT_EQ(Rig.Log.front(), "filename none");
  Rig.Control.Opened(640, 480);
  // The second clip's 640 x 480 is centred at 80,60, not at the first clip's place.
  EXPECT_EQ(test::Describe(Rig.Panel.Bounds), "80,60,720,540");
}

TEST(VideoPresenter, WithoutAControlNothingIsAvailable) {
  TCallLog Log;
  TFakeVisual Panel(Log);
  TFixedStage Stage(800, 600, true);
  TRandom Random(1);
  TVideoPresenter P(nullptr, Panel, kFolders, {}, Stage, Random);
  EXPECT_FALSE(P.Available());
}

// Same layout as TVideoRig for the streaming presenter, but the settings go straight to the
// presenter and the seed is 11.
struct TRealRig {
  TCallLog Log;
  TFakeRealControl Control{Log};
  TFakeVisual Visual{Log};
  TFixedStage Stage{800, 600, true};
  TRandom Random{11};
  std::optional<TRealPresenter> Presenter;
  TOutcome Outcome;
  explicit TRealRig(TClipSettings S = {}) {
    Presenter.emplace(&Control, Visual, kFolders, S, Stage, Random);
    Outcome.Watch(*Presenter);
  }
};

TEST(RealPresenter, PlaysPlacesAtEveryReportAndEnds) {
  TRealRig Rig({0, true, false});
  TItemRecord Item = Clip(kLocationOutsideFile, "/a.rm");
  Item.Kind = ikRealMedia;
  Rig.Presenter->Start(Item, 0);
  // The streaming control gets its source and is played at once, with no open step; the volume
  // call comes only when unmuted, as the muted case below shows.
  EXPECT_EQ(Rig.Log, (TCallLog{"source file /a.rm", "mute 0", "volume 1000", "play"}));
  // The clip size is read only when a playing report comes, so setting it after Start is enough.
  Rig.Control.Width = 100;
  Rig.Control.Height = 80;
  std::vector<std::string> Places;
  for (int I = 0; I < 6; ++I) {
    Rig.Control.Report(kRealStatePlaying);
    EXPECT_TRUE(Rig.Visual.Visible);
    EXPECT_EQ(Rig.Visual.Bounds.Width(), 100);
    Places.push_back(test::Describe(Rig.Visual.Bounds));
  }
  std::sort(Places.begin(), Places.end());
  EXPECT_GT(std::unique(Places.begin(), Places.end()) - Places.begin(), 1) << "a new random place at every report";
  Rig.Log.clear();
  Rig.Control.Report(1);  // any other state: nothing
  EXPECT_TRUE(Rig.Log.empty());
  // The stopped play state ends the item: the presenter stops, hides and finishes with the clip
  // pause.
  Rig.Control.Report(kPlayStateStopped);
  EXPECT_EQ(Rig.Log, (TCallLog{"stop", "hide"}));
  EXPECT_EQ(Rig.Outcome.FinishedMs, kClipPauseMs);
  EXPECT_FALSE(Rig.Control.OnPlayStateChange) << "the handler is detached at the end";
}

TEST(RealPresenter, MuteFailureAndStop) {
  {
    TRealRig Rig({0, false, true});
    // A muted web item: mute 1 and no volume call; then two errors count as one failure and the
    // visual is never shown.
    Rig.Presenter->Start(Clip(kLocationWeb, "https://127.0.0.1:9/x.rm"), 0);
    EXPECT_EQ(Rig.Log, (TCallLog{"source address https://127.0.0.1:9/x.rm", "mute 1", "play"}));
    Rig.Control.Error();
    Rig.Control.Error();
    EXPECT_EQ(Rig.Outcome.Failures, 1);
    EXPECT_FALSE(Rig.Visual.Visible);
  }
  {
    TRealRig Rig;
    Rig.Presenter->Start(Clip(kLocationOutsideFile, "/a.rm"), 0);
    Rig.Control.Report(kRealStatePlaying);
    Rig.Log.clear();
    Rig.Presenter->Stop();
    Rig.Presenter->Hide();
    EXPECT_EQ(Rig.Log, (TCallLog{"stop", "hide"}));
    Rig.Control.Error();
    EXPECT_EQ(Rig.Outcome.Failures, 0);
    EXPECT_FALSE(Rig.Outcome.FinishedMs);
  }
  {
    TRealRig Rig;
    // A negative package offset is not a valid location, so the item fails during Start.
    Rig.Presenter->Start(Clip(-4, "a.rm", 5), 0);
    EXPECT_EQ(Rig.Outcome.Failures, 1);
  }
}

}  // namespace
}  // namespace kinora
