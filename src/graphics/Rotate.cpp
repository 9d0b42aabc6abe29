// The rotated copy: every screen pixel looks up the picture pixel it comes
// from, rotated about the pivot, rounded to the nearest pixel (ties to even).
//
// For one row the source coordinates are monotone in x (each step of the
// double arithmetic is a monotone rounding), so the pixels that find a
// source inside the picture form one run. The run is found by bisection with
// the same arithmetic, and only its pixels are computed: rows and row ends
// that miss the picture cost nothing, and the pixels inside need no bounds
// check.
//
// The screen is walked in tiles: a screen row reads the picture along a
// slanted line, one cache line and often one page per pixel, so a tile keeps
// the picture rows it reads in cache while its screen rows reuse them.
//
// The hardware cannot foresee those slanted reads, and a tile that waits for
// them waits on memory most of its time. While a tile is drawn, the picture
// lines of the next tile along the band are prefetched, a few picture rows
// with each screen row so that the requests stay spread out (all at once
// they queue behind each other and gain nothing).

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Draw.h"
#include "PixelMath.h"
#include "RowBands.h"
#include "SimdLevel.h"

#if defined(__SSE2__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kinora {

namespace {

// Keeps the compiler from fusing a product with the addition after it (a
// fused multiply-add rounds once where the rule rounds twice); the run
// search and the vector loop must see the very same values.
#if defined(__SSE2__) && defined(__x86_64__)
inline double Rounded(double V) {
  asm("" : "+x"(V));
  return V;
}
inline __m128d Rounded(__m128d V) {
  asm("" : "+x"(V));
  return V;
}
#else
inline double Rounded(double V) { return V; }
#endif

// The rotation with its per-call constants. Source coordinates are computed
// as ((u + bias) - (bias - pivot)): the first addition rounds u to an integer
// (see kRoundingBias), the subtraction is exact and adds the pivot, so the
// result is pivot + nearest(u) as an exact double.
struct TRotation {
  double Sin = 0;
  double Cos = 0;
  double PX = 0;
  double PY = 0;
  double BiasX = 0;  // kRoundingBias - PX
  double BiasY = 0;  // kRoundingBias - PY
  int32_t W = 0;     // the common size of screen and picture
  int32_t H = 0;

  // Row constants: dy sin and dy cos.
  struct TRow {
    double DySin;
    double DyCos;
  };
  TRow Row(int32_t Y) const {
    const double Dy = static_cast<double>(Y) - PY;
    return {Rounded(Dy * Sin), Rounded(Dy * Cos)};
  }
  double SourceX(double Dx, const TRow& R) const { return ((Rounded(Dx * Cos) - R.DySin) + kRoundingBias) - BiasX; }
  double SourceY(double Dx, const TRow& R) const { return ((Rounded(Dx * Sin) + R.DyCos) + kRoundingBias) - BiasY; }
};

// First X in [Lo, Hi) where Pred holds, Pred being false then true.
template <class TPred>
int32_t FirstWhere(int32_t Lo, int32_t Hi, TPred Pred) {
  while (Lo < Hi) {
    const int32_t Mid = Lo + (Hi - Lo) / 2;
    if (Pred(Mid))
      Hi = Mid;
    else
      Lo = Mid + 1;
  }
  return Lo;
}

// As FirstWhere, searching outwards from Guess first: the runs of
// neighbouring rows end at neighbouring pixels, so a few steps usually
// find the answer where a bisection of the whole row takes a dozen.
template <class TPred>
int32_t FirstWhereNear(int32_t Lo, int32_t Hi, int32_t Guess, TPred Pred) {
  if (Lo >= Hi) return Lo;
  Guess = std::clamp(Guess, Lo, Hi - 1);
  if (Pred(Guess)) {
    // The answer is at most Guess: step down until Pred fails.
    int32_t Top = Guess;
    for (int32_t Step = 1;; Step *= 2) {
      const int32_t Probe = Top - Step;
      if (Probe < Lo) return FirstWhere(Lo, Top, Pred);
      if (!Pred(Probe)) return FirstWhere(Probe + 1, Top, Pred);
      Top = Probe;
    }
  }
  // Pred fails at Guess: step up until it holds.
  int32_t Bottom = Guess;
  for (int32_t Step = 1; Bottom < Hi; Step *= 2) {
    const int32_t Probe = Bottom + std::min(Step, Hi - Bottom);
    if (Probe >= Hi) return FirstWhere(Bottom + 1, Hi, Pred);
    if (Pred(Probe)) return FirstWhere(Bottom + 1, Probe, Pred);
    Bottom = Probe;
  }
  return Hi;
}

// The run [First, Last) of x in [0, W) whose coordinate F(x) lies in
// [0, Limit); F is nondecreasing when Rising, else nonincreasing. The
// search starts from the run of the row before.
template <class TCoord>
void MonotoneRun(int32_t W, double Limit, bool Rising, TCoord F, int32_t& First, int32_t& Last) {
  if (Rising) {
    First = FirstWhereNear(0, W, First, [&](int32_t X) { return F(X) >= 0.0; });
    Last = FirstWhereNear(First, W, Last, [&](int32_t X) { return F(X) >= Limit; });
  } else {
    First = FirstWhereNear(0, W, First, [&](int32_t X) { return F(X) < Limit; });
    Last = FirstWhereNear(First, W, Last, [&](int32_t X) { return F(X) < 0.0; });
  }
}

// Where the picture's columns and rows begin and end along a screen row;
// each search starts from the row before's.
struct TRowEnds {
  int32_t XFirst = 0, XLast = 0, YFirst = 0, YLast = 0;
};

// The screen pixels of row R whose source lies inside the picture.
void RowRun(const TRotation& Rot, const TRotation::TRow& R, TRowEnds& Ends, int32_t& First, int32_t& Last) {
  MonotoneRun(
      Rot.W, Rot.W, Rot.Cos >= 0, [&](int32_t X) { return Rot.SourceX(X - Rot.PX, R); }, Ends.XFirst, Ends.XLast);
  MonotoneRun(
      Rot.W, Rot.H, Rot.Sin >= 0, [&](int32_t X) { return Rot.SourceY(X - Rot.PX, R); }, Ends.YFirst, Ends.YLast);
  First = std::max(Ends.XFirst, Ends.YFirst);
  Last = std::max(First, std::min(Ends.XLast, Ends.YLast));
}

// Tiles twice as wide as tall: at any angle the picture area a tile reads
// stays compact, a tall tile reuses each prefetched line over many screen
// rows, and a wide one shares the fixed work of a tile (the column terms,
// finding the next tile's lines) among more pixels.
constexpr int32_t kTileW = 128;  // screen pixels
constexpr int32_t kTileH = 64;   // screen rows

// The column products dx cos and dx sin of one tile column, interleaved so
// that one vector holds both for a pixel: the x term is then an addition of
// -dy sin, which is exactly the subtraction of dy sin.
struct TColumnTerms {
  alignas(16) double Terms[2 * kTileW];
  void Fill(const TRotation& Rot, int32_t X0, int32_t Count) {
    for (int32_t K = 0; K < Count; ++K) {
      const double Dx = static_cast<double>(X0 + K) - Rot.PX;
      Terms[2 * K] = Rounded(Dx * Rot.Cos);
      Terms[2 * K + 1] = Rounded(Dx * Rot.Sin);
    }
  }
};

// Screen pixels [X0, X1) of one row, all inside the row's run.
struct TSegment {
  const TRotation& Rot;
  const TRotation::TRow& Row;
  const double* Terms;  // the column terms of X0 on
  const TPixel* Pixels;
  size_t Stride;  // of the picture
  TPixel* Out;    // the screen row
  int32_t X0;
  int32_t X1;
};

void RotateSegmentPortable(const TSegment& S) {
  for (int32_t X = S.X0; X < S.X1; ++X) {
    const double Dx = static_cast<double>(X) - S.Rot.PX;
    const double SX = S.Rot.SourceX(Dx, S.Row);
    const double SY = S.Rot.SourceY(Dx, S.Row);
    // Inside the run by construction; checked anyway on this slow path.
    if (SX >= 0 && SX < S.Rot.W && SY >= 0 && SY < S.Rot.H)
      S.Out[X] = S.Pixels[static_cast<size_t>(SY) * S.Stride + static_cast<size_t>(SX)];
  }
}

#if defined(__SSE2__) && defined(__x86_64__)
// The SSE2 code computes t = (terms + (-dy sin, dy cos)) + bias, which
// holds nearest(u) and nearest(v) in the low 32 bits of its two lanes: t
// lies in [2^52, 2^53), where the mantissa counts whole units up from the
// bias, and the bias has zero low bits. The picture offset
// (ny + PY) stride + nx + PX is then integer arithmetic; 32-bit products
// that wrap are still right because the offset itself is in range.
int32_t PivotOffset(const TSegment& S) {
  return static_cast<int32_t>(static_cast<int64_t>(S.Rot.PY) * static_cast<int64_t>(S.Stride) +
                              static_cast<int64_t>(S.Rot.PX));
}

void RotateSegmentSse2(const TSegment& S) {
  const __m128d RowTerms = _mm_set_pd(S.Row.DyCos, -S.Row.DySin);
  const __m128d Bias = _mm_set1_pd(kRoundingBias);
  const __m128i StrideV = _mm_set1_epi32(static_cast<int32_t>(S.Stride));
  const __m128i Origin = _mm_set1_epi32(PivotOffset(S));
  const int32_t Count = (S.X1 - S.X0) & ~1;
  TPixel* Out = S.Out + S.X0;
  for (int32_t K = 0; K < Count; K += 2) {
    const __m128i T0 = _mm_castpd_si128(_mm_add_pd(_mm_add_pd(_mm_load_pd(S.Terms + 2 * K), RowTerms), Bias));
    const __m128i T1 = _mm_castpd_si128(_mm_add_pd(_mm_add_pd(_mm_load_pd(S.Terms + 2 * K + 2), RowTerms), Bias));
    const __m128i NX = _mm_unpacklo_epi64(T0, T1);
    const __m128i NY = _mm_unpackhi_epi64(T0, T1);
    const __m128i Offset = _mm_add_epi32(_mm_add_epi32(_mm_mul_epu32(NY, StrideV), NX), Origin);
    // Both offsets into one general register: a vector store read back as
    // scalars would stall on store forwarding.
    const uint64_t Both = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_shuffle_epi32(Offset, _MM_SHUFFLE(3, 1, 2, 0))));
    const uint32_t O0 = static_cast<uint32_t>(Both);
    const uint32_t O1 = static_cast<uint32_t>(Both >> 32);
    assert(O0 < static_cast<size_t>(S.Rot.H) * S.Stride && O1 < static_cast<size_t>(S.Rot.H) * S.Stride);
    Out[K] = S.Pixels[O0];
    Out[K + 1] = S.Pixels[O1];
  }
  RotateSegmentPortable({S.Rot, S.Row, nullptr, S.Pixels, S.Stride, S.Out, S.X0 + Count, S.X1});
}

// The AVX2 code does the SSE2 arithmetic on two pixels per vector. After
// the additions, a permute gathers the low halves (nearest(u), nearest(v))
// of four pixels, and two cross-lane steps line eight pixels' up as
// x and y vectors. The offsets go to general registers two at a time: the
// hardware gather, and a vector store read back as scalars, both measured
// slower.
__attribute__((target("avx2"))) inline __m256i RoundedHalves(const double* Terms, __m256d RowTerms, __m256d Bias,
                                                             __m256i Pick) {
  const __m256d T = _mm256_add_pd(_mm256_add_pd(_mm256_loadu_pd(Terms), RowTerms), Bias);
  return _mm256_permutevar8x32_epi32(_mm256_castpd_si256(T), Pick);
}

__attribute__((target("avx2"))) void RotateSegmentAvx2(const TSegment& S) {
  const __m256d RowTerms = _mm256_set_pd(S.Row.DyCos, -S.Row.DySin, S.Row.DyCos, -S.Row.DySin);
  const __m256d Bias = _mm256_set1_pd(kRoundingBias);
  const __m256i StrideV = _mm256_set1_epi32(static_cast<int32_t>(S.Stride));
  const __m256i Origin = _mm256_set1_epi32(PivotOffset(S));
  const __m256i Pick = _mm256_setr_epi32(0, 4, 2, 6, 0, 4, 2, 6);  // x0 x1 y0 y1 in the low half
  const int32_t Count = (S.X1 - S.X0) & ~7;
  TPixel* Out = S.Out + S.X0;
  for (int32_t K = 0; K < Count; K += 8) {
    const __m256i P0 = RoundedHalves(S.Terms + 2 * K, RowTerms, Bias, Pick);
    const __m256i P1 = RoundedHalves(S.Terms + 2 * K + 4, RowTerms, Bias, Pick);
    const __m256i P2 = RoundedHalves(S.Terms + 2 * K + 8, RowTerms, Bias, Pick);
    const __m256i P3 = RoundedHalves(S.Terms + 2 * K + 12, RowTerms, Bias, Pick);
    const __m256i Q0 = _mm256_permute2x128_si256(P0, P2, 0x20);  // x0 x1 y0 y1 | x4 x5 y4 y5
    const __m256i Q1 = _mm256_permute2x128_si256(P1, P3, 0x20);  // x2 x3 y2 y3 | x6 x7 y6 y7
    const __m256i NX = _mm256_unpacklo_epi64(Q0, Q1);
    const __m256i NY = _mm256_unpackhi_epi64(Q0, Q1);
    const __m256i Offset = _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(NY, StrideV), NX), Origin);
    const __m128i Low = _mm256_castsi256_si128(Offset);
    const __m128i High = _mm256_extracti128_si256(Offset, 1);
    const uint64_t Pairs[4] = {
        static_cast<uint64_t>(_mm_cvtsi128_si64(Low)), static_cast<uint64_t>(_mm_extract_epi64(Low, 1)),
        static_cast<uint64_t>(_mm_cvtsi128_si64(High)), static_cast<uint64_t>(_mm_extract_epi64(High, 1))};
    for (int I = 0; I < 4; ++I) {
      const uint32_t O0 = static_cast<uint32_t>(Pairs[I]);
      const uint32_t O1 = static_cast<uint32_t>(Pairs[I] >> 32);
      assert(O0 < static_cast<size_t>(S.Rot.H) * S.Stride && O1 < static_cast<size_t>(S.Rot.H) * S.Stride);
      Out[K + 2 * I] = S.Pixels[O0];
      Out[K + 2 * I + 1] = S.Pixels[O1];
    }
  }
  RotateSegmentSse2({S.Rot, S.Row, S.Terms + 2 * Count, S.Pixels, S.Stride, S.Out, S.X0 + Count, S.X1});
}
#endif

using TRotateSegment = void (*)(const TSegment&);

TRotateSegment RotateSegmentFor(TSimdLevel Level) {
  if (!SimdLevelSupported(Level)) return RotateSegmentPortable;
  switch (Level) {
#if defined(__SSE2__) && defined(__x86_64__)
    case TSimdLevel::Avx2: return RotateSegmentAvx2;
    case TSimdLevel::Sse2: return RotateSegmentSse2;
#endif
    default: return RotateSegmentPortable;
  }
}

// Asks for the cache line at P into the second-level cache, where the
// lines of the next tile wait without pushing the current one out of the
// first. An asm statement, as the compiler may drop __builtin_prefetch in a
// loop that does nothing else.
inline void PrefetchLine(const char* P) {
#if defined(__SSE2__) && defined(__x86_64__)
  asm volatile("prefetcht1 %0" : : "m"(*P));
#else
  __builtin_prefetch(P, 0, 2);
#endif
}

// The picture lines a screen tile reads, one span of cache lines per
// picture row: the rows the rotated tile crosses, each from where it enters
// the tile's parallelogram to where it leaves, a pixel wider on each side
// for the rounding, clipped to the picture. Only a hint for prefetching: it
// may name a few lines more than the tile reads, never outside the picture.
class TTileLines {
 public:
  struct TSpan {
    const char* First;  // the first and last byte of the row's span
    const char* Last;
  };

  TTileLines(const TRotation& Rot, const TPixel* Pixels, size_t Stride)
      : FRot(Rot),
        FPixels(Pixels),
        FStride(Stride),
        // Picture columns per picture row along the tile's edges: its rows
        // run along (cos, sin), its columns along (-sin, cos).
        FSlope{Rot.Sin != 0 ? Rot.Cos / Rot.Sin : 0, Rot.Cos != 0 ? -Rot.Sin / Rot.Cos : 0} {}

  // The lines of screen pixels [X0, X1) x [Y0, Y1).
  void Find(int32_t X0, int32_t X1, int32_t Y0, int32_t Y1) {
    FCount = 0;
    if (X0 >= X1 || Y0 >= Y1) return;
    // The tile's corners in the picture, in order around it, and its edges
    // from each corner to the next.
    const int32_t CornerX[4] = {X0, X1 - 1, X1 - 1, X0};
    const int32_t CornerY[4] = {Y0, Y0, Y1 - 1, Y1 - 1};
    double U[4], V[4];
    for (int I = 0; I < 4; ++I) {
      const double Dx = CornerX[I] - FRot.PX, Dy = CornerY[I] - FRot.PY;
      U[I] = FRot.PX + (Dx * FRot.Cos - Dy * FRot.Sin);
      V[I] = FRot.PY + (Dx * FRot.Sin + Dy * FRot.Cos);
    }
    struct TEdge {
      double VLo, VHi;  // the picture rows it spans
      double U, V, Slope;
      bool Flat;  // along a picture row: it counts whole
      double ULo, UHi;
    } Edges[4];
    double VMin = HUGE_VAL, VMax = -HUGE_VAL;
    for (int I = 0; I < 4; ++I) {
      const int J = (I + 1) % 4;
      const double VLo = std::min(V[I], V[J]), VHi = std::max(V[I], V[J]);
      Edges[I] = {VLo, VHi, U[I], V[I], FSlope[I % 2], VHi - VLo < 1e-9, std::min(U[I], U[J]), std::max(U[I], U[J])};
      VMin = std::min(VMin, VLo);
      VMax = std::max(VMax, VHi);
    }
    const double RowLo = std::max(0.0, std::floor(VMin - 1)), RowHi = std::min(FRot.H - 1.0, std::ceil(VMax + 1));
    if (!(RowLo <= RowHi) || RowHi - RowLo >= kMaxRows) return;  // a pivot far away: no hint
    const int32_t Rows = static_cast<int32_t>(RowHi - RowLo) + 1;
    double UMin[kMaxRows], UMax[kMaxRows];
    std::fill_n(UMin, Rows, HUGE_VAL);
    std::fill_n(UMax, Rows, -HUGE_VAL);
    // Each edge widens the rows it reaches, a row more at each end for the
    // rounding; there it counts with its nearer end.
    for (const TEdge& E : Edges) {
      const int32_t First = static_cast<int32_t>(std::max(RowLo, std::ceil(E.VLo - 1)) - RowLo);
      const int32_t Last = static_cast<int32_t>(std::min(RowHi, std::floor(E.VHi + 1)) - RowLo);
      if (E.Flat) {
        for (int32_t K = First; K <= Last; ++K) {
          UMin[K] = std::min(UMin[K], E.ULo);
          UMax[K] = std::max(UMax[K], E.UHi);
        }
        continue;
      }
      for (int32_t K = First; K <= Last; ++K) {
        const double Cross = E.U + (std::clamp(RowLo + K, E.VLo, E.VHi) - E.V) * E.Slope;
        UMin[K] = std::min(UMin[K], Cross);
        UMax[K] = std::max(UMax[K], Cross);
      }
    }
    const TPixel* Line = FPixels + static_cast<size_t>(RowLo) * FStride;
    for (int32_t K = 0; K < Rows; ++K, Line += FStride) {
      // Clipped to the picture before the conversions, which then only
      // truncate what the margins already cover.
      const double From = std::max(0.0, UMin[K] - 1), To = std::min(FRot.W - 1.0, UMax[K] + 2);
      if (!(From <= To)) continue;
      FSpans[FCount++] = {reinterpret_cast<const char*>(Line + static_cast<size_t>(From)),
                          reinterpret_cast<const char*>(Line + static_cast<size_t>(To))};
    }
  }

  // The K-th of Parts equal shares of the spans.
  void Prefetch(int32_t K, int32_t Parts) const {
    constexpr uintptr_t kLine = 64;
    for (int32_t I = FCount * K / Parts; I < FCount * (K + 1) / Parts; ++I) {
      const uintptr_t Last = reinterpret_cast<uintptr_t>(FSpans[I].Last);
      for (uintptr_t P = reinterpret_cast<uintptr_t>(FSpans[I].First) & ~(kLine - 1); P <= Last; P += kLine)
        PrefetchLine(reinterpret_cast<const char*>(P));
    }
  }

 private:
  // A tile spans at most sqrt(kTileW^2 + kTileH^2) picture rows, plus the
  // rounding margins.
  static constexpr int32_t kMaxRows = 192;
  const TRotation& FRot;
  const TPixel* FPixels;
  size_t FStride;
  double FSlope[2];  // along the tile's rows and along its columns
  TSpan FSpans[kMaxRows + 1];
  int32_t FCount = 0;
};

// Screen rows [Y0, Y1) (whole tiles but the last) of the rotated copy; with
// Under, the pixels the picture does not reach are copied from it.
void RotateRows(const TRotation& Rot, TRotateSegment Segment, TBitmap& Screen, const TBitmap* Under,
                const TBitmap& Picture, int32_t Y0, int32_t Y1) {
  const TPixel* Pixels = Picture.Scanline(0);
  const size_t Stride = Picture.Stride();
  const int32_t ScreenW = Screen.Width();
  auto Restore = [&](int32_t Y, int32_t From, int32_t To) {
    if (From < To)
      std::memcpy(Screen.Scanline(Y) + From, Under->Scanline(Y) + From,
                  static_cast<size_t>(To - From) * sizeof(TPixel));
  };
  TColumnTerms Columns;
  TTileLines Next(Rot, Pixels, Stride);
  TRowEnds Ends;
  for (int32_t T0 = Y0; T0 < Y1; T0 += kTileH) {
    const int32_t Rows = std::max(0, std::min({T0 + kTileH, Y1, Rot.H}) - T0);
    TRotation::TRow Row[kTileH];
    int32_t First[kTileH];
    int32_t Last[kTileH];
    int32_t BandFirst = Rot.W;
    int32_t BandLast = 0;
    for (int32_t K = 0; K < Rows; ++K) {
      Row[K] = Rot.Row(T0 + K);
      RowRun(Rot, Row[K], Ends, First[K], Last[K]);
      if (First[K] < Last[K]) {
        BandFirst = std::min(BandFirst, First[K]);
        BandLast = std::max(BandLast, Last[K]);
      }
    }
    // The first tile's lines come in while the band's old pixels are put
    // back.
    Next.Find(BandFirst, std::min(BandFirst + kTileW, BandLast), T0, T0 + Rows);
    if (!Under) Next.Prefetch(0, 1);
    if (Under) {
      for (int32_t K = 0; K < Rows; ++K) {
        Next.Prefetch(K, Rows);
        Restore(T0 + K, 0, First[K] < Last[K] ? First[K] : ScreenW);
        if (First[K] < Last[K]) Restore(T0 + K, Last[K], ScreenW);
      }
      // Rows below the picture's height.
      for (int32_t Y = T0 + Rows; Y < std::min(T0 + kTileH, Y1); ++Y) Restore(Y, 0, ScreenW);
    }
    for (int32_t X0 = BandFirst; X0 < BandLast; X0 += kTileW) {
      const int32_t X1 = std::min(X0 + kTileW, BandLast);
      Columns.Fill(Rot, X0, X1 - X0);
      Next.Find(X1, std::min(X1 + kTileW, BandLast), T0, T0 + Rows);
      for (int32_t K = 0; K < Rows; ++K) {
        Next.Prefetch(K, Rows);
        const int32_t From = std::max(First[K], X0);
        const int32_t To = std::min(Last[K], X1);
        if (From < To)
          Segment({Rot, Row[K], Columns.Terms + 2 * (From - X0), Pixels, Stride, Screen.Scanline(T0 + K), From, To});
      }
    }
  }
}

void RotateWith(TSimdLevel Level, bool Threaded, TBitmap& Screen, const TBitmap* Under, const TBitmap& Picture,
                int32_t PX, int32_t PY, double Angle) {
  if (Under && (Under->Width() != Screen.Width() || Under->Height() != Screen.Height())) {
    CopyAll(*Under, Screen);
    Under = nullptr;
  }
  TRotation Rot;
  Rot.W = std::min(Screen.Width(), Picture.Width());
  Rot.H = std::min(Screen.Height(), Picture.Height());
  if (Rot.W <= 0 || Rot.H <= 0) {
    if (Under) CopyAll(*Under, Screen);
    return;
  }
  const long double A = Angle;
  Rot.Sin = static_cast<double>(std::sin(A));
  Rot.Cos = static_cast<double>(std::cos(A));
  Rot.PX = PX;
  Rot.PY = PY;
  Rot.BiasX = kRoundingBias - Rot.PX;
  Rot.BiasY = kRoundingBias - Rot.PY;
  const TRotateSegment Segment = RotateSegmentFor(Level);
  const int32_t Rows = Under ? Screen.Height() : Rot.H;
  auto Draw = [&](int32_t Y0, int32_t Y1) { RotateRows(Rot, Segment, Screen, Under, Picture, Y0, Y1); };
  if (Threaded)
    ForEachRowChunk({Rows, kTileH, static_cast<int64_t>(Rows) * Screen.Width()}, Draw);
  else
    Draw(0, Rows);
}

}  // namespace

void RotateBitmapAt(TSimdLevel Level, TBitmap& Screen, const TBitmap& Picture, int32_t PX, int32_t PY, double Angle) {
  RotateWith(Level, false, Screen, nullptr, Picture, PX, PY, Angle);
}

void RotateBitmap(TBitmap& Screen, const TBitmap& Picture, int32_t PX, int32_t PY, double Angle) {
  RotateWith(BestSimdLevel(), true, Screen, nullptr, Picture, PX, PY, Angle);
}

void RotateBitmapOver(TBitmap& Screen, const TBitmap& Under, const TBitmap& Picture, int32_t PX, int32_t PY,
                      double Angle) {
  RotateWith(BestSimdLevel(), true, Screen, &Under, Picture, PX, PY, Angle);
}

}  // namespace kinora
