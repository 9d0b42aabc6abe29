// The region styles: hand-worked values for a 1024 x 768 picture, the
// one-pass builders against plain piece-by-piece references (every piece a
// rectangle, united by FromRects), the curved and slanted styles against the
// pixel-centre rule evaluated pixel by pixel, and properties every frame
// must have (start, end, growth, fresh randomness).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "support/PixelRules.h"
#include "transitions/BitRow.h"
#include "transitions/RegionStyles.h"

namespace kinora {

// Failure messages list the bands (internal linkage: other test files may
// print regions their own way).
static std::ostream& operator<<(std::ostream& Out, const TRegion& Region) {
  // Prints each band's row range and spans, stopping after 40 bands with an ellipsis so a failure
  // on a large picture stays readable; a region with no bands prints "(empty)".
  int Shown = 0;
  for (const TBand& Band : Region.Bands()) {
    if (++Shown > 40) return Out << "\n  ...";
    Out << "\n  rows " << Band.Top << ".." << Band.Bottom << ":";
    for (const TSpan& S : Region.Spans(Band)) Out << " [" << S.Left << ", " << S.Right << ")";
  }
  return Out << (Region.Empty() ? "(empty)" : "");
}

namespace {

using TRects = std::vector<TRect>;

// The whole picture as one rectangle, used to clip references and to check that styles stay inside
// the picture.
TRect PictureOf(const TFrameGeometry& G) { return {0, 0, G.W, G.H}; }

// References may place pieces past the picture (strips run to H + 5, squares start at x - d), so
// the union of the pieces is cut back to the picture before comparing.
TRegion Clipped(const TRects& Pieces, const TFrameGeometry& G) {
  return TRegion::Intersect(TRegion::FromRects(Pieces), TRegion::FromRect(PictureOf(G)));
}

// Runs the builder with the caller's generator, so a test can keep drawing from it across frames
// or replay the same draws from a second generator with the same seed.
TRegion Build(int Style, const TFrameGeometry& G, TRandom& Random) {
  TRegion Region;
  BuildRegionStyle(Style, G, Random, Region);
  return Region;
}

// Uses a fresh generator seeded with 1 for styles whose result should not depend on the draws.
TRegion Build(int Style, const TFrameGeometry& G) {
  TRandom Random(1);
  return Build(Style, G, Random);
}

// ---- Piece-by-piece references for the builders ----------------------------

TRects StripPieces(int32_t A, int32_t B, int32_t W, int32_t H, int32_t N, int RowKind, int ColumnKind) {
  // Row strips are 5 rows tall, repeating every 10 rows. RowKind 1 fills from the right and 2 from
  // the left. 4 runs left then right, 5 runs right then left, and 3 fills even strips from the
  // right and odd strips from the left. Column kinds mirror this on x. When A exceeds W, the even
  // strips are complete and the odd strips grow by A - W. For example, A = 1536, W = 1024 gives
  // odd pieces [512, 1024) for kind 1.
  TRects P;
  if (RowKind != 0) {
    // Second phase: the full strip sits on rows [y - 5, y), and the odd strip [y, y + 5) grows
    // from the side given by the kind.
    if (A > W) {
      for (int32_t y = 5; y < H + 5; y += 10) {
        P.push_back({0, y - 5, W, y});
        if (RowKind == 1 || RowKind == 4) P.push_back({2 * W - A, y, W, y + 5});
        if (RowKind == 2 || RowKind == 5) P.push_back({0, y, A - W, y + 5});
      }
    } else {
      // Snap: once A is within N of the width, the strip is drawn complete. With A = 984, N = 46,
      // W = 1024, a becomes 1024.
      const int32_t a = A + N > W ? W : A;
      // The bound H + 5 keeps a partial last strip; Clipped trims the overflow.
      for (int32_t y = 0; y < H + 5; y += 10) {
        if (RowKind == 1 || RowKind == 5) P.push_back({W - a, y, W, y + 5});
        if (RowKind == 2 || RowKind == 4) P.push_back({0, y, a, y + 5});
        if (RowKind == 3) {
          P.push_back({W - a, y, W, y + 5});
          P.push_back({0, y + 5, a, y + 10});
        }
      }
    }
  }
  if (ColumnKind != 0) {
    // Same two phases on columns, with B against H.
    if (B > H) {
      for (int32_t x = 5; x < W + 5; x += 10) {
        P.push_back({x - 5, 0, x, H});
        if (ColumnKind == 1 || ColumnKind == 4) P.push_back({x, 2 * H - B, x + 5, H});
        if (ColumnKind == 2 || ColumnKind == 5) P.push_back({x, 0, x + 5, B - H});
      }
    } else {
      const int32_t b = B + N > H ? H : B;
      for (int32_t x = 0; x < W + 5; x += 10) {
        if (ColumnKind == 1 || ColumnKind == 5) P.push_back({x, H - b, x + 5, H});
        if (ColumnKind == 2 || ColumnKind == 4) P.push_back({x, 0, x + 5, b});
        if (ColumnKind == 3) {
          P.push_back({x, H - b, x + 5, H});
          P.push_back({x + 5, 0, x + 10, b});
        }
      }
    }
  }
  return P;
}

// Bands are 5 rows apart but 5 + H % 5 tall, so the bands overlap and the last band covers the
// leftover rows. The edge of each band is moved by r1 - r2, two draws bounded by c. The draws come
// in the same order as the builder makes them: r1, r2, then r3, r4 for kinds 3 and 4, with all row
// bands before any column band.
TRects RaggedPieces(int32_t A, int32_t B, int32_t W, int32_t H, int RowKind, int ColumnKind, TRandom& R) {
  TRects P;
  const int32_t W2 = W / 2, H2 = H / 2;
  if (RowKind != 0) {
    // The jitter bound c is W / 7 while the edge has not reached the far side and 0 once it has,
    // so the last frame is straight. The draws are still made when c is 0.
    const int32_t c = A < W ? W / 7 : 0;
    for (int32_t y = 0; y < H; y += 5) {
      const int32_t b = y + 5 + H % 5;
      const int32_t r1 = R.Next(c), r2 = R.Next(c);
      if (RowKind == 1) {
        P.push_back({r1 + (W - A) - r2, y, W, b});
      } else if (RowKind == 2) {
        P.push_back({0, y, r1 + A - r2, b});
      } else {
        const int32_t r3 = R.Next(c), r4 = R.Next(c);
        if (RowKind == 3) {
          // Kind 3 opens from the centre: the left half spans (W - A)/2..W/2 and the right half
          // spans W/2..(W + A)/2, each jittered before halving.
          P.push_back({(r1 + (W - A) - r2) / 2, y, W2, b});
          P.push_back({W2, y, (r3 + (W + A) - r4) / 2, b});
        } else {
          // Kind 4 closes in from both sides, each side covering half of the jittered extent.
          P.push_back({W - (r1 + A - r2) / 2, y, W, b});
          P.push_back({0, y, (r3 + A - r4) / 2, b});
        }
      }
    }
  }
  if (ColumnKind != 0) {
    const int32_t c = B < H ? H / 7 : 0;
    for (int32_t x = 0; x < W; x += 5) {
      const int32_t e = x + 5 + W % 5;
      const int32_t r1 = R.Next(c), r2 = R.Next(c);
      if (ColumnKind == 1) {
        P.push_back({x, r1 + (H - B) - r2, e, H});
      } else if (ColumnKind == 2) {
        P.push_back({x, 0, e, r1 + B - r2});
      } else {
        const int32_t r3 = R.Next(c), r4 = R.Next(c);
        if (ColumnKind == 3) {
          P.push_back({x, (r1 + (H - B) - r2) / 2, e, H2});
          P.push_back({x, H2, e, (r3 + (H + B) - r4) / 2});
        } else {
          P.push_back({x, H - (r1 + B - r2) / 2, e, H});
          P.push_back({x, 0, e, (r3 + B - r4) / 2});
        }
      }
    }
  }
  return P;
}

// Each band has an edge piece of extent A, plus loose blocks of size f drawn past the edge within
// a zone of z pixels. Bands are f tall and f/2 apart, so they overlap. For W = 1024: z = 102, f =
// 5, n = 20, t = 15.
TRects DripPieces(int32_t A, int32_t B, int32_t W, int32_t H, int RowKind, int ColumnKind, TRandom& R) {
  TRects P;
  // Block i is chosen when Next(i) returns at most 1 for the nearer blocks (i <= t), or 0 for the
  // farther ones. So the near blocks are chosen more often, and block 1 is chosen in every band.
  const auto Chosen = [&](int32_t i, int32_t t) {
    const int32_t r = R.Next(i);
    return i <= t ? r <= 1 : r == 0;
  };
  if (RowKind != 0) {
    // The zone shrinks to 0 once A reaches W. Then f = 2 and n = 0, and only the edge piece
    // remains.
    const int32_t z = A < W ? W / 10 : 0;
    const int32_t f = std::max(z / 20, 2), n = z / f, t = ((3 * z) / f) / 4;
    for (int32_t y = 0; y < H; y += f / 2) {
      P.push_back(RowKind == 1 ? TRect{W - A, y, W, y + f} : TRect{0, y, A, y + f});
      // Blocks are drawn from the farthest (i = n) down to i = 1; the builder must draw in the
      // same order for the generators to stay in step.
      for (int32_t i = n; i >= 1; --i) {
        if (!Chosen(i, t)) continue;
        // Block i lies i blocks beyond the edge: [W - A - i f, W - A - (i - 1) f) from the right,
        // or [A + (i - 1) f, A + i f) from the left.
        P.push_back(RowKind == 1 ? TRect{W - A - i * f, y, W - A - i * f + f, y + f}
                                 : TRect{A + (i - 1) * f, y, A + i * f, y + f});
      }
    }
  }
  if (ColumnKind != 0) {
    const int32_t z = B < H ? H / 10 : 0;
    const int32_t f = std::max(z / 20, 2), n = z / f, t = ((3 * z) / f) / 4;
    for (int32_t x = 0; x < W; x += f / 2) {
      P.push_back(ColumnKind == 1 ? TRect{x, H - B, x + f, H} : TRect{x, 0, x + f, B});
      for (int32_t i = n; i >= 1; --i) {
        if (!Chosen(i, t)) continue;
        P.push_back(ColumnKind == 1 ? TRect{x, H - B - i * f, x + f, H - B - i * f + f}
                                    : TRect{x, B + (i - 1) * f, x + f, B + i * f});
      }
    }
  }
  return P;
}

// The grid step d grows with progress. For 1024 x 768 at P 40, d = 15 + 4 = 19. Each grid point, x
// in the outer loop, is chosen when Next(100) < P and adds a square 2d wide centred on the point.
// At P 0 no point is ever chosen.
TRects BlockPieces(int32_t W, int32_t H, int32_t P, TRandom& R) {
  TRects Pieces;
  // The max with 1 keeps the step positive on pictures smaller than 50 pixels, such as 10 x 10 at
  // P 1.
  const int32_t d = std::max(std::min(W, H) / 50 + P / 10, 1);
  for (int32_t x = 0; x < W; x += d)
    for (int32_t y = 0; y < H; y += d)
      if (R.Next(100) < P) Pieces.push_back({x - d, y - d, x + d, y + d});
  return Pieces;
}

using TReference = std::function<TRegion(const TFrameGeometry&, TRandom&)>;

// The style list written out a second time, apart from the table in
// RegionStyles.cpp (a slip in either shows as a mismatch), for every style built
// from strips, ragged bands, drips or blocks.
std::vector<std::pair<int, TReference>> PieceStyles() {
  // Each entry pairs a style number with a reference that builds the expected region from a
  // geometry and a generator.
  std::vector<std::pair<int, TReference>> L;
  // AX and BY multiply G.X and G.Y into the strip extents (0 turns that direction off). Snap
  // passes G.N as the snap distance; otherwise the distance is 0.
  const auto Strip = [&L](int Style, int AX, int BY, bool Snap, int RK, int CK) {
    L.push_back({Style, [=](const TFrameGeometry& G, TRandom&) {
                   return Clipped(StripPieces(AX * G.X, BY * G.Y, G.W, G.H, Snap ? G.N : 0, RK, CK), G);
                 }});
  };
  const auto Ragged = [&L](int Style, bool Rows, bool Columns, int RK, int CK) {
    L.push_back({Style, [=](const TFrameGeometry& G, TRandom& R) {
                   return Clipped(RaggedPieces(Rows ? G.X : 0, Columns ? G.Y : 0, G.W, G.H, RK, CK, R), G);
                 }});
  };
  // A = 2X: the first phase runs while X < W/2, and the second phase completes the odd strips by
  // the end.
  Strip(60, 2, 0, true, 1, 0);
  Strip(61, 2, 0, true, 2, 0);
  Strip(62, 2, 0, true, 4, 0);
  Strip(63, 2, 0, true, 5, 0);
  // Style 64 uses A = X with no snap and the interleaved kind, so it has a single phase.
  Strip(64, 1, 0, false, 3, 0);
  Ragged(65, true, false, 1, 0);
  Ragged(66, true, false, 2, 0);
  Ragged(67, true, false, 3, 0);
  Ragged(68, true, false, 4, 0);
  Strip(71, 0, 2, true, 0, 1);
  Strip(72, 0, 2, true, 0, 2);
  Strip(73, 0, 2, true, 0, 4);
  Strip(74, 0, 2, true, 0, 5);
  Strip(75, 0, 1, false, 0, 3);
  Ragged(76, false, true, 0, 1);
  Ragged(77, false, true, 0, 2);
  Ragged(78, false, true, 0, 3);
  Ragged(79, false, true, 0, 4);
  const int Pairs[][3] = {{86, 1, 1}, {87, 1, 2}, {88, 2, 1}, {89, 2, 2},
                          {90, 4, 4}, {91, 4, 5}, {92, 5, 4}, {93, 5, 5}};
  for (const auto& Row : Pairs) Strip(Row[0], 2, 2, true, Row[1], Row[2]);
  Strip(94, 1, 1, true, 1, 3);
  Strip(95, 1, 1, true, 2, 3);
  Strip(96, 1, 1, true, 3, 1);
  Strip(97, 1, 1, true, 3, 2);
  Strip(98, 1, 1, false, 3, 3);
  // Style 99 keeps only the pixels that both the right/bottom strips and the left/top strips
  // cover.
  L.push_back({99, [](const TFrameGeometry& G, TRandom&) {
                 return TRegion::Intersect(Clipped(StripPieces(2 * G.X, 2 * G.Y, G.W, G.H, G.N, 1, 1), G),
                                           Clipped(StripPieces(2 * G.X, 2 * G.Y, G.W, G.H, G.N, 2, 2), G));
               }});
  const int RaggedPairs[][3] = {{100, 1, 1}, {101, 1, 2}, {102, 2, 1}, {103, 2, 2}, {104, 1, 3},
                                {105, 2, 3}, {106, 3, 1}, {107, 3, 2}, {108, 3, 3}, {109, 4, 4}};
  for (const auto& Row : RaggedPairs) Ragged(Row[0], true, true, Row[1], Row[2]);
  const int DripKinds[][3] = {{123, 1, 0}, {124, 2, 0}, {125, 0, 1}, {126, 0, 2}};
  for (const auto& Row : DripKinds) {
    // RK and CK are copied out so that the lambda captures values rather than a reference to the
    // loop row.
    const int RK = Row[1], CK = Row[2];
    L.push_back({Row[0], [=](const TFrameGeometry& G, TRandom& R) {
                   return Clipped(DripPieces(G.X, G.Y, G.W, G.H, RK, CK, R), G);
                 }});
  }
  L.push_back({127, [](const TFrameGeometry& G, TRandom& R) { return Clipped(BlockPieces(G.W, G.H, G.P, R), G); }});
  return L;
}

// A 1024 x 768 frame at progress P with the fourth argument 4. At P 25 this gives X = 256 and N =
// 46.
TFrameGeometry Frame1024(int32_t P) { return TFrameGeometry::Make(1024, 768, P, 4); }

// The column styles turn runs of bits into spans; runs across word edges
// and windows cut inside a word are where such code breaks. The row is
// filled by every writer (single bits, branch-free assignment, whole words)
// and read by both run walks, over the whole row and over random windows.
TEST(RegionStylesTest, BitRowRunsMatchABitByBitScan) {
  using TRuns = std::vector<std::pair<size_t, size_t>>;
  // Sizes straddle the 64-bit word edges. Every fifth trial sets bits at 0.95, which gives long
  // runs crossing words. Writer 0 sets and then clears, writer 1 assigns the wrong bit before the
  // right one (so Assign must clear as well as set), and writer 2 writes whole words.
  std::mt19937 Gen(9);
  for (size_t Size : {1, 2, 63, 64, 65, 127, 128, 129, 200}) {
    for (int Trial = 0; Trial < 50; ++Trial) {
      std::bernoulli_distribution Bit(Trial % 5 == 0 ? 0.95 : 0.4);
      std::vector<bool> Bits(Size);
      TBitRow Row(Size);
      for (size_t I = 0; I < Size; ++I) Bits[I] = Bit(Gen);
      const int Writer = Trial % 3;
      for (size_t W = 0; W * 64 < Size; ++W) {
        uint64_t Word = 0;
        for (size_t I = W * 64; I < std::min(Size, W * 64 + 64); ++I) {
          Word |= uint64_t{Bits[I]} << (I % 64);
          if (Writer == 0) {
            Row.Set(I);
            if (!Bits[I]) Row.Clear(I);
          } else if (Writer == 1) {
            Row.Assign(I, !Bits[I]);
            Row.Assign(I, Bits[I]);
          }
        }
        if (Writer == 2) Row.AssignWord(W, Word);
      }
      // The reference: maximal runs of set bits [I, End), cut to the window [From, To).
      const auto Scan = [&](size_t From, size_t To) {
        TRuns Expected;
        for (size_t I = From; I < To;) {
          if (!Bits[I]) {
            ++I;
            continue;
          }
          size_t End = I;
          while (End < To && Bits[End]) ++End;
          Expected.push_back({I, End});
          I = End;
        }
        return Expected;
      };
      const auto Edges = [&](size_t From, size_t To) {
        TRuns Runs(Size + 1);
        const size_t Count = Row.ForEachRunEdge(
            From, To, [&](size_t I, size_t First) { Runs[I].first = First; },
            [&](size_t I, size_t End) { Runs[I].second = End; });
        Runs.resize(Count);
        return Runs;
      };
      TRuns Runs;
      Row.ForEachRun([&](size_t First, size_t End) { Runs.push_back({First, End}); });
      ASSERT_EQ(Runs, Scan(0, Size)) << "size " << Size << " trial " << Trial;
      ASSERT_EQ(Edges(0, Size), Scan(0, Size)) << "size " << Size << " trial " << Trial;
      EXPECT_EQ(Row.Any(), !Runs.empty());
      for (int Window = 0; Window < 8; ++Window) {
        // Windows are drawn anywhere in 0..Size, including empty windows and windows ending at the
        // row's end.
        size_t From = std::uniform_int_distribution<size_t>(0, Size)(Gen);
        size_t To = std::uniform_int_distribution<size_t>(0, Size)(Gen);
        if (From > To) std::swap(From, To);
        TRuns Cut;
        Row.ForEachRun(From, To, [&](size_t First, size_t End) { Cut.push_back({First, End}); });
        ASSERT_EQ(Cut, Scan(From, To)) << "size " << Size << " window " << From << ".." << To;
        ASSERT_EQ(Edges(From, To), Scan(From, To)) << "size " << Size << " window " << From << ".." << To;
      }
    }
  }
}

// ---- Hand-worked values ----------------------------------------------------

TEST(RegionStylesTest, Style60WorkedValues) {
  // The snap case below depends on N = 46.
  ASSERT_EQ(Frame1024(25).N, 46);
  struct TCase {
    int32_t P;
    int32_t X;
    TRects Pieces;
  };
  std::vector<TCase> Cases;
  // With X = 256 and A = 512 the snap does not apply, since 512 + 46 <= 1024. The loop to 770
  // covers the partial strip at 770, which Clipped removes.
  TCase Quarter{25, 256, {}};  // A = 512: the right half of every even strip
  for (int32_t y = 0; y <= 770; y += 10) Quarter.Pieces.push_back({512, y, 1024, y + 5});
  TCase Snapped{48, 492, {}};  // A = 984, 984 + 46 > 1024: even strips complete
  for (int32_t y = 0; y <= 770; y += 10) Snapped.Pieces.push_back({0, y, 1024, y + 5});
  // With X = 768 and A = 1536: even strips are full, and odd strips cover 2 x 1024 - 1536 = 512 to
  // 1024.
  TCase Second{75, 768, {}};  // A = 1536: second phase
  for (int32_t y = 5; y <= 775; y += 10) {
    Second.Pieces.push_back({0, y - 5, 1024, y});
    Second.Pieces.push_back({512, y, 1024, y + 5});
  }
  Cases = {Quarter, Snapped, Second};
  for (const TCase& C : Cases) {
    const TFrameGeometry G = Frame1024(C.P);
    ASSERT_EQ(G.X, C.X);
    EXPECT_EQ(Build(60, G), Clipped(C.Pieces, G)) << "P " << C.P;
  }
  // Spot checks of the first row pair at P 25.
  const TRegion Quarter25 = Build(60, Frame1024(25));
  EXPECT_TRUE(Quarter25.Contains(512, 0) && Quarter25.Contains(1023, 4));
  // Row 5 starts an odd strip, which is still empty at P 25. Row 767 lies in the odd strip
  // 765..770, while row 764 lies in the even strip 760..765.
  EXPECT_FALSE(Quarter25.Contains(511, 0) || Quarter25.Contains(600, 5) || Quarter25.Contains(600, 767));
  EXPECT_TRUE(Quarter25.Contains(600, 764));
}

// Style 64 gets no snap distance: at P 96 (X = 983) the even strips stop at
// 1024 - 983 = 41 even though 983 + 46 > 1024.
TEST(RegionStylesTest, Style64HasNoSnap) {
  const TFrameGeometry G = Frame1024(96);
  ASSERT_EQ(G.X, 983);
  TRects Pieces;
  for (int32_t y = 0; y < 768; y += 10) {
    Pieces.push_back({41, y, 1024, y + 5});
    Pieces.push_back({0, y + 5, 983, y + 10});
  }
  const TRegion Region = Build(64, G);
  EXPECT_EQ(Region, Clipped(Pieces, G));
  EXPECT_FALSE(Region.Contains(40, 0));
  EXPECT_FALSE(Region.Contains(983, 5));
}

// d = 768 / 50 + 40 / 10 = 19: squares 38 wide on a 19-pixel grid, one
// random(100) < 40 per grid point, x in the outer loop.
TEST(RegionStylesTest, Style127SquaresAreThoseTheDrawsChoose) {
  const TFrameGeometry G = Frame1024(40);
  for (uint32_t Seed : {1u, 2u, 3u}) {
    // Redraw replays the same seed, so the loops below predict each square the builder should
    // choose.
    TRandom Random(Seed), Redraw(Seed);
    TRegion Region;
    ASSERT_TRUE(BuildRegionStyle(127, G, Random, Region));
    TRects Squares;
    int Points = 0;
    for (int32_t x = 0; x < 1024; x += 19) {
      for (int32_t y = 0; y < 768; y += 19) {
        ++Points;
        if (Redraw.Next(100) < 40) Squares.push_back({x - 19, y - 19, x + 19, y + 19});
      }
    }
    // Grid points: 1024 / 19 rounds up to 54 columns and 768 / 19 to 41 rows. At 40 % the chosen
    // count should lie between 30 % and 50 % of the 2214 points.
    EXPECT_EQ(Points, 54 * 41);
    EXPECT_GT(Squares.size(), 0.3 * Points);
    EXPECT_LT(Squares.size(), 0.5 * Points);
    EXPECT_EQ(Region, Clipped(Squares, G)) << "seed " << Seed;
    // Both generators made the same number of draws.
    EXPECT_EQ(Random.Next(1 << 30), Redraw.Next(1 << 30));
  }
}

TEST(RegionStylesTest, Style127WithoutSquaresBuildsNoRegion) {
  // The region starts non-empty to show that a failed build leaves it empty rather than untouched.
  TRegion Region = TRegion::FromRect({0, 0, 5, 5});
  TRandom Random(7);
  EXPECT_FALSE(BuildRegionStyle(127, Frame1024(0), Random, Region));
  EXPECT_TRUE(Region.Empty());

  // A 10 x 10 picture at P 1 has 100 grid points, each chosen at 1 %: find
  // seeds where the re-drawn points choose none and where they choose some.
  const TFrameGeometry G = TFrameGeometry::Make(10, 10, 1, 4);
  // d = max(0 + 0, 1) = 1, so the 10 x 10 grid has 100 points. Seeds are tried until both outcomes
  // have been seen, up to 40 seeds.
  bool SawNone = false, SawSome = false;
  for (uint32_t Seed = 0; Seed < 40 && !(SawNone && SawSome); ++Seed) {
    TRandom Redraw(Seed);
    bool Any = false;
    // Predicts whether any square is chosen, using the same 100 draws as the builder.
    for (int I = 0; I < 100; ++I) Any |= Redraw.Next(100) < 1;
    TRandom Draws(Seed);
    EXPECT_EQ(BuildRegionStyle(127, G, Draws, Region), Any) << "seed " << Seed;
    EXPECT_EQ(Region.Empty(), !Any);
    (Any ? SawSome : SawNone) = true;
  }
  EXPECT_TRUE(SawNone && SawSome);
}

// Zone 1024 / 10 = 102, f = 5, n = 20, t = 15, bands every 2 rows. From the
// right at P 50 (A = 512): the edge [512, 1024) and block 1 [507, 512) in
// every row, no block beyond block 20 at [412, 417).
TEST(RegionStylesTest, Style123DripZone) {
  TRandom Random(5);
  // The edge covers [512, 1024) and block 1 covers [507, 512), so together they must cover all of
  // [507, 1024). The farthest possible block, block 20, starts at 512 - 100 = 412.
  const TRegion Half = Build(123, Frame1024(50), Random);
  const TRegion Edge = TRegion::FromRect({507, 0, 1024, 768});
  EXPECT_EQ(TRegion::Intersect(Half, Edge), Edge);
  EXPECT_GE(Half.Bounds().Left, 412);
  EXPECT_LT(Half.Bounds().Left, 507);  // some farther block turned up
  // At P 100 the zone is 0: only the full edge piece remains.
  EXPECT_EQ(Build(123, Frame1024(100), Random), TRegion::FromRect({0, 0, 1024, 768}));
}

TEST(RegionStylesTest, Style65IsStraightAndCompleteAtTheEnd) {
  TRandom Random(11);
  // At P 100 the jitter bound c is 0, so every band is straight and full.
  EXPECT_EQ(Build(65, Frame1024(100), Random), TRegion::FromRect({0, 0, 1024, 768}));
  // Before the end every band's edge trembles within c = 1024 / 7 = 146 of
  // W - A = 512 and reaches the right edge.
  const TRegion Half = Build(65, Frame1024(50), Random);
  for (const TBand& Band : Half.Bands()) {
    const auto Spans = Half.Spans(Band);
    // Each band must be a single span reaching the right edge, with its left end within the jitter
    // bound of 512.
    ASSERT_EQ(Spans.size(), 1u);
    EXPECT_EQ(Spans[0].Right, 1024);
    EXPECT_GT(Spans[0].Left, 512 - 146);
    EXPECT_LT(Spans[0].Left, 512 + 146);
  }
}

// ---- Against the piece-by-piece references ---------------------------------

TEST(RegionStylesTest, PieceStylesMatchTheirPieces) {
  const struct {
    int32_t W, H, Step;
  } Pictures[] = {{1024, 768, 4}, {333, 251, 7}, {250, 401, 3}, {149, 99, 5}, {101, 64, 10}, {9, 7, 4}};
  const int32_t Progress[] = {0, 1, 7, 25, 33, 48, 50, 51, 66, 75, 93, 99, 100};
  for (const auto& [Style, Reference] : PieceStyles()) {
    for (const auto& Pic : Pictures) {
      for (int32_t P : Progress) {
        const TFrameGeometry G = TFrameGeometry::Make(Pic.W, Pic.H, P, Pic.Step);
        // The seed differs per style and progress, so different draws are exercised.
        const uint32_t Seed = static_cast<uint32_t>(Style * 1000 + P);
        TRandom Random(Seed), Redraw(Seed);
        // Two frames in a row: the second only matches if the first made
        // exactly as many draws as the reference.
        for (int Frame = 0; Frame < 2; ++Frame) {
          const TRegion Expected = Reference(G, Redraw);
          TRegion Region;
          const bool Built = BuildRegionStyle(Style, G, Random, Region);
          ASSERT_EQ(Region, Expected) << "style " << Style << " " << Pic.W << " x " << Pic.H << " P " << P << " frame "
                                      << Frame;
          // Only style 127 may report failure, and only when no square was chosen.
          EXPECT_EQ(Built, Style != 127 || !Expected.Empty());
        }
      }
    }
  }
}

// ---- Curved and slanted styles against the pixel rule ----------------------

using test::InRoundRect;

// Adapts the triangle type to the shared pixel-centre rule.
bool InTriangle(const TTriangle& T, int32_t X, int32_t Y) { return test::InTriangle(T.A, T.B, T.C, X, Y); }

using TPixelTest = std::function<bool(const TFrameGeometry&, int32_t, int32_t)>;

// Builds a pixel test for a rounded rectangle whose rectangle and corner ellipse are computed from
// each frame's geometry.
TPixelTest RoundRectPixels(std::function<TRect(const TFrameGeometry&)> Rect,
                           std::function<std::pair<int32_t, int32_t>(const TFrameGeometry&)> Ellipse) {
  return [=](const TFrameGeometry& G, int32_t X, int32_t Y) {
    const auto [EW, EH] = Ellipse(G);
    return InRoundRect(Rect(G), EW, EH, X, Y);
  };
}

TPixelTest TrianglePixels(std::function<std::vector<TTriangle>(const TFrameGeometry&)> List) {
  return [=](const TFrameGeometry& G, int32_t X, int32_t Y) {
    for (const TTriangle& T : List(G))
      if (InTriangle(T, X, Y)) return true;
    return false;
  };
}

// The shape styles written out a second time, apart from the table.
// clang-format off
std::vector<std::pair<int, TPixelTest>> ShapeStyles() {
  using G_ = const TFrameGeometry&;
  std::vector<std::pair<int, TPixelTest>> L;
  // The rectangle reaches far to the left and 5 pixels past the top and bottom, so inside the
  // picture only its right side, rounded by a 2W ellipse, moves right as 2X grows.
  L.push_back({58, RoundRectPixels([](G_ G) { return TRect{-2 * G.W, -5, 2 * G.X, G.H + 5}; },
                                   [](G_ G) { return std::pair{2 * G.W, 2 * G.W}; })});
  L.push_back({59, RoundRectPixels([](G_ G) { return TRect{G.W - 2 * G.X, -5, 3 * G.W, G.H + 5}; },
                                   [](G_ G) { return std::pair{2 * G.W, 2 * G.W}; })});
  L.push_back({69, RoundRectPixels([](G_ G) { return TRect{-5, -2 * G.H, G.W + 5, 2 * G.Y}; },
                                   [](G_ G) { return std::pair{2 * G.H, 2 * G.H}; })});
  L.push_back({70, RoundRectPixels([](G_ G) { return TRect{-5, G.H - 2 * G.Y, G.W + 5, 3 * G.H}; },
                                   [](G_ G) { return std::pair{2 * G.H, 2 * G.H}; })});
  L.push_back({80, RoundRectPixels([](G_ G) { return TRect{-2 * G.W, -2 * G.H, 2 * G.X, 2 * G.Y}; },
                                   [](G_ G) { return std::pair{2 * G.W, 2 * G.H}; })});
  L.push_back({81, RoundRectPixels([](G_ G) { return TRect{G.W - 2 * G.X, -2 * G.H, 3 * G.W, 2 * G.Y}; },
                                   [](G_ G) { return std::pair{2 * G.W, 2 * G.H}; })});
  L.push_back({82, RoundRectPixels([](G_ G) { return TRect{-2 * G.W, G.H - 2 * G.Y, 2 * G.X, 3 * G.H}; },
                                   [](G_ G) { return std::pair{2 * G.W, 2 * G.H}; })});
  L.push_back({83, RoundRectPixels([](G_ G) { return TRect{G.W - 2 * G.X, G.H - 2 * G.Y, 3 * G.W, 3 * G.H}; },
                                   [](G_ G) { return std::pair{2 * G.H, 2 * G.H}; })});
  // Grows from the centre: the rectangle extends X and Y each way, with ellipse sizes of 9/5 of
  // those extents.
  L.push_back({84, RoundRectPixels(
                       [](G_ G) { return TRect{G.W / 2 - G.X, G.H / 2 - G.Y, G.W / 2 + G.X, G.H / 2 + G.Y}; },
                       [](G_ G) { return std::pair{(9 * G.X) / 5, (9 * G.Y) / 5}; })});
  // A rectangle that starts at twice the picture size (at X = 0, from -W/2 to 3W/2) and shrinks
  // towards the centre as X grows. Style 85 is every pixel outside it.
  const TPixelTest Closing = RoundRectPixels(
      [](G_ G) { return TRect{G.X - G.W / 2, G.Y - G.H / 2, (3 * G.W) / 2 - G.X, (3 * G.H) / 2 - G.Y}; },
      [](G_ G) { return std::pair{(9 * (G.W - G.X)) / 5, (9 * (G.H - G.Y)) / 5}; });
  L.push_back({85, [=](G_ G, int32_t X, int32_t Y) { return !Closing(G, X, Y); }});
  // A triangle from the top-left corner with legs 2X across and 2Y down. Styles 111 to 113 place
  // the same triangle in the other three corners.
  L.push_back({110, TrianglePixels([](G_ G) { return std::vector<TTriangle>{{{0, 0}, {2 * G.X, 0}, {0, 2 * G.Y}}}; })});
  L.push_back({111, TrianglePixels([](G_ G) {
                 return std::vector<TTriangle>{{{G.W, 0}, {G.W - 2 * G.X, 0}, {G.W, 2 * G.Y}}};
               })});
  L.push_back({112, TrianglePixels([](G_ G) {
                 return std::vector<TTriangle>{{{0, G.H}, {2 * G.X, G.H}, {0, G.H - 2 * G.Y}}};
               })});
  L.push_back({113, TrianglePixels([](G_ G) {
                 return std::vector<TTriangle>{{{G.W, G.H}, {G.W - 2 * G.X, G.H}, {G.W, G.H - 2 * G.Y}}};
               })});
  // Two triangles growing from the left and right edges, each with a base of X along the bottom or
  // the top.
  L.push_back({114, TrianglePixels([](G_ G) {
                 return std::vector<TTriangle>{{{0, G.H}, {0, 0}, {G.X, G.H}}, {{G.W, G.H}, {G.W, 0}, {G.W - G.X, 0}}};
               })});
  L.push_back({115, TrianglePixels([](G_ G) {
                 return std::vector<TTriangle>{{{G.W, 0}, {0, 0}, {G.W, G.Y}}, {{G.W, G.H}, {0, G.H}, {0, G.H - G.Y}}};
               })});
  // Four triangles sharing the picture centre as a vertex, one growing out of each corner.
  L.push_back({116, TrianglePixels([](G_ G) {
                 const TPoint C{G.W / 2, G.H / 2};
                 return std::vector<TTriangle>{{C, {0, G.H}, {0, G.H - G.Y}},
                                               {{0, 0}, {G.X, 0}, C},
                                               {{G.W - G.X, G.H}, C, {G.W, G.H}},
                                               {C, {G.W, 0}, {G.W, G.Y}}};
               })});
  // A 10 x 10 grid of triangles, each anchored at the top-left of its cell, with legs Q = X / 5
  // across and E = MulDiv(Q, H, W) down.
  L.push_back({117, TrianglePixels([](G_ G) {
                 std::vector<TTriangle> List;
                 const int32_t Q = G.X / 5, E = MulDiv(Q, G.H, G.W);
                 for (int32_t i = 0; i < 10; ++i)
                   for (int32_t j = 0; j < 10; ++j) {
                     const int32_t xj = (G.W * j) / 10, yi = (G.H * i) / 10;
                     List.push_back({{xj, yi}, {xj + Q, yi}, {xj, yi + E}});
                   }
                 return List;
               })});
  return L;
}
// clang-format on

TEST(RegionStylesTest, ShapeStylesFollowThePixelRule) {
  // The pictures are small enough to check every pixel, and they cover landscape, portrait, odd
  // and square shapes.
  const struct { int32_t W, H; } Pictures[] = {{64, 48}, {48, 64}, {37, 23}, {120, 120}};
  const int32_t Progress[] = {0, 3, 13, 25, 50, 64, 77, 90, 100};
  for (const auto& [Style, Inside] : ShapeStyles()) {
    for (const auto& Pic : Pictures) {
      for (int32_t P : Progress) {
        const TFrameGeometry G = TFrameGeometry::Make(Pic.W, Pic.H, P, 4);
        const TRegion Region = Build(Style, G);
        // A style must never cover pixels outside the picture, even when its shape extends past
        // it.
        ASSERT_TRUE(TRegion::Intersect(Region, TRegion::FromRect(PictureOf(G))) == Region)
            << "style " << Style << " reaches outside the picture";
        for (int32_t Y = 0; Y < G.H; ++Y)
          for (int32_t X = 0; X < G.W; ++X)
            ASSERT_EQ(Region.Contains(X, Y), Inside(G, X, Y))
                << "style " << Style << " " << G.W << " x " << G.H << " P " << P << " pixel (" << X << ", " << Y << ")";
      }
    }
  }
}

// ---- Properties of whole transitions ---------------------------------------

std::vector<int> RegionStyleNumbers() {
  std::vector<int> Styles;
  // Scans past both ends of the style range to make sure no stray style number counts as a region
  // style.
  for (int Style = 0; Style <= 130; ++Style)
    if (IsRegionStyle(Style)) Styles.push_back(Style);
  return Styles;
}

TEST(RegionStylesTest, RegionStyleNumbers) {
  const std::vector<int> Styles = RegionStyleNumbers();
  // 58 through 127 is 70 numbers. With 118 to 122 excluded below, the count of 65 leaves every
  // other number in that range as a region style.
  EXPECT_EQ(Styles.size(), 65u);
  EXPECT_EQ(Styles.front(), 58);
  EXPECT_EQ(Styles.back(), 127);
  for (int Style : {0, 1, 57, 118, 119, 120, 121, 122, 128, 255}) {
    EXPECT_FALSE(IsRegionStyle(Style)) << Style;
    TRandom Random(1);
    TRegion Region;
    // Building a style that is not a region style must report failure.
    EXPECT_FALSE(BuildRegionStyle(Style, Frame1024(50), Random, Region)) << Style;
  }
}

// Every region style ends with the whole picture, except the grid of
// triangles: its cells are W / 10 or W / 10 + 1 wide while its legs are
// 2 (W / 10) long, so the hypotenuses of the wider cells miss their
// bottom-right corner pixels (the composition draws the whole picture at
// P 100 anyway).
TEST(RegionStylesTest, EveryStyleEndsWithTheWholePicture) {
  // A single generator serves every style. Only the final region is compared, so the draws do not
  // need to match any reference.
  const TFrameGeometry G = Frame1024(100);
  const TRegion Whole = TRegion::FromRect(PictureOf(G));
  TRandom Random(3);
  for (int Style : RegionStyleNumbers()) {
    TRegion Region;
    EXPECT_TRUE(BuildRegionStyle(Style, G, Random, Region)) << Style;
    if (Style == 117)
      EXPECT_NE(Region, Whole);
    else
      EXPECT_EQ(Region, Whole) << "style " << Style;
  }
}

TEST(RegionStylesTest, DeterministicStylesStartEmpty) {
  const TFrameGeometry G = Frame1024(0);
  for (int Style : RegionStyleNumbers()) {
    // The ragged, drip and block styles are skipped because their jitter or loose blocks can show
    // pixels at P 0.
    const bool Random =
        (Style >= 65 && Style <= 68) || (Style >= 76 && Style <= 79) || (Style >= 100 && Style <= 109) || Style >= 123;
    if (Random) continue;
    EXPECT_TRUE(Build(Style, G).Empty()) << "style " << Style;
  }
}

// At P 0 the random styles show only their jitter or their loose blocks:
// ragged edges within c - 1 of the edge they start from (c = 1024 / 7 = 146
// across, 768 / 7 = 109 down), drips only blocks within n f = 100 (76 down:
// zone 76, f = 3, n = 25, so 75) of the side they start from, block 1
// always.
TEST(RegionStylesTest, RandomStylesAtTheStart) {
  // An Always rectangle left as {} requires nothing. The drip styles must always cover their edge
  // block 1: 5 pixels across, or 3 pixels down (f = 3).
  const TFrameGeometry G = Frame1024(0);
  const struct {
    int Style;
    TRect Allowed;
    TRect Always;  // covered in every frame
  } Cases[] = {
      {65, {1024 - 145, 0, 1024, 768}, {}},
      {66, {0, 0, 145, 768}, {}},
      {67, {(1024 - 145) / 2, 0, (1024 + 145) / 2, 768}, {}},
      {76, {0, 768 - 108, 1024, 768}, {}},
      {77, {0, 0, 1024, 108}, {}},
      {78, {0, (768 - 108) / 2, 1024, (768 + 108) / 2}, {}},
      {123, {1024 - 100, 0, 1024, 768}, {1024 - 5, 0, 1024, 768}},
      {124, {0, 0, 100, 768}, {0, 0, 5, 768}},
      {125, {0, 768 - 75, 1024, 768}, {0, 768 - 3, 1024, 768}},
      {126, {0, 0, 1024, 75}, {0, 0, 1024, 3}},
  };
  TRandom Random(17);
  for (const auto& C : Cases) {
    // Five frames from one generator check the bounds against several different sets of draws.
    for (int Frame = 0; Frame < 5; ++Frame) {
      const TRegion Region = Build(C.Style, G, Random);
      EXPECT_EQ(TRegion::Intersect(Region, TRegion::FromRect(C.Allowed)), Region) << "style " << C.Style;
      const TRegion Always = TRegion::FromRect(C.Always);
      EXPECT_EQ(TRegion::Intersect(Region, Always), Always) << "style " << C.Style;
    }
  }
}

TEST(RegionStylesTest, RandomStylesDrawAfreshInEveryFrame) {
  TRandom Random(23);
  // Two frames built in a row at the same progress must differ, showing that each frame consumes
  // new draws rather than reusing the old ones.
  for (int Style : {65, 66, 67, 68, 76, 77, 78, 79, 100, 104, 109, 123, 124, 125, 126, 127}) {
    const TFrameGeometry G = Frame1024(50);
    const TRegion First = Build(Style, G, Random);
    const TRegion Second = Build(Style, G, Random);
    EXPECT_NE(First, Second) << "style " << Style;
  }
}

// Styles without randomness only ever add pixels as the progress grows.
TEST(RegionStylesTest, DeterministicStylesGrow) {
  // Only the styles without randomness are listed. 84 and 85 are also absent.
  const int Styles[] = {58, 59, 60, 61, 62, 63, 64, 69, 70, 71, 72, 73, 74,  75,  80,  81,  82,  83,  86,  87,
                        88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 110, 111, 112, 113, 114, 115, 116, 117};
  const struct { int32_t W, H, Step; } Pictures[] = {{97, 61, 4}, {61, 97, 9}};
  for (int Style : Styles) {
    for (const auto& Pic : Pictures) {
      TRegion Before;
      // Every step from 0 to 100 is checked. Before starts empty, so P 0 passes trivially.
      for (int32_t P = 0; P <= 100; ++P) {
        const TRegion Now = Build(Style, TFrameGeometry::Make(Pic.W, Pic.H, P, Pic.Step));
        ASSERT_EQ(TRegion::Intersect(Before, Now), Before) << "style " << Style << " shrinks at P " << P;
        Before = Now;
      }
    }
  }
}

}  // namespace
}  // namespace kinora
