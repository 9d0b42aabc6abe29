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
  // TopmostAt returns null when no object sits at Depth. Throwing turns that into a failed test
  // naming the depth, instead of a null dereference at the caller.
  const TSwfDisplayObject* Object = TopmostAt(Clip.DisplayList(), Depth);
  if (Object == nullptr) throw std::out_of_range("no object at depth " + std::to_string(Depth));
  return *Object;
}

// Five frames labelled "f0".."f4"; Script runs in frame 1.
std::shared_ptr<TSwfMovie> ScriptedMovie(std::vector<TSwfAction> Script) {
  std::vector<TSwfFrame> Frames;
  // Labels "f0".."f4" match the frame indices, so a label case and a number case can be checked
  // against the same expected index.
  for (int I = 0; I < 5; ++I) Frames.push_back(Frame({}, "f" + std::to_string(I)));
  // Frame 1, not 0, holds the script, so it runs during the test's single Advance from frame 0
  // rather than while the timeline is built.
  AddTag(Frames[1], Actions(std::move(Script)));
  return MovieOf(std::move(Frames));
}

struct TScriptCase {
  const char* Name;
  std::vector<TSwfAction> Script;
  // Frame is a 0-based index; Playing is the play state after that same step.
  int32_t Frame;  // after the step into frame 1
  bool Playing;
};

TEST(SwfActions, RootScripts) {
  using A = TSwfAction;
  // Traced through the cases: GotoFrame2 takes a 1-based frame, so a pushed 3.0 lands on index 2
  // and the text "5" on index 4. 3.7 rounds down to 3, hence index 2, and a scene bias of 2 turns
  // 1.0 into 3, again index 2. 50 clamps to the last index 4 and -3 to 0. With {2.0, 4.0} pushed,
  // 4.0 is on top and gives index 3. An empty stack leaves the frame at 1 but still stops it.
  // Label lookup ignores case, so "F4" finds "f4".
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
    // Each case builds its own movie and timeline, so play state and stack contents never carry
    // from one case into the next.
    TSwfTimeline Timeline(ScriptedMovie(Case.Script));
    Timeline.Advance();
    EXPECT_EQ(Timeline.CurrentFrame(), Case.Frame);
    EXPECT_EQ(Timeline.Playing(), Case.Playing);
  }
}

TEST(SwfActions, NextFrameStaysOnTheLastFrame) {
  // Two frames only: NextFrame stops the timeline as in RootScripts, but with no frame past index
  // 1 both calls leave it where it is.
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
  // Frames[3] exists because ScriptedMovie built five frames. Adding the tag after MovieOf still
  // counts, since the timeline is built afterwards.
  AddTag(Movie->Frames[3], Actions({Act(TSwfAction::Play)}));
  TSwfTimeline Timeline(Movie);
  Timeline.Advance();
  EXPECT_EQ(Timeline.CurrentFrame(), 3);
  EXPECT_TRUE(Timeline.Playing());
  // The next step moving on to frame 4 shows the timeline really plays on from the reached frame.
  Timeline.Advance();
  EXPECT_EQ(Timeline.CurrentFrame(), 4);
}

TEST(SwfActions, ActionsSeeTheWholeFrame) {
  // The script comes before the placements in the file; it still finds the
  // sprite the frame places after it.
  auto Movie =
      MovieOf({Frame({Actions({Named(TSwfAction::SetTarget, "kid"), Act(TSwfAction::Stop)}), Place(1, 10, {}, "kid")}),
               Frame()});
  // Sprite 10 must be defined before the timeline is constructed, since the constructor already
  // places it in frame 0.
  DefineSprite(*Movie, 10, {Frame(), Frame(), Frame()});
  TSwfTimeline Timeline(Movie);
  // No Advance has run: building the timeline already entered frame 0 and ran its script, and the
  // SetTarget sent the Stop to the kid alone.
  const auto Kid = At(Timeline.Root(), 1).Sprite;
  ASSERT_TRUE(Kid);
  EXPECT_FALSE(Kid->Playing());
  EXPECT_TRUE(Timeline.Playing());
}

TEST(SwfActions, ApiGotoRunsTheFramesActionsAndKeepsPlaying) {
  auto Movie = ScriptedMovie({});
  // Frame 2's script jumps on to "f4" and plays, so a GotoFrame(2) from outside lands on 4 only if
  // it runs the reached frame's actions.
  AddTag(Movie->Frames[2], Actions({Push({std::string("f4")}), GotoFrame2(true)}));
  TSwfTimeline Timeline(Movie);
  Timeline.GotoFrame(2);
  EXPECT_EQ(Timeline.CurrentFrame(), 4);
  EXPECT_TRUE(Timeline.Playing());
  // After Stop, a GotoFrame(1) into a frame whose Actions block is empty leaves the timeline
  // stopped, so the API goto itself does not change the play state.
  Timeline.Stop();
  Timeline.GotoFrame(1);
  EXPECT_FALSE(Timeline.Playing());
  // GotoLabel ignores case. For an unknown label it returns false without moving, so the frame
  // stays 3.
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
  // Traced: "B" finds b because names ignore case, and GotoFrame(3) on b stops it there, so the
  // step leaves it on 3. An empty SetTarget returns to the root. "inner" alone is looked up among
  // the root's children only, so nothing stops. After an unknown target, every following action,
  // the GotoFrame(2) too, is dropped until the next SetTarget. The 2.0 pushed before it still
  // feeds b's GotoFrame2, which as 1-based frame 2 stops b on index 1.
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
    // a sits at depth 1 and b at depth 2, the depths At uses below; the script follows the
    // placements in frame 0.
    std::vector<TSwfControlTag> First = {Place(1, 10, {}, "a"), Place(2, 11, {}, "b"), Actions(Case.Script)};
    auto Movie = MovieOf({Frame(std::move(First)), Frame(), Frame()});
    // inner and b come from the same definition 11, yet each is its own instance with its own
    // frame.
    DefineSprite(*Movie, 10, {Frame({Place(1, 11, {}, "inner")}), Frame(), Frame(), Frame()});
    DefineSprite(*Movie, 11, {Frame(), Frame(), Frame(), Frame()});
    // Building the timeline runs frame 0 and its script. The Advance below then steps every
    // timeline that still plays from 0 to 1.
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
  // The root's five frames give it room to move on, so a root still on frame 1 shows that the
  // sprite's Stop reached it.
  DefineSprite(*Movie, 10,
               {Frame(), Frame({Actions({Named(TSwfAction::SetTarget, ".."), Act(TSwfAction::Stop)})}),
                Frame({Actions({Act(TSwfAction::Stop)})}), Frame()});
  TSwfTimeline Timeline(Movie);
  const auto Kid = At(Timeline.Root(), 1).Sprite;
  ASSERT_TRUE(Kid);
  // After the first step both sit on frame 1; the sprite's frame 1 script runs then and stops the
  // root.
  Timeline.Advance();
  EXPECT_FALSE(Timeline.Playing());
  EXPECT_EQ(Timeline.CurrentFrame(), 1);
  // Two more steps move only the sprite: to frame 2, where its own Stop holds it, then nowhere,
  // while the root stays on 1.
  Timeline.Advance();
  Timeline.Advance();
  EXPECT_EQ(Kid->CurrentFrame(), 2);
  EXPECT_FALSE(Kid->Playing());
  EXPECT_EQ(Timeline.CurrentFrame(), 1);
}

// In the cases below, each pushed value pairs with an entry of Registers: -1 pushes the value as
// given, and a number pushes that register's content.
TSwfAction PushRegisters(std::vector<TSwfValue> Values, std::vector<int16_t> Registers) {
  TSwfAction A = Push(std::move(Values));
  A.Registers = std::move(Registers);
  return A;
}

// Builds a StoreRegister action aimed at Register; the register case reads it back through
// PushRegisters.
TSwfAction StoreRegister(uint8_t Register) {
  TSwfAction A = Act(TSwfAction::StoreRegister);
  A.Register = Register;
  return A;
}

// Builds an action from a bare code that TSwfAction gives no kind for. Name is set only where a
// case needs a named one.
TSwfAction Code(uint8_t Value, std::string Name = {}) {
  TSwfAction A;
  A.Code = Value;
  A.Name = std::move(Name);
  return A;
}

// What ActionScript 2 makes of Path.Method(Arguments...): the arguments
// last to first, their count, the clip (a variable, then members), the
// method's name, the call, and a Pop of its result.
std::vector<TSwfAction> MethodCall(std::vector<std::string> Path, const std::string& Method,
                                   std::vector<TSwfValue> Arguments = {}) {
  using A = TSwfAction;
  // For MethodCall({"a", "inner"}, "gotoAndStop", {3.0}), the script is Push {3.0, 1.0, "a"},
  // GetVariable, Push {"inner"}, GetMember, Push {"gotoAndStop"}, CallMethod, Pop.
  std::vector<TSwfValue> Values;
  // The two extra slots hold the argument count and the first path name.
  Values.reserve(Arguments.size() + 2);
  // Reversed, so the first argument ends up next to the count and, with several arguments, the
  // last lies deepest.
  Values.assign(Arguments.rbegin(), Arguments.rend());
  Values.emplace_back(std::in_place_type<double>, static_cast<double>(Arguments.size()));
  // Path.front() needs a non-empty Path. Every call here passes at least one name, even when that
  // name is a whole dotted or slash path.
  Values.emplace_back(std::in_place_type<std::string>, Path.front());
  std::vector<TSwfAction> Script = {Push(std::move(Values)), Act(A::GetVariable)};
  // Names after the first are reached one member at a time, each with its own Push and GetMember.
  for (size_t I = 1; I < Path.size(); ++I) {
    Script.push_back(Push({Path[I]}));
    Script.push_back(Act(A::GetMember));
  }
  Script.push_back(Push({Method}));
  Script.push_back(Act(A::CallMethod));
  // The Pop drops the call's result, so the stack is empty again for any script Then appends.
  Script.push_back(Act(A::Pop));
  return Script;
}

// First is taken by value and returned extended, so calls nest without touching the caller's
// vectors.
std::vector<TSwfAction> Then(std::vector<TSwfAction> First, const std::vector<TSwfAction>& Second) {
  First.insert(First.end(), Second.begin(), Second.end());
  return First;
}

struct TMethodCase {
  const char* Name;
  std::vector<TSwfAction> Script;             // in the root's frame 0
  std::vector<TSwfAction> InA = {};           // in a's frame 0
  // The defaults of 1 are where untouched timelines end after the step, so a case lists frames
  // only up to the last one it changes. For example, {"a.stop()", ..., {}, 1, 0} sets Root to 1
  // and A to 0.
  int32_t Root = 1, A = 1, Inner = 1, B = 1;  // frames after one step
};

// Traced: gotoAndStop(3) stops a on index 2, while gotoAndPlay(3) lands on 2 and plays on to 3.
// With a scene name and 4.0, only 4.0 counts, giving 3. Two b.nextFrame calls stop b on 2, and
// prevFrame on 0 stops b there. In the register case, the clip a is stored in register 1 and read
// back as the object. Register 2 was never stored, so that call finds no clip and nothing stops.
TEST(SwfActions, MovieClipMethodsReachTheirClips) {
  // The root places sprite "a" (holding "inner") and "b"; the script runs
  // in frame 0, then the whole movie steps once. Untouched, every timeline
  // is on frame 1 then. Sprites have four frames labelled s0..s3.
  using A = TSwfAction;
  // None is an argument count of zero, pushed below the clip and method name in the hand-written
  // calls. With one argument the count is 1, as in {3.0, 1.0, "gotoAndStop"}, which after
  // SetTarget "b" sends b to index 2.
  const double None = 0;
  // clang-format off
  const std::vector<TMethodCase> Cases = {
      {"nothing", {}},
      {"a.stop()", MethodCall({"a"}, "stop"), {}, 1, 0},
      {"this.stop()", MethodCall({"this"}, "stop"), {}, 0},
      {"_root.a.stop(), member by member", MethodCall({"_root", "a"}, "stop"), {}, 1, 0},
      {"a.inner.stop()", MethodCall({"a", "inner"}, "stop"), {}, 1, 1, 0},
      {"a dotted path in one name", MethodCall({"_root.a.inner"}, "stop"), {}, 1, 1, 0},
      {"a slash path in one name", MethodCall({"/a/inner"}, "stop"), {}, 1, 1, 0},
      {"names ignore case", MethodCall({"A"}, "Stop"), {}, 1, 0},
      {"a.gotoAndStop(3) is 1-based", MethodCall({"a"}, "gotoAndStop", {3.0}), {}, 1, 2},
      {"a.gotoAndPlay(3) plays on", MethodCall({"a"}, "gotoAndPlay", {3.0}), {}, 1, 3},
      {"a.gotoAndStop(label)", MethodCall({"a"}, "gotoAndStop", {std::string("s3")}), {}, 1, 3},
      {"scene and frame: the frame counts", MethodCall({"a"}, "gotoAndStop", {std::string("Scene 1"), 4.0}), {}, 1, 3},
      {"b.nextFrame() twice", Then(MethodCall({"b"}, "nextFrame"), MethodCall({"b"}, "nextFrame")), {}, 1, 1, 1, 2},
      {"b.prevFrame() on frame 0", MethodCall({"b"}, "prevFrame"), {}, 1, 1, 1, 0},
      {"b.stop() then b.play()", Then(MethodCall({"b"}, "stop"), MethodCall({"b"}, "play"))},
      {"_parent from a", {}, MethodCall({"_parent"}, "stop"), 0},
      {"_root.b from a", {}, MethodCall({"_root", "b"}, "gotoAndStop", {4.0}), 1, 1, 1, 3},
      {"_parent of the root is nothing", MethodCall({"_parent"}, "stop")},
      {"an unknown clip", MethodCall({"zz"}, "stop")},
      {"an unknown member", MethodCall({"a", "zz"}, "stop")},
      {"an unknown method", MethodCall({"a"}, "removeMovieClip")},
      {"a variable of a clip is not a clip", MethodCall({"_root:a"}, "stop")},
      {"a clip kept in a register",
       {Push({std::string("a")}), Act(A::GetVariable), StoreRegister(1), Act(A::Pop),
        PushRegisters({None, {}, std::string("stop")}, {-1, 1, -1}), Act(A::CallMethod), Act(A::Pop)}, {}, 1, 0},
      {"a register never stored is undefined",
       {PushRegisters({None, {}, std::string("stop")}, {-1, 2, -1}), Act(A::CallMethod), Act(A::Pop)}},
      {"global stop()", {Push({None, std::string("stop")}), Act(A::CallFunction), Act(A::Pop)}, {}, 0},
      {"global gotoAndStop() on a SetTarget",
       {Named(A::SetTarget, "b"), Push({3.0, 1.0, std::string("gotoAndStop")}), Act(A::CallFunction), Act(A::Pop)},
       {}, 1, 1, 1, 2},
      {"a clip as SetTarget2's target",
       {Push({std::string("a")}), Act(A::GetVariable), Act(A::SetTarget2), Act(A::Stop)}, {}, 1, 0},
      {"a path as SetTarget2's target",
       {Push({std::string("a/inner")}), Act(A::SetTarget2), Act(A::Stop)}, {}, 1, 1, 0},
      {"names are looked up where SetTarget points",
       Then({Named(A::SetTarget, "a")}, MethodCall({"inner"}, "stop")), {}, 1, 1, 0},
      // 1 + 2 is left as one value and popped; the call finds its own.
      {"operators keep the stack in step",
       {Push({None, std::string("a")}), Act(A::GetVariable), Push({std::string("stop"), 1.0, 2.0}), Code(0x0A),
        Act(A::Pop), Act(A::CallMethod)}, {}, 1, 0},
      {"duplicate and swap",
       {Push({None, std::string("stop"), std::string("b")}), Act(A::GetVariable), Code(0x4D), Code(0x4C), Act(A::Pop),
        Act(A::CallMethod)}, {}, 1, 1, 1, 0},
      {"new objects take their arguments",
       {Push({None, std::string("a")}), Act(A::GetVariable), Push({std::string("stop"), 7.0, 8.0, 2.0,
        std::string("Array")}), Code(0x40), Act(A::Pop), Act(A::CallMethod)}, {}, 1, 0},
      {"a function without a name is a value",
       {Push({None, std::string("a")}), Act(A::GetVariable), Push({std::string("stop")}), Code(0x9B), Act(A::Pop),
        Act(A::CallMethod)}, {}, 1, 0},
      {"a named function is not", {Push({None, std::string("a")}), Act(A::GetVariable), Push({std::string("stop")}),
        Code(0x9B, "f"), Act(A::CallMethod)}, {}, 1, 0},
  };
  // clang-format on
  for (const TMethodCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    std::vector<TSwfControlTag> First = {Place(1, 10, {}, "a"), Place(2, 11, {}, "b"), Actions(Case.Script)};
    auto Movie = MovieOf({Frame(std::move(First)), Frame(), Frame()});
    // Every sprite gets four frames labelled s0..s3 with Tags in frame 0, so the label "s3" and
    // the number 4.0 name the same index 3.
    const auto Labelled = [](std::vector<TSwfControlTag> Tags) {
      std::vector<TSwfFrame> Frames = {Frame(std::move(Tags), "s0"), Frame({}, "s1"), Frame({}, "s2"), Frame({}, "s3")};
      return Frames;
    };
    // Sprite a's frame 0 holds inner and the InA script, so a script in a runs with a as its own
    // clip, as "_parent from a" needs.
    DefineSprite(*Movie, 10, Labelled({Place(1, 11, {}, "inner"), Actions(Case.InA)}));
    DefineSprite(*Movie, 11, Labelled({}));
    TSwfTimeline Timeline(Movie);
    const auto SpriteA = At(Timeline.Root(), 1).Sprite;
    const auto SpriteB = At(Timeline.Root(), 2).Sprite;
    ASSERT_TRUE(SpriteA && SpriteB);
    const auto Inner = At(*SpriteA, 1).Sprite;
    ASSERT_TRUE(Inner);
    // Without stops, the step takes every timeline from 0 to 1, which is why a stopped one reads
    // 0.
    Timeline.Advance();
    EXPECT_EQ(Timeline.CurrentFrame(), Case.Root);
    EXPECT_EQ(SpriteA->CurrentFrame(), Case.A);
    EXPECT_EQ(Inner->CurrentFrame(), Case.Inner);
    EXPECT_EQ(SpriteB->CurrentFrame(), Case.B);
  }
}

TEST(SwfActions, MethodCallsThatLoopStayBounded) {
  // Each frame sends the root to the other with gotoAndPlay: every goto
  // queues the reached frame's calls again, until the step's budget ends.
  // Frame 1's call claims a billion arguments and takes what the stack
  // holds, the deepest (1) as the frame.
  using A = TSwfAction;
  // The budget of 500 actions per step is what ends the back-and-forth of gotos within one step.
  TSwfTimelineLimits Limits;
  Limits.MaxActionsPerStep = 500;
  // The ten 1.0 values give the oversized count something to consume, so the call takes everything
  // from 2.0 down to the deepest 1.0.
  const std::vector<TSwfAction> Flood = {Push(std::vector<TSwfValue>(10, 1.0)),
                                         Push({2.0, 1e9, std::string("this")}),
                                         Act(A::GetVariable),
                                         Push({std::string("gotoAndPlay")}),
                                         Act(A::CallMethod),
                                         Act(A::Pop)};
  // Frame 0 calls _root.gotoAndPlay(2), reaching index 1. Frame 1's Flood sends it back to index
  // 0, and so on.
  auto Movie = MovieOf({Frame({Actions(MethodCall({"_root"}, "gotoAndPlay", {2.0}))}), Frame({Actions(Flood)})});
  // Constructing the timeline runs frame 0's script, so the loop already runs here, before any
  // Advance.
  TSwfTimeline Timeline(Movie, Limits);
  EXPECT_EQ(Timeline.CurrentFrame(), 1);  // the budget ran out in frame 1's call
  // Each further step hits the same loop; the frame stays a valid index, 0 or 1, and the call
  // returns.
  for (int I = 0; I < 3; ++I) {
    Timeline.Advance();
    EXPECT_GE(Timeline.CurrentFrame(), 0);
    EXPECT_LT(Timeline.CurrentFrame(), 2);
  }
  // Every goto here is a gotoAndPlay, so the timeline still plays when the budget stops the step.
  EXPECT_TRUE(Timeline.Playing());
}

struct TQualityCase {
  const char* Name;
  std::vector<TSwfAction> Script;
  TSwfQuality Expected;
};

// SetProperty takes the value from the top, then the index, then the target.
std::vector<TSwfAction> SetProperty(double Index, TSwfValue Value) {
  return {Push({std::string(""), Index, std::move(Value)}), Act(TSwfAction::SetProperty)};
}

// Traced: _highquality 0 gives Low, 1 High and 2 Best. The text "0" counts as 0, and undefined
// leaves High. _quality names ignore case, and the unknown "ultra" leaves High. A toggle from Best
// goes to Low, not High. The index may come as the text "19", and the other index 12 leaves
// quality alone. As a variable, "_root:_highquality" reaches the root's property, and SetMember on
// an undefined object changes nothing.
TEST(SwfActions, TheMovieChoosesItsQuality) {
  using A = TSwfAction;
  using Q = TSwfQuality;
  const std::string Root = "_root";
  // clang-format off
  const std::vector<TQualityCase> Cases = {
      {"high unless told", {}, Q::High},
      {"toggle to low", {Act(A::ToggleQuality)}, Q::Low},
      {"toggle back", {Act(A::ToggleQuality), Act(A::ToggleQuality)}, Q::High},
      {"best toggles to low", Then(SetProperty(16, 2.0), {Act(A::ToggleQuality)}), Q::Low},
      {"_highquality 0", SetProperty(16, 0.0), Q::Low},
      {"_highquality 1", Then(SetProperty(16, 0.0), SetProperty(16, 1.0)), Q::High},
      {"_highquality 2", SetProperty(16, 2.0), Q::Best},
      {"_highquality as text", SetProperty(16, std::string("0")), Q::Low},
      {"_highquality undefined", SetProperty(16, TSwfValue{}), Q::High},
      {"_quality low", SetProperty(19, std::string("LOW")), Q::Low},
      {"_quality medium, any case", SetProperty(19, std::string("medium")), Q::Medium},
      {"_quality best", SetProperty(19, std::string("Best")), Q::Best},
      {"_quality high", Then(SetProperty(19, std::string("LOW")), SetProperty(19, std::string("HIGH"))), Q::High},
      {"_quality unknown", SetProperty(19, std::string("ultra")), Q::High},
      {"the index as text", {Push({std::string(""), std::string("19"), std::string("LOW")}), Act(A::SetProperty)}, Q::Low},
      {"another property", SetProperty(12, std::string("LOW")), Q::High},
      {"as a variable", {Push({std::string("_quality"), std::string("low")}), Act(A::SetVariable)}, Q::Low},
      {"as a variable with a path", {Push({std::string("_root:_highquality"), 2.0}), Act(A::SetVariable)}, Q::Best},
      {"as a member of a clip",
       {Push({Root}), Act(A::GetVariable), Push({std::string("_quality"), std::string("MEDIUM")}), Act(A::SetMember)},
       Q::Medium},
      {"a member of nothing", {Push({TSwfValue{}, std::string("_quality"), std::string("LOW")}), Act(A::SetMember)},
       Q::High},
  };
  // clang-format on
  for (const TQualityCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TSwfTimeline Timeline(ScriptedMovie(Case.Script));
    // A fresh timeline is High before its first step, whatever frame 1's script will set.
    EXPECT_EQ(Timeline.Quality(), Q::High);
    Timeline.Advance();
    EXPECT_EQ(Timeline.Quality(), Case.Expected);
    Timeline.Advance();  // it stays with the player, not the frame
    EXPECT_EQ(Timeline.Quality(), Case.Expected);
  }
}

}  // namespace
}  // namespace kinora::swf
