// StretchCopy and MirrorCopy: hand-worked rows, then a slow per-pixel
// reference over a table of enlargements, reductions, mirrors, rects that
// reach outside the bitmaps and zoom rects far larger than the screen.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "PixelFixtures.h"
#include "graphics/Draw.h"

namespace kinora {
namespace {

using test::FirstDifference;
using test::kPictureBase;
using test::kScreenBase;
using test::NumberedBitmap;

// One-row bitmaps written as letters: source "ABCDEFG", screen "........."
TBitmap RowOf(const std::string& Letters) {
  TBitmap B(static_cast<int32_t>(Letters.size()), 1);
  for (size_t X = 0; X < Letters.size(); ++X) B.SetPixel(static_cast<int32_t>(X), 0, static_cast<TPixel>(Letters[X]));
  return B;
}

std::string LettersOf(const TBitmap& B) {
  std::string S;
  for (int32_t X = 0; X < B.Width(); ++X) S += static_cast<char>(B.Pixel(X, 0));
  return S;
}

TEST(StretchCopyTest, HandWorkedRows) {
  // Source "ABCDEFG" (columns 0..6) into the screen "........." (0..8).
  // Destination step i of n takes source Left + floor((2i + 1) m / 2n).
  struct TCase {
    const char* Name;
    int32_t SrcLeft, SrcRight, DstLeft, DstRight;
    const char* Expected;
  };
  const TCase Cases[] = {
      {"same size", 0, 3, 2, 5, "..ABC...."},
      {"3 to 7: 0,0,1,1,1,2,2", 0, 3, 1, 8, ".AABBBCC."},
      {"7 to 3: 1,3,5", 0, 7, 0, 3, "BDF......"},
      {"7 to 2: 1,5", 0, 7, 3, 5, "...BF...."},
      {"mirrored: covers 2..4, 4 takes the first", 0, 3, 5, 2, "..CBA...."},
      {"mirrored 3 to 9", 0, 3, 9, 0, "CCCBBBAAA"},
      {"mirrored 7 to 3", 0, 7, 3, 0, "FDB......"},
      {"source starts left of the picture", -2, 3, 0, 5, "..ABC...."},
      {"source ends right of the picture", 5, 9, 0, 4, "FG......."},
      {"source entirely outside", 7, 10, 0, 3, "........."},
      {"destination starts left of the screen", 0, 6, -2, 4, "CDEF....."},
      {"destination ends right of the screen", 0, 4, 7, 11, ".......AB"},
      // n = 9 steps of 7 from column 7 leftwards: 0, 1, 1, 2, 3, 4, 5, 5, 6.
      {"mirrored destination past both edges", 0, 7, 8, -1, "FFEDCBBA."},
      {"one pixel zoomed far past both edges", 1, 2, -1000000, 1000000, "BBBBBBBBB"},
      // n = 2004: step i takes floor((2i + 1) / 2004), which turns 1 at i = 1002,
      // that is at column -1000 + 1002 = 2.
      {"two pixels zoomed: the seam is placed from the unclipped rect", 0, 2, -1000, 1004, "AABBBBBBB"},
      {"largest rects", INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, "ABCDEFG.."},
      {"empty source", 2, 2, 0, 9, "........."},
      {"inverted source", 3, 1, 0, 9, "........."},
      {"empty destination", 0, 7, 4, 4, "........."},
  };
  const TBitmap Src = RowOf("ABCDEFG");
  for (const TCase& C : Cases) {
    TBitmap Dst = RowOf(".........");
    StretchCopy(Src, {C.SrcLeft, 0, C.SrcRight, 1}, Dst, {C.DstLeft, 0, C.DstRight, 1});
    EXPECT_EQ(LettersOf(Dst), C.Expected) << C.Name;
  }
}

TEST(StretchCopyTest, HandWorkedColumns) {
  // The vertical axis follows the same rule: a 1x3 column enlarged to 7 rows,
  // mirrored, and with an empty height.
  struct TCase {
    const char* Name;
    int32_t DstTop, DstBottom, SrcTop, SrcBottom;
    const char* Expected;
  };
  const TCase Cases[] = {
      {"3 to 7", 0, 7, 0, 3, "AABBBCC"},
      {"mirrored 3 to 5 (rows 0..4)", 5, 0, 0, 3, "CCBAA.."},
      {"reaching below the picture", 3, 7, 1, 5, "...BC.."},
      {"empty source height", 0, 7, 1, 1, "......."},
  };
  TBitmap Src(1, 3);
  for (int32_t Y = 0; Y < 3; ++Y) Src.SetPixel(0, Y, static_cast<TPixel>('A' + Y));
  for (const TCase& C : Cases) {
    TBitmap Dst(1, 7);
    Dst.Fill('.');
    StretchCopy(Src, {0, C.SrcTop, 1, C.SrcBottom}, Dst, {0, C.DstTop, 1, C.DstBottom});
    std::string Got;
    for (int32_t Y = 0; Y < 7; ++Y) Got += static_cast<char>(Dst.Pixel(0, Y));
    EXPECT_EQ(Got, C.Expected) << C.Name;
  }
}

// The step of destination coordinate V in a rect edge pair, or nothing when
// V is not covered: Lo..Hi-1 from the left, or Hi..Lo-1 from Lo-1 leftwards.
std::optional<int64_t> StepOf(int64_t V, int64_t Lo, int64_t Hi) {
  if (Hi >= Lo) return V >= Lo && V < Hi ? std::optional<int64_t>(V - Lo) : std::nullopt;
  return V >= Hi && V < Lo ? std::optional<int64_t>(Lo - 1 - V) : std::nullopt;
}

// Slow reference: every destination pixel on its own, straight from the rule.
void ReferenceStretch(const TBitmap& Src, const TRect& S, TBitmap& Dst, const TRect& D) {
  const int64_t MX = int64_t{S.Right} - S.Left;
  const int64_t MY = int64_t{S.Bottom} - S.Top;
  if (MX <= 0 || MY <= 0) return;
  const int64_t NX = D.Right >= D.Left ? int64_t{D.Right} - D.Left : int64_t{D.Left} - D.Right;
  const int64_t NY = D.Bottom >= D.Top ? int64_t{D.Bottom} - D.Top : int64_t{D.Top} - D.Bottom;
  for (int32_t Y = 0; Y < Dst.Height(); ++Y)
    for (int32_t X = 0; X < Dst.Width(); ++X) {
      const auto I = StepOf(X, D.Left, D.Right);
      const auto J = StepOf(Y, D.Top, D.Bottom);
      if (!I || !J) continue;
      const auto SX = static_cast<int64_t>(S.Left + static_cast<__int128>(2 * *I + 1) * MX / (2 * NX));
      const auto SY = static_cast<int64_t>(S.Top + static_cast<__int128>(2 * *J + 1) * MY / (2 * NY));
      if (SX < 0 || SY < 0 || SX >= Src.Width() || SY >= Src.Height()) continue;
      Dst.SetPixel(X, Y, Src.Pixel(static_cast<int32_t>(SX), static_cast<int32_t>(SY)));
    }
}

TEST(StretchCopyTest, MatchesThePerPixelReference) {
  struct TCase {
    const char* Name;
    int32_t SrcW, SrcH, DstW, DstH;
    TRect S, D;
  };
  const TCase Cases[] = {
      {"same size, offset", 7, 5, 9, 6, {1, 1, 5, 4}, {3, 2, 7, 5}},
      {"enlarge both axes", 7, 5, 13, 11, {1, 1, 4, 3}, {0, 1, 13, 10}},
      {"shrink both axes", 13, 11, 7, 5, {0, 0, 13, 11}, {1, 0, 6, 5}},
      {"enlarge x, shrink y", 7, 9, 13, 5, {2, 0, 5, 9}, {1, 1, 12, 4}},
      {"mirror x", 7, 5, 9, 6, {0, 0, 7, 5}, {8, 0, 1, 6}},
      {"mirror y", 7, 5, 9, 6, {0, 0, 7, 5}, {0, 5, 9, 0}},
      {"mirror both, enlarged", 5, 4, 11, 9, {1, 0, 4, 4}, {10, 8, 0, -1}},
      {"same width mirrored (reversed rows)", 7, 5, 7, 5, {0, 0, 7, 5}, {7, 0, 0, 5}},
      {"source reaches outside on all sides", 7, 5, 11, 9, {-3, -2, 10, 8}, {0, 0, 11, 9}},
      {"destination reaches outside on all sides", 7, 5, 9, 6, {0, 0, 7, 5}, {-4, -3, 12, 10}},
      {"both reach outside, mirrored", 7, 5, 9, 6, {-2, 1, 9, 7}, {12, 8, -3, -2}},
      {"zoom: 2x2 into a rect 1000 times larger", 7, 5, 9, 6, {3, 2, 5, 4}, {-990, -995, 1010, 1005}},
      {"zoom with an odd source into an odd rect", 7, 5, 9, 6, {1, 1, 6, 4}, {-7777, -333, 7779, 339}},
      {"destination entirely outside", 7, 5, 9, 6, {0, 0, 7, 5}, {9, 0, 20, 6}},
      {"mirrored destination entirely outside", 7, 5, 9, 6, {0, 0, 7, 5}, {-1, 0, -9, 6}},
      {"wider than one column strip, enlarged", 7, 3, 5000, 3, {0, 0, 7, 3}, {-3, 0, 5003, 3}},
      {"wider than one column strip, mirrored shrink", 9000, 2, 5000, 2, {0, 0, 9000, 2}, {4999, 0, -1, 2}},
      {"wider than one column strip, straight", 9000, 2, 9000, 2, {-5, 0, 8995, 2}, {0, 0, 9000, 2}},
      // Zoom of a transition: the middle quarter of a 1024x768 picture
      // enlarged ten times about the screen's centre.
      {"zoom transition at full size", 1024, 768, 1024, 768, {384, 288, 640, 480}, {-768, -576, 1792, 1344}},
  };
  for (const TCase& C : Cases) {
    const TBitmap Src = NumberedBitmap(C.SrcW, C.SrcH, kPictureBase);
    TBitmap Dst = NumberedBitmap(C.DstW, C.DstH, kScreenBase);
    TBitmap Expected = Dst;
    ReferenceStretch(Src, C.S, Expected, C.D);
    StretchCopy(Src, C.S, Dst, C.D);
    EXPECT_EQ(FirstDifference(Dst, Expected), "") << C.Name;
  }
}

TEST(MirrorCopyTest, FoldOnASmallScale) {
  // 16x3 picture, R = (9, 0, 12, 3) mirrored into D = (6, 0, 9, 3): the
  // destination becomes (10, 0, 5, 3), five columns 5..9 filled right to left
  // from three source columns, steps 0..4 taking 0, 0, 1, 2, 2.
  const TBitmap Src = NumberedBitmap(16, 3, kPictureBase);
  TBitmap Dst = NumberedBitmap(16, 3, kScreenBase);
  const TBitmap Before = Dst;
  MirrorCopy(Dst, {6, 0, 9, 3}, Src, {9, 0, 12, 3}, true, false);
  const int32_t SourceOf[16] = {-1, -1, -1, -1, -1, 11, 11, 10, 9, 9, -1, -1, -1, -1, -1, -1};
  for (int32_t Y = 0; Y < 3; ++Y)
    for (int32_t X = 0; X < 16; ++X)
      EXPECT_EQ(Dst.Pixel(X, Y), SourceOf[X] < 0 ? Before.Pixel(X, Y) : Src.Pixel(SourceOf[X], Y)) << X << "," << Y;
}

TEST(MirrorCopyTest, ClipsTheSourceRectBeforeMapping) {
  // R = (12, 0, 20, 3) is clipped to (12, 0, 16, 3) first, so four source
  // columns, not eight, spread over D = (0, 0, 4, 3) mirrored to (5, 0, -1, 3):
  // six steps from column 4 leftwards taking 12, 13, 13, 14, 15, 15.
  const TBitmap Src = NumberedBitmap(16, 3, kPictureBase);
  TBitmap Dst = NumberedBitmap(16, 3, kScreenBase);
  const TBitmap Before = Dst;
  MirrorCopy(Dst, {0, 0, 4, 3}, Src, {12, 0, 20, 3}, true, false);
  const int32_t SourceOf[16] = {15, 14, 13, 13, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  for (int32_t Y = 0; Y < 3; ++Y)
    for (int32_t X = 0; X < 16; ++X)
      EXPECT_EQ(Dst.Pixel(X, Y), SourceOf[X] < 0 ? Before.Pixel(X, Y) : Src.Pixel(SourceOf[X], Y)) << X << "," << Y;
}

TEST(MirrorCopyTest, VerticalAndBothAxes) {
  // 3x6 picture, rows 3..5 mirrored into D = (0, 0, 3, 2): rows -1..2 from row
  // 2 upwards (4 steps of 3 source rows: 3, 4, 4, 5).
  const TBitmap Src = NumberedBitmap(3, 6, kPictureBase);
  {
    TBitmap Dst = NumberedBitmap(3, 6, kScreenBase);
    const TBitmap Before = Dst;
    MirrorCopy(Dst, {0, 0, 3, 2}, Src, {0, 3, 3, 6}, false, true);
    const int32_t SourceRow[6] = {4, 4, 3, -1, -1, -1};
    for (int32_t Y = 0; Y < 6; ++Y)
      for (int32_t X = 0; X < 3; ++X)
        EXPECT_EQ(Dst.Pixel(X, Y), SourceRow[Y] < 0 ? Before.Pixel(X, Y) : Src.Pixel(X, SourceRow[Y])) << X << "," << Y;
  }
  {
    // Both axes: R = (1, 3, 2, 4) is one pixel, D = (1, 1, 2, 2) grows to
    // columns 0..2 and rows 0..2, all of them that pixel.
    TBitmap Dst = NumberedBitmap(3, 6, kScreenBase);
    const TBitmap Before = Dst;
    MirrorCopy(Dst, {1, 1, 2, 2}, Src, {1, 3, 2, 4}, true, true);
    for (int32_t Y = 0; Y < 6; ++Y)
      for (int32_t X = 0; X < 3; ++X)
        EXPECT_EQ(Dst.Pixel(X, Y), Y <= 2 ? Src.Pixel(1, 3) : Before.Pixel(X, Y)) << X << "," << Y;
  }
}

TEST(MirrorCopyTest, FoldAtFullSize) {
  // 1024x768, R = (358, 0, 460, 768) into D = (256, 0, 358, 768): columns
  // 255..358 (104) from 102 source columns, filled from column 358 leftwards.
  // Step 0 takes floor(102 / 208) = 0, so column 358 shows source column 358;
  // step 103 takes floor(207 * 102 / 208) = 101, so column 255 shows 459.
  const TBitmap Src = NumberedBitmap(1024, 768, kPictureBase);
  TBitmap Dst = NumberedBitmap(1024, 768, kScreenBase);
  const TBitmap Before = Dst;
  MirrorCopy(Dst, {256, 0, 358, 768}, Src, {358, 0, 460, 768}, true, false);
  for (int32_t Y : {0, 383, 767}) {
    EXPECT_EQ(Dst.Pixel(358, Y), Src.Pixel(358, Y));
    EXPECT_EQ(Dst.Pixel(255, Y), Src.Pixel(459, Y));
    EXPECT_EQ(Dst.Pixel(359, Y), Before.Pixel(359, Y));
    EXPECT_EQ(Dst.Pixel(254, Y), Before.Pixel(254, Y));
  }
  // Walking the destination from column 358 leftwards, the source column
  // grows by 0 or 1 per step (104 steps over 102 columns).
  int32_t Previous = 358;
  for (int32_t X = 358; X >= 255; --X) {
    const int32_t Column = static_cast<int32_t>(Dst.Pixel(X, 100) - kPictureBase) - 100 * 1024;
    EXPECT_TRUE(Column >= Previous && Column <= Previous + 1) << "column " << X << " shows " << Column;
    Previous = Column;
  }
  EXPECT_EQ(Previous, 459);
}

}  // namespace
}  // namespace kinora
