// The plain copies: CopyAll and CopyThroughRegion.

#include "graphics/Draw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PixelFixtures.h"

namespace kinora {
namespace {

using test::FirstDifference;
using test::kPictureBase;
using test::kScreenBase;
using test::NumberedBitmap;

// The shapes differ so that the source crosses the right edge, the bottom edge or neither; pixels
// outside the min(width) x min(height) overlap must keep the destination's old values.
TEST(CopyAllTest, CopiesEveryPixelOfTheCommonSize) {
  struct TCase {
    int32_t SrcW, SrcH, DstW, DstH;
  };
  const TCase Cases[] = {
      {5, 4, 5, 4},  // the restore: same size
      {7, 3, 5, 4},  // wider, shorter source
      {3, 5, 6, 2},  // narrower, taller source
      {1, 1, 4, 4},
  };
  for (const TCase& C : Cases) {
    const TBitmap Src = NumberedBitmap(C.SrcW, C.SrcH, kPictureBase);
    TBitmap Dst = NumberedBitmap(C.DstW, C.DstH, kScreenBase);
    const TBitmap Before = Dst;
    CopyAll(Src, Dst);
    for (int32_t Y = 0; Y < C.DstH; ++Y)
      for (int32_t X = 0; X < C.DstW; ++X) {
        const bool Inside = X < C.SrcW && Y < C.SrcH;
        EXPECT_EQ(Dst.Pixel(X, Y), Inside ? Src.Pixel(X, Y) : Before.Pixel(X, Y))
            << C.SrcW << "x" << C.SrcH << " -> " << C.DstW << "x" << C.DstH << " at " << X << "," << Y;
      }
  }
  // An empty source has no common area with the destination, so the destination stays exactly as
  // built.
  TBitmap Empty;
  TBitmap Dst = NumberedBitmap(2, 2, kScreenBase);
  CopyAll(Empty, Dst);
  EXPECT_EQ(Dst, NumberedBitmap(2, 2, kScreenBase));
}

// A region drawn as rows of '#' (inside) and '.' (outside).
TRegion RegionFromMask(const std::vector<std::string>& Rows) {
  // Each mask row becomes a band one pixel high with a one-pixel span for each '#', so any pattern
  // of single pixels can be written as a region.
  TRegionBuilder Builder;
  for (size_t Y = 0; Y < Rows.size(); ++Y) {
    Builder.BeginBand(static_cast<int32_t>(Y), static_cast<int32_t>(Y) + 1);
    for (size_t X = 0; X < Rows[Y].size(); ++X)
      if (Rows[Y][X] == '#') Builder.AddSpan(static_cast<int32_t>(X), static_cast<int32_t>(X) + 1);
  }
  return Builder.Finish();
}

// Every pixel of Dst is Src's where Mask has '#' and Before's elsewhere.
void ExpectCopiedThrough(const TBitmap& Src, const TBitmap& Before, const TBitmap& Dst,
                         const std::vector<std::string>& Mask, const std::string& Name) {
  for (int32_t Y = 0; Y < Dst.Height(); ++Y)
    for (int32_t X = 0; X < Dst.Width(); ++X) {
      // Mask must have at least Dst.Height() rows of Dst.Width() characters, because it is indexed
      // with operator[] and no bounds check.
      const bool Inside = Mask[static_cast<size_t>(Y)][static_cast<size_t>(X)] == '#';
      EXPECT_EQ(Dst.Pixel(X, Y), Inside ? Src.Pixel(X, Y) : Before.Pixel(X, Y)) << Name << " at " << X << "," << Y;
    }
}

TEST(CopyThroughRegionTest, CopiesExactlyThePixelsOfTheRegionInsideBothBitmaps) {
  // Bands are given with spans reaching outside the 9x7 bitmaps on every
  // side; the mask is what must be copied.
  auto Build = [](auto Fill) {
    TRegionBuilder B;
    Fill(B);
    return B.Finish();
  };
  struct TCase {
    std::string Name;
    TRegion Region;
    std::vector<std::string> Mask;
  };
  const TCase Cases[] = {
      {"bands clipped on all sides",
       Build([](TRegionBuilder& B) {
         // The band from -3 to 0 ends where row 0 begins, so row 0 of the mask stays empty.
         B.BeginBand(-3, 0);  // above
         B.AddSpan(0, 9);
         // Rows 1 and 2 get columns 0 to 1 and 4 to 6, since a span stops before its second value.
         B.BeginBand(1, 3);
         B.AddSpan(0, 2);
         B.AddSpan(4, 7);
         B.BeginBand(3, 4);
         // The span from -5 to 20 is cut to the bitmap's 9 columns and fills row 3.
         B.AddSpan(-5, 20);
         B.BeginBand(5, 9);  // below the bottom from row 7
         B.AddSpan(-4, -1);  // left of the bitmap
         // Only column 8 of the span from 8 to 12 lies inside, and the band reaches just rows 5
         // and 6, so the mask's last column gets two '#'.
         B.AddSpan(8, 12);
         B.AddSpan(15, 20);  // right of the bitmap
       }),
       {".........", "##..###..", "##..###..", "#########", ".........", "........#", "........#"}},
      {"one rectangle",
       TRegion::FromRect({2, 1, 5, 3}),
       {".........", "..###....", "..###....", ".........", ".........", ".........", "........."}},
      {"rectangle larger than the bitmap",
       TRegion::FromRect({-10, -10, 100, 100}),
       {"#########", "#########", "#########", "#########", "#########", "#########", "#########"}},
      {"rectangle outside",
       TRegion::FromRect({9, 0, 20, 7}),
       {".........", ".........", ".........", ".........", ".........", ".........", "........."}},
      {"empty region",
       TRegion(),
       {".........", ".........", ".........", ".........", ".........", ".........", "........."}},
      {"single pixels",
       RegionFromMask({"#.......#", ".........", "....#....", ".........", ".........", ".........", "#.#.#.#.#"}),
       {"#.......#", ".........", "....#....", ".........", ".........", ".........", "#.#.#.#.#"}},
  };
  // All cases share one source; each case gets a fresh destination, so an earlier copy cannot leak
  // into the next check.
  const TBitmap Src = NumberedBitmap(9, 7, kPictureBase);
  for (const TCase& C : Cases) {
    TBitmap Dst = NumberedBitmap(9, 7, kScreenBase);
    const TBitmap Before = Dst;
    CopyThroughRegion(Src, Dst, C.Region);
    ExpectCopiedThrough(Src, Before, Dst, C.Mask, C.Name);
  }
}

TEST(CopyThroughRegionTest, ClipsToTheSmallerOfTheTwoBitmaps) {
  // The region covers the whole larger bitmap, so only the bitmap sizes limit the copy.
  const TRegion All = TRegion::FromRect({0, 0, 9, 7});
  {
    const TBitmap Src = NumberedBitmap(6, 4, kPictureBase);  // smaller source
    TBitmap Dst = NumberedBitmap(9, 7, kScreenBase);
    const TBitmap Before = Dst;
    // With a 6 x 4 source, pixels at X >= 6 or Y >= 4 keep the screen's values.
    CopyThroughRegion(Src, Dst, All);
    for (int32_t Y = 0; Y < 7; ++Y)
      for (int32_t X = 0; X < 9; ++X)
        EXPECT_EQ(Dst.Pixel(X, Y), X < 6 && Y < 4 ? Src.Pixel(X, Y) : Before.Pixel(X, Y)) << X << "," << Y;
  }
  {
    const TBitmap Src = NumberedBitmap(9, 7, kPictureBase);  // smaller destination
    TBitmap Dst = NumberedBitmap(4, 3, kScreenBase);
    // Dst is only 4 x 3, so the 9 x 7 region must not write beyond it, and every one of its pixels
    // comes from Src.
    CopyThroughRegion(Src, Dst, All);
    for (int32_t Y = 0; Y < 3; ++Y)
      for (int32_t X = 0; X < 4; ++X) EXPECT_EQ(Dst.Pixel(X, Y), Src.Pixel(X, Y)) << X << "," << Y;
  }
}

TEST(CopyThroughRegionTest, SpansOfEveryLength) {
  // Row L holds one span of L pixels starting at column L mod 3, so short,
  // odd and vector-sized spans all meet both ends.
  const int32_t W = 48, H = 41;
  TRegionBuilder Builder;
  // Row 0 gets no band and stays untouched; the longest span, L = 40, covers columns 1 to 40,
  // inside the 48-pixel width.
  for (int32_t L = 1; L < H; ++L) {
    Builder.BeginBand(L, L + 1);
    Builder.AddSpan(L % 3, L % 3 + L);
  }
  const TRegion Region = Builder.Finish();
  const TBitmap Src = NumberedBitmap(W, H, kPictureBase);
  TBitmap Dst = NumberedBitmap(W, H, kScreenBase);
  const TBitmap Before = Dst;
  CopyThroughRegion(Src, Dst, Region);
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W; ++X) {
      // Y >= 1 leaves out the band-less row 0; for Y = 5 the span covers columns 2 to 6.
      const bool Inside = Y >= 1 && X >= Y % 3 && X < Y % 3 + Y;
      EXPECT_EQ(Dst.Pixel(X, Y), Inside ? Src.Pixel(X, Y) : Before.Pixel(X, Y)) << X << "," << Y;
    }
}

TEST(CopyThroughRegionTest, ManyNarrowSpansOnAFullFrame) {
  // The shape of a strip transition: bands 5 rows high, 20 spans each.
  const int32_t W = 1920, H = 1080;
  TRegionBuilder Builder;
  // 1080 / 5 gives 216 bands; spans are 48 wide and start every 96 columns, shifted by 0 to 39
  // pixels, so the last span of a row, K = 19 with shift 39, ends at column 1910.
  for (int32_t Top = 0; Top < H; Top += 5) {
    Builder.BeginBand(Top, Top + 5);
    const int32_t Shift = (Top / 5) % 40;
    for (int32_t K = 0; K < 20; ++K) Builder.AddSpan(K * 96 + Shift, K * 96 + Shift + 48);
  }
  const TRegion Region = Builder.Finish();
  const TBitmap Src = NumberedBitmap(W, H, 0);
  TBitmap Dst(W, H);
  // 0xFFFFFF is above every value NumberedBitmap(1920, 1080, 0) holds, at most 2,073,599, so any
  // pixel written by the copy differs from it.
  Dst.Fill(0xFFFFFF);
  CopyThroughRegion(Src, Dst, Region);
  for (int32_t Y = 0; Y < H; ++Y) {
    const int32_t Shift = (Y / 5) % 40;
    for (int32_t X = 0; X < W; ++X) {
      // X - Shift >= 0 drops the columns left of the first shifted span, and a remainder modulo 96
      // below 48 marks the copied half of each period.
      const bool Inside = (X - Shift) >= 0 && (X - Shift) % 96 < 48;
      // ASSERT stops at the first wrong pixel instead of reporting up to two million failures.
      ASSERT_EQ(Dst.Pixel(X, Y), Inside ? Src.Pixel(X, Y) : 0xFFFFFFu) << X << "," << Y;
    }
  }
}

}  // namespace
}  // namespace kinora
