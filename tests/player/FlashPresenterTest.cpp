// Flash items without a window or an engine: where the movie goes, what the
// control is asked, and when the end-of-movie check moves the show on.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "FakeMediaControls.h"
#include "player/FlashPresenter.h"

namespace kinora {
namespace {

using test::TCallLog;
using test::TFakeFlashControl;
using test::TFakeVisual;

// As in the clip tests, the first folder holds package ranges: intro.swf at 4096 opens as a range
// of /opt/show/kinora.
const TMediaFolders kFolders{"/opt/show/kinora", "/opt/show"};

// Width and Height are the movie's frame size, which decides the bounds; a zero dimension gives a
// 1 x 1 visual at the corner.
TItemRecord Movie(int32_t Width, int32_t Height, int32_t Location = kLocationOutsideFile,
                  const std::string& Name = "/media/a.swf", int32_t Size = 0) {
  TItemRecord Item;
  Item.Kind = ikFlash;
  Item.Width = Width;
  Item.Height = Height;
  Item.Location = Location;
  Item.FileName = Name;
  Item.Size = Size;
  return Item;
}

// Armed tells whether the periodic check is running; Fronts counts BringToFront calls, one per
// timer check in these tests.
class TFakeFlashHost : public TFlashHost {
 public:
  void ArmCheck() override { Armed = true; }
  void DisarmCheck() override { Armed = false; }
  void BringToFront() override { ++Fronts; }
  bool Armed = false;
  int Fronts = 0;
};

// Host is declared before Presenter, so it exists when the presenter is emplaced with it and is
// destroyed after the presenter.
struct TFlashRig {
  TCallLog Log;
  TFakeFlashControl Control{Log};
  TFakeVisual Visual{Log};
  TFixedStage Stage{800, 600, true};
  TRandom Random{7};
  TFakeFlashHost Host;
  std::optional<TFlashPresenter> Presenter;
  std::optional<uint32_t> FinishedMs;
  int Failures = 0;

  // Settings are given as display size, random position, mouse allowed and auto flip, going by the
  // cases.
  explicit TFlashRig(TFlashSettings Settings = {}) {
    Presenter.emplace(&Control, Visual, kFolders, Settings, Stage, Random, Host);
    Presenter->OnFinished = [this](uint32_t Ms) { FinishedMs = Ms; };
    Presenter->OnFailed = [this] { ++Failures; };
  }
  // One check of the timer with the movie at Frame.
  void CheckAt(int32_t Frame) {
    Control.Frame = Frame;
    Presenter->TimerCheckTimer();
  }
};

TEST(FlashPresenter, PlacesFocusesLoadsAndPlaysTheMovie) {
  struct {
    const char* Name;
    TFlashSettings Settings;
    TItemRecord Item;
    TCallLog Expected;
  } Cases[] = {
      {"original size, centred, no mouse",
       {0, false, false, false},
       Movie(400, 300),
       {"bounds 200,150,600,450", "focus", "movie file /media/a.swf", "play"}},
      {"half size, mouse allowed",
       {2, false, true, false},
       Movie(400, 300),
       {"bounds 300,225,500,375", "focus", "cursor -2", "movie file /media/a.swf", "play"}},
      {"kept in the package",
       {0, false, false, false},
       Movie(100, 100, 4096, "intro.swf", 777),
       {"bounds 350,250,450,350", "focus", "movie range /opt/show/kinora @4096+777 intro.swf", "play"}},
      {"no frame size",
       {0, false, false, false},
       Movie(0, 300),
       {"bounds 0,0,1,1", "focus", "movie file /media/a.swf", "play"}},
  };
  // Bounds come first, then focus, a cursor line only when the mouse is allowed, then the movie
  // and play. 400 x 300 centres at (800 - 400) / 2 = 200 and (600 - 300) / 2 = 150; at half size,
  // 200 x 150 centres at 300,225.
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TFlashRig Rig(Case.Settings);
    Rig.Presenter->Start(Case.Item, 0);
    EXPECT_EQ(Rig.Log, Case.Expected);
    EXPECT_FALSE(Rig.Host.Armed);  // not before the movie is ready
    EXPECT_EQ(Rig.Failures, 0);
  }
}

TEST(FlashPresenter, ARandomPositionKeepsTheMovieOnTheStage) {
  TFlashRig Rig({0, true, false, false});
  // Fifty placements of 300 x 200 with seed 7 keep their size and stay within 800 x 600.
  for (int I = 0; I < 50; ++I) {
    Rig.Presenter->Start(Movie(300, 200), I);
    const TRect R = Rig.Visual.Bounds;
    EXPECT_EQ(R.Width(), 300);
    EXPECT_EQ(R.Height(), 200);
    EXPECT_GE(R.Left, 0);
    EXPECT_GE(R.Top, 0);
    EXPECT_LE(R.Right, 800);
    EXPECT_LE(R.Bottom, 600);
  }
}

TEST(FlashPresenter, OnlyACompleteLoadStartsTheCheck) {
  TFlashRig Rig({0, false, false, true});
  Rig.Presenter->Start(Movie(100, 100), 0);
  // Ready states short of kReadyStateComplete leave the check off.
  for (int32_t State : {0, 1, 2, 3}) {
    Rig.Control.Ready(State);
    EXPECT_FALSE(Rig.Host.Armed) << State;
  }
  Rig.Control.Ready(kReadyStateComplete);
  EXPECT_TRUE(Rig.Host.Armed);
}

// Frames seen at successive checks, and the check at which the movie is
// flipped (0-based; none when it never is).
TEST(FlashPresenter, AutoFlipMovesOnOnceTheFrameStopsGrowing) {
  struct {
    const char* Name;
    std::vector<int32_t> Frames;
    std::optional<size_t> FlipAt;
  } Cases[] = {
      {"still at frame 0 at the first check", {0}, 0},
      {"halted", {3, 7, 9, 9}, 3},
      {"started over", {4, 8, 2}, 2},
      {"started over to the same frame", {4, 4}, 1},
      {"still running", {1, 2, 3, 4, 5}, std::nullopt},
  };
  // A movie is flipped at the first check whose frame does not exceed the last one seen, which
  // starts at 0: for 3, 7, 9, 9 the frames grow until the fourth check (index 3) repeats 9.
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TFlashRig Rig({0, false, false, true});
    Rig.Presenter->Start(Movie(100, 100), 0);
    Rig.Control.Ready();
    std::optional<size_t> FlippedAt;
    for (size_t I = 0; I < Case.Frames.size() && !FlippedAt; ++I) {
      Rig.Log.clear();
      Rig.CheckAt(Case.Frames[I]);
      if (Rig.FinishedMs) FlippedAt = I;
    }
    EXPECT_EQ(FlippedAt, Case.FlipAt);
    // Every check raises the window, the flipping one included, so the count equals the checks
    // run.
    EXPECT_EQ(Rig.Host.Fronts, static_cast<int>(FlippedAt ? *FlippedAt + 1 : Case.Frames.size()));
    if (!FlippedAt) continue;
    EXPECT_EQ(*Rig.FinishedMs, kFlashPauseMs);
    // Flipping only stops the movie: no rewind or hide is asked, the check is disarmed and the
    // last frame goes back to 0.
    EXPECT_EQ(Rig.Log, TCallLog{"stop"});
    EXPECT_FALSE(Rig.Host.Armed);
    EXPECT_EQ(Rig.Presenter->LastFlashFrame(), 0);
    // The movie's events no longer reach the item that ended.
    Rig.Control.Ready();
    EXPECT_FALSE(Rig.Host.Armed);
  }
}

TEST(FlashPresenter, TheSecondOfTwoMoviesComparesAgainstFrameZero) {
  TFlashRig Rig({0, false, false, true});
  Rig.Presenter->Start(Movie(100, 100), 0);
  Rig.Control.Ready();
  // 20 grows from 0, then repeating 20 halts the movie.
  Rig.CheckAt(20);
  Rig.CheckAt(20);  // halted at its last frame: flipped
  ASSERT_TRUE(Rig.FinishedMs);
  Rig.FinishedMs.reset();
  // The flip reset LastFlashFrame to 0, so the new movie is compared against 0.
  Rig.Presenter->Start(Movie(100, 100, kLocationOutsideFile, "/media/b.swf"), 1);
  Rig.Control.Ready();
  EXPECT_TRUE(Rig.Host.Armed);
  Rig.CheckAt(1);  // grew from 0, though not from the first movie's 20
  EXPECT_FALSE(Rig.FinishedMs);
  EXPECT_EQ(Rig.Presenter->LastFlashFrame(), 1);
}

TEST(FlashPresenter, WithoutAutoFlipTheMovieStandsAndTheWindowStaysInFront) {
  TFlashRig Rig({0, false, false, false});
  Rig.Presenter->Start(Movie(100, 100), 0);
  Rig.Control.Ready();
  // With auto flip off, frames that repeat or fall back never finish the item, but each of the
  // five checks still raises the window.
  for (int32_t Frame : {0, 0, 5, 5, 1}) Rig.CheckAt(Frame);
  EXPECT_FALSE(Rig.FinishedMs);
  EXPECT_TRUE(Rig.Host.Armed);
  EXPECT_EQ(Rig.Host.Fronts, 5);
  EXPECT_EQ(Rig.Presenter->LastFlashFrame(), 0);  // only watched with AutoFlip
}

TEST(FlashPresenter, AMovieThatCannotBeLoadedIsPassedOver) {
  {
    SCOPED_TRACE("the control refuses it at once");
    TFlashRig Rig({0, false, false, true});
    Rig.Control.FailOnMovie = true;
    // SetMovie throws here; the presenter reports one failure and its last call to the control is
    // stop.
    Rig.Presenter->Start(Movie(100, 100), 0);
    EXPECT_EQ(Rig.Failures, 1);
    EXPECT_EQ(Rig.Log.back(), "stop");
  }
  {
    SCOPED_TRACE("the load fails later");
    TFlashRig Rig({0, false, false, true});
    Rig.Presenter->Start(Movie(100, 100), 0);
    // A load error after Start disarms the check and fails the item.
    Rig.Control.Fail();
    EXPECT_EQ(Rig.Failures, 1);
    EXPECT_FALSE(Rig.Host.Armed);
    Rig.Control.Fail();  // one outcome for one item
    EXPECT_EQ(Rig.Failures, 1);
  }
  {
    SCOPED_TRACE("the item names no movie");
    TFlashRig Rig;
    Rig.Presenter->Start(Movie(100, 100, kLocationOutsideFile, ""), 0);
    EXPECT_EQ(Rig.Failures, 1);
  }
}

TEST(FlashPresenter, LeavingTheKindStopsRewindsAndHides) {
  TFlashRig Rig({0, false, false, true});
  // BringUp shows the visual before any movie is started.
  Rig.Presenter->BringUp();
  EXPECT_TRUE(Rig.Visual.Visible);
  Rig.Presenter->Start(Movie(100, 100), 0);
  Rig.Control.Ready();
  Rig.Control.Frame = 6;
  Rig.Log.clear();
  Rig.Presenter->Stop();
  Rig.Presenter->Hide();
  // Leaving the kind stops the movie, rewinds it to frame 0 and hides the visual, in that order.
  EXPECT_EQ(Rig.Log, (TCallLog{"stop", "goto 0", "hide"}));
  EXPECT_EQ(Rig.Control.CurrentFrame(), 0);
  // A late error of the movie that was stopped reports nothing.
  Rig.Control.Fail();
  EXPECT_EQ(Rig.Failures, 0);
}

TEST(FlashPresenter, WithoutAControlThereIsNothingToPresent) {
  TCallLog Log;
  TFakeVisual Visual(Log);
  TFixedStage Stage(800, 600, true);
  TRandom Random(1);
  TFakeFlashHost Host;
  TFlashPresenter Presenter(nullptr, Visual, kFolders, {}, Stage, Random, Host);
  EXPECT_FALSE(Presenter.Available());
  // With no control, Stop and Hide make no calls, not even to the visual.
  Presenter.Stop();
  Presenter.Hide();
  EXPECT_TRUE(Log.empty());
}

}  // namespace
}  // namespace kinora
