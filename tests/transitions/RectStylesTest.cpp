#include "transitions/RectStyles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kinora {
namespace {

// Frames are compared as text, so a failure shows every rectangle at once.
std::string Describe(const TRect& R) {
  return "(" + std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
         std::to_string(R.Bottom) + ")";
}

std::string Describe(const TRectCopy& C) {
  const char* Arrow =
      C.MirrorX ? (C.MirrorY ? " <-mirror-xy- " : " <-mirror-x- ") : (C.MirrorY ? " <-mirror-y- " : " <- ");
  return Describe(C.Dest) + Arrow + Describe(C.Src);
}

std::string Describe(const TRectFrame& F) {
  std::string Text = "extras " + std::to_string(F.ExtraCount) + ":";
  for (int I = 0; I < F.ExtraCount && I < 3; ++I) Text += " " + Describe(F.Extra[I]) + ";";
  return Text + " final " + Describe(TRectCopy{F.Dest, F.Src});
}

TRectFrame Compute(int Style, const TFrameGeometry& G) {
  TRectFrame Frame;
  ComputeRectStyle(Style, G, Frame);
  return Frame;
}

TFrameGeometry Picture1024(int32_t P) { return TFrameGeometry::Make(1024, 768, P, 4); }

// A geometry with freely chosen extents, for sizes and extents Make would not give.
TFrameGeometry Extents(int32_t W, int32_t H, int32_t X, int32_t Y) { return TFrameGeometry{W, H, 0, 4, X, Y, 0}; }

TRectCopy Same(const TRect& R) { return {R, R}; }
TRectCopy Copy(const TRect& Dest, const TRect& Src) { return {Dest, Src}; }
TRectCopy MirrorX(const TRect& Dest, const TRect& Src) { return {Dest, Src, true, false}; }
TRectCopy MirrorY(const TRect& Dest, const TRect& Src) { return {Dest, Src, false, true}; }

struct TFrameCase {
  const char* Name;
  int Style;
  TFrameGeometry G;
  std::vector<TRectCopy> Extras;
  TRectCopy Final;
};

TRectFrame Expected(const TFrameCase& Case) {
  TRectFrame F;
  F.ExtraCount = static_cast<int>(Case.Extras.size());
  for (size_t I = 0; I < Case.Extras.size() && I < 3; ++I) F.Extra[I] = Case.Extras[I];
  F.Dest = Case.Final.Dest;
  F.Src = Case.Final.Src;
  return F;
}

// Rectangles worked out by hand from the style table for a 1024 x 768
// picture: P 0 gives X = Y = 0; P 10 gives X = 102, Y = 77; P 25 gives
// X = 256, Y = 192 (fold F = 102, G = 76, smear S = 51, T = 38); P 50 gives
// X = 512, Y = 384; P 90 gives X = 922, Y = 692. The last group uses a
// 101 x 61 picture with X = 50, Y = 30, where the odd halves show whether
// ÷ truncates toward zero.
const std::vector<TFrameCase>& WorkedFrames() {
  // clang-format off
  static const std::vector<TFrameCase> Cases = {
      {"fold left P25", 14, Picture1024(25), {MirrorX({256, 0, 358, 768}, {358, 0, 460, 768})}, Same({0, 0, 256, 768})},
      {"fold left P10 (half the uncovered part)", 14, Picture1024(10),
       {MirrorX({102, 0, 153, 768}, {153, 0, 204, 768})}, Same({0, 0, 102, 768})},
      {"fold left P90 (half the hidden part)", 14, Picture1024(90),
       {MirrorX({922, 0, 973, 768}, {973, 0, 1024, 768})}, Same({0, 0, 922, 768})},
      {"fold right P25", 15, Picture1024(25), {MirrorX({666, 0, 768, 768}, {564, 0, 666, 768})},
       Same({768, 0, 1024, 768})},
      {"fold top P25", 31, Picture1024(25), {MirrorY({0, 192, 1024, 268}, {0, 268, 1024, 344})},
       Same({0, 0, 1024, 192})},
      {"fold top P10", 31, Picture1024(10), {MirrorY({0, 77, 1024, 115}, {0, 115, 1024, 153})},
       Same({0, 0, 1024, 77})},
      {"fold top P90", 31, Picture1024(90), {MirrorY({0, 692, 1024, 730}, {0, 730, 1024, 768})},
       Same({0, 0, 1024, 692})},
      {"fold bottom P25", 32, Picture1024(25), {MirrorY({0, 500, 1024, 576}, {0, 424, 1024, 500})},
       Same({0, 576, 1024, 768})},
      {"smear left P25", 16, Picture1024(25), {Same({0, 0, 256, 768})}, Copy({256, 0, 1024, 768}, {256, 0, 307, 768})},
      {"smear right P25", 17, Picture1024(25), {Same({768, 0, 1024, 768})}, Copy({0, 0, 768, 768}, {717, 0, 768, 768})},
      {"smear top P25", 33, Picture1024(25), {Same({0, 0, 1024, 192})}, Copy({0, 192, 1024, 768}, {0, 192, 1024, 230})},
      {"smear bottom P25", 34, Picture1024(25), {Same({0, 576, 1024, 768})},
       Copy({0, 0, 1024, 576}, {0, 538, 1024, 576})},
      {"two-sided wipe P0", 12, Picture1024(0), {Same({0, 0, 1, 768})}, Same({1023, 0, 1024, 768})},
      {"two-sided wipe vertical P0", 29, Picture1024(0), {Same({0, 0, 1024, 1})}, Same({0, 767, 1024, 768})},
      {"two-sided wipe vertical P25", 29, Picture1024(25), {Same({0, 0, 1024, 97})}, Same({0, 671, 1024, 768})},
      {"two-sided squeeze P10", 13, Picture1024(10), {Copy({0, 0, 52, 768}, {0, 0, 513, 768})},
       Copy({972, 0, 1024, 768}, {512, 0, 1024, 768})},
      {"two-sided squeeze vertical P25", 30, Picture1024(25), {Copy({0, 0, 1024, 97}, {0, 0, 1024, 385})},
       Copy({0, 671, 1024, 768}, {0, 384, 1024, 768})},
      {"zoom centre horizontal P25", 9, Picture1024(25), {}, Copy({-768, 0, 1792, 768}, {384, 0, 640, 768})},
      {"slide from the bottom P25", 20, Picture1024(25), {}, Copy({0, 576, 1024, 1344}, {0, 0, 1024, 768})},
      {"zoom centre vertical P25", 26, Picture1024(25), {}, Copy({0, -576, 1024, 1344}, {0, 288, 1024, 480})},
      {"slide from the bottom-right P25", 39, Picture1024(25), {}, Copy({768, 576, 1792, 1344}, {0, 0, 1024, 768})},
      {"wipe from the bottom-right P25", 45, Picture1024(25), {}, Same({768, 576, 1024, 768})},
      {"zoom top-left P25", 47, Picture1024(25), {}, Copy({0, 0, 1792, 1344}, {0, 0, 256, 192})},
      {"zoom bottom-left P25", 48, Picture1024(25), {}, Copy({0, -576, 1792, 768}, {0, 576, 256, 768})},
      {"zoom top-right P25", 50, Picture1024(25), {}, Copy({-768, 0, 1024, 1344}, {768, 0, 1024, 192})},
      {"zoom centre P25 (ten times)", 51, Picture1024(25), {}, Copy({-768, -576, 1792, 1344}, {384, 288, 640, 480})},
      {"zoom centre P50 (four times)", 51, Picture1024(50), {}, Copy({-512, -384, 1536, 1152}, {256, 192, 768, 576})},
      {"squeeze centre P25", 52, Picture1024(25), {}, Copy({384, 288, 640, 480}, {0, 0, 1024, 768})},
      {"closing frame P25", 54, Picture1024(25),
       {Same({0, 0, 1024, 96}), Same({0, 672, 1024, 768}), Same({0, 0, 128, 768})}, Same({896, 0, 1024, 768})},
      {"corners in place P0", 55, Picture1024(0),
       {Same({0, 0, 1, 1}), Same({0, 767, 1, 768}), Same({1023, 767, 1024, 768})}, Same({1023, 0, 1024, 1})},
      {"corners in place P25", 55, Picture1024(25),
       {Same({0, 0, 129, 97}), Same({0, 671, 129, 768}), Same({895, 671, 1024, 768})}, Same({895, 0, 1024, 97})},
      {"squeezed quarters P25", 56, Picture1024(25),
       {Copy({0, 0, 129, 97}, {0, 0, 513, 385}), Copy({0, 672, 129, 768}, {0, 385, 513, 768}),
        Copy({896, 672, 1024, 768}, {513, 385, 1024, 768})},
       Copy({896, 0, 1024, 97}, {513, 0, 1024, 385})},
      {"sliding quarters P25", 57, Picture1024(25),
       {Copy({-384, 0, 129, 385}, {0, 0, 513, 385}), Copy({511, -288, 1024, 97}, {511, 0, 1024, 385}),
        Copy({896, 383, 1408, 768}, {513, 383, 1024, 768})},
       Copy({0, 672, 513, 1056}, {0, 385, 513, 768})},
      {"sliding quarters P50", 57, Picture1024(50),
       {Copy({-256, 0, 257, 385}, {0, 0, 513, 385}), Copy({511, -192, 1024, 193}, {511, 0, 1024, 385}),
        Copy({768, 383, 1280, 768}, {513, 383, 1024, 768})},
       Copy({0, 576, 513, 960}, {0, 385, 513, 768})},
      {"odd sliding quarters", 57, Extents(101, 61, 50, 30),
       {Copy({-25, 0, 26, 31}, {0, 0, 51, 31}), Copy({49, -15, 101, 16}, {49, 0, 101, 31}),
        Copy({76, 29, 126, 61}, {51, 29, 101, 61})},
       Copy({0, 46, 51, 76}, {0, 31, 51, 61})},
      {"odd squeezed quarters", 56, Extents(101, 61, 50, 30),
       {Copy({0, 0, 26, 16}, {0, 0, 51, 31}), Copy({0, 46, 26, 61}, {0, 31, 51, 61}),
        Copy({76, 46, 101, 61}, {51, 31, 101, 61})},
       Copy({76, 0, 101, 16}, {51, 0, 101, 31})},
      {"odd zoom centre horizontal", 9, Extents(101, 61, 50, 30), {}, Copy({-51, 0, 152, 61}, {25, 0, 75, 61})},
      {"odd box wipe", 53, Extents(101, 61, 50, 30), {}, Same({25, 15, 75, 45})},
      {"odd two-sided squeeze", 13, Extents(101, 61, 50, 30), {Copy({0, 0, 26, 61}, {0, 0, 51, 61})},
       Copy({75, 0, 101, 61}, {50, 0, 101, 61})},
      {"odd two-sided squeeze vertical", 30, Extents(101, 61, 50, 30), {Copy({0, 0, 101, 16}, {0, 0, 101, 31})},
       Copy({0, 45, 101, 61}, {0, 30, 101, 61})},
  };
  // clang-format on
  return Cases;
}

TEST(RectStylesTest, WorkedFramesMatchHandComputedRectangles) {
  for (const TFrameCase& Case : WorkedFrames()) {
    SCOPED_TRACE(std::string(Case.Name) + ", style " + std::to_string(Case.Style));
    EXPECT_EQ(Describe(Compute(Case.Style, Case.G)), Describe(Expected(Case)));
  }
}

// The fold is half the uncovered part while that is under a fifth of the
// side, half the hidden part once that is under a fifth, a tenth otherwise.
// The folded strip starts at the uncovered edge and mirrors the strip of the
// same size just beyond it.
TEST(RectStylesTest, FoldSizeFollowsTheThreeRanges) {
  struct TCase {
    int32_t Extent;
    int32_t Fold;
  };
  // W = 1000: W ÷ 5 = 200, W ÷ 10 = 100. H = 500: H ÷ 5 = 100, H ÷ 10 = 50.
  const TCase Widths[] = {{0, 0},     {1, 0},    {3, 1},   {199, 99}, {200, 100}, {500, 100},
                          {800, 100}, {801, 99}, {998, 1}, {999, 0},  {1000, 0}};
  const TCase Heights[] = {{0, 0}, {5, 2}, {99, 49}, {100, 50}, {400, 50}, {401, 49}, {497, 1}, {500, 0}};
  for (const TCase& C : Widths) {
    SCOPED_TRACE("X = " + std::to_string(C.Extent));
    const TRectFrame F = Compute(14, Extents(1000, 500, C.Extent, 250));
    ASSERT_EQ(F.ExtraCount, 1);
    const TRectCopy& Fold = F.Extra[0];
    EXPECT_TRUE(Fold.MirrorX);
    EXPECT_FALSE(Fold.MirrorY);
    EXPECT_EQ(Fold.Dest.Left, C.Extent);
    EXPECT_EQ(Fold.Dest.Width(), C.Fold);
    EXPECT_EQ(Fold.Src.Left, Fold.Dest.Right);
    EXPECT_EQ(Fold.Src.Width(), C.Fold);
    EXPECT_EQ(Fold.Dest.Height(), 500);
  }
  for (const TCase& C : Heights) {
    SCOPED_TRACE("Y = " + std::to_string(C.Extent));
    const TRectFrame F = Compute(31, Extents(1000, 500, 500, C.Extent));
    ASSERT_EQ(F.ExtraCount, 1);
    const TRectCopy& Fold = F.Extra[0];
    EXPECT_FALSE(Fold.MirrorX);
    EXPECT_TRUE(Fold.MirrorY);
    EXPECT_EQ(Fold.Dest.Top, C.Extent);
    EXPECT_EQ(Fold.Dest.Height(), C.Fold);
    EXPECT_EQ(Fold.Src.Top, Fold.Dest.Bottom);
    EXPECT_EQ(Fold.Src.Height(), C.Fold);
    EXPECT_EQ(Fold.Dest.Width(), 1000);
  }
}

// --- Properties over every style -------------------------------------------

struct TSize {
  int32_t W;
  int32_t H;
};

// Landscape, portrait, odd, square and degenerate pictures.
constexpr TSize kSizes[] = {{1024, 768}, {64, 48}, {48, 64}, {41, 31}, {31, 41}, {50, 50}, {3, 2}, {1, 1}};

std::vector<TRectCopy> AllCopies(const TRectFrame& F) {
  std::vector<TRectCopy> Copies(F.Extra.begin(), F.Extra.begin() + F.ExtraCount);
  Copies.push_back({F.Dest, F.Src});
  return Copies;
}

bool IsSmear(int Style) { return Style == 16 || Style == 17 || Style == 33 || Style == 34; }

bool Contains(const TRect& Outer, const TRect& Inner) {
  return Inner.Left >= Outer.Left && Inner.Top >= Outer.Top && Inner.Right <= Outer.Right &&
         Inner.Bottom <= Outer.Bottom;
}

TEST(RectStylesTest, RectanglesNeverTurnInsideOut) {
  for (const TSize Size : kSizes) {
    for (int32_t P = 0; P <= 100; ++P) {
      const TFrameGeometry G = TFrameGeometry::Make(Size.W, Size.H, P, 4);
      for (int Style = kFirstRectStyle; Style <= kLastRectStyle; ++Style) {
        const TRectFrame F = Compute(Style, G);
        ASSERT_GE(F.ExtraCount, 0);
        ASSERT_LE(F.ExtraCount, 3);
        for (const TRectCopy& C : AllCopies(F)) {
          SCOPED_TRACE(std::to_string(Size.W) + "x" + std::to_string(Size.H) + " P " + std::to_string(P) + " style " +
                       std::to_string(Style) + ": " + Describe(C));
          EXPECT_GE(C.Dest.Width(), 0);
          EXPECT_GE(C.Dest.Height(), 0);
          EXPECT_GE(C.Src.Width(), 0);
          EXPECT_GE(C.Src.Height(), 0);
        }
      }
    }
  }
}

// Only the smear styles read beyond the picture, and only once the hidden
// part is narrower than the smear strip.
TEST(RectStylesTest, SourcesStayInsideThePicture) {
  for (const TSize Size : kSizes) {
    if (Size.W < 2 || Size.H < 2) continue;  // style 57 reads from W ÷ 2 - 1
    const TRect Full{0, 0, Size.W, Size.H};
    for (int32_t P = 0; P <= 100; ++P) {
      const TFrameGeometry G = TFrameGeometry::Make(Size.W, Size.H, P, 4);
      const bool SmearFits = G.X <= G.W - G.W / 20 && G.Y <= G.H - G.H / 20;
      for (int Style = kFirstRectStyle; Style <= kLastRectStyle; ++Style) {
        if (IsSmear(Style) && !SmearFits) continue;
        for (const TRectCopy& C : AllCopies(Compute(Style, G))) {
          SCOPED_TRACE(std::to_string(Size.W) + "x" + std::to_string(Size.H) + " P " + std::to_string(P) + " style " +
                       std::to_string(Style) + ": " + Describe(C));
          EXPECT_TRUE(Contains(Full, C.Src));
        }
      }
    }
  }
}

// Pixels of the picture reached by any destination of the frame.
int CoveredPixels(const TRectFrame& F, int32_t W, int32_t H) {
  std::vector<char> Covered(static_cast<size_t>(W) * H, 0);
  for (const TRectCopy& C : AllCopies(F)) {
    const TRect R = C.Dest.Intersected({0, 0, W, H});
    for (int32_t Y = R.Top; Y < R.Bottom; ++Y)
      for (int32_t X = R.Left; X < R.Right; ++X) Covered[static_cast<size_t>(Y) * W + X] = 1;
  }
  int Count = 0;
  for (char C : Covered) Count += C;
  return Count;
}

// The new picture only ever gains ground, and the last frame's rectangles
// reach all of it. The one exception is the closing frame (54) on a picture
// with odd sides: its bands are W ÷ 2 and H ÷ 2 wide, so the centre pixel is
// left out; the last frame draws the whole picture anyway.
TEST(RectStylesTest, CoveredAreaGrowsToTheWholePicture) {
  constexpr TSize Sizes[] = {{64, 48}, {48, 64}, {41, 31}, {1, 1}};
  for (const TSize Size : Sizes) {
    for (int Style = kFirstRectStyle; Style <= kLastRectStyle; ++Style) {
      SCOPED_TRACE(std::to_string(Size.W) + "x" + std::to_string(Size.H) + " style " + std::to_string(Style));
      int Previous = 0;
      for (int32_t P = 0; P <= 100; ++P) {
        const int Covered = CoveredPixels(Compute(Style, TFrameGeometry::Make(Size.W, Size.H, P, 4)), Size.W, Size.H);
        EXPECT_GE(Covered, Previous) << "P " << P;
        Previous = Covered;
      }
      const bool CentreLeftOut = Style == 54 && Size.W % 2 == 1 && Size.H % 2 == 1;
      EXPECT_EQ(Previous, Size.W * Size.H - (CentreLeftOut ? 1 : 0));
    }
  }
}

// At the end the wipes, squeezes, slides and zooms all copy the whole
// picture onto itself.
TEST(RectStylesTest, SingleCopyStylesEndAsTheWholePicture) {
  for (const TSize Size : kSizes) {
    const TRect Full{0, 0, Size.W, Size.H};
    const TFrameGeometry G = TFrameGeometry::Make(Size.W, Size.H, 100, 4);
    for (int Style = kFirstRectStyle; Style <= kLastRectStyle; ++Style) {
      const bool SingleCopy = Style <= 11 || (Style >= 18 && Style <= 28) || (Style >= 35 && Style <= 53);
      if (!SingleCopy) continue;
      SCOPED_TRACE(std::to_string(Size.W) + "x" + std::to_string(Size.H) + " style " + std::to_string(Style));
      const TRectFrame F = Compute(Style, G);
      EXPECT_EQ(F.ExtraCount, 0);
      EXPECT_EQ(Describe(F.Dest), Describe(Full));
      EXPECT_EQ(Describe(F.Src), Describe(Full));
    }
  }
}

// Wipes, the in-place halves and corners, and the in-place parts of folds
// and smears never scale: every such copy has Dest == Src at every progress.
TEST(RectStylesTest, InPlaceCopiesAreUnscaled) {
  struct TCase {
    int Style;
    bool ExtrasInPlace;
    bool FinalInPlace;
  };
  // clang-format off
  const TCase Cases[] = {
      {5, false, true},  {6, false, true},  {11, false, true}, {12, true, true},  {14, false, true},
      {15, false, true}, {16, true, false}, {17, true, false}, {22, false, true}, {23, false, true},
      {28, false, true}, {29, true, true},  {31, false, true}, {32, false, true}, {33, true, false},
      {34, true, false}, {43, false, true}, {44, false, true}, {45, false, true}, {46, false, true},
      {53, false, true}, {54, true, true},  {55, true, true},
  };
  // clang-format on
  for (const TSize Size : kSizes) {
    for (int32_t P = 0; P <= 100; P += 3) {
      const TFrameGeometry G = TFrameGeometry::Make(Size.W, Size.H, P, 4);
      for (const TCase& C : Cases) {
        SCOPED_TRACE(std::to_string(Size.W) + "x" + std::to_string(Size.H) + " P " + std::to_string(P) + " style " +
                     std::to_string(C.Style));
        const TRectFrame F = Compute(C.Style, G);
        if (C.ExtrasInPlace) {
          ASSERT_GT(F.ExtraCount, 0);
          for (int I = 0; I < F.ExtraCount; ++I) {
            EXPECT_EQ(Describe(F.Extra[I].Dest), Describe(F.Extra[I].Src));
          }
        }
        if (C.FinalInPlace) {
          EXPECT_EQ(Describe(F.Dest), Describe(F.Src));
        }
      }
    }
  }
}

// Every centred span is X (or Y) wide and sits in the middle, off by at
// most the odd pixel.
TEST(RectStylesTest, CentredSpansAreCentred) {
  struct TCase {
    int Style;
    bool UseSrc;  // the zooms centre their source, the others their destination
    bool Horizontal;
    bool Vertical;
  };
  // clang-format off
  const TCase Cases[] = {{9, true, true, false},   {10, false, true, false}, {11, false, true, false},
                         {26, true, false, true},  {27, false, false, true}, {28, false, false, true},
                         {51, true, true, true},   {52, false, true, true},  {53, false, true, true}};
  // clang-format on
  for (const TSize Size : kSizes) {
    for (int32_t P = 0; P <= 100; ++P) {
      const TFrameGeometry G = TFrameGeometry::Make(Size.W, Size.H, P, 4);
      for (const TCase& C : Cases) {
        SCOPED_TRACE(std::to_string(Size.W) + "x" + std::to_string(Size.H) + " P " + std::to_string(P) + " style " +
                     std::to_string(C.Style));
        const TRectFrame F = Compute(C.Style, G);
        const TRect R = C.UseSrc ? F.Src : F.Dest;
        if (C.Horizontal) {
          EXPECT_EQ(R.Width(), G.X);
          const int32_t Offset = R.Left + R.Right - G.W;  // twice the distance from the middle
          EXPECT_TRUE(Offset == 0 || Offset == -1) << Describe(R);
        } else {
          EXPECT_EQ(Describe(TRect{R.Left, 0, R.Right, 0}), Describe(TRect{0, 0, G.W, 0}));
        }
        if (C.Vertical) {
          EXPECT_EQ(R.Height(), G.Y);
          const int32_t Offset = R.Top + R.Bottom - G.H;
          EXPECT_TRUE(Offset == 0 || Offset == -1) << Describe(R);
        } else {
          EXPECT_EQ(Describe(TRect{0, R.Top, 0, R.Bottom}), Describe(TRect{0, 0, 0, G.H}));
        }
      }
    }
  }
}

// --- Symmetries between styles ---------------------------------------------

TRect Transposed(const TRect& R) { return {R.Top, R.Left, R.Bottom, R.Right}; }

TRectFrame Transposed(const TRectFrame& F) {
  TRectFrame T = F;
  for (int I = 0; I < F.ExtraCount; ++I) {
    T.Extra[I] = {Transposed(F.Extra[I].Dest), Transposed(F.Extra[I].Src), F.Extra[I].MirrorY, F.Extra[I].MirrorX};
  }
  T.Dest = Transposed(F.Dest);
  T.Src = Transposed(F.Src);
  return T;
}

TRect Flipped(const TRect& R, int32_t W, int32_t H, bool FlipX, bool FlipY) {
  TRect Out = R;
  if (FlipX) {
    Out.Left = W - R.Right;
    Out.Right = W - R.Left;
  }
  if (FlipY) {
    Out.Top = H - R.Bottom;
    Out.Bottom = H - R.Top;
  }
  return Out;
}

TRectCopy Flipped(const TRectCopy& C, int32_t W, int32_t H, bool FlipX, bool FlipY) {
  return {Flipped(C.Dest, W, H, FlipX, FlipY), Flipped(C.Src, W, H, FlipX, FlipY), C.MirrorX, C.MirrorY};
}

TRectFrame Flipped(const TRectFrame& F, int32_t W, int32_t H, bool FlipX, bool FlipY) {
  TRectFrame Out = F;
  for (int I = 0; I < F.ExtraCount; ++I) Out.Extra[I] = Flipped(F.Extra[I], W, H, FlipX, FlipY);
  Out.Dest = Flipped(F.Dest, W, H, FlipX, FlipY);
  Out.Src = Flipped(F.Src, W, H, FlipX, FlipY);
  return Out;
}

// Geometries for the symmetry checks: Make's own extents on non-square
// pictures, and extents chosen independently of each other.
std::vector<TFrameGeometry> SymmetryGeometries() {
  std::vector<TFrameGeometry> List;
  constexpr TSize Sizes[] = {{1024, 768}, {300, 701}, {101, 61}, {7, 12}};
  for (const TSize Size : Sizes)
    for (int32_t P = 0; P <= 100; ++P) List.push_back(TFrameGeometry::Make(Size.W, Size.H, P, 4));
  for (int32_t X = 0; X <= 101; X += 7)
    for (int32_t Y = 0; Y <= 61; Y += 5) List.push_back(Extents(101, 61, X, Y));
  return List;
}

// Styles 18 to 34 are 1 to 17 with the axes exchanged. The two halves are
// written out separately, so this catches a slip in either.
TEST(RectStylesTest, VerticalStylesAreTheHorizontalOnesTransposed) {
  for (const TFrameGeometry& G : SymmetryGeometries()) {
    const TFrameGeometry Swapped{G.H, G.W, G.P, G.Step, G.Y, G.X, G.N};
    for (int Style = 1; Style <= 17; ++Style) {
      SCOPED_TRACE(std::to_string(G.W) + "x" + std::to_string(G.H) + " X " + std::to_string(G.X) + " Y " +
                   std::to_string(G.Y) + " style " + std::to_string(Style));
      EXPECT_EQ(Describe(Compute(Style + 17, G)), Describe(Transposed(Compute(Style, Swapped))));
    }
  }
}

// Make takes the extents along the longer side first, so a picture and its
// transpose get exchanged extents at every progress.
TEST(RectStylesTest, TransposedPictureAtSameProgressGivesTransposedStyle) {
  constexpr TSize Sizes[] = {{1024, 768}, {300, 701}, {61, 101}};
  for (const TSize Size : Sizes) {
    for (int32_t P = 0; P <= 100; ++P) {
      for (int Style = 1; Style <= 17; ++Style) {
        SCOPED_TRACE(std::to_string(Size.W) + "x" + std::to_string(Size.H) + " P " + std::to_string(P) + " style " +
                     std::to_string(Style));
        EXPECT_EQ(Describe(Compute(Style + 17, TFrameGeometry::Make(Size.W, Size.H, P, 4))),
                  Describe(Transposed(Compute(Style, TFrameGeometry::Make(Size.H, Size.W, P, 4)))));
      }
    }
  }
}

// Styles that differ only in the edge or corner they start from are mirror
// images of each other.
TEST(RectStylesTest, OppositeEdgeAndCornerStylesAreMirrorImages) {
  struct TPair {
    int A;
    int B;
    bool FlipX;
    bool FlipY;
  };
  // clang-format off
  const TPair Pairs[] = {
      // left and right edges
      {1, 2, true, false}, {3, 4, true, false}, {5, 6, true, false}, {7, 8, true, false},
      {14, 15, true, false}, {16, 17, true, false},
      // top and bottom edges
      {18, 19, false, true}, {20, 21, false, true}, {22, 23, false, true}, {24, 25, false, true},
      {31, 32, false, true}, {33, 34, false, true},
      // corners: squeeze 35 BR, 36 TR, 37 TL, 38 BL
      {35, 38, true, false}, {36, 37, true, false}, {35, 36, false, true}, {37, 38, false, true}, {35, 37, true, true},
      // slide 39 BR, 40 TR, 41 TL, 42 BL
      {39, 42, true, false}, {40, 41, true, false}, {39, 40, false, true}, {41, 42, false, true}, {39, 41, true, true},
      // wipe 43 TL, 44 BL, 45 BR, 46 TR
      {43, 46, true, false}, {44, 45, true, false}, {43, 44, false, true}, {45, 46, false, true}, {43, 45, true, true},
      // zoom 47 TL, 48 BL, 49 BR, 50 TR
      {47, 50, true, false}, {48, 49, true, false}, {47, 48, false, true}, {49, 50, false, true}, {47, 49, true, true},
  };
  // clang-format on
  for (const TFrameGeometry& G : SymmetryGeometries()) {
    for (const TPair& Pair : Pairs) {
      SCOPED_TRACE(std::to_string(G.W) + "x" + std::to_string(G.H) + " X " + std::to_string(G.X) + " Y " +
                   std::to_string(G.Y) + " styles " + std::to_string(Pair.A) + "/" + std::to_string(Pair.B));
      EXPECT_EQ(Describe(Compute(Pair.B, G)), Describe(Flipped(Compute(Pair.A, G), G.W, G.H, Pair.FlipX, Pair.FlipY)));
    }
  }
}

// The in-place two-sided and four-part styles are symmetric: each part is
// the mirror image of another part of the same frame.
TEST(RectStylesTest, InPlaceMultiPartStylesAreSymmetric) {
  constexpr int kFinal = 3;
  struct TCase {
    int Style;
    int PartA;  // index into Extra, or kFinal for the final pair
    int PartB;
    bool FlipX;
    bool FlipY;
  };
  // clang-format off
  const TCase Cases[] = {
      {12, 0, kFinal, true, false},  // left strip and right strip
      {29, 0, kFinal, false, true},  // top strip and bottom strip
      {54, 0, 1, false, true},       // top and bottom bands
      {54, 2, kFinal, true, false},  // left and right bands
      {55, 0, kFinal, true, false},  // top-left and top-right corners
      {55, 1, 2, true, false},       // bottom-left and bottom-right corners
      {55, 0, 1, false, true},       // top-left and bottom-left corners
  };
  // clang-format on
  for (const TFrameGeometry& G : SymmetryGeometries()) {
    for (const TCase& C : Cases) {
      SCOPED_TRACE(std::to_string(G.W) + "x" + std::to_string(G.H) + " X " + std::to_string(G.X) + " Y " +
                   std::to_string(G.Y) + " style " + std::to_string(C.Style));
      const TRectFrame F = Compute(C.Style, G);
      const auto Part = [&F](int Index) { return Index == kFinal ? TRectCopy{F.Dest, F.Src} : F.Extra[Index]; };
      ASSERT_GT(F.ExtraCount, std::max(C.PartA == kFinal ? 0 : C.PartA, C.PartB == kFinal ? 0 : C.PartB));
      EXPECT_EQ(Describe(Part(C.PartB)), Describe(Flipped(Part(C.PartA), G.W, G.H, C.FlipX, C.FlipY)));
    }
  }
}

// --- The frame object ------------------------------------------------------

// Frames are reused from one frame to the next; nothing of an earlier style
// may survive into the next one.
TEST(RectStylesTest, ReusedFrameKeepsNothingOfTheLastStyle) {
  struct TCase {
    int First;
    int Second;
  };
  const TCase Cases[] = {{57, 1}, {14, 16}, {31, 33}, {56, 12}, {54, 0}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::to_string(C.First) + " then " + std::to_string(C.Second));
    TRectFrame Reused;
    ComputeRectStyle(C.First, Picture1024(40), Reused);
    ComputeRectStyle(C.Second, Picture1024(60), Reused);
    const TRectFrame Fresh = Compute(C.Second, Picture1024(60));
    EXPECT_EQ(Describe(Reused), Describe(Fresh));
  }
}

TEST(RectStylesTest, NumbersOutsideTheFamilyDrawNothing) {
  for (int Style : {-1, 0, 58, 118, 127, 1000}) {
    SCOPED_TRACE(Style);
    TRectFrame F = Compute(51, Picture1024(50));
    ComputeRectStyle(Style, Picture1024(50), F);
    EXPECT_EQ(F.ExtraCount, 0);
    EXPECT_TRUE(F.Dest.IsEmpty());
    EXPECT_TRUE(F.Src.IsEmpty());
  }
}

}  // namespace
}  // namespace kinora
