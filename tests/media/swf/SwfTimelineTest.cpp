// The timeline over time: frame order, looping, sprites running on their own
// clocks, and movies built to hang or flood the player staying bounded.

#include <gtest/gtest.h>

#include <functional>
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

std::vector<int32_t> FramesOver(TSwfTimeline& Timeline, int Steps) {
  std::vector<int32_t> Seen;
  for (int I = 0; I < Steps; ++I) {
    Timeline.Advance();
    Seen.push_back(Timeline.CurrentFrame());
  }
  return Seen;
}

TEST(SwfTimeline, FramesInOrderThenLoop) {
  TSwfTimeline Timeline(MovieOf({Frame(), Frame(), Frame(), Frame()}));
  EXPECT_EQ(Timeline.FrameCount(), 4);
  EXPECT_EQ(Timeline.CurrentFrame(), 0);
  EXPECT_TRUE(Timeline.Playing());
  EXPECT_EQ(FramesOver(Timeline, 9), (std::vector<int32_t>{1, 2, 3, 0, 1, 2, 3, 0, 1}));
}

TEST(SwfTimeline, StopHaltsAndPlayResumes) {
  auto Movie = MovieOf({Frame(), Frame(), Frame({Actions({Act(TSwfAction::Stop)})}), Frame()});
  TSwfTimeline Timeline(Movie);
  EXPECT_EQ(FramesOver(Timeline, 5), (std::vector<int32_t>{1, 2, 2, 2, 2}));
  Timeline.Play();
  EXPECT_EQ(FramesOver(Timeline, 3), (std::vector<int32_t>{3, 0, 1}));
  Timeline.Stop();
  EXPECT_EQ(FramesOver(Timeline, 2), (std::vector<int32_t>{1, 1}));
}

TEST(SwfTimeline, FrameZerosActionsRunAtTheStartAndOnEveryLoop) {
  // Frame 0 counts its runs by moving the playhead: the first run stops the
  // movie, a second would be needed to get past frame 0 again.
  auto Movie = MovieOf({Frame({Actions({Act(TSwfAction::Stop)})}), Frame()});
  TSwfTimeline Timeline(Movie);
  EXPECT_FALSE(Timeline.Playing());
  Timeline.Play();
  EXPECT_EQ(FramesOver(Timeline, 3), (std::vector<int32_t>{1, 0, 0}));
  EXPECT_FALSE(Timeline.Playing());
}

TEST(SwfTimeline, ChangesCountOnlyWhatMoves) {
  // The root stops at frame 1; the sprite it holds stops at its frame 2.
  auto Movie = MovieOf({Frame({Place(1, 10)}), Frame({Actions({Act(TSwfAction::Stop)})}), Frame()});
  DefineSprite(*Movie, 10, {Frame(), Frame(), Frame({Actions({Act(TSwfAction::Stop)})}), Frame()});
  TSwfTimeline Timeline(Movie);
  std::vector<bool> Changed;
  for (int I = 0; I < 4; ++I) {
    const uint64_t Before = Timeline.Changes();
    Timeline.Advance();
    Changed.push_back(Timeline.Changes() != Before);
  }
  EXPECT_EQ(Changed, (std::vector<bool>{true, true, false, false}));
  const uint64_t Before = Timeline.Changes();
  Timeline.GotoFrame(0);
  EXPECT_NE(Timeline.Changes(), Before);
}

TEST(SwfTimeline, SingleAndEmptyTimelinesStandStill) {
  for (size_t Count : {0u, 1u}) {
    SCOPED_TRACE(Count);
    auto Movie =
        MovieOf(std::vector<TSwfFrame>(Count, Frame({Actions({Act(TSwfAction::NextFrame), Act(TSwfAction::Play)})})));
    TSwfTimeline Timeline(Movie);
    EXPECT_EQ(FramesOver(Timeline, 3), (std::vector<int32_t>{0, 0, 0}));
    Timeline.GotoFrame(3);
    EXPECT_EQ(Timeline.CurrentFrame(), 0);
  }
}

TEST(SwfTimeline, SpritesKeepTheirOwnFrames) {
  // Root frame 0 places a three-frame sprite, frame 2 another instance of it;
  // the root stops at frame 3, the sprites go on.
  auto Movie =
      MovieOf({Frame({Place(1, 10)}), Frame(), Frame({Place(2, 10)}), Frame({Actions({Act(TSwfAction::Stop)})})});
  DefineSprite(*Movie, 10, {Frame(), Frame(), Frame()});
  TSwfTimeline Timeline(Movie);
  const auto First = At(Timeline.Root(), 1).Sprite;
  ASSERT_TRUE(First);
  std::vector<int32_t> FirstFrames, SecondFrames;
  std::shared_ptr<TSwfClip> Second;
  for (int I = 0; I < 6; ++I) {
    Timeline.Advance();
    if (!Second && Timeline.Root().DisplayList().count(2)) Second = At(Timeline.Root(), 2).Sprite;
    FirstFrames.push_back(First->CurrentFrame());
    SecondFrames.push_back(Second ? Second->CurrentFrame() : -1);
  }
  EXPECT_EQ(Timeline.CurrentFrame(), 3);
  EXPECT_FALSE(Timeline.Playing());
  EXPECT_EQ(FirstFrames, (std::vector<int32_t>{1, 2, 0, 1, 2, 0}));
  EXPECT_EQ(SecondFrames, (std::vector<int32_t>{-1, 0, 1, 2, 0, 1}));
}

std::shared_ptr<const TSwfCharacter> ShapeOf(uint16_t Id) {
  TSwfShape S;
  S.Id = Id;
  return std::make_shared<const TSwfCharacter>(std::move(S));
}

std::shared_ptr<const TSwfCharacter> SpriteOf(uint16_t Id, size_t Frames) {
  TSwfSprite S;
  S.Id = Id;
  S.Frames.assign(Frames, Frame());
  return std::make_shared<const TSwfCharacter>(std::move(S));
}

TEST(SwfTimeline, FramesDefineIdsAgainAndGotosReplayThem) {
  // Id 1: the dictionary's first, then B from frame 2 and D from frame 3,
  // where C is overridden in the same frame. Id 2 is never defined again.
  auto Movie = MovieOf({Frame({Place(1, 1)}), Frame(), Frame(), Frame()});
  DefineEmptyShape(*Movie, 1);
  DefineEmptyShape(*Movie, 2);
  const auto B = ShapeOf(1), C = ShapeOf(1), D = ShapeOf(1);
  Movie->Frames[2].Defines = {{1, B}};
  Movie->Frames[3].Defines = {{1, C}, {1, D}};
  const TSwfCharacter* First = Movie->Find(1);
  TSwfTimeline Timeline(Movie);
  const struct {
    const char* Step;
    std::function<void()> Run;
    int32_t Frame;
    const TSwfCharacter* Expected;
  } Steps[] = {
      {"start", [] {}, 0, First},
      {"advance", [&] { Timeline.Advance(); }, 1, First},
      {"advance", [&] { Timeline.Advance(); }, 2, B.get()},
      {"advance", [&] { Timeline.Advance(); }, 3, D.get()},
      {"loop", [&] { Timeline.Advance(); }, 0, First},
      {"goto 2", [&] { Timeline.GotoFrame(2); }, 2, B.get()},
      {"goto 0", [&] { Timeline.GotoFrame(0); }, 0, First},
      {"goto 3", [&] { Timeline.GotoFrame(3); }, 3, D.get()},
      {"goto 1", [&] { Timeline.GotoFrame(1); }, 1, First},
  };
  for (const auto& Step : Steps) {
    SCOPED_TRACE(Step.Step);
    Step.Run();
    EXPECT_EQ(Timeline.CurrentFrame(), Step.Frame);
    // The very character of the movie, not a copy of it.
    EXPECT_EQ(Timeline.Character(1), Step.Expected);
    EXPECT_EQ(Timeline.Character(2), Movie->Find(2));
  }
}

TEST(SwfTimeline, InstanceOfASpriteDefinedAgainIsRemadeByAGoto) {
  // Depth 1 holds id 5 from frame 0; frame 1 makes id 5 another sprite. A
  // goto rebuilding the list must not keep the old sprite's instance.
  auto Movie = MovieOf({Frame({Place(1, 5)}), Frame(), Frame()});
  DefineSprite(*Movie, 5, {Frame(), Frame(), Frame()});
  const auto Again = SpriteOf(5, 7);
  Movie->Frames[1].Defines = {{5, Again}};
  TSwfTimeline Timeline(Movie);
  const auto Old = At(Timeline.Root(), 1).Sprite;
  ASSERT_TRUE(Old);
  EXPECT_EQ(Old->FrameCount(), 3);
  Timeline.GotoFrame(2);
  const auto Now = At(Timeline.Root(), 1).Sprite;
  ASSERT_TRUE(Now);
  EXPECT_EQ(&Now->Frames(), &std::get<TSwfSprite>(*Again).Frames);
  // Back at frame 0 the first sprite is in force again, in a new instance.
  Timeline.GotoFrame(0);
  const auto First = At(Timeline.Root(), 1).Sprite;
  ASSERT_TRUE(First);
  EXPECT_EQ(First->FrameCount(), 3);
}

TEST(SwfTimeline, NestedSpritesStepOncePerAdvance) {
  auto Movie = MovieOf({Frame({Place(1, 10)})});
  DefineSprite(*Movie, 10, {Frame({Place(1, 11)}), Frame(), Frame(), Frame(), Frame()});
  DefineSprite(*Movie, 11, {Frame(), Frame(), Frame(), Frame(), Frame(), Frame(), Frame()});
  TSwfTimeline Timeline(Movie);
  for (int I = 0; I < 3; ++I) Timeline.Advance();
  const auto Outer = At(Timeline.Root(), 1).Sprite;
  ASSERT_TRUE(Outer);
  const auto Inner = At(*Outer, 1).Sprite;
  ASSERT_TRUE(Inner);
  EXPECT_EQ(Outer->CurrentFrame(), 3);
  EXPECT_EQ(Inner->CurrentFrame(), 3);
  EXPECT_EQ(Inner->Parent(), Outer.get());
  EXPECT_EQ(Inner->Level(), 2u);
}

TEST(SwfTimeline, ActionsOfASpriteRemovedBeforeTheyRunAreDropped) {
  // The sprite's frame 0 would stop the root, but the same frame removes it.
  auto Movie = MovieOf({Frame(), Frame({Place(1, 10), Remove(1)}), Frame()});
  DefineSprite(*Movie, 10, {Frame({Actions({Named(TSwfAction::SetTarget, "/"), Act(TSwfAction::Stop)})}), Frame()});
  TSwfTimeline Timeline(Movie);
  EXPECT_EQ(FramesOver(Timeline, 3), (std::vector<int32_t>{1, 2, 0}));
}

// Each hostile movie must come back from construction, a few steps and a
// goto (a hang shows as the test's timeout), with the limits respected.
struct THostileCase {
  const char* Name;
  std::function<std::shared_ptr<TSwfMovie>()> Make;
};

std::shared_ptr<TSwfMovie> PingPong() {
  return MovieOf({Frame({Actions({GotoFrame(1), Act(TSwfAction::Play)})}),
                  Frame({Actions({GotoFrame(0), Act(TSwfAction::Play)})})});
}

std::shared_ptr<TSwfMovie> EndlessBlock() {
  std::vector<TSwfAction> Block(200000, Act(TSwfAction::Play));
  return MovieOf({Frame({Actions(std::move(Block))}), Frame()});
}

std::shared_ptr<TSwfMovie> LongReplays() {
  // Every goto replays thousands of frames and lands on a frame that goes back.
  std::vector<TSwfFrame> Frames(4000, Frame({Place(1, 1), Remove(1)}));
  AddTag(Frames.front(), Actions({Push({4000.0}), GotoFrame2(true)}));
  AddTag(Frames.back(), Actions({Push({1.0}), GotoFrame2(true), Push({2.0}), GotoFrame2(true)}));
  auto Movie = MovieOf(std::move(Frames));
  DefineEmptyShape(*Movie, 1);
  return Movie;
}

std::shared_ptr<TSwfMovie> SelfNesting() {
  auto Movie = MovieOf({Frame({Place(1, 10)})});
  DefineSprite(*Movie, 10, {Frame({Place(1, 10)}), Frame()});
  return Movie;
}

std::shared_ptr<TSwfMovie> FanOut() {
  auto Movie = MovieOf({Frame({Place(1, 10)})});
  DefineSprite(*Movie, 10, {Frame({Place(1, 10), Place(2, 10), Place(3, 10)}), Frame()});
  return Movie;
}

size_t CountClips(const TSwfClip& Clip, uint32_t& DeepestLevel) {
  DeepestLevel = std::max(DeepestLevel, Clip.Level());
  size_t Count = 1;
  for (const auto& [Depth, Object] : Clip.DisplayList())
    if (Object.Sprite) Count += CountClips(*Object.Sprite, DeepestLevel);
  return Count;
}

TEST(SwfTimeline, HostileMoviesAreBounded) {
  const std::vector<THostileCase> Cases = {
      {"goto ping-pong", PingPong},          {"endless block", EndlessBlock}, {"long replays", LongReplays},
      {"sprite inside itself", SelfNesting}, {"sprite fan-out", FanOut},
  };
  TSwfTimelineLimits Limits;
  Limits.MaxClips = 500;
  Limits.MaxNesting = 20;
  for (const THostileCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TSwfTimeline Timeline(Case.Make(), Limits);
    for (int I = 0; I < 5; ++I) Timeline.Advance();
    Timeline.GotoFrame(Timeline.FrameCount() - 1);
    EXPECT_GE(Timeline.CurrentFrame(), 0);
    EXPECT_LT(Timeline.CurrentFrame(), Timeline.FrameCount());
    uint32_t Deepest = 0;
    EXPECT_LE(CountClips(Timeline.Root(), Deepest), Limits.MaxClips + 1);
    EXPECT_LE(Deepest, Limits.MaxNesting);
  }
}

TEST(SwfTimeline, NestingStopsAtTheLimit) {
  TSwfTimelineLimits Limits;
  Limits.MaxNesting = 7;
  TSwfTimeline Timeline(SelfNesting(), Limits);
  uint32_t Deepest = 0;
  EXPECT_EQ(CountClips(Timeline.Root(), Deepest), 8u);
  EXPECT_EQ(Deepest, 7u);
}

TEST(SwfTimeline, InstancesOutlivingTheirParentStillCountOut) {
  // An inner instance held from outside while its parent goes: once let go,
  // its place under the limit is free again.
  TSwfTimelineLimits Limits;
  Limits.MaxClips = 2;
  auto Movie = MovieOf({Frame({Place(1, 10)}), Frame({Remove(1)}), Frame({Place(1, 10)})});
  DefineSprite(*Movie, 10, {Frame({Place(1, 11)})});
  DefineSprite(*Movie, 11, {Frame()});
  TSwfTimeline Timeline(Movie, Limits);
  std::shared_ptr<TSwfClip> Held = At(*At(Timeline.Root(), 1).Sprite, 1).Sprite;
  ASSERT_TRUE(Held);
  Timeline.Advance();
  EXPECT_EQ(Held->Parent(), nullptr);
  Held.reset();
  Timeline.Advance();
  const auto Outer = At(Timeline.Root(), 1).Sprite;
  ASSERT_TRUE(Outer);
  EXPECT_TRUE(At(*Outer, 1).Sprite);
}

TEST(SwfTimeline, InstanceLimitHoldsAcrossSteps) {
  TSwfTimelineLimits Limits;
  Limits.MaxClips = 40;
  TSwfTimeline Timeline(FanOut(), Limits);
  for (int I = 0; I < 6; ++I) {
    Timeline.Advance();
    uint32_t Deepest = 0;
    EXPECT_EQ(CountClips(Timeline.Root(), Deepest), 41u);
  }
}

}  // namespace
}  // namespace kinora::swf
