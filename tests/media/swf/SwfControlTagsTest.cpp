// The frame tags: placements in all three versions, removals, labels, the
// background, and action blocks with every kind of pushed value.

#include <gtest/gtest.h>

#include <cstring>

#include "SwfBytes.h"
#include "media/swf/SwfParser.h"

namespace kinora::swf {
namespace {

using bytes::TBitWriter;
using bytes::TBytes;

// The tags of the movie's only frame.
std::vector<TSwfControlTag> FrameTags(const std::vector<TBytes>& Tags, TSwfMovie* Out = nullptr) {
  std::vector<TBytes> All = Tags;
  // ShowFrame closes the caller's tags into one frame and End ends the movie.
  All.push_back(bytes::ShowFrame());
  All.push_back(bytes::End());
  TSwfMovie Movie = ParseSwf(bytes::Movie(All));
  // A warning fails the calling test, so each test below also shows that its data reads without
  // one.
  EXPECT_TRUE(Movie.Warnings.empty()) << Movie.Warnings[0];
  // Throws because gtest allows ASSERT_* only in functions returning void.
  if (Movie.Frames.size() != 1) throw std::runtime_error("expected one frame");
  // Copied before Movie is moved into *Out, since the move could leave Frames empty.
  std::vector<TSwfControlTag> Found = Movie.Frames[0].Tags;
  if (Out) *Out = std::move(Movie);
  return Found;
}

TEST(SwfControlTagsTest, ReadsPlaceObject) {
  TBitWriter W;
  W.U16(3).U16(10).Translate(200, -100);
  // Colour transform: add and multiply terms, 10 bits: R*0.5, G*1, B*2; +1 -2 +3.
  W.Flag(true).Flag(true).UB(10, 4).SB(128, 10).SB(256, 10).SB(512 - 1, 10).SB(1, 10).SB(-2, 10).SB(3, 10).Align();
  // The second placement ends right after its matrix, so it has no colour transform.
  const auto Tags = FrameTags({bytes::Tag(4, W.Take()), bytes::Tag(4, TBitWriter().U16(3).U16(11).Identity().Take())});
  ASSERT_EQ(Tags.size(), 2u);
  const auto& P = std::get<TSwfPlaceObject>(Tags[0]);
  EXPECT_EQ(P.Version, 1);
  EXPECT_TRUE(P.HasCharacter && P.HasMatrix && P.HasColorTransform && !P.Move);
  EXPECT_EQ(P.CharacterId, 3);
  EXPECT_EQ(P.Depth, 10);
  EXPECT_EQ(P.Matrix.TranslateX, 200);
  EXPECT_EQ(P.Matrix.TranslateY, -100);
  EXPECT_DOUBLE_EQ(P.ColorTransform.RMul, 0.5);
  EXPECT_DOUBLE_EQ(P.ColorTransform.BMul, 511 / 256.0);
  // The version 1 transform carries no alpha term, and AMul comes out as 1.
  EXPECT_DOUBLE_EQ(P.ColorTransform.AMul, 1);
  EXPECT_EQ(P.ColorTransform.GAdd, -2);
  EXPECT_FALSE(std::get<TSwfPlaceObject>(Tags[1]).HasColorTransform);
}

TEST(SwfControlTagsTest, ReadsPlaceObject2And3Fields) {
  TBitWriter Full;
  // Clip depth, name, ratio, colour transform, matrix, character; not a move.
  Full.U8(0x40 | 0x20 | 0x10 | 0x08 | 0x04 | 0x02).U16(7).U16(12).Translate(1, 2);
  // Multiply terms only, four of them with alpha: 256, 0, 128 and 64 read as 1, 0, 0.5 and 0.25.
  Full.Flag(false).Flag(true).UB(10, 4).SB(256, 10).SB(0, 10).SB(128, 10).SB(64, 10).Align();
  Full.U16(32768).String("hero").U16(20);
  TBitWriter Move;
  Move.U8(0x01 | 0x04).U16(7).Translate(-5, 5);
  // PlaceObject3 with a class name (before the character id), filters, blend mode and caching after the clip depth.
  TBitWriter Three;
  // Here the class name sits between depth 9 and character 44.
  Three.U8(0x40 | 0x02).U8(0x08 | 0x04 | 0x02 | 0x01).U16(9).String("flash.display.Thing").U16(44).U16(30);
  // The filter's two 32-bit values are 4.0 in 16.16 fixed point, and 1 << 3 puts 1 in the byte's
  // top five bits; these trailing fields must be read without a warning.
  Three.U8(1).U8(1).U32(0x00040000).U32(0x00040000).U8(1 << 3).U8(3).U8(1);  // one blur filter; blend mode; cache
  TBitWriter ThreeImage;
  // Second-byte flag 0x10 with a class name and no other extras: the character id 45 still follows
  // the name.
  ThreeImage.U8(0x02).U8(0x10).U16(2).String("Bitmap").U16(45);
  const auto Tags = FrameTags({bytes::Tag(26, Full.Take()), bytes::Tag(26, Move.Take()), bytes::Tag(70, Three.Take()),
                               bytes::Tag(70, ThreeImage.Take())});
  ASSERT_EQ(Tags.size(), 4u);
  const auto& P = std::get<TSwfPlaceObject>(Tags[0]);
  EXPECT_EQ(P.Version, 2);
  EXPECT_FALSE(P.Move);
  EXPECT_EQ(P.Depth, 7);
  EXPECT_EQ(P.CharacterId, 12);
  EXPECT_EQ(P.Matrix.TranslateY, 2);
  EXPECT_TRUE(P.HasColorTransform);
  EXPECT_DOUBLE_EQ(P.ColorTransform.RMul, 1);
  EXPECT_DOUBLE_EQ(P.ColorTransform.GMul, 0);
  EXPECT_DOUBLE_EQ(P.ColorTransform.AMul, 0.25);
  EXPECT_TRUE(P.HasRatio);
  EXPECT_EQ(P.Ratio, 32768);
  EXPECT_EQ(P.Name, "hero");
  EXPECT_TRUE(P.HasClipDepth);
  EXPECT_EQ(P.ClipDepth, 20);

  const auto& M = std::get<TSwfPlaceObject>(Tags[1]);
  EXPECT_TRUE(M.Move && M.HasMatrix && !M.HasCharacter && !M.HasName && !M.HasRatio);
  EXPECT_EQ(M.Matrix.TranslateX, -5);

  const auto& T = std::get<TSwfPlaceObject>(Tags[2]);
  EXPECT_EQ(T.Version, 3);
  EXPECT_EQ(T.Depth, 9);
  EXPECT_EQ(T.CharacterId, 44);
  EXPECT_EQ(T.ClipDepth, 30);
  const auto& I = std::get<TSwfPlaceObject>(Tags[3]);
  EXPECT_EQ(I.CharacterId, 45);
}

TEST(SwfControlTagsTest, ReadsRemovalsLabelAndBackground) {
  TSwfMovie Movie;
  // Tag 9 twice, then RemoveObject (5) with character and depth, RemoveObject2 (28) with depth
  // only, and a frame label (43) with one extra byte after its string.
  const auto Tags =
      FrameTags({bytes::Tag(9, TBitWriter().Rgb(1, 2, 3).Take()), bytes::Tag(5, TBitWriter().U16(8).U16(4).Take()),
                 bytes::Tag(28, TBitWriter().U16(6).Take()), bytes::Tag(43, TBitWriter().String("intro").U8(1).Take()),
                 bytes::Tag(9, TBitWriter().Rgb(9, 9, 9).Take())},
                &Movie);
  // Five tags give four entries, because the label goes to the frame's Label instead of its tag
  // list.
  ASSERT_EQ(Tags.size(), 4u);
  // Movie.Background keeps the first colour, though the frame's tags hold both.
  EXPECT_EQ(Movie.Background, (TSwfColor{1, 2, 3, 255}));
  EXPECT_EQ(std::get<TSwfSetBackground>(Tags[0]).Color, (TSwfColor{1, 2, 3, 255}));
  const auto& R1 = std::get<TSwfRemoveObject>(Tags[1]);
  EXPECT_TRUE(R1.HasCharacter);
  EXPECT_EQ(R1.CharacterId, 8);
  EXPECT_EQ(R1.Depth, 4);
  const auto& R2 = std::get<TSwfRemoveObject>(Tags[2]);
  EXPECT_FALSE(R2.HasCharacter);
  EXPECT_EQ(R2.Depth, 6);
  EXPECT_EQ(std::get<TSwfSetBackground>(Tags[3]).Color, (TSwfColor{9, 9, 9, 255}));
  EXPECT_EQ(Movie.Frames[0].Label, "intro");
}

// An action record: the code, and for codes from 0x80 the payload's length and the payload.
TBitWriter& Action(TBitWriter& W, uint8_t Code, const TBytes& Payload = {}) {
  W.U8(Code);
  // Codes below 0x80 are a single byte with no length field; from 0x80 a 16-bit length follows,
  // even when it is 0.
  if (Code >= 0x80) W.U16(static_cast<uint16_t>(Payload.size())).Bytes(Payload);
  return W;
}

TEST(SwfControlTagsTest, ReadsActionsInOrder) {
  TBitWriter W;
  Action(W, 0x07);
  Action(W, 0x81, TBitWriter().U16(4).Take());
  Action(W, 0x8C, TBitWriter().String("end").Take());
  Action(W, 0x8B, TBitWriter().String("/clip").Take());
  // Flags 0x03: the low bit sets PlayAfter and the next one adds the 16-bit scene bias, 2 here.
  // With flags 0 the payload is the one byte and the bias reads as 0.
  Action(W, 0x9F, TBitWriter().U8(0x03).U16(2).Take());
  Action(W, 0x9F, TBitWriter().U8(0x00).Take());
  Action(W, 0x0A);                                // a code without a payload the timeline does not run
  Action(W, 0x99, TBitWriter().S16(-20).Take());  // one with a payload
  // The bytes 0x05, 0x06 and 0x17 are below 0x80 and need no header, so each is read as an action
  // of its own.
  Action(W, 0x04).U8(0x05).U8(0x06).U8(0x17);
  W.U8(0);
  const auto Tags = FrameTags({bytes::Tag(12, W.Take())});
  const auto& Actions = std::get<TSwfDoAction>(Tags[0]).Actions;
  using A = TSwfAction;
  const std::vector<std::pair<A::TOp, uint8_t>> Expected = {
      {A::Stop, 0x07},       {A::GotoFrame, 0x81},     {A::GotoLabel, 0x8C}, {A::SetTarget, 0x8B},
      {A::GotoFrame2, 0x9F}, {A::GotoFrame2, 0x9F},    {A::Other, 0x0A},     {A::Other, 0x99},
      {A::NextFrame, 0x04},  {A::PreviousFrame, 0x05}, {A::Play, 0x06},      {A::Pop, 0x17}};
  ASSERT_EQ(Actions.size(), Expected.size());
  for (size_t I = 0; I < Expected.size(); ++I) {
    EXPECT_EQ(Actions[I].Op, Expected[I].first) << I;
    EXPECT_EQ(Actions[I].Code, Expected[I].second) << I;
  }
  EXPECT_EQ(Actions[1].Frame, 4);
  EXPECT_EQ(Actions[2].Name, "end");
  EXPECT_EQ(Actions[3].Name, "/clip");
  EXPECT_TRUE(Actions[4].PlayAfter);
  EXPECT_EQ(Actions[4].SceneBias, 2);
  EXPECT_FALSE(Actions[5].PlayAfter);
  EXPECT_EQ(Actions[5].SceneBias, 0);
}

TEST(SwfControlTagsTest, ReadsEveryPushType) {
  TBitWriter Pool;
  Pool.U16(2).String("alpha").String("beta");
  TBitWriter Push;
  Push.U8(0).String("text");
  Push.U8(1).U32(0x3FC00000);    // 1.5f
  Push.U8(2).U8(3);              // null, undefined
  Push.U8(4).U8(1);              // register 1
  Push.U8(5).U8(1).U8(5).U8(0);  // true, false
  // -2.25 is 0xC002000000000000; stored high word first, each word little-endian.
  Push.U8(6).U32(0xC0020000).U32(0x00000000);
  Push.U8(7).U32(0xFFFFFFF9);                 // -7
  Push.U8(8).U8(1).U8(9).U16(0).U8(8).U8(5);  // constants 1, 0 and 5 (past the pool)
  TBitWriter W;
  Action(W, 0x88, Pool.Take());
  Action(W, 0x96, Push.Take());
  // A value of an unknown type ends the push: its size is unknown.
  Action(W, 0x96, TBitWriter().U8(7).U32(3).U8(42).U8(1).U8(2).Take());
  const auto Tags = FrameTags({bytes::Tag(12, W.U8(0).Take())});
  const auto& Actions = std::get<TSwfDoAction>(Tags[0]).Actions;
  ASSERT_EQ(Actions.size(), 3u);
  EXPECT_EQ(Actions[0].Op, TSwfAction::Other);
  // Null, undefined and the register value each appear as an empty monostate, and integer -7 comes
  // back as a double. Constant index 1 is "beta" and index 0 is "alpha", while index 5, past the
  // two-entry pool, is empty too.
  const std::vector<TSwfValue> Expected = {std::string("text"),
                                           1.5,
                                           std::monostate{},
                                           std::monostate{},
                                           std::monostate{},
                                           true,
                                           false,
                                           -2.25,
                                           -7.0,
                                           std::string("beta"),
                                           std::string("alpha"),
                                           std::monostate{}};
  EXPECT_EQ(Actions[1].Op, TSwfAction::Push);
  EXPECT_EQ(Actions[1].Values, Expected);
  EXPECT_EQ(Actions[2].Values, (std::vector<TSwfValue>{3.0}));
}

TEST(SwfControlTagsTest, ReadsMethodCallsRegistersAndQuality) {
  // mc.gotoAndPlay(2) as compiled, with the names in the constant pool; a
  // register pushed among values and one stored; two function definitions
  // whose bodies (a Stop each) are left out; then the quality actions.
  TBitWriter W;
  TBitWriter Pool;
  Pool.U16(2).String("mc").String("gotoAndPlay");
  Action(W, 0x88, Pool.Take());
  Action(W, 0x96, TBitWriter().U8(7).U32(2).U8(7).U32(1).U8(8).U8(0).Take());
  Action(W, 0x1C);
  Action(W, 0x96, TBitWriter().U8(8).U8(1).Take());
  Action(W, 0x52);
  Action(W, 0x17);
  // A string and register 3: Registers gets one entry per value, with -1 where the value is not a
  // register, and the register's own place in Values is an empty monostate.
  Action(W, 0x96, TBitWriter().U8(0).String("x").U8(4).U8(3).Take());
  Action(W, 0x87, TBitWriter().U8(2).Take());
  // An anonymous function with an empty name, one parameter "p", and a body of 1 byte, the Stop
  // written next.
  Action(W, 0x9B, TBitWriter().String("").U16(1).String("p").U16(1).Take());
  W.U8(0x07);
  TBitWriter Function2;
  // Name "f", one parameter, 3 registers and a 16-bit flags word, then parameter q in register 1
  // and a body size of 2, covering the two Stops that follow.
  Function2.String("f").U16(1).U8(3).U16(0x0002).U8(1).String("q").U16(2);
  Action(W, 0x8E, Function2.Take());
  W.U8(0x07).U8(0x07);
  for (uint8_t Code : {0x08, 0x23, 0x3D, 0x4E, 0x4F, 0x1D, 0x20, 0x06}) Action(W, Code);
  const auto Tags = FrameTags({bytes::Tag(12, W.U8(0).Take())});
  const auto& Actions = std::get<TSwfDoAction>(Tags[0]).Actions;
  using A = TSwfAction;
  // No Stop appears in the list: the three bytes of function bodies are skipped, not read as
  // actions.
  const std::vector<std::pair<A::TOp, uint8_t>> Expected = {
      {A::Other, 0x88},        {A::Push, 0x96},      {A::GetVariable, 0x1C},   {A::Push, 0x96},
      {A::CallMethod, 0x52},   {A::Pop, 0x17},       {A::Push, 0x96},          {A::StoreRegister, 0x87},
      {A::Other, 0x9B},        {A::Other, 0x8E},     {A::ToggleQuality, 0x08}, {A::SetProperty, 0x23},
      {A::CallFunction, 0x3D}, {A::GetMember, 0x4E}, {A::SetMember, 0x4F},     {A::SetVariable, 0x1D},
      {A::SetTarget2, 0x20},   {A::Play, 0x06}};
  ASSERT_EQ(Actions.size(), Expected.size());
  for (size_t I = 0; I < Expected.size(); ++I) {
    EXPECT_EQ(Actions[I].Op, Expected[I].first) << I;
    EXPECT_EQ(Actions[I].Code, Expected[I].second) << I;
  }
  EXPECT_EQ(Actions[1].Values, (std::vector<TSwfValue>{2.0, 1.0, std::string("mc")}));
  // With no register among the values, Registers stays empty rather than holding -1 for each.
  EXPECT_TRUE(Actions[1].Registers.empty());
  EXPECT_EQ(Actions[3].Values, (std::vector<TSwfValue>{std::string("gotoAndPlay")}));
  EXPECT_EQ(Actions[6].Values, (std::vector<TSwfValue>{std::string("x"), std::monostate{}}));
  EXPECT_EQ(Actions[6].Registers, (std::vector<int16_t>{-1, 3}));
  EXPECT_EQ(Actions[7].Register, 2);
  EXPECT_EQ(Actions[8].Name, "");
  EXPECT_EQ(Actions[9].Name, "f");
}

TEST(SwfControlTagsTest, FunctionBodyPastTheBlockEndsIt) {
  TBitWriter W;
  Action(W, 0x07);
  // The body claims 500 bytes, but only the two Play codes remain.
  Action(W, 0x9B, TBitWriter().String("f").U16(0).U16(500).Take());
  W.U8(0x06).U8(0x06);
  const auto Tags = FrameTags({bytes::Tag(12, W.Take())});
  const auto& Actions = std::get<TSwfDoAction>(Tags[0]).Actions;
  // Reading stops at the function: it is kept, and so is the Stop before it, but the Play codes
  // are not listed and no warning arises.
  ASSERT_EQ(Actions.size(), 2u);
  EXPECT_EQ(Actions[0].Op, TSwfAction::Stop);
  EXPECT_EQ(Actions[1].Code, 0x9B);
}

TEST(SwfControlTagsTest, ActionPayloadPastTheTagDropsTheBlock) {
  TBitWriter W;
  Action(W, 0x07);
  // Code 0x81 declares a 40-byte payload where only 2 bytes are left.
  W.U8(0x81).U16(40).U16(1);
  // ParseSwf is called directly because FrameTags fails any test whose movie has warnings.
  const TSwfMovie Movie = ParseSwf(bytes::Movie({bytes::Tag(12, W.Take()), bytes::ShowFrame(), bytes::End()}));
  ASSERT_EQ(Movie.Frames.size(), 1u);
  // The Stop read before the bad record goes too: the whole block is dropped, not cut short.
  EXPECT_TRUE(Movie.Frames[0].Tags.empty());
  ASSERT_EQ(Movie.Warnings.size(), 1u);
  EXPECT_NE(Movie.Warnings[0].find("DoAction"), std::string::npos);
}

}  // namespace
}  // namespace kinora::swf
