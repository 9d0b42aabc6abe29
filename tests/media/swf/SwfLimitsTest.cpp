// Every limit refuses what passes it, and refuses it before the memory is
// taken: a probe in operator new records the largest single allocation
// made while a movie is read.

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <functional>

#include "SwfAllocationProbe.h"
#include "SwfBytes.h"
#include "media/swf/SwfParser.h"

namespace kinora::swf {
namespace {

using bytes::TBitWriter;
using bytes::TBytes;

struct TProbedParse {
  TSwfMovie Movie;
  size_t Largest = 0;
};

TProbedParse ParseProbed(const TBytes& File, const TSwfLimits& Limits) {
  // Start runs just before ParseSwf and Stop just after it, so the recorded peak covers the parse
  // and not the building of the input bytes.
  probe::Start();
  TProbedParse Result{ParseSwf(File, Limits), 0};
  Result.Largest = probe::Stop();
  return Result;
}

TBytes LosslessTag(uint16_t Id, uint16_t Width, uint16_t Height) {
  // The pixel data is the full Width x Height x 4 bytes only when that is under 4096; otherwise it
  // is 64 bytes. For example, 8x8 gives 256 bytes, while 65535x65535 gives 64 bytes under a header
  // that declares about 16 GiB.
  const TBytes Pixels(size_t(Width) * Height * 4 < 4096 ? size_t(Width) * Height * 4 : 64, 0x7F);
  // Tag 36 body: the id, a format byte 5, width, height, then the zlib-packed pixels.
  return bytes::Tag(36, TBitWriter().U16(Id).U8(5).U16(Width).U16(Height).Bytes(bytes::Zlib(Pixels)).Take());
}

// An 8x8 JPEG whose frame header then claims Width x Height.
TBytes JpegClaiming(uint16_t Width, uint16_t Height) {
  std::vector<uint8_t> Rgb(8 * 8 * 3, 90);
  tjhandle Handle = tjInitCompress();
  unsigned char* Out = nullptr;
  unsigned long Size = 0;
  // Pitch 0 lets TurboJPEG take the row length from width times 3. The image uses 4:4:4 sampling
  // at quality 90.
  tjCompress2(Handle, Rgb.data(), 8, 0, 8, TJPF_RGB, &Out, &Size, TJSAMP_444, 90, 0);
  TBytes Jpeg(Out, Out + Size);
  tjFree(Out);
  tjDestroy(Handle);
  // The walk starts past the two-byte start marker. Each segment's length field counts itself but
  // not its two-byte marker, hence the step of 2 + length. Stopping while At + 9 is inside the
  // buffer keeps the four writes in range.
  for (size_t At = 2; At + 9 < Jpeg.size();) {
    if (Jpeg[At + 1] == 0xC0) {
      // The frame header holds the marker (2 bytes), length (2) and precision (1), then height and
      // width, each big-endian. That puts height at At+5..6 and width at At+7..8.
      Jpeg[At + 5] = uint8_t(Height >> 8), Jpeg[At + 6] = uint8_t(Height);
      Jpeg[At + 7] = uint8_t(Width >> 8), Jpeg[At + 8] = uint8_t(Width);
      break;
    }
    At += 2 + (size_t(Jpeg[At + 2]) << 8 | Jpeg[At + 3]);
  }
  return Jpeg;
}

// A DefineShape with Fills solid fills and Edges edges of one fill.
TBytes ShapeTag(uint16_t Id, uint32_t Fills, uint32_t Edges) {
  TBitWriter W;
  // The id, then bounds from 0 to 100 on both axes.
  W.U16(Id).Rect(0, 100, 0, 100);
  // The count fits one byte below 255; 255 and above are written as 0xFF followed by a 16-bit
  // count, so 301 becomes 0xFF then 301.
  if (Fills < 255)
    W.U8(uint8_t(Fills));
  else
    W.U8(0xFF).U16(uint16_t(Fills));
  // Each fill is a type byte 0 followed by an RGB colour.
  for (uint32_t I = 0; I < Fills; ++I) W.U8(0).Rgb(1, 2, 3);
  // No line styles. The index widths that follow are 1 bit for fills and 0 for lines.
  W.U8(0).UB(1, 4).UB(0, 4);
  bytes::TStyleChange Begin;
  Begin.Move = true, Begin.Fill1 = 1;
  bytes::StyleChangeRecord(W, Begin, 1, 0);
  for (uint32_t I = 0; I < Edges; ++I) bytes::StraightRecord(W, I % 2 ? 3 : -3, 0, 4);
  bytes::EndRecord(W);
  return bytes::Tag(22, W.Take());
}

// Count one-byte actions, then the zero byte that ends the block.
TBytes ActionsTag(uint32_t Count) {
  TBitWriter W;
  for (uint32_t I = 0; I < Count; ++I) W.U8(0x06);
  return bytes::Tag(12, W.U8(0).Take());
}

TBytes FontTag(uint16_t Glyphs) {
  TBitWriter W;
  W.U16(30).U8(0).U8(0).U8(0).U16(Glyphs);
  // There are Glyphs + 1 offsets, each equal to the size of the offset table itself. Every glyph
  // therefore starts and ends at the same place and is empty.
  for (uint16_t I = 0; I <= Glyphs; ++I) W.U16(uint16_t(2 * (Glyphs + 1)));
  return bytes::Tag(48, W.Take());
}

TEST(SwfLimitsTest, RefusesWhatPassesALimitBeforeAllocatingIt) {
  // Each case keeps what fits before the limit. Two 8x8 bitmaps total 128 pixels, above 100, so
  // one bitmap stays. 999 edges fit under 1000 records. 300 fills are allowed and 301 are not. Two
  // shapes of 30 edges pass 50 records. The 4-action block stays; the 5-action block is dropped,
  // but its frame still counts.
  const struct {
    const char* Name;
    std::function<void(TSwfLimits&)> Limit;
    std::vector<TBytes> Tags;
    size_t Characters;  // kept in the dictionary
    size_t Frames;
  } Cases[] = {
      {"lossless bitmap of 65535 x 65535", [](TSwfLimits&) {}, {LosslessTag(1, 65535, 65535)}, 0, 0},
      {"JPEG claiming 60000 x 60000",
       [](TSwfLimits&) {},
       {bytes::Tag(21, TBitWriter().U16(1).Bytes(JpegClaiming(60000, 60000)).Take())},
       0,
       0},
      {"bitmaps together past the total",
       [](TSwfLimits& L) { L.MaxTotalBitmapPixels = 100; },
       {LosslessTag(1, 8, 8), LosslessTag(2, 8, 8)},
       1,
       0},
      {"shape records past the limit",
       [](TSwfLimits& L) { L.MaxRecordsPerShape = 1000; },
       {ShapeTag(1, 1, 999), ShapeTag(2, 1, 200000)},
       1,
       0},
      {"fill styles past the limit",
       [](TSwfLimits& L) { L.MaxStylesPerShape = 300; },
       {ShapeTag(1, 300, 4), ShapeTag(2, 301, 4)},
       1,
       0},
      {"characters past the limit",
       [](TSwfLimits& L) { L.MaxCharacters = 2; },
       {ShapeTag(1, 1, 4), ShapeTag(2, 1, 4), ShapeTag(3, 1, 4)},
       2,
       0},
      {"records of the whole movie past the limit",
       [](TSwfLimits& L) { L.MaxTotalRecords = 50; },
       {ShapeTag(1, 1, 30), ShapeTag(2, 1, 30)},
       1,
       0},
      {"actions past the limit",
       [](TSwfLimits& L) { L.MaxActionsPerBlock = 4; },
       {ActionsTag(4), ActionsTag(5), bytes::ShowFrame()},
       0,
       1},
      {"glyphs past the limit", [](TSwfLimits& L) { L.MaxGlyphsPerFont = 3; }, {FontTag(4)}, 0, 0},
  };
  // The End tag is added here so each case lists only the tags under test.
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TSwfLimits Limits;
    Case.Limit(Limits);
    std::vector<TBytes> Tags = Case.Tags;
    Tags.push_back(bytes::End());
    const TProbedParse Parse = ParseProbed(bytes::Movie(Tags), Limits);
    EXPECT_TRUE(Parse.Movie.Complete);
    EXPECT_EQ(Parse.Movie.Dictionary.size(), Case.Characters);
    EXPECT_EQ(Parse.Movie.Frames.size(), Case.Frames);
    ASSERT_EQ(Parse.Movie.Warnings.size(), 1u);
    EXPECT_NE(Parse.Movie.Warnings[0].find("limit"), std::string::npos) << Parse.Movie.Warnings[0];
    // The 4 MiB bound is far below what the refused sizes would need. The 65535-square bitmap
    // alone would take about 16 GiB.
    EXPECT_LT(Parse.Largest, size_t(4) << 20);
  }
}

// Tag 39 body: the id, a frame count of 0, then an End tag, so the sprite holds no frames.
TBytes EmptySpriteTag(uint16_t Id) { return bytes::Tag(39, TBitWriter().U16(Id).U16(0).Bytes(bytes::End()).Take()); }

size_t KeptDefinitions(const TSwfMovie& Movie) {
  size_t Count = Movie.Dictionary.size();
  // Repeated definitions go to the frame's Defines rather than the dictionary, so both are summed.
  for (const TSwfFrame& Frame : Movie.Frames) Count += Frame.Defines.size();
  return Count;
}

TEST(SwfLimitsTest, DefiningOneIdOverAndOverStopsAtTheLimits) {
  // Each definition made again is kept for its frame, so each one counts.
  const struct {
    const char* Name;
    std::function<void(TSwfLimits&)> Limit;
    TBytes Definition;
    size_t Kept;
  } Cases[] = {
      {"characters", [](TSwfLimits& L) { L.MaxCharacters = 10; }, EmptySpriteTag(1), 10},
      // The first definition takes no record of its own, each one after it one.
      {"records", [](TSwfLimits& L) { L.MaxTotalRecords = 10; }, EmptySpriteTag(1), 11},
      {"bitmap pixels", [](TSwfLimits& L) { L.MaxTotalBitmapPixels = 10 * 8 * 8; }, LosslessTag(1, 8, 8), 10},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TSwfLimits Limits;
    Case.Limit(Limits);
    // 1000 copies of one definition, far more than any limit here, all before a single frame.
    std::vector<TBytes> Tags(1000, Case.Definition);
    Tags.push_back(bytes::ShowFrame());
    Tags.push_back(bytes::End());
    const TSwfMovie Movie = ParseSwf(bytes::Movie(Tags), Limits);
    EXPECT_EQ(KeptDefinitions(Movie), Case.Kept);
    ASSERT_FALSE(Movie.Warnings.empty());
    EXPECT_NE(Movie.Warnings[0].find("limit"), std::string::npos) << Movie.Warnings[0];
  }
}

// The limit is inclusive: a block of exactly MaxActionsPerBlock actions is kept whole.
TEST(SwfLimitsTest, ActionBlockWithinTheLimitIsKept) {
  TSwfLimits Limits;
  Limits.MaxActionsPerBlock = 4;
  const TSwfMovie Movie = ParseSwf(bytes::Movie({ActionsTag(4), bytes::ShowFrame(), bytes::End()}), Limits);
  ASSERT_EQ(Movie.Frames.size(), 1u);
  EXPECT_EQ(std::get<TSwfDoAction>(Movie.Frames[0].Tags[0]).Actions.size(), 4u);
}

// Unlike the other limits, passing MaxFrames stops the read. Three frames stay and the movie is
// left incomplete.
TEST(SwfLimitsTest, FramesPastTheLimitEndTheMovie) {
  TSwfLimits Limits;
  Limits.MaxFrames = 3;
  std::vector<TBytes> Tags(5, bytes::ShowFrame());
  Tags.push_back(bytes::End());
  const TSwfMovie Movie = ParseSwf(bytes::Movie(Tags), Limits);
  EXPECT_EQ(Movie.Frames.size(), 3u);
  EXPECT_FALSE(Movie.Complete);
  EXPECT_EQ(Movie.Warnings.size(), 1u);
}

TEST(SwfLimitsTest, DecompressionStopsAtTheLimitWhateverTheHeaderSays) {
  // 1 MB of an unknown tag, which zlib and LZMA pack into a few kilobytes.
  bytes::TMovieHeader Header;
  // The header claims about 4 GiB, so the buffer can't be sized from it without passing the limit.
  Header.FileLength = 0xFFFFFFFF;
  const TBytes Plain = bytes::Movie({bytes::Tag(500, TBytes(1 << 20, 0)), bytes::End()}, Header);
  TSwfLimits Limits;
  Limits.MaxUncompressedBytes = 4096;
  // The same movie is tested plain, zlib-packed and LZMA-packed. The trace shows each file's first
  // signature byte.
  for (const TBytes& File : {Plain, bytes::Cws(Plain), bytes::Zws(Plain)}) {
    SCOPED_TRACE(char(File[0]));
    const TProbedParse Parse = ParseProbed(File, Limits);
    EXPECT_FALSE(Parse.Movie.Complete);
    EXPECT_FALSE(Parse.Movie.Warnings.empty());
    // 64 KiB is near the 4096-byte limit and far below the 1 MiB body or the header's claim.
    EXPECT_LT(Parse.Largest, size_t(64) << 10);
  }
}

}  // namespace
}  // namespace kinora::swf
