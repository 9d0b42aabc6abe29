// The background music without a window or an engine: the pieces it sets on
// a fake media player, the pauses it asks for, event by event.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "FakeMediaControls.h"
#include "player/MusicSequence.h"

namespace kinora {
namespace {

using test::TCallLog;
using test::TFakeMediaPlayer;

class TClock : public TMusicHost {
 public:
  void ArmMusic(uint32_t Ms) override { Armed = Ms; }
  void DisarmMusic() override { Armed.reset(); }
  std::optional<uint32_t> Armed;
};

struct TMusicRig {
  TItemList List;
  TCallLog Log;
  TFakeMediaPlayer Control{Log};
  TClock Clock;
  TRandom Random{3};
  std::optional<TMusicSequence> Music;

  // Piece Broken (if any) has a marker nothing can be read from.
  TMusicRig(int Pieces, TMusicSettings Settings, int Broken = -1) {
    for (int I = 0; I < Pieces; ++I) {
      TItemRecord& Item = List.AddItem();
      Item.Kind = 3;
      Item.Location = I == Broken ? -3 : kLocationOutsideFile;
      Item.FileName = "/m/" + std::to_string(I) + ".mp3";
    }
    Music.emplace(List, Settings, TMediaFolders{"/p/kinora", "/p"}, Random, Control, Clock);
  }

  // Fires the armed timer and returns the piece it set ("none" when it set
  // nothing), the way the music control would see it.
  std::string Fire() {
    EXPECT_TRUE(Clock.Armed.has_value());
    Log.clear();
    Music->TimerMusicTimer();
    EXPECT_FALSE(Clock.Armed.has_value() && Log.size() > 2) << "the timer runs while a piece plays";
    std::string Last = "none";
    for (const std::string& Line : Log)
      if (Line.rfind("filename file ", 0) == 0) Last = Line.substr(14);
    return Last;
  }
  void PieceEnds() {
    Control.Started();
    Control.Ended();
  }
};

TEST(MusicSequence, RepeatPlaysTheListInOrderWithThePause) {
  TMusicRig Rig(3, {0, 4, false});
  Rig.Music->Start();
  EXPECT_EQ(Rig.Clock.Armed, kFirstPieceMs);
  std::vector<std::string> Played;
  for (int I = 0; I < 7; ++I) {
    Played.push_back(Rig.Fire());
    EXPECT_FALSE(Rig.Clock.Armed);
    // Each step empties the control and stops it before setting the piece.
    EXPECT_EQ(Rig.Log.at(0), "filename none");
    EXPECT_EQ(Rig.Log.at(1), "stop");
    Rig.PieceEnds();
    EXPECT_EQ(Rig.Clock.Armed, 4000u);
  }
  EXPECT_EQ(Played, (std::vector<std::string>{"/m/0.mp3", "/m/1.mp3", "/m/2.mp3", "/m/0.mp3", "/m/1.mp3", "/m/2.mp3",
                                              "/m/0.mp3"}));
}

TEST(MusicSequence, RandomDrawsEveryPieceOnItsOwn) {
  TMusicRig Rig(4, {1, 1, false});
  TRandom Same(3);
  Rig.Music->Start();
  for (int I = 0; I < 12; ++I) {
    const std::string Expected = "/m/" + std::to_string(Same.Next(4)) + ".mp3";
    EXPECT_EQ(Rig.Fire(), Expected);
    Rig.PieceEnds();
  }
}

TEST(MusicSequence, SelectOneRandomlyPlaysOnePieceAgainAndAgain) {
  TMusicRig Rig(5, {0, 2, true});
  TRandom Same(3);
  const std::string Expected = "/m/" + std::to_string(Same.Next(5)) + ".mp3";
  Rig.Music->Start();
  for (int I = 0; I < 6; ++I) {
    EXPECT_EQ(Rig.Fire(), Expected);
    Rig.PieceEnds();
    EXPECT_EQ(Rig.Clock.Armed, 2000u);
  }
}

TEST(MusicSequence, UnplayablePiecesArePassedOver) {
  TMusicRig Rig(3, {0, 0, false}, /*Broken=*/1);
  Rig.Music->Start();
  EXPECT_EQ(Rig.Fire(), "/m/0.mp3");
  Rig.Control.Error();
  // A piece that could not play waits at least a second, even with no pause set.
  EXPECT_EQ(Rig.Clock.Armed, 1000u);
  EXPECT_EQ(Rig.Fire(), "none");
  EXPECT_EQ(Rig.Clock.Armed, 1000u);
  EXPECT_EQ(Rig.Fire(), "/m/2.mp3");
  Rig.PieceEnds();
  EXPECT_EQ(Rig.Clock.Armed, 0u);
}

TEST(MusicSequence, IgnoresReportsThatAreNoEnd) {
  TMusicRig Rig(2, {0, 3, false});
  Rig.Music->Start();
  Rig.Fire();
  Rig.Control.Started();
  EXPECT_FALSE(Rig.Clock.Armed);
  Rig.Control.OnPlayStateChange(0, 0);
  EXPECT_FALSE(Rig.Clock.Armed);
  Rig.Control.Ended();
  EXPECT_EQ(Rig.Clock.Armed, 3000u);
  // A repeated end or a late error during the pause does not re-arm it.
  Rig.Clock.Armed = 77;
  Rig.Control.Error();
  Rig.Control.OnPlayStateChange(2, 0);
  EXPECT_EQ(Rig.Clock.Armed, 77u);
}

TEST(MusicSequence, CloseStopsAndDetaches) {
  TMusicRig Rig(2, {0, 3, false});
  Rig.Music->Start();
  Rig.Fire();
  Rig.Control.Started();
  Rig.Log.clear();
  Rig.Music->Close();
  EXPECT_EQ(Rig.Log, (TCallLog{"stop"}));
  EXPECT_FALSE(Rig.Control.OnPlayStateChange);
  EXPECT_FALSE(Rig.Control.OnError);
  EXPECT_FALSE(Rig.Clock.Armed);
  Rig.Music->TimerMusicTimer();
  EXPECT_TRUE(Rig.Log.size() == 1) << "nothing starts after Close";
}

TEST(MusicSequence, AnEmptyListNeverStarts) {
  TMusicRig Rig(0, {0, 1, false});
  Rig.Music->Start();
  EXPECT_FALSE(Rig.Clock.Armed);
}

}  // namespace
}  // namespace kinora
