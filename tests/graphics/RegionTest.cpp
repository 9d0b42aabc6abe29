// Regions checked against plain pixel masks: set operations on random
// rectangle sets, the canonical form, and the rounded-rectangle and
// triangle pixel rules evaluated pixel by pixel.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "graphics/Region.h"
#include "support/PixelRules.h"

namespace kinora {

// Failure messages list the bands (internal linkage: other test files may
// print regions their own way).
static std::ostream& operator<<(std::ostream& Out, const TRegion& Region) {
  for (const TBand& Band : Region.Bands()) {
    Out << "\n  rows " << Band.Top << ".." << Band.Bottom << ":";
    for (const TSpan& S : Region.Spans(Band)) Out << " [" << S.Left << ", " << S.Right << ")";
  }
  return Out << (Region.Empty() ? "(empty)" : "");
}

namespace {

// A window of pixels, each in or out; the slow reference every test
// compares against.
class TMask {
 public:
  explicit TMask(const TRect& Window) : FWindow(Window), FBits(static_cast<size_t>(Window.Width() * Window.Height())) {}

  static TMask Of(const TRegion& Region, const TRect& Window) {
    TMask M(Window);
    for (const TBand& Band : Region.Bands())
      for (const TSpan& S : Region.Spans(Band))
        for (int32_t Y = Band.Top; Y < Band.Bottom; ++Y)
          for (int32_t X = S.Left; X < S.Right; ++X) M.Set(X, Y, true);
    return M;
  }
  template <class TPredicate>
  static TMask Where(const TRect& Window, TPredicate&& Inside) {
    TMask M(Window);
    for (int32_t Y = Window.Top; Y < Window.Bottom; ++Y)
      for (int32_t X = Window.Left; X < Window.Right; ++X) M.Set(X, Y, Inside(X, Y));
    return M;
  }

  bool Get(int32_t X, int32_t Y) const { return FBits[Index(X, Y)]; }
  void Set(int32_t X, int32_t Y, bool V) {
    // Pixels outside the window would be lost silently: make that a failure.
    ASSERT_TRUE(X >= FWindow.Left && X < FWindow.Right && Y >= FWindow.Top && Y < FWindow.Bottom)
        << "pixel (" << X << ", " << Y << ") outside the test window";
    FBits[Index(X, Y)] = V;
  }
  void Fill(const TRect& R) {
    for (int32_t Y = R.Top; Y < R.Bottom; ++Y)
      for (int32_t X = R.Left; X < R.Right; ++X) Set(X, Y, true);
  }
  int Count() const { return static_cast<int>(std::count(FBits.begin(), FBits.end(), true)); }
  const TRect& Window() const { return FWindow; }
  bool operator==(const TMask& O) const { return FWindow == O.FWindow && FBits == O.FBits; }

 private:
  size_t Index(int32_t X, int32_t Y) const {
    return static_cast<size_t>((Y - FWindow.Top) * FWindow.Width() + (X - FWindow.Left));
  }
  TRect FWindow;
  std::vector<bool> FBits;
};

std::ostream& operator<<(std::ostream& Out, const TMask& M) {
  Out << "\n";
  for (int32_t Y = M.Window().Top; Y < M.Window().Bottom; ++Y) {
    for (int32_t X = M.Window().Left; X < M.Window().Right; ++X) Out << (M.Get(X, Y) ? '#' : '.');
    Out << "\n";
  }
  return Out;
}

// The invariants of the band form, checked from the outside.
::testing::AssertionResult IsCanonical(const TRegion& Region) {
  uint32_t NextFirst = 0;
  const TBand* Above = nullptr;
  for (const TBand& Band : Region.Bands()) {
    if (Band.Top >= Band.Bottom) return ::testing::AssertionFailure() << "empty band at " << Band.Top;
    if (Band.Count == 0) return ::testing::AssertionFailure() << "band without spans at " << Band.Top;
    if (Band.First != NextFirst) return ::testing::AssertionFailure() << "gap in the span array";
    NextFirst += Band.Count;
    const auto Spans = Region.Spans(Band);
    for (size_t I = 0; I < Spans.size(); ++I) {
      if (Spans[I].Left >= Spans[I].Right) return ::testing::AssertionFailure() << "empty span";
      if (I > 0 && Spans[I].Left <= Spans[I - 1].Right)
        return ::testing::AssertionFailure() << "spans overlap or touch at row " << Band.Top;
    }
    if (Above) {
      if (Band.Top < Above->Bottom) return ::testing::AssertionFailure() << "bands overlap at " << Band.Top;
      const auto AboveSpans = Region.Spans(*Above);
      if (Band.Top == Above->Bottom && std::equal(Spans.begin(), Spans.end(), AboveSpans.begin(), AboveSpans.end()))
        return ::testing::AssertionFailure() << "equal touching bands not merged at " << Band.Top;
    }
    Above = &Band;
  }
  if (NextFirst != Region.SpanCount()) return ::testing::AssertionFailure() << "stray spans";
  return ::testing::AssertionSuccess();
}

const TRect kWindow{-4, -4, 48, 48};

std::vector<TRect> RandomRects(std::mt19937& Gen, int Count) {
  std::uniform_int_distribution<int32_t> Coord(-2, 32);
  std::vector<TRect> Rects;
  for (int I = 0; I < Count; ++I) {
    const int32_t L = Coord(Gen), T = Coord(Gen);
    // Mostly small rectangles, sometimes empty or inverted ones.
    Rects.push_back({L, T, L + Coord(Gen) / 3, T + Coord(Gen) / 3});
  }
  return Rects;
}

TMask MaskOfRects(const std::vector<TRect>& Rects) {
  TMask M(kWindow);
  for (const TRect& R : Rects) M.Fill(R);
  return M;
}

TEST(RegionTest, FromRectsMatchesPixelMask) {
  std::mt19937 Gen(12345);
  for (int Trial = 0; Trial < 300; ++Trial) {
    const std::vector<TRect> Rects = RandomRects(Gen, Trial % 12);
    const TRegion Region = TRegion::FromRects(Rects);
    ASSERT_TRUE(IsCanonical(Region)) << "trial " << Trial;
    ASSERT_EQ(TMask::Of(Region, kWindow), MaskOfRects(Rects)) << "trial " << Trial;
  }
}

TEST(RegionTest, SetOperationsMatchPixelMasks) {
  struct TCase {
    const char* Name;
    TRegion (*Op)(const TRegion&, const TRegion&);
    bool (*Keep)(bool, bool);
  };
  const TCase Cases[] = {
      {"union", &TRegion::Union, [](bool A, bool B) { return A || B; }},
      {"intersect", &TRegion::Intersect, [](bool A, bool B) { return A && B; }},
      {"xor", &TRegion::Xor, [](bool A, bool B) { return A != B; }},
  };
  std::mt19937 Gen(777);
  for (int Trial = 0; Trial < 300; ++Trial) {
    const std::vector<TRect> RectsA = RandomRects(Gen, Trial % 9);
    const std::vector<TRect> RectsB = RandomRects(Gen, (Trial / 9) % 9);
    const TRegion A = TRegion::FromRects(RectsA);
    const TRegion B = TRegion::FromRects(RectsB);
    const TMask MaskA = MaskOfRects(RectsA);
    const TMask MaskB = MaskOfRects(RectsB);
    for (const TCase& C : Cases) {
      const TRegion Result = C.Op(A, B);
      ASSERT_TRUE(IsCanonical(Result)) << C.Name << " trial " << Trial;
      const TMask Expected =
          TMask::Where(kWindow, [&](int32_t X, int32_t Y) { return C.Keep(MaskA.Get(X, Y), MaskB.Get(X, Y)); });
      ASSERT_EQ(TMask::Of(Result, kWindow), Expected) << C.Name << " trial " << Trial;
    }
  }
}

// (union of one group) intersected with (union of another), in one pass.
TEST(RegionTest, IntersectUnionsMatchesPixelMasks) {
  std::mt19937 Gen(606);
  for (int Trial = 0; Trial < 300; ++Trial) {
    const size_t CountFirst = 1 + Trial % 3, CountSecond = 1 + (Trial / 3) % 3;
    std::vector<TRegion> Regions;
    std::vector<TMask> Masks;
    for (size_t K = 0; K < CountFirst + CountSecond; ++K) {
      const std::vector<TRect> Rects = RandomRects(Gen, 1 + static_cast<int>((Trial + K) % 7));
      Regions.push_back(TRegion::FromRects(Rects));
      Masks.push_back(MaskOfRects(Rects));
    }
    std::vector<const TRegion*> First, Second;
    for (size_t K = 0; K < Regions.size(); ++K) (K < CountFirst ? First : Second).push_back(&Regions[K]);
    TRegion Out = TRegion::FromRect({0, 0, 3, 3});  // stale content must go
    TRegion::IntersectUnions(First, Second, Out);
    ASSERT_TRUE(IsCanonical(Out));
    const TMask Expected = TMask::Where(kWindow, [&](int32_t X, int32_t Y) {
      bool InFirst = false, InSecond = false;
      for (size_t K = 0; K < Regions.size(); ++K) (K < CountFirst ? InFirst : InSecond) |= Masks[K].Get(X, Y);
      return InFirst && InSecond;
    });
    ASSERT_EQ(TMask::Of(Out, kWindow), Expected) << "trial " << Trial;
    // The result may replace one of the inputs.
    TRegion::IntersectUnions(First, Second, Regions.back());
    ASSERT_EQ(Regions.back(), Out);
  }
}

// The overloads that write into a region give the same regions, whatever
// the target held, and the target may be one of the inputs.
TEST(RegionTest, SetOperationsIntoAnExistingRegion) {
  std::mt19937 Gen(5150);
  using TValueOp = TRegion (*)(const TRegion&, const TRegion&);
  using TIntoOp = void (*)(const TRegion&, const TRegion&, TRegion&);
  const std::pair<TValueOp, TIntoOp> Ops[] = {
      {&TRegion::Union, &TRegion::Union}, {&TRegion::Intersect, &TRegion::Intersect}, {&TRegion::Xor, &TRegion::Xor}};
  for (int Trial = 0; Trial < 100; ++Trial) {
    const TRegion A = TRegion::FromRects(RandomRects(Gen, 1 + Trial % 7));
    const TRegion B = TRegion::FromRects(RandomRects(Gen, 1 + Trial % 5));
    for (const auto& [Value, Into] : Ops) {
      const TRegion Expected = Value(A, B);
      TRegion Out = TRegion::FromRects(RandomRects(Gen, 4));
      Into(A, B, Out);
      EXPECT_EQ(Out, Expected);
      TRegion First = A, Second = B;
      Into(First, Second, First);
      EXPECT_EQ(First, Expected);
      First = A;
      Into(First, Second, Second);
      EXPECT_EQ(Second, Expected);
    }
  }
}

TEST(RegionTest, ContainsAndBoundsAgreeWithTheSpans) {
  std::mt19937 Gen(4242);
  for (int Trial = 0; Trial < 100; ++Trial) {
    const std::vector<TRect> Rects = RandomRects(Gen, 1 + Trial % 8);
    const TRegion Region = TRegion::FromRects(Rects);
    const TMask Mask = MaskOfRects(Rects);
    TRect Box{kWindow.Right, kWindow.Bottom, kWindow.Left, kWindow.Top};
    for (int32_t Y = kWindow.Top; Y < kWindow.Bottom; ++Y) {
      for (int32_t X = kWindow.Left; X < kWindow.Right; ++X) {
        ASSERT_EQ(Region.Contains(X, Y), Mask.Get(X, Y)) << "(" << X << ", " << Y << ") trial " << Trial;
        if (!Mask.Get(X, Y)) continue;
        Box = {std::min(Box.Left, X), std::min(Box.Top, Y), std::max(Box.Right, X + 1), std::max(Box.Bottom, Y + 1)};
      }
    }
    if (Mask.Count() == 0) {
      EXPECT_TRUE(Region.Empty());
      EXPECT_TRUE(Region.Bounds().IsEmpty());
    } else {
      EXPECT_EQ(Region.Bounds(), Box) << "trial " << Trial;
    }
  }
}

// Equal pixel sets must give equal regions however they were put together.
TEST(RegionTest, EqualPixelSetsGiveEqualRegions) {
  std::mt19937 Gen(99);
  for (int Trial = 0; Trial < 100; ++Trial) {
    std::vector<TRect> Rects = RandomRects(Gen, 1 + Trial % 10);
    const TRegion Region = TRegion::FromRects(Rects);

    std::shuffle(Rects.begin(), Rects.end(), Gen);
    EXPECT_EQ(TRegion::FromRects(Rects), Region);

    // The same pixels as single-pixel rectangles.
    const TMask Mask = MaskOfRects(Rects);
    std::vector<TRect> Pixels;
    for (int32_t Y = kWindow.Top; Y < kWindow.Bottom; ++Y)
      for (int32_t X = kWindow.Left; X < kWindow.Right; ++X)
        if (Mask.Get(X, Y)) Pixels.push_back({X, Y, X + 1, Y + 1});
    EXPECT_EQ(TRegion::FromRects(Pixels), Region) << "trial " << Trial;

    // The same pixels through set operations.
    TRegion Folded;
    for (const TRect& R : Rects) Folded = TRegion::Union(Folded, TRegion::FromRect(R));
    EXPECT_EQ(Folded, Region);
    EXPECT_EQ(TRegion::Intersect(Region, TRegion::FromRect(kWindow)), Region);
    EXPECT_TRUE(TRegion::Xor(Region, Folded).Empty());
  }
}

TEST(RegionTest, RegionsOneRowOrOnePixelApartAreUnequal) {
  const TRegion Base = TRegion::FromRect({0, 0, 10, 10});
  EXPECT_NE(Base, TRegion::FromRect({0, 0, 10, 11}));
  EXPECT_NE(Base, TRegion::FromRect({0, 0, 11, 10}));
  const TRect Notched[] = {{0, 0, 10, 5}, {0, 5, 9, 6}, {0, 6, 10, 10}};
  EXPECT_NE(Base, TRegion::FromRects(Notched));
  EXPECT_NE(Base, TRegion());
}

TEST(RegionTest, BuilderTakesBlocksOfSpans) {
  const std::vector<TSpan> Block{{3, 5}, {8, 12}, {20, 21}};
  TRegionBuilder Builder(TRegion::FromRect({0, 0, 100, 100}));  // storage only
  Builder.BeginBand(0, 1);
  Builder.AddSpan(0, 4);  // overlaps the block's first span
  Builder.AddSpans(Block);
  Builder.BeginBand(1, 2);
  Builder.AddSpan(0, 1);
  Builder.AddSpans(Block);                                   // after a gap
  Builder.AddSpans(std::vector<TSpan>{{11, 13}, {21, 22}});  // touching and overlapping what came before
  Builder.BeginBand(2, 3);
  Builder.AddSpans(std::vector<TSpan>{{30, 31}});
  Builder.AddSpans(Block);  // out of order: sorted when the band closes
  const TRegion Region = Builder.Finish();
  ASSERT_TRUE(IsCanonical(Region));
  const TRect Expected[] = {{0, 0, 5, 1},   {8, 0, 12, 1}, {20, 0, 21, 1}, {0, 1, 1, 2},   {3, 1, 5, 2},  {8, 1, 13, 2},
                            {20, 1, 22, 2}, {3, 2, 5, 3},  {8, 2, 12, 3},  {20, 2, 21, 3}, {30, 2, 31, 3}};
  EXPECT_EQ(Region, TRegion::FromRects(Expected));
}

TEST(RegionTest, BuilderSortsMergesAndFoldsBands) {
  TRegionBuilder Builder;
  Builder.BeginBand(0, 2);
  Builder.AddSpan(20, 30);
  Builder.AddSpan(0, 5);
  Builder.AddSpan(4, 10);   // overlaps the previous span
  Builder.AddSpan(10, 12);  // touches it
  Builder.AddSpan(7, 7);    // empty
  Builder.BeginBand(2, 3);  // the same spans in another order: folds into the band above
  Builder.AddSpan(20, 30);
  Builder.AddSpan(0, 12);
  Builder.BeginBand(3, 4);  // no spans: dropped
  Builder.BeginBand(5, 6);  // equal spans but not touching the band above
  Builder.AddSpan(0, 12);
  Builder.AddSpan(20, 30);
  Builder.BeginBand(6, 6);  // no rows: dropped
  Builder.AddSpan(0, 100);
  const TRegion Region = Builder.Finish();

  ASSERT_TRUE(IsCanonical(Region));
  ASSERT_EQ(Region.Bands().size(), 2u);
  EXPECT_EQ(Region.Bands()[0].Top, 0);
  EXPECT_EQ(Region.Bands()[0].Bottom, 3);
  EXPECT_EQ(Region.Bands()[1].Top, 5);
  EXPECT_EQ(Region.Bands()[1].Bottom, 6);
  const std::vector<TSpan> Expected{{0, 12}, {20, 30}};
  for (const TBand& Band : Region.Bands()) {
    const auto Spans = Region.Spans(Band);
    EXPECT_EQ(std::vector<TSpan>(Spans.begin(), Spans.end()), Expected);
  }
}

// ---- Rounded rectangles ---------------------------------------------------

// The documented rule, pixel by pixel (support/PixelRules.h).
using test::InRoundRect;

TEST(RegionTest, RoundRectFollowsThePixelCentreRule) {
  std::mt19937 Gen(2024);
  std::uniform_int_distribution<int32_t> Pos(-3, 6), Size(0, 24), Ellipse(-1, 30);
  for (int Trial = 0; Trial < 400; ++Trial) {
    const int32_t L = Pos(Gen), T = Pos(Gen);
    const TRect R{L, T, L + Size(Gen), T + Size(Gen)};
    const int32_t EW = Ellipse(Gen), EH = Ellipse(Gen);
    const TRegion Region = TRegion::FromRoundRect(R, EW, EH);
    ASSERT_TRUE(IsCanonical(Region));
    const TMask Expected = TMask::Where(kWindow, [&](int32_t X, int32_t Y) { return InRoundRect(R, EW, EH, X, Y); });
    ASSERT_EQ(TMask::Of(Region, kWindow), Expected) << "rect (" << R.Left << ", " << R.Top << ", " << R.Right << ", "
                                                    << R.Bottom << ") ellipse " << EW << " x " << EH;
  }
}

// Hand-worked: a 4 x 4 square with a 4 x 4 ellipse is a circle of radius 2
// about (2, 2); the corner pixel centres lie 1.5 * sqrt(2) > 2 away, the
// ones beside them sqrt(1.5^2 + 0.5^2) < 2 away. An 8 x 4 rectangle fully
// rounded is the ellipse with half-axes 4 and 2 about (4, 2): in the top
// row (dy = 1.5) centre 0.5 gives (3.5/4)^2 + (1.5/2)^2 > 1 and centre 1.5
// gives (2.5/4)^2 + (1.5/2)^2 <= 1; the second row (dy = 0.5) is whole.
TEST(RegionTest, RoundRectWorkedExamples) {
  const TRect Circle[] = {{1, 0, 3, 1}, {0, 1, 4, 3}, {1, 3, 3, 4}};
  EXPECT_EQ(TRegion::FromRoundRect({0, 0, 4, 4}, 4, 4), TRegion::FromRects(Circle));
  const TRect Oval[] = {{1, 0, 7, 1}, {0, 1, 8, 3}, {1, 3, 7, 4}};
  EXPECT_EQ(TRegion::FromRoundRect({0, 0, 8, 4}, 8, 4), TRegion::FromRects(Oval));
  EXPECT_EQ(TRegion::FromRoundRect({10, 20, 18, 24}, 8, 4), TRegion::FromRects(Oval).Translated(10, 20));
  // No ellipse: the plain rectangle.
  EXPECT_EQ(TRegion::FromRoundRect({2, 3, 9, 7}, 0, 5), TRegion::FromRect({2, 3, 9, 7}));
  EXPECT_TRUE(TRegion::FromRoundRect({5, 5, 5, 9}, 4, 4).Empty());
}

TEST(RegionTest, EllipseLargerThanTheRectangleIsCutToIt) {
  const struct {
    TRect R;
    int32_t EW, EH;
  } Cases[] = {
      {{0, 0, 10, 6}, 1000, 1000},
      {{-3, 2, 17, 9}, 21, 8},
      {{0, 0, 30, 4}, 30, 400},
      {{1, 1, 5, 25}, 4000, 24},
  };
  for (const auto& C : Cases) {
    const TRegion Cut = TRegion::FromRoundRect(C.R, std::min(C.EW, C.R.Width()), std::min(C.EH, C.R.Height()));
    EXPECT_EQ(TRegion::FromRoundRect(C.R, C.EW, C.EH), Cut);
    EXPECT_FALSE(Cut.Empty());
  }
  // Fully rounded, the shape is the ellipse inscribed in the rectangle: its
  // middle row spans the whole width, its top row less.
  const TRegion Oval = TRegion::FromRoundRect({0, 0, 10, 6}, 1000, 1000);
  EXPECT_TRUE(Oval.Contains(0, 3) && Oval.Contains(9, 2));
  EXPECT_FALSE(Oval.Contains(0, 0) || Oval.Contains(9, 5) || Oval.Contains(1, 0));
}

TEST(RegionTest, ClippedRoundRectEqualsIntersectionWithTheClip) {
  std::mt19937 Gen(31337);
  std::uniform_int_distribution<int32_t> Pos(-40, 20), Size(0, 80), Ellipse(0, 120), ClipPos(-5, 25);
  for (int Trial = 0; Trial < 300; ++Trial) {
    const int32_t L = Pos(Gen), T = Pos(Gen);
    const TRect R{L, T, L + Size(Gen), T + Size(Gen)};
    const int32_t CL = ClipPos(Gen), CT = ClipPos(Gen);
    const TRect Clip{CL, CT, CL + Size(Gen) / 2, CT + Size(Gen) / 2};
    const int32_t EW = Ellipse(Gen), EH = Ellipse(Gen);
    const TRegion Clipped = TRegion::FromRoundRect(R, EW, EH, Clip);
    ASSERT_TRUE(IsCanonical(Clipped));
    ASSERT_EQ(Clipped, TRegion::Intersect(TRegion::FromRoundRect(R, EW, EH), TRegion::FromRect(Clip)))
        << "trial " << Trial;
  }
}

// ---- Triangles ------------------------------------------------------------

// The documented rule, pixel by pixel (support/PixelRules.h).
using test::InTriangle;

TEST(RegionTest, TriangleFollowsThePixelCentreRule) {
  std::mt19937 Gen(8080);
  std::uniform_int_distribution<int32_t> Coord(-3, 34);
  for (int Trial = 0; Trial < 500; ++Trial) {
    TPoint P[3];
    for (TPoint& V : P) V = {Coord(Gen), Coord(Gen)};
    if (Trial % 10 == 0) P[2].Y = P[Trial % 20 == 0 ? 0 : 1].Y;  // flat tops and bottoms
    const TRegion Region = TRegion::FromTriangle(P[0], P[1], P[2]);
    ASSERT_TRUE(IsCanonical(Region));
    const TMask Expected =
        TMask::Where(kWindow, [&](int32_t X, int32_t Y) { return InTriangle(P[0], P[1], P[2], X, Y); });
    ASSERT_EQ(TMask::Of(Region, kWindow), Expected) << "(" << P[0].X << ", " << P[0].Y << "), (" << P[1].X << ", "
                                                    << P[1].Y << "), (" << P[2].X << ", " << P[2].Y << ")";
  }
}

TEST(RegionTest, TriangleWorkedExamplesAndOrientation) {
  // (0, 0), (4, 0), (0, 4): centres with x + y + 1 <= 4, on the slanted edge
  // included: rows of 4, 3, 2 and 1 pixels.
  const TRect Staircase[] = {{0, 0, 4, 1}, {0, 1, 3, 2}, {0, 2, 2, 3}, {0, 3, 1, 4}};
  const TRegion Expected = TRegion::FromRects(Staircase);
  TPoint P[3] = {{0, 0}, {4, 0}, {0, 4}};
  std::sort(P, P + 3, [](TPoint A, TPoint B) { return A.X != B.X ? A.X < B.X : A.Y < B.Y; });
  do {
    EXPECT_EQ(TRegion::FromTriangle(P[0], P[1], P[2]), Expected);
  } while (std::next_permutation(P, P + 3, [](TPoint A, TPoint B) { return A.X != B.X ? A.X < B.X : A.Y < B.Y; }));
}

TEST(RegionTest, DegenerateTrianglesAreEmpty) {
  const TTriangle Cases[] = {
      {{0, 0}, {0, 0}, {0, 0}},   {{0, 0}, {10, 0}, {5, 0}}, {{3, 3}, {3, 3}, {9, 9}},
      {{0, 0}, {4, 4}, {10, 10}}, {{2, 0}, {2, 20}, {2, 7}}, {{-5, 1}, {5, 3}, {15, 5}},
  };
  for (const TTriangle& T : Cases) EXPECT_TRUE(TRegion::FromTriangle(T.A, T.B, T.C).Empty());
}

TEST(RegionTest, FromTrianglesIsTheClippedUnion) {
  std::mt19937 Gen(55);
  std::uniform_int_distribution<int32_t> Coord(-20, 50), Count(0, 12);
  for (int Trial = 0; Trial < 200; ++Trial) {
    std::vector<TTriangle> List(static_cast<size_t>(Count(Gen)));
    TRegion Union;
    for (TTriangle& T : List) {
      T = {{Coord(Gen), Coord(Gen)}, {Coord(Gen), Coord(Gen)}, {Coord(Gen), Coord(Gen)}};
      Union = TRegion::Union(Union, TRegion::FromTriangle(T.A, T.B, T.C));
    }
    const TRect Clip{Coord(Gen) / 2, Coord(Gen) / 2, 30, 30};
    const TRegion Result = TRegion::FromTriangles(List, Clip);
    ASSERT_TRUE(IsCanonical(Result));
    ASSERT_EQ(Result, TRegion::Intersect(Union, TRegion::FromRect(Clip))) << "trial " << Trial;
  }
}

// Coordinates far from the origin must not overflow the edge arithmetic:
// windows on a triangle with legs of 2^31 pixels, clipped so the test
// stays small.
TEST(RegionTest, LargeCoordinatesStayExact) {
  const int32_t Big = 1 << 30;
  const std::vector<TTriangle> Huge{{{-Big, -Big}, {Big, -Big}, {-Big, Big}}};
  // Inside when the centre lies on or below the edge x + y = 0.
  const auto OnOrBelow = [](int32_t X, int32_t Y) { return int64_t{X} + Y + 1 <= 0; };
  const TRect Windows[] = {
      {-3, -3, 3, 3}, {Big - 4, -Big, Big, -Big + 4}, {-Big, Big - 4, -Big + 4, Big}, {-Big, -Big, -Big + 5, -Big + 5}};
  for (const TRect& W : Windows) {
    const TRegion Part = TRegion::FromTriangles(Huge, W);
    EXPECT_EQ(TMask::Of(Part, W), TMask::Where(W, OnOrBelow)) << "window at " << W.Left << ", " << W.Top;
    EXPECT_FALSE(Part.Empty());
  }
  const TRegion Round =
      TRegion::FromRoundRect({-Big, -Big, Big, Big}, Big + (Big - 1), Big + (Big - 1), {-4, -4, 4, 4});
  EXPECT_EQ(Round, TRegion::FromRect({-4, -4, 4, 4}));
  // Its top-left corner is cut: the corner pixel's centre is far outside the
  // ellipse, the pixel half-way along the top edge is inside.
  const TRegion Corner = TRegion::FromRoundRect({-Big, -Big, Big, Big}, Big, Big, {-Big, -Big, -Big + 2, -Big + 2});
  EXPECT_TRUE(Corner.Empty());
  EXPECT_TRUE(TRegion::FromRoundRect({-Big, -Big, Big, Big}, Big, Big, {-1, -Big, 1, -Big + 1}).Contains(0, -Big));
}

}  // namespace
}  // namespace kinora
