// The display lists the timeline keeps: what placing, moving, replacing and
// removing do frame by frame, and what a goto or a loop leaves behind.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "SwfMovieBuilder.h"
#include "media/swf/SwfTimeline.h"

namespace kinora::swf {
namespace {

using namespace test;

// The topmost object at Depth, as the lists' old map gave it.
const TSwfDisplayObject& At(const TSwfClip& Clip, uint16_t Depth) {
  // TopmostAt gives null for an empty depth; turning that into std::out_of_range makes a missing
  // object fail the test with its depth instead of dereferencing null.
  const TSwfDisplayObject* Object = TopmostAt(Clip.DisplayList(), Depth);
  if (Object == nullptr) throw std::out_of_range("no object at depth " + std::to_string(Depth));
  return *Object;
}

// One display list entry reduced to what these tests compare: depth, character id and horizontal
// translation, with the defaulted == letting whole lists be compared by EXPECT_EQ.
struct TEntry {
  uint16_t Depth, Id;
  double X;
  bool operator==(const TEntry&) const = default;
};

// Walks the list in its own order, so objects stacked on one depth come out as several entries
// with that depth, lowest first, as the expectations below are written.
std::vector<TEntry> Entries(const TSwfClip& Clip) {
  std::vector<TEntry> Result;
  for (const auto& [Depth, Object] : Clip.DisplayList())
    Result.push_back({Depth, Object.CharacterId, Object.Matrix.TranslateX});
  return Result;
}

// GoogleTest finds this by argument lookup, so a failing list comparison prints each entry
// readably instead of as raw bytes.
void PrintTo(const TEntry& E, std::ostream* Os) {
  *Os << "{depth " << E.Depth << ", id " << E.Id << ", x " << E.X << "}";
}

// Defines shapes 1 to 3 with no geometry so that every placement in these tests names a character
// that exists.
std::shared_ptr<TSwfMovie> ShapesMovie(std::vector<TSwfFrame> Frames) {
  auto Movie = MovieOf(std::move(Frames));
  for (uint16_t Id : {1, 2, 3}) DefineEmptyShape(*Movie, Id);
  return Movie;
}

TEST(SwfDisplayList, FrameByFrame) {
  // Trace: frame 0 puts shape 1 at depth 1 (x 100) and shape 2 at depth 5 (x 7); frame 1 moves
  // depth 1 to x 200; frame 2 swaps in shape 3 there; frame 3 clears depth 1 and places shape 1 at
  // depth 2 with no matrix, so x 0; frame 4 stacks shape 1 at depth 5 above shape 2.
  auto Movie = ShapesMovie({
      Frame({Place(1, 1, Translate(100, 0)), Place(5, 2, Translate(7, 0))}), Frame({Move(1, Translate(200, 0))}),
      Frame({Replace(1, 3)}), Frame({Remove(1), Place(2, 1)}),
      Frame({Place(5, 1, Translate(9, 0))}),  // a new placement on a taken depth goes above the object there
  });
  const std::vector<std::vector<TEntry>> Expected = {
      {{1, 1, 100}, {5, 2, 7}}, {{1, 1, 200}, {5, 2, 7}},
      {{1, 3, 200}, {5, 2, 7}},  // the replacement keeps the matrix it was not given
      {{2, 1, 0}, {5, 2, 7}},   {{2, 1, 0}, {5, 2, 7}, {5, 1, 9}},
  };
  TSwfTimeline Timeline(Movie);
  for (size_t F = 0; F < Expected.size(); ++F) {
    SCOPED_TRACE(F);
    // The constructed timeline already shows frame 0, so each list is checked before the Advance
    // that leaves it.
    EXPECT_EQ(Timeline.CurrentFrame(), static_cast<int32_t>(F));
    EXPECT_EQ(Entries(Timeline.Root()), Expected[F]);
    Timeline.Advance();
  }
}

TEST(SwfDisplayList, ChangesKeepWhatTheyDoNotCarry) {
  // The first placement carries name, colour transform, ratio and clip depth; the later move,
  // replacement and recolour each carry only one change, and every other field must survive all
  // three.
  TSwfPlaceObject First = Place(1, 1, Translate(5, 0), "first");
  First.HasColorTransform = true;
  First.ColorTransform.RMul = 0.5;
  First.HasRatio = true;
  First.Ratio = 300;
  First.HasClipDepth = true;
  First.ClipDepth = 9;
  // Built by hand because it changes the colour transform alone, with no matrix and no character,
  // so x stays 6 in frame 3.
  TSwfPlaceObject Recolour;
  Recolour.Version = 2;
  Recolour.Depth = 1;
  Recolour.Move = true;
  Recolour.HasColorTransform = true;
  Recolour.ColorTransform.GAdd = 40;
  auto Movie =
      ShapesMovie({Frame({First}), Frame({Move(1, Translate(6, 0))}), Frame({Replace(1, 2)}), Frame({Recolour})});
  TSwfTimeline Timeline(Movie);
  for (int32_t F = 1; F <= 3; ++F) {
    Timeline.Advance();
    SCOPED_TRACE(F);
    const TSwfDisplayObject& Object = At(Timeline.Root(), 1);
    EXPECT_EQ(Object.Name, "first");
    EXPECT_EQ(Object.Ratio, 300);
    EXPECT_EQ(Object.ClipDepth, 9);
    EXPECT_EQ(Object.Matrix.TranslateX, 6);
    // In frame 3 only GAdd is given, so RMul falls back to 1.0 instead of keeping 0.5.
    EXPECT_EQ(Object.ColorTransform.RMul, F < 3 ? 0.5 : 1.0);  // a new colour transform replaces the whole old one
    EXPECT_EQ(Object.ColorTransform.GAdd, F < 3 ? 0 : 40);
  }
}

TEST(SwfDisplayList, ChangesOnEmptyDepths) {
  TSwfPlaceObject Bare;  // neither moves nor names a character: nothing to do
  Bare.Version = 2;
  Bare.Depth = 4;
  // All four tags hit depths with nothing on them: the move and the removal do nothing, the bare
  // tag does nothing, and only the replacement leaves something, shape 3 at depth 2 with x 0.
  auto Movie = ShapesMovie({Frame({Move(1, Translate(3, 0)), Replace(2, 3), Remove(3), Bare})});
  TSwfTimeline Timeline(Movie);
  EXPECT_EQ(Entries(Timeline.Root()), (std::vector<TEntry>{{2, 3, 0}}));
}

// A first-version PlaceObject with Move set still stacks shape 2 at x 8 above the named shape 1 at
// x 1 instead of changing it.
TEST(SwfDisplayList, FirstPlaceObjectAlwaysPlacesAnew) {
  TSwfPlaceObject Old;
  Old.Version = 1;
  Old.Depth = 1;
  Old.CharacterId = 2;
  Old.Move = true;  // not a flag of the first version: ignored
  Old.HasMatrix = true;
  Old.Matrix = Translate(8, 0);
  auto Movie = ShapesMovie({Frame({Place(1, 1, Translate(1, 0), "old")}), Frame({Old})});
  TSwfTimeline Timeline(Movie);
  Timeline.Advance();
  EXPECT_EQ(Entries(Timeline.Root()), (std::vector<TEntry>{{1, 1, 1}, {1, 2, 8}}));
  // At gives the topmost object, the new one, which was placed without a name.
  EXPECT_EQ(At(Timeline.Root(), 1).Name, "");
}

TEST(SwfDisplayList, GotoRebuildsFromTheStart) {
  auto Movie = ShapesMovie({
      Frame({Place(1, 1, Translate(10, 0))}),
      Frame({Move(1, Translate(20, 0)), Place(2, 2)}),
      Frame({Remove(2), Place(3, 3)}),
      Frame({Move(1, Translate(40, 0))}),
  });
  const std::vector<std::vector<TEntry>> Expected = {
      {{1, 1, 10}},
      {{1, 1, 20}, {2, 2, 0}},
      {{1, 1, 20}, {3, 3, 0}},
      {{1, 1, 40}, {3, 3, 0}},
  };
  TSwfTimeline Timeline(Movie);
  // The targets jump forward and back, so each list must come from replaying frames 0 to Target,
  // whatever frame the timeline was on before.
  for (int32_t Target : {3, 1, 2, 0, 3, 2}) {
    SCOPED_TRACE(Target);
    Timeline.GotoFrame(Target);
    EXPECT_EQ(Timeline.CurrentFrame(), Target);
    EXPECT_EQ(Entries(Timeline.Root()), Expected[static_cast<size_t>(Target)]);
  }
  // Targets out of range clamp: 99 lands on the last frame, 3, and -5 on frame 0.
  Timeline.GotoFrame(99);
  EXPECT_EQ(Timeline.CurrentFrame(), 3);
  Timeline.GotoFrame(-5);
  EXPECT_EQ(Timeline.CurrentFrame(), 0);
}

TEST(SwfDisplayList, LoopingStartsFromFrameZerosList) {
  auto Movie = ShapesMovie({Frame({Place(1, 1)}), Frame({Place(2, 2)}), Frame({Move(1, Translate(30, 0))})});
  TSwfTimeline Timeline(Movie);
  // Three Advances on a three-frame movie wrap to frame 0, whose list has only shape 1 at x 0: the
  // object placed in frame 1 and the move of frame 2 are gone.
  for (int I = 0; I < 3; ++I) Timeline.Advance();
  EXPECT_EQ(Timeline.CurrentFrame(), 0);
  EXPECT_EQ(Entries(Timeline.Root()), (std::vector<TEntry>{{1, 1, 0}}));
}

TEST(SwfDisplayList, GotoKeepsSpriteInstancesThatStay) {
  auto Movie = ShapesMovie({
      Frame({Place(1, 10, {}, "stays")}),
      Frame({Place(2, 10, {}, "goes")}),
      Frame({Replace(1, 11)}),
      Frame(),
  });
  DefineSprite(*Movie, 10, {Frame(), Frame(), Frame()});
  DefineSprite(*Movie, 11, {Frame(), Frame()});
  TSwfTimeline Timeline(Movie);
  // Sprite 10 has three frames, so an instance advancing with the root shows how many steps it has
  // lived.
  const std::shared_ptr<TSwfClip> First = At(Timeline.Root(), 1).Sprite;
  ASSERT_TRUE(First);
  Timeline.Advance();
  const std::shared_ptr<TSwfClip> Second = At(Timeline.Root(), 2).Sprite;
  ASSERT_TRUE(Second);
  // Placed in frame 0 and advanced once with the root, the first instance is on its frame 1.
  EXPECT_EQ(First->CurrentFrame(), 1);
  EXPECT_EQ(Second->CurrentFrame(), 0);  // placed in this step: starts on the next
  Timeline.GotoFrame(0);
  // Going back to frame 0 keeps the instance at depth 1, and its frame stays 1 rather than
  // restarting, while the sprite at depth 2, placed only in frame 1, is dropped.
  EXPECT_EQ(At(Timeline.Root(), 1).Sprite, First);
  EXPECT_EQ(First->CurrentFrame(), 1);
  EXPECT_EQ(Timeline.Root().DisplayList().count(2), 0u);
  Timeline.GotoFrame(3);  // depth 1 now holds another sprite: a new instance from its frame 0
  const std::shared_ptr<TSwfClip> Replaced = At(Timeline.Root(), 1).Sprite;
  ASSERT_TRUE(Replaced);
  EXPECT_NE(Replaced, First);
  EXPECT_EQ(Replaced->CurrentFrame(), 0);
  EXPECT_EQ(Replaced->FrameCount(), 2);
  // The replacement changed the character but kept the name given by the first placement.
  EXPECT_EQ(At(Timeline.Root(), 1).Name, "stays");
}

// Sets the character on a removal so that it picks that character's object at the depth instead of
// the topmost one.
TSwfRemoveObject RemoveCharacter(uint16_t Depth, uint16_t Id) {
  TSwfRemoveObject R = Remove(Depth);
  R.HasCharacter = true;
  R.CharacterId = Id;
  return R;
}

struct TStackCase {
  const char* Name;
  std::vector<TSwfControlTag> Then;  // the second frame's tags
  std::vector<TEntry> Expected;
};

TEST(SwfDisplayList, PlacementsOnATakenDepthStack) {
  // The first frame places shape 1 and then shape 2 at depth 4, neither
  // moving: both stay, 2 above 1. Changes at that depth take the topmost.
  // clang-format off
  const std::vector<TStackCase> Cases = {
      {"both stay, the later above", {}, {{4, 1, 10}, {4, 2, 20}}},
      {"a move takes the topmost", {Move(4, Translate(30, 0))}, {{4, 1, 10}, {4, 2, 30}}},
      {"a replacement takes the topmost", {Replace(4, 3)}, {{4, 1, 10}, {4, 3, 20}}},
      {"a removal takes the topmost", {Remove(4)}, {{4, 1, 10}}},
      {"two removals empty the depth", {Remove(4), Remove(4)}, {}},
      {"a removal naming a character takes that one", {RemoveCharacter(4, 1)}, {{4, 2, 20}}},
      {"naming a character not there takes the topmost", {RemoveCharacter(4, 3)}, {{4, 1, 10}}},
      {"a third goes on top", {Place(4, 3, Translate(40, 0)), Move(4, Translate(50, 0))},
       {{4, 1, 10}, {4, 2, 20}, {4, 3, 50}}},
      {"other depths keep their order", {Place(2, 3), Place(9, 3)}, {{2, 3, 0}, {4, 1, 10}, {4, 2, 20}, {9, 3, 0}}},
  };
  // clang-format on
  for (const TStackCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // Each case builds its own movie: frame 0 stacks shape 1 (x 10) under shape 2 (x 20) at depth
    // 4, and frame 1 holds the case's tags.
    auto Movie =
        ShapesMovie({Frame({Place(4, 1, Translate(10, 0)), Place(4, 2, Translate(20, 0))}), Frame(Case.Then), Frame()});
    TSwfTimeline Timeline(Movie);
    Timeline.Advance();
    EXPECT_EQ(Entries(Timeline.Root()), Case.Expected);
    // A goto replays the same tags to the same list.
    Timeline.GotoFrame(0);
    Timeline.GotoFrame(1);
    EXPECT_EQ(Entries(Timeline.Root()), Case.Expected);
  }
}

TEST(SwfDisplayList, SpritesStackedOnOneDepthKeepTheirInstances) {
  auto Movie = ShapesMovie({Frame({Place(1, 10, {}, "lower"), Place(1, 11, {}, "upper")}), Frame(), Frame()});
  DefineSprite(*Movie, 10, {Frame(), Frame(), Frame()});
  DefineSprite(*Movie, 11, {Frame(), Frame(), Frame()});
  TSwfTimeline Timeline(Movie);
  std::vector<std::shared_ptr<TSwfClip>> Before;
  // Collected in list order, so Before[0] is the lower sprite and Before[1] the upper.
  for (const auto& [Depth, Object] : Timeline.Root().DisplayList()) Before.push_back(Object.Sprite);
  ASSERT_EQ(Before.size(), 2u);
  ASSERT_TRUE(Before[0] && Before[1]);
  EXPECT_EQ(Before[1]->FrameCount(), 3);
  // At gives the topmost object on the depth, the upper sprite.
  EXPECT_EQ(At(Timeline.Root(), 1).Sprite, Before[1]);
  EXPECT_EQ(Timeline.Root().FindChild("lower"), Before[0]);
  EXPECT_EQ(Timeline.Root().FindChild("upper"), Before[1]);
  Timeline.Advance();
  Timeline.GotoFrame(0);  // both stay: each keeps its own instance, in its own place
  std::vector<std::shared_ptr<TSwfClip>> After;
  for (const auto& [Depth, Object] : Timeline.Root().DisplayList()) After.push_back(Object.Sprite);
  EXPECT_EQ(After, Before);
  // The lower instance advanced once, and the goto kept it on frame 1 instead of building it anew.
  EXPECT_EQ(Before[0]->CurrentFrame(), 1);
}

TEST(SwfDisplayList, BitmapsPlacedOnTheirOwnStay) {
  // A bitmap character straight on the list, as PlaceObject2 and 3 may put
  // it: the object stays with its matrix and colour transform, has no
  // timeline of its own, and the renderer finds the bitmap by its id.
  TSwfBitmap Bitmap;
  Bitmap.Id = 7;
  Bitmap.Width = 3;
  Bitmap.Height = 2;
  // Six pixels fill the 3 by 2 picture.
  Bitmap.Pixels.assign(6, 0xFFFF0000);
  TSwfPlaceObject Placed = Place(2, 7, Translate(40, 60));
  Placed.HasColorTransform = true;
  Placed.ColorTransform.AMul = 0.5;
  auto Movie = ShapesMovie({Frame({Placed}), Frame({Move(2, Translate(80, 60))}), Frame()});
  Define(*Movie, 7, Bitmap);
  TSwfTimeline Timeline(Movie);
  // Frame 0 is visited at both ends, so going back must undo the move of frame 1: x is 40 only in
  // frame 0 and 80 after it.
  for (int32_t F : {0, 1, 2, 0}) {
    SCOPED_TRACE(F);
    Timeline.GotoFrame(F);
    EXPECT_EQ(Entries(Timeline.Root()), (std::vector<TEntry>{{2, 7, F == 0 ? 40.0 : 80.0}}));
    const TSwfDisplayObject& Object = At(Timeline.Root(), 2);
    EXPECT_EQ(Object.ColorTransform.AMul, 0.5);
    // A bitmap gets no clip of its own; in these tests only sprites carry one.
    EXPECT_FALSE(Object.Sprite);
    // The object holds just the id; the character itself comes from the timeline's lookup.
    const TSwfCharacter* Character = Timeline.Character(Object.CharacterId);
    ASSERT_NE(Character, nullptr);
    ASSERT_TRUE(std::holds_alternative<TSwfBitmap>(*Character));
    EXPECT_EQ(std::get<TSwfBitmap>(*Character).Width, 3);
  }
}

struct TBackgroundCase {
  const char* Name;
  std::vector<TSwfFrame> Frames;
  TSwfColor Expected;
};

TEST(SwfDisplayList, TheFirstBackgroundDecides) {
  // The movie's own colour stands for what a file gives without the tag.
  const TSwfColor Movie{200, 200, 200, 255}, First{10, 20, 30, 255};
  // clang-format off
  const std::vector<TBackgroundCase> Cases = {
      {"none", {Frame(), Frame(), Frame()}, Movie},
      {"later ones are ignored", {Frame(), Frame({Background(10, 20, 30)}), Frame({Background(1, 2, 3)})}, First},
      {"two in one frame", {Frame({Background(10, 20, 30), Background(1, 2, 3)}), Frame(), Frame()}, First},
      {"a sprite's is not the movie's", {Frame({Place(1, 10)}), Frame({Background(10, 20, 30)}), Frame()}, First},
  };
  // clang-format on
  for (const TBackgroundCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    auto Built = ShapesMovie(Case.Frames);
    // Set on the movie before the timeline is made, so the "none" case shows it unchanged.
    Built->Background = Movie;
    // Sprite 10 sets its own background in its first frame; the case that places it expects that
    // tag to leave the movie's colour alone.
    DefineSprite(*Built, 10, {Frame({Background(1, 2, 3)}), Frame()});
    TSwfTimeline Timeline(Built);
    for (int32_t Step = 0; Step < 4; ++Step) {
      SCOPED_TRACE(Step);
      // Checked from step 0, before the frame holding the tag is reached, so Background reports
      // the first tag of the whole main timeline rather than of the frames played so far; step 3
      // has looped back to frame 0.
      EXPECT_EQ(Timeline.Background(), Case.Expected);
      Timeline.Advance();
    }
    // Gotos replay frames, yet the colour must stay what the first tag gave.
    Timeline.GotoFrame(2);
    Timeline.GotoFrame(0);
    EXPECT_EQ(Timeline.Background(), Case.Expected);
  }
}

}  // namespace
}  // namespace kinora::swf
