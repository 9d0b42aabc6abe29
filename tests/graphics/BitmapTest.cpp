/*
 * Checks TBitmap's contract: sizes it refuses with std::bad_alloc while keeping its old state, the
 * largest size it takes, 64-byte aligned rows that never overlap, reuse of memory when SetSize
 * shrinks or reshapes, empty sizes, deep copies, moves that leave a reusable empty source, and
 * equality over the 24 colour bits only. Most cases start from NumberedBitmap, where each pixel
 * holds its own number, so a pixel written in the wrong place or lost in a copy changes the
 * comparison.
 */
#include "graphics/Bitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <utility>

#include "PixelFixtures.h"

namespace kinora {
namespace {

using test::NumberedBitmap;

TEST(BitmapTest, RejectsSizesThatCannotBeHeldAndKeepsItsState) {
  struct TCase {
    int32_t Width;
    int32_t Height;
  };
  // {20001, 20000} is 400,020,000 pixels, just past the 20000 x 20000 accepted below; {INT32_MAX,
  // INT32_MAX} overflows any 32-bit product, and a negative side is refused whatever the other
  // side is.
  const TCase Cases[] = {
      {-1, 10}, {10, -1}, {-5, -5}, {INT32_MAX, INT32_MAX}, {20001, 20000}, {INT32_MIN, 1},
  };
  for (const TCase& C : Cases) {
    TBitmap B = NumberedBitmap(3, 2, 1);
    EXPECT_THROW(B.SetSize(C.Width, C.Height), std::bad_alloc) << C.Width << " x " << C.Height;
    // Comparing with a freshly built 3 x 2 bitmap shows that both the size and the pixels survived
    // the throwing SetSize.
    EXPECT_EQ(B, NumberedBitmap(3, 2, 1)) << "a failed SetSize must leave the bitmap as it was";
  }
  // The constructor refuses a bad size with the same exception as SetSize.
  EXPECT_THROW(TBitmap(-1, 1), std::bad_alloc);
}

TEST(BitmapTest, AcceptsTheLargestAllowedSizeWithoutTouchingIt) {
  // Exactly kMaxPixels: allocated but never written, so the pages stay untouched.
  TBitmap B;
  EXPECT_NO_THROW(B.SetSize(20000, 20000));
  EXPECT_EQ(B.Width(), 20000);
  EXPECT_EQ(B.Height(), 20000);
}

TEST(BitmapTest, RowsAreAlignedAndDisjoint) {
  const int32_t Sizes[][2] = {{1, 1}, {5, 4}, {7, 3}, {17, 5}, {1920, 2}};
  for (const auto& S : Sizes) {
    TBitmap B = NumberedBitmap(S[0], S[1], 1);
    // Only the address of row 0 is checked for 64-byte alignment; Stride may be larger than Width
    // but never smaller.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(B.Scanline(0)) % 64, 0u) << S[0] << " x " << S[1];
    EXPECT_GE(B.Stride(), static_cast<size_t>(B.Width()));
    // Every pixel still holds its own number: no row overlaps another.
    for (int32_t Y = 0; Y < S[1]; ++Y)
      for (int32_t X = 0; X < S[0]; ++X) ASSERT_EQ(B.Pixel(X, Y), TPixel(1 + Y * S[0] + X));
  }
}

TEST(BitmapTest, SetSizeKeepsTheMemoryWhenTheNewSizeFits) {
  TBitmap B(64, 48);
  const TPixel* Memory = B.Scanline(0);
  // Each size fits the 64 x 48 = 3072 pixels allocated first, including 3072 x 1 and the
  // transposed 48 x 64; for 0 x 0 only the size is checked, since Scanline of an empty bitmap is
  // not compared.
  const int32_t Fits[][2] = {{64, 48}, {48, 64}, {10, 10}, {3072, 1}, {0, 0}, {64, 48}};
  for (const auto& S : Fits) {
    B.SetSize(S[0], S[1]);
    EXPECT_EQ(B.Width(), S[0]);
    EXPECT_EQ(B.Height(), S[1]);
    if (!B.Empty()) {
      EXPECT_EQ(B.Scanline(0), Memory) << S[0] << " x " << S[1];
    }
  }
  B.SetSize(64, 49);  // one row more than ever held
  EXPECT_EQ(B.Height(), 49);
  // Filling and reading back the last pixel of the added row shows that the grown bitmap is
  // writable to its end.
  B.Fill(7);
  EXPECT_EQ(B.Pixel(63, 48), 7u);
}

TEST(BitmapTest, EmptySizes) {
  const int32_t Sizes[][2] = {{0, 0}, {0, 5}, {5, 0}};
  for (const auto& S : Sizes) {
    TBitmap B(S[0], S[1]);
    EXPECT_TRUE(B.Empty());
    // Bounds keeps both sides as given, so 0 x 5 gives {0, 0, 0, 5} even though Empty is true.
    EXPECT_EQ(B.Bounds(), (TRect{0, 0, S[0], S[1]}));
    TBitmap Copy(B);
    EXPECT_EQ(Copy, B);
    B.Fill(3);  // nothing to fill, must not crash
  }
  EXPECT_TRUE(TBitmap().Empty());
  EXPECT_FALSE(TBitmap(1, 1).Empty());
}

TEST(BitmapTest, FillSetsEveryVisiblePixel) {
  TBitmap B = NumberedBitmap(7, 3, 1);
  B.Fill(0x123456);
  for (int32_t Y = 0; Y < 3; ++Y)
    for (int32_t X = 0; X < 7; ++X) EXPECT_EQ(B.Pixel(X, Y), 0x123456u) << X << "," << Y;
}

TEST(BitmapTest, CopiesOwnTheirPixels) {
  const TBitmap Original = NumberedBitmap(5, 4, 100);
  TBitmap Copy(Original);
  ASSERT_EQ(Copy, Original);
  // Different row-0 addresses show a deep copy; writing the copy's last pixel then leaves the
  // original's 100 + 3 * 5 + 4 = 119.
  EXPECT_NE(Copy.Scanline(0), Original.Scanline(0));
  Copy.SetPixel(4, 3, 0);
  EXPECT_EQ(Original.Pixel(4, 3), TPixel(100 + 3 * 5 + 4));

  TBitmap Assigned = NumberedBitmap(2, 9, 7);  // different shape before the assignment
  Assigned = Original;
  EXPECT_EQ(Assigned, Original);
  Assigned.SetPixel(0, 0, 0);
  EXPECT_EQ(Original.Pixel(0, 0), 100u);

  // Self-assignment through a reference must keep the pixels: pixel (1, 0) is still 100 + 1.
  TBitmap& Self = Assigned;
  Assigned = Self;
  EXPECT_EQ(Assigned.Pixel(1, 0), 101u);
}

TEST(BitmapTest, MovingLeavesTheSourceEmptyAndUsable) {
  TBitmap Source = NumberedBitmap(5, 4, 1);
  const TPixel* Memory = Source.Scanline(0);
  TBitmap Moved(std::move(Source));
  EXPECT_EQ(Moved.Scanline(0), Memory);
  EXPECT_EQ(Moved, NumberedBitmap(5, 4, 1));
  EXPECT_TRUE(Source.Empty());  // NOLINT(bugprone-use-after-move): the moved-from state is the contract
  EXPECT_EQ(Source.Width(), 0);
  // A moved-from bitmap takes a new size and works like a fresh one.
  Source.SetSize(3, 3);
  Source.Fill(9);
  EXPECT_EQ(Source.Pixel(2, 2), 9u);

  TBitmap Target = NumberedBitmap(2, 2, 50);
  Target = std::move(Moved);
  EXPECT_EQ(Target, NumberedBitmap(5, 4, 1));
  EXPECT_TRUE(Moved.Empty());  // NOLINT(bugprone-use-after-move)
  Moved.SetSize(4, 1);
  Moved.Fill(1);
  EXPECT_EQ(Moved.Pixel(3, 0), 1u);
}

TEST(BitmapTest, EqualityComparesSizeAndTheColourBytesOfEveryPixel) {
  const TBitmap Base = NumberedBitmap(5, 4, 1);
  EXPECT_EQ(Base, NumberedBitmap(5, 4, 1));
  // 5 x 4 and 4 x 5 both hold 20 pixels, so equality must compare width and height, not only the
  // pixel count.
  EXPECT_NE(Base, NumberedBitmap(4, 5, 1)) << "same pixel count, other shape";
  EXPECT_NE(Base, NumberedBitmap(5, 3, 1));
  // A change in any colour bit of any single pixel is seen; the X byte is not.
  for (int32_t Y = 0; Y < 4; ++Y) {
    for (int32_t X = 0; X < 5; ++X) {
      // Bits 0, 8 and 23 are the lowest bit of blue, the lowest bit of green and the top bit of
      // red, the two ends of the 24 colour bits.
      for (TPixel Bit : {TPixel{1}, TPixel{1} << 8, TPixel{1} << 23}) {
        TBitmap Other = Base;
        Other.SetPixel(X, Y, Other.Pixel(X, Y) ^ Bit);
        EXPECT_NE(Base, Other) << X << "," << Y << " bit " << Bit;
      }
      TBitmap Padded = Base;
      // Setting the whole top byte changes no comparison, because only the low 24 bits count.
      Padded.SetPixel(X, Y, Padded.Pixel(X, Y) | 0xFF000000u);
      EXPECT_EQ(Base, Padded) << X << "," << Y;
    }
  }
}

TEST(BitmapTest, RGBPixelPacksRedGreenBlue) {
  // Red lands in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the top byte is left zero.
  EXPECT_EQ(RGBPixel(0x12, 0x34, 0x56), 0x00123456u);
  EXPECT_EQ(RGBPixel(255, 0, 0), 0x00FF0000u);
  EXPECT_EQ(RGBPixel(0, 0, 255), 0x000000FFu);
}

}  // namespace
}  // namespace kinora
