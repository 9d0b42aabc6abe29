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

#include <algorithm>
#include <cassert>
#include <cmath>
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

// The run [First, Last) of x in [0, W) whose coordinate F(x) lies in
// [0, Limit); F is nondecreasing when Rising, else nonincreasing.
template <class TCoord>
void MonotoneRun(int32_t W, double Limit, bool Rising, TCoord F, int32_t& First, int32_t& Last) {
  if (Rising) {
    First = FirstWhere(0, W, [&](int32_t X) { return F(X) >= 0.0; });
    Last = FirstWhere(First, W, [&](int32_t X) { return F(X) >= Limit; });
  } else {
    First = FirstWhere(0, W, [&](int32_t X) { return F(X) < Limit; });
    Last = FirstWhere(First, W, [&](int32_t X) { return F(X) < 0.0; });
  }
}

// The screen pixels of row R whose source lies inside the picture.
void RowRun(const TRotation& Rot, const TRotation::TRow& R, int32_t& First, int32_t& Last) {
  int32_t XFirst, XLast, YFirst, YLast;
  MonotoneRun(
      Rot.W, Rot.W, Rot.Cos >= 0, [&](int32_t X) { return Rot.SourceX(X - Rot.PX, R); }, XFirst, XLast);
  MonotoneRun(
      Rot.W, Rot.H, Rot.Sin >= 0, [&](int32_t X) { return Rot.SourceY(X - Rot.PX, R); }, YFirst, YLast);
  First = std::max(XFirst, YFirst);
  Last = std::max(First, std::min(XLast, YLast));
}

constexpr int32_t kTileW = 64;  // screen pixels
constexpr int32_t kTileH = 32;  // screen rows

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
  for (int32_t T0 = Y0; T0 < Y1; T0 += kTileH) {
    const int32_t Rows = std::max(0, std::min({T0 + kTileH, Y1, Rot.H}) - T0);
    TRotation::TRow Row[kTileH];
    int32_t First[kTileH];
    int32_t Last[kTileH];
    int32_t BandFirst = Rot.W;
    int32_t BandLast = 0;
    for (int32_t K = 0; K < Rows; ++K) {
      Row[K] = Rot.Row(T0 + K);
      RowRun(Rot, Row[K], First[K], Last[K]);
      if (First[K] < Last[K]) {
        BandFirst = std::min(BandFirst, First[K]);
        BandLast = std::max(BandLast, Last[K]);
      }
    }
    if (Under) {
      for (int32_t K = 0; K < Rows; ++K) {
        Restore(T0 + K, 0, First[K] < Last[K] ? First[K] : ScreenW);
        if (First[K] < Last[K]) Restore(T0 + K, Last[K], ScreenW);
      }
      // Rows below the picture's height.
      for (int32_t Y = T0 + Rows; Y < std::min(T0 + kTileH, Y1); ++Y) Restore(Y, 0, ScreenW);
    }
    for (int32_t X0 = BandFirst; X0 < BandLast; X0 += kTileW) {
      const int32_t X1 = std::min(X0 + kTileW, BandLast);
      Columns.Fill(Rot, X0, X1 - X0);
      for (int32_t K = 0; K < Rows; ++K) {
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
