// The file layer: the three header kinds, the movie header, tag headers and
// what the reader does with files that are damaged, cut short or lying about
// their length.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "SwfBytes.h"
#include "media/swf/SwfParser.h"
#include "support/Files.h"
#include "support/ScratchFolder.h"
#include "support/SpecialFiles.h"

namespace kinora::swf {
namespace {

using bytes::TBitWriter;
using bytes::TBytes;

// Tag 9 sets the background colour; its body is three bytes, red, green and blue.
TBytes Background(uint8_t R, uint8_t G, uint8_t B) { return bytes::Tag(9, TBitWriter().Rgb(R, G, B).Take()); }

// Tag 28 is RemoveObject2, whose body is only the 16-bit depth.
TBytes RemoveDepth(uint16_t Depth) { return bytes::Tag(28, TBitWriter().U16(Depth).Take()); }

// Three frames: a background, then two frames removing depths 1 and 2.
TBytes ThreeFrames(const bytes::TMovieHeader& Header = {}) {
  // Each ShowFrame closes a frame, giving three frames; the header is passed through so tests can
  // make its length and frame count wrong.
  return bytes::Movie({Background(1, 2, 3), bytes::ShowFrame(), RemoveDepth(1), bytes::ShowFrame(), RemoveDepth(2),
                       bytes::ShowFrame(), bytes::End()},
                      Header);
}

void ExpectThreeFrames(const TSwfMovie& Movie) {
  EXPECT_TRUE(Movie.Complete);
  ASSERT_EQ(Movie.Frames.size(), 3u);
  // The tag gives only red, green and blue; the movie's colour comes back with alpha 255.
  EXPECT_EQ(Movie.Background, (TSwfColor{1, 2, 3, 255}));
  ASSERT_EQ(Movie.Frames[2].Tags.size(), 1u);
  EXPECT_EQ(std::get<TSwfRemoveObject>(Movie.Frames[2].Tags[0]).Depth, 2);
}

TEST(SwfFileTest, ReadsTheSameMovieFromEachKindOfFile) {
  const TBytes Plain = ThreeFrames();
  const struct {
    const char* Name;
    TBytes File;
  } Cases[] = {{"FWS", Plain},
               {"CWS", bytes::Cws(Plain)},
               {"ZWS", bytes::Zws(Plain)},
               {"ZWS without the end marker", bytes::Zws(Plain, false)}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // The first letter of each case name is the signature the builder must have written.
    EXPECT_EQ(Case.File[0], Case.Name[0]);
    const TSwfMovie Movie = ParseSwf(Case.File);
    ExpectThreeFrames(Movie);
    EXPECT_TRUE(Movie.Warnings.empty());
    EXPECT_EQ(Movie.Version, 10);
    EXPECT_EQ(Movie.FrameSize, (TSwfRect{0, 11000, 0, 8000}));
    EXPECT_DOUBLE_EQ(Movie.FrameRate, 24);
  }
}

TEST(SwfFileTest, ToleratesWrongFileLengthsAndFrameCounts) {
  const struct {
    const char* Name;
    int64_t FileLength;
    uint16_t FrameCount;
  } Cases[] = {{"length too small", 20, 3},
               {"length too large", 1 << 30, 3},
               {"length zero", 0, 3},
               {"frame count too small", -1, 1},
               {"frame count too large", -1, 500}};
  // The declared length and frame count are wrong on purpose; every container must still yield all
  // three frames, so neither value may bound the reading.
  for (const auto& Case : Cases) {
    bytes::TMovieHeader Header;
    Header.FileLength = Case.FileLength;
    Header.FrameCount = Case.FrameCount;
    const TBytes Plain = ThreeFrames(Header);
    for (const TBytes& File : {Plain, bytes::Cws(Plain), bytes::Zws(Plain), bytes::Zws(Plain, false)}) {
      // The signature letter and the size tell apart the four variants of one case in a failure.
      SCOPED_TRACE(std::string(Case.Name) + " " + char(File[0]) + " " + std::to_string(File.size()));
      const TSwfMovie Movie = ParseSwf(File);
      ExpectThreeFrames(Movie);
      // The header's count is kept as declared even where it disagrees with the frames read.
      EXPECT_EQ(Movie.DeclaredFrameCount, Case.FrameCount);
    }
  }
}

TEST(SwfFileTest, FrameRateIsEightDotEightAndZeroMeansTwelve) {
  const struct {
    uint16_t Stored;
    double Rate;
  } Cases[] = {{0x0000, 12}, {0x0C00, 12}, {0x1E00, 30}, {0x1880, 24.5}, {0x0001, 1 / 256.0}};
  for (const auto& Case : Cases) {
    bytes::TMovieHeader Header;
    Header.FrameRate = Case.Stored;
    EXPECT_DOUBLE_EQ(ParseSwf(bytes::Movie({bytes::End()}, Header)).FrameRate, Case.Rate) << Case.Stored;
  }
}

TEST(SwfFileTest, RefusesWhatIsNoSwfFile) {
  const TBytes Good = bytes::Movie({bytes::End()});
  TBytes BadSignature = Good;
  BadSignature[1] = 'X';
  TBytes UnknownKind = Good;
  UnknownKind[0] = 'A';
  // Eight bytes hold signature, version and length but no frame rectangle; ten bytes cut into the
  // rectangle.
  const TBytes HeaderOnly(Good.begin(), Good.begin() + 8);
  const TBytes CutInRect(Good.begin(), Good.begin() + 10);
  // A compressed length follows the declared length, but then only one of the five LZMA property
  // bytes.
  const TBytes ZwsWithoutProperties = {'Z', 'W', 'S', 13, 30, 0, 0, 0, 5, 0, 0, 0, 0x5D};
  // The bytes after the 8-byte header are no zlib stream.
  const TBytes CwsNotZlib = {'C', 'W', 'S', 10, 30, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  for (const TBytes& File : {TBytes{}, TBytes{'F', 'W', 'S'}, BadSignature, UnknownKind, HeaderOnly, CutInRect,
                             ZwsWithoutProperties, CwsNotZlib}) {
    // Each of these throws rather than giving back an empty movie.
    EXPECT_THROW(ParseSwf(File), ESwfError) << File.size() << " bytes";
  }
}

TEST(SwfFileTest, KeepsWhatWasReadWhenTheFileIsCutShort) {
  const TBytes Whole = ThreeFrames();
  // Cut inside the third frame's RemoveObject2 (header read, body missing).
  const size_t CutAt = Whole.size() - 2 /*End*/ - 2 /*ShowFrame*/ - 2;
  const TBytes Cut(Whole.begin(), Whole.begin() + static_cast<std::ptrdiff_t>(CutAt));
  const TSwfMovie Movie = ParseSwf(Cut);
  EXPECT_FALSE(Movie.Complete);
  // Only frames closed by a ShowFrame before the cut are kept, and the warning names the tag that
  // was cut.
  EXPECT_EQ(Movie.Frames.size(), 2u);
  ASSERT_FALSE(Movie.Warnings.empty());
  EXPECT_NE(Movie.Warnings.back().find("RemoveObject2"), std::string::npos) << Movie.Warnings.back();

  // A compressed file cut short: the stream ends early.
  const TBytes Packed = bytes::Cws(Whole);
  // Twelve bytes off the compressed data end the stream before its tags do; how many frames
  // survive depends on where decompression stops, hence only an upper bound.
  const TSwfMovie Short = ParseSwf(TBytes(Packed.begin(), Packed.end() - 12));
  EXPECT_FALSE(Short.Complete);
  EXPECT_LE(Short.Frames.size(), 3u);
}

TEST(SwfFileTest, MissingEndTagIsCompleteOnlyWithAllTheDeclaredBytes) {
  const TBytes Tags = bytes::Movie({RemoveDepth(1), bytes::ShowFrame()});
  const TSwfMovie Whole = ParseSwf(Tags);
  // With no End tag, reading that stops exactly at the declared file length still counts as
  // complete.
  EXPECT_TRUE(Whole.Complete);
  EXPECT_EQ(Whole.Frames.size(), 1u);

  bytes::TMovieHeader Longer;
  // Declaring 100 bytes more than are there turns the same tags into an early end: the frame is
  // kept, but Complete is false.
  Longer.FileLength = static_cast<int64_t>(Tags.size()) + 100;
  const TSwfMovie Short = ParseSwf(bytes::Movie({RemoveDepth(1), bytes::ShowFrame()}, Longer));
  EXPECT_FALSE(Short.Complete);
  EXPECT_EQ(Short.Frames.size(), 1u);
}

TEST(SwfFileTest, SkipsUnknownTagsAndReadsLongHeaders) {
  // 300 bytes exceed the 63 a short tag header can state, so this tag needs the long form; codes
  // 777 and 1000 are unknown to the reader and skipped without a warning.
  const TBytes Unknown = bytes::Tag(777, TBytes(300, 0xAB));
  // Forces the long header on a two-byte body, which the reader must accept like a short one.
  const TBytes LongRemove = bytes::Tag(28, TBitWriter().U16(7).Take(), true);
  const TBytes File =
      bytes::Movie({Unknown, bytes::Tag(1000, {1, 2, 3}), LongRemove, bytes::ShowFrame(), bytes::End()});
  const TSwfMovie Movie = ParseSwf(File);
  EXPECT_TRUE(Movie.Complete);
  EXPECT_TRUE(Movie.Warnings.empty());
  ASSERT_EQ(Movie.Frames.size(), 1u);
  ASSERT_EQ(Movie.Frames[0].Tags.size(), 1u);
  EXPECT_EQ(std::get<TSwfRemoveObject>(Movie.Frames[0].Tags[0]).Depth, 7);
}

TEST(SwfFileTest, StopsAtTheEndTagAndKeepsALastFrameWithTags) {
  const TSwfMovie Movie = ParseSwf(bytes::Movie(
      {RemoveDepth(1), bytes::ShowFrame(), RemoveDepth(2), bytes::End(), RemoveDepth(3), bytes::ShowFrame()}));
  // Tags after End are never read, so depth 3's removal adds nothing, while depth 2's removal
  // before End still forms a last frame with no ShowFrame.
  EXPECT_TRUE(Movie.Complete);
  ASSERT_EQ(Movie.Frames.size(), 2u);
  EXPECT_EQ(std::get<TSwfRemoveObject>(Movie.Frames[1].Tags[0]).Depth, 2);

  // A trailing frame with nothing in it is no frame.
  EXPECT_EQ(ParseSwf(bytes::Movie({RemoveDepth(1), bytes::ShowFrame(), bytes::End()})).Frames.size(), 1u);
}

TEST(SwfFileTest, DamagedTagIsSkippedAndReadingGoesOn) {
  // A RemoveObject2 one byte short, then a sound one.
  const TSwfMovie Movie =
      ParseSwf(bytes::Movie({bytes::Tag(28, {5}), RemoveDepth(9), bytes::ShowFrame(), bytes::End()}));
  EXPECT_TRUE(Movie.Complete);
  ASSERT_EQ(Movie.Warnings.size(), 1u);
  // The damaged tag is the first after the movie header, so the offset is the header's length, 21
  // bytes with the builder's defaults.
  EXPECT_NE(Movie.Warnings[0].find("RemoveObject2 at byte 21"), std::string::npos) << Movie.Warnings[0];
  ASSERT_EQ(Movie.Frames.size(), 1u);
  ASSERT_EQ(Movie.Frames[0].Tags.size(), 1u);
  // The short tag is dropped, the next one is read in its place, and the file still counts as
  // complete.
  EXPECT_EQ(std::get<TSwfRemoveObject>(Movie.Frames[0].Tags[0]).Depth, 9);
}

TEST(SwfFileTest, SpritesHaveFramesOfTheirOwnAndNoDefinitions) {
  const TBytes InnerShape = bytes::Tag(2, TBytes(10, 0));
  TBitWriter Sprite;
  // The sprite's body: its id 12 and frame count 2, then its own tag stream ending in End.
  Sprite.U16(12).U16(2);
  // Tag 2 defines a shape, which the reader keeps out of a sprite with a warning, so the
  // dictionary holds only the sprite; tag 43 labels the sprite's first frame.
  Sprite.Bytes(InnerShape).Bytes(RemoveDepth(1)).Bytes(bytes::Tag(43, TBitWriter().String("loop").Take()));
  Sprite.Bytes(bytes::ShowFrame()).Bytes(RemoveDepth(2)).Bytes(bytes::ShowFrame()).Bytes(bytes::End());
  const TSwfMovie Movie = ParseSwf(bytes::Movie({bytes::Tag(39, Sprite.Take()), bytes::ShowFrame(), bytes::End()}));
  EXPECT_TRUE(Movie.Complete);
  ASSERT_EQ(Movie.Dictionary.size(), 1u);
  const auto* Clip = std::get_if<TSwfSprite>(Movie.Find(12));
  ASSERT_NE(Clip, nullptr);
  ASSERT_EQ(Clip->Frames.size(), 2u);
  EXPECT_EQ(Clip->Frames[0].Label, "loop");
  EXPECT_EQ(std::get<TSwfRemoveObject>(Clip->Frames[1].Tags[0]).Depth, 2);
  ASSERT_EQ(Movie.Warnings.size(), 1u);
  EXPECT_NE(Movie.Warnings[0].find("inside a sprite"), std::string::npos);
  // The sprite's ShowFrames end its own frames, not the main timeline's, which has only the one
  // ShowFrame after the sprite.
  EXPECT_EQ(Movie.Frames.size(), 1u);
}

// A sprite with Frames empty frames: a definition whose identity shows in
// what was read.
TBytes SpriteTag(uint16_t Id, uint16_t Frames) {
  // The frame count written matches the ShowFrames, so the frames read later tell which definition
  // of an id was kept.
  TBitWriter W;
  W.U16(Id).U16(Frames);
  for (uint16_t I = 0; I < Frames; ++I) W.Bytes(bytes::ShowFrame());
  return bytes::Tag(39, W.Bytes(bytes::End()).Take());
}

size_t SpriteFrames(const std::shared_ptr<const TSwfCharacter>& Character) {
  return std::get<TSwfSprite>(*Character).Frames.size();
}

TEST(SwfFileTest, DefinitionsMadeAgainBelongToTheirFrame) {
  // As video files do it: remove, free the id, define it again, place it.
  const TBytes FreeCharacter = bytes::Tag(3, TBitWriter().U16(4).Take());
  const TSwfMovie Movie = ParseSwf(bytes::Movie({SpriteTag(4, 1), bytes::ShowFrame(),  //
                                                 RemoveDepth(1), FreeCharacter, SpriteTag(4, 2), bytes::ShowFrame(),
                                                 RemoveDepth(1), FreeCharacter, SpriteTag(4, 3), SpriteTag(4, 4),
                                                 bytes::ShowFrame(),  //
                                                 SpriteTag(4, 5), bytes::End()}));
  EXPECT_TRUE(Movie.Complete);
  // The message is only streamed when the check fails, that is when there is a warning to index.
  EXPECT_TRUE(Movie.Warnings.empty()) << Movie.Warnings[0];
  ASSERT_EQ(Movie.Dictionary.size(), 1u);
  // The first definition of id 4 goes into the dictionary; each later one stays with the frame
  // that makes it, in order, even two in one frame.
  EXPECT_EQ(SpriteFrames(Movie.Dictionary.at(4)), 1u);
  // The last frame has no ShowFrame, but a definition; FreeCharacter leaves
  // no tag behind.
  ASSERT_EQ(Movie.Frames.size(), 4u);
  // Frame 0 has no Defines because its definition is the dictionary's; frames 1 and 2 keep their
  // removal as the only tag.
  const std::vector<std::vector<size_t>> Defined = {{}, {2}, {3, 4}, {5}};
  const std::vector<size_t> Tags = {0, 1, 1, 0};
  for (size_t F = 0; F < Movie.Frames.size(); ++F) {
    SCOPED_TRACE(F);
    std::vector<size_t> Got;
    for (const auto& [Id, Character] : Movie.Frames[F].Defines) {
      EXPECT_EQ(Id, 4);
      Got.push_back(SpriteFrames(Character));
    }
    EXPECT_EQ(Got, Defined[F]);
    EXPECT_EQ(Movie.Frames[F].Tags.size(), Tags[F]);
  }
}

TEST(SwfFileTest, SpriteFramesTakeNoDefinitions) {
  // Sprite 8's frames are read while the main frame holds a definition made
  // again: it stays with the main frame.
  TBitWriter Inner;
  Inner.U16(8).U16(1).Bytes(RemoveDepth(1)).Bytes(bytes::ShowFrame()).Bytes(bytes::End());
  const TSwfMovie Movie = ParseSwf(
      bytes::Movie({SpriteTag(7, 3), SpriteTag(7, 5), bytes::Tag(39, Inner.Take()), bytes::ShowFrame(), bytes::End()}));
  ASSERT_EQ(Movie.Frames.size(), 1u);
  ASSERT_EQ(Movie.Frames[0].Defines.size(), 1u);
  // The second definition of 7, with 5 frames, stays with main frame 0 even though sprite 8's
  // frames are read after it.
  EXPECT_EQ(SpriteFrames(Movie.Frames[0].Defines[0].second), 5u);
  const auto* Sprite = std::get_if<TSwfSprite>(Movie.Find(8));
  ASSERT_NE(Sprite, nullptr);
  ASSERT_EQ(Sprite->Frames.size(), 1u);
  EXPECT_TRUE(Sprite->Frames[0].Defines.empty());
}

TEST(SwfFileTest, LoadsFromAFileAndReportsAMissingOne) {
  const kinora::test::TScratchFolder Folder;
  const std::string Path = Folder / "movie.swf";
  // Written compressed, so loading from disk goes through the CWS path as well.
  kinora::test::WriteBytes(Path, bytes::Cws(ThreeFrames()));
  ExpectThreeFrames(LoadSwfFile(Path));
  // Once the file is gone, the same path must throw ESwfError.
  std::remove(Path.c_str());
  EXPECT_THROW(LoadSwfFile(Path), ESwfError);
}

// A FIFO would block the open for good and /dev/zero never ends.
TEST(SwfFileTest, SpecialFilesFailAtOnce) {
  const kinora::test::TScratchFolder Folder;
  const kinora::test::TWatchdog Watchdog;
  for (const std::string& Name : kinora::test::SpecialFiles(Folder, ".swf"))
    EXPECT_THROW(LoadSwfFile(Name), ESwfError) << Name;
}

}  // namespace
}  // namespace kinora::swf
