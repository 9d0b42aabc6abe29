// The frame actions: play state, gotos by number and label, the stack that
// feeds GotoFrame2, and SetTarget steering them to sprite instances.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "SwfMovieBuilder.h"
#include "media/swf/SwfTimeline.h"

namespace kinora::swf {
namespace {

using namespace test;

// The topmost object at Depth, as the lists' old map gave it.
const TSwfDisplayObject& At(const TSwfClip& Clip, uint16_t Depth) {
  const TSwfDisplayObject* Object = TopmostAt(Clip.DisplayList(), Depth);
  if (Object == nullptr) throw std::out_of_range("no object at depth " + std::to_string(Depth));
  return *Object;
}

// Five frames labelled "f0".."f4"; Script runs in frame 1.
std::shared_ptr<TSwfMovie> ScriptedMovie(std::vector<TSwfAction> Script) {
  std::vector<TSwfFrame> Frames;
  for (int I = 0; I < 5; ++I) Frames.push_back(Frame({}, "f" + std::to_string(I)));
  AddTag(Frames[1], Actions(std::move(Script)));
  return MovieOf(std::move(Frames));
}

struct TScriptCase {
  const char* Name;
  std::vector<TSwfAction> Script;
  int32_t Frame;  // after the step into frame 1
  bool Playing;
};

TEST(SwfActions, RootScripts) {
  using A = TSwfAction;
  const std::vector<TScriptCase> Cases = {
      {"nothing", {}, 1, true},
      {"stop", {Act(A::Stop)}, 1, false},
      {"stop then play", {Act(A::Stop), Act(A::Play)}, 1, true},
      {"goto frame stops there", {GotoFrame(3)}, 3, false},
      {"goto frame then play", {GotoFrame(3), Act(A::Play)}, 3, true},
      {"goto label", {Named(A::GotoLabel, "F4")}, 4, false},
      {"goto missing label stops in place", {Named(A::GotoLabel, "nowhere")}, 1, false},
      {"next frame", {Act(A::NextFrame)}, 2, false},
      {"previous frame", {Act(A::PreviousFrame)}, 0, false},
      {"goto2 number is 1-based", {Push({3.0}), GotoFrame2(false)}, 2, false},
      {"goto2 and play", {Push({3.0}), GotoFrame2(true)}, 2, true},
      {"goto2 label", {Push({std::string("f3")}), GotoFrame2(false)}, 3, false},
      {"goto2 number as text", {Push({std::string("5")}), GotoFrame2(true)}, 4, true},
      {"goto2 fraction rounds down", {Push({3.7}), GotoFrame2(false)}, 2, false},
      {"goto2 scene bias", {Push({1.0}), GotoFrame2(false, 2)}, 2, false},
      {"goto2 beyond the end", {Push({50.0}), GotoFrame2(false)}, 4, false},
      {"goto2 below the start", {Push({-3.0}), GotoFrame2(false)}, 0, false},
      {"goto2 takes the top value", {Push({2.0, 4.0}), GotoFrame2(false)}, 3, false},
      {"pop drops the top value", {Push({4.0, 2.0}), Act(A::Pop), GotoFrame2(false)}, 3, false},
      {"a value pushed after a pop", {Push({5.0}), Act(A::Pop), Push({3.0}), GotoFrame2(false)}, 2, false},
      {"goto2 with an empty stack", {Act(A::Pop), GotoFrame2(false)}, 1, false},
      {"unknown actions are skipped", {Act(A::Other), Act(A::Stop)}, 1, false},
  };
  for (const TScriptCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TSwfTimeline Timeline(ScriptedMovie(Case.Script));
    Timeline.Advance();
    EXPECT_EQ(Timeline.CurrentFrame(), Case.Frame);
    EXPECT_EQ(Timeline.Playing(), Case.Playing);
  }
}

TEST(SwfActions, NextFrameStaysOnTheLastFrame) {
  auto Movie = MovieOf({Frame(), Frame({Actions({Act(TSwfAction::NextFrame), Act(TSwfAction::NextFrame)})})});
  TSwfTimeline Timeline(Movie);
  Timeline.Advance();
  EXPECT_EQ(Timeline.CurrentFrame(), 1);
  EXPECT_FALSE(Timeline.Playing());
}

TEST(SwfActions, TheReachedFramesActionsRunAfterTheBlock) {
  // Frame 3 says play; the goto's Stop comes first, the reached frame's
  // actions after it: the movie plays on from frame 3.
  auto Movie = ScriptedMovie({GotoFrame(3), Act(TSwfAction::Stop)});
  AddTag(Movie->Frames[3], Actions({Act(TSwfAction::Play)}));
  TSwfTimeline Timeline(Movie);
  Timeline.Advance();
  EXPECT_EQ(Timeline.CurrentFrame(), 3);
  EXPECT_TRUE(Timeline.Playing());
  Timeline.Advance();
  EXPECT_EQ(Timeline.CurrentFrame(), 4);
}

TEST(SwfActions, ActionsSeeTheWholeFrame) {
  // The script comes before the placements in the file; it still finds the
  // sprite the frame places after it.
  auto Movie =
      MovieOf({Frame({Actions({Named(TSwfAction::SetTarget, "kid"), Act(TSwfAction::Stop)}), Place(1, 10, {}, "kid")}),
               Frame()});
  DefineSprite(*Movie, 10, {Frame(), Frame(), Frame()});
  TSwfTimeline Timeline(Movie);
  const auto Kid = At(Timeline.Root(), 1).Sprite;
  ASSERT_TRUE(Kid);
  EXPECT_FALSE(Kid->Playing());
  EXPECT_TRUE(Timeline.Playing());
}

TEST(SwfActions, ApiGotoRunsTheFramesActionsAndKeepsPlaying) {
  auto Movie = ScriptedMovie({});
  AddTag(Movie->Frames[2], Actions({Push({std::string("f4")}), GotoFrame2(true)}));
  TSwfTimeline Timeline(Movie);
  Timeline.GotoFrame(2);
  EXPECT_EQ(Timeline.CurrentFrame(), 4);
  EXPECT_TRUE(Timeline.Playing());
  Timeline.Stop();
  Timeline.GotoFrame(1);
  EXPECT_FALSE(Timeline.Playing());
  EXPECT_TRUE(Timeline.GotoLabel("F3"));
  EXPECT_EQ(Timeline.CurrentFrame(), 3);
  EXPECT_FALSE(Timeline.GotoLabel("missing"));
  EXPECT_EQ(Timeline.CurrentFrame(), 3);
}

// Root: one frame placing two sprites, "a" (with a sprite "inner" inside)
// and "b", then the script under test. Every sprite has four frames.
struct TTargetCase {
  const char* Name;
  std::vector<TSwfAction> Script;
  int32_t Root, A, Inner, B;  // frames after one step; -1: stopped on frame 0 by the script
};

TEST(SwfActions, SetTargetSteersTheFollowingActions) {
  using A = TSwfAction;
  const std::vector<TTargetCase> Cases = {
      {"none", {}, 1, 1, 1, 1},
      {"stop a", {Named(A::SetTarget, "a"), Act(A::Stop)}, 1, -1, 1, 1},
      {"back to the root", {Named(A::SetTarget, "a"), Named(A::SetTarget, ""), Act(A::Stop)}, -1, 1, 1, 1},
      {"goto in b", {Named(A::SetTarget, "B"), GotoFrame(3)}, 1, 1, 1, 3},
      {"path to inner", {Named(A::SetTarget, "a/inner"), Act(A::Stop)}, 1, 1, -1, 1},
      {"dotted path", {Named(A::SetTarget, "_root.a.inner"), Act(A::Stop)}, 1, 1, -1, 1},
      {"inner is not the root's", {Named(A::SetTarget, "inner"), Act(A::Stop)}, 1, 1, 1, 1},
      {"unknown target swallows", {Named(A::SetTarget, "zz"), Act(A::Stop), GotoFrame(2)}, 1, 1, 1, 1},
      {"until the next SetTarget",
       {Named(A::SetTarget, "zz"), Act(A::Stop), Named(A::SetTarget, "b"), Act(A::Stop)},
       1,
       1,
       1,
       -1},
      {"stack survives an unknown target",
       {Push({2.0}), Named(A::SetTarget, "zz"), Named(A::SetTarget, "b"), GotoFrame2(false)},
       1,
       1,
       1,
       -2},
  };
  for (const TTargetCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    std::vector<TSwfControlTag> First = {Place(1, 10, {}, "a"), Place(2, 11, {}, "b"), Actions(Case.Script)};
    auto Movie = MovieOf({Frame(std::move(First)), Frame(), Frame()});
    DefineSprite(*Movie, 10, {Frame({Place(1, 11, {}, "inner")}), Frame(), Frame(), Frame()});
    DefineSprite(*Movie, 11, {Frame(), Frame(), Frame(), Frame()});
    TSwfTimeline Timeline(Movie);
    const auto SpriteA = At(Timeline.Root(), 1).Sprite;
    const auto SpriteB = At(Timeline.Root(), 2).Sprite;
    ASSERT_TRUE(SpriteA && SpriteB);
    const auto Inner = At(*SpriteA, 1).Sprite;
    ASSERT_TRUE(Inner);
    Timeline.Advance();
    // -1: stopped where it was; -2: stopped on frame 1 by the script.
    const auto Expect = [](int32_t Expected) { return Expected == -1 ? 0 : Expected == -2 ? 1 : Expected; };
    EXPECT_EQ(Timeline.CurrentFrame(), Expect(Case.Root));
    EXPECT_EQ(SpriteA->CurrentFrame(), Expect(Case.A));
    EXPECT_EQ(Inner->CurrentFrame(), Expect(Case.Inner));
    EXPECT_EQ(SpriteB->CurrentFrame(), Expect(Case.B));
  }
}

TEST(SwfActions, SpritesRunTheirOwnScripts) {
  // The sprite stops itself on its frame 2; "../" reaches the root from it.
  auto Movie = MovieOf({Frame({Place(1, 10)}), Frame(), Frame(), Frame(), Frame()});
  DefineSprite(*Movie, 10,
               {Frame(), Frame({Actions({Named(TSwfAction::SetTarget, ".."), Act(TSwfAction::Stop)})}),
                Frame({Actions({Act(TSwfAction::Stop)})}), Frame()});
  TSwfTimeline Timeline(Movie);
  const auto Kid = At(Timeline.Root(), 1).Sprite;
  ASSERT_TRUE(Kid);
  Timeline.Advance();
  EXPECT_FALSE(Timeline.Playing());
  EXPECT_EQ(Timeline.CurrentFrame(), 1);
  Timeline.Advance();
  Timeline.Advance();
  EXPECT_EQ(Kid->CurrentFrame(), 2);
  EXPECT_FALSE(Kid->Playing());
  EXPECT_EQ(Timeline.CurrentFrame(), 1);
}

}  // namespace
}  // namespace kinora::swf
