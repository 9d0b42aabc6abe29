// Nearest-neighbour stretched copies (StretchCopy) and the mirrored copy of
// the fold transitions built on it (MirrorCopy).
//
// Each axis maps destination step i of n (counted from the rect's Left, or
// from Left - 1 leftwards when the rect is mirrored) to source pixel
// SrcStart + floor((2i + 1) m / 2n) of m. The mapping is always taken from the
// unclipped rect, but only the steps that land inside the destination bitmap
// are ever computed: zooms hand in rects hundreds of times the screen size.

#include <algorithm>
#include <array>
#include <cstring>

#include "Draw.h"
#include "RowBands.h"
#include "SimdLevel.h"

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kinora {

namespace {

// Walks floor((2i + 1) m / 2n) for i = I, I + 1, ... with one addition per
// step. The start is computed in 128 bits: i, m and n may each come close to
// 2^32 with extreme rects, which 64-bit products would not hold.
class TAxisStepper {
 public:
  TAxisStepper(int64_t SrcStart, int64_t M, int64_t N, int64_t I)
      : FSrcStart(SrcStart), FDen(static_cast<uint64_t>(2 * N)) {
    const unsigned __int128 Num = static_cast<unsigned __int128>(2 * I + 1) * static_cast<uint64_t>(M);
    FQ = static_cast<uint64_t>(Num / FDen);
    FR = static_cast<uint64_t>(Num % FDen);
    FStepQ = static_cast<uint64_t>(2 * M) / FDen;
    FStepR = static_cast<uint64_t>(2 * M) % FDen;
  }
  int64_t Value() const { return FSrcStart + static_cast<int64_t>(FQ); }
  void Next() {
    FQ += FStepQ;
    FR += FStepR;
    if (FR >= FDen) {
      FR -= FDen;
      ++FQ;
    }
  }

 private:
  int64_t FSrcStart;
  uint64_t FDen;
  uint64_t FQ = 0;
  uint64_t FR = 0;
  uint64_t FStepQ = 0;
  uint64_t FStepR = 0;
};

// One destination axis of a stretched copy: the rect's edges as given
// (Hi < Lo mirrors), clipped to [0, Limit).
struct TAxis {
  int64_t Lo = 0;  // the rect's Left (or Top) as given
  int64_t N = 0;   // destination steps of the whole rect
  bool Mirrored = false;
  int64_t First = 0;  // visible destination coordinates [First, Last)
  int64_t Last = 0;

  TAxis(int32_t RectLo, int32_t RectHi, int32_t Limit) : Lo(RectLo) {
    Mirrored = RectHi < RectLo;
    N = Mirrored ? int64_t{RectLo} - RectHi : int64_t{RectHi} - RectLo;
    const int64_t CoverLo = Mirrored ? RectHi : RectLo;
    First = std::max<int64_t>(CoverLo, 0);
    Last = std::min<int64_t>(CoverLo + N, Limit);
  }
  bool Empty() const { return First >= Last; }
  // The step of the first visible coordinate visited when steps are walked
  // upwards: the left (top) end, or the right (bottom) end when mirrored.
  int64_t FirstStep(int64_t CoordLo, int64_t CoordHi) const { return Mirrored ? Lo - CoordHi : CoordLo - Lo; }
};

// Out[k] = In[Map[k]] for k < Width: the general column mapping.
void GatherRow(TPixel* Out, const TPixel* In, const int32_t* Map, size_t Width) {
  size_t X = 0;
  for (; X + 4 <= Width; X += 4) {
    const TPixel A = In[Map[X]], B = In[Map[X + 1]], C = In[Map[X + 2]], D = In[Map[X + 3]];
    Out[X] = A;
    Out[X + 1] = B;
    Out[X + 2] = C;
    Out[X + 3] = D;
  }
  for (; X < Width; ++X) Out[X] = In[Map[X]];
}

// Out[k] = In[-k] for k < Width: a mirrored row at the same width.
void ReverseRow(TPixel* Out, const TPixel* In, size_t Width) {
  size_t X = 0;
#if defined(__SSE2__)
  for (; X + 4 <= Width; X += 4) {
    const __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(In - X - 3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + X), _mm_shuffle_epi32(V, _MM_SHUFFLE(0, 1, 2, 3)));
  }
#endif
  for (; X < Width; ++X) Out[X] = *(In - X);
}

// Columns are mapped through a table on the stack; wider destinations are
// done in column strips of this many pixels, so nothing is allocated.
constexpr int64_t kColumnStrip = 4096;
constexpr int64_t kGroup = 8;  // pixels of one 256-bit vector

// The column mapping of one strip, worked out once per call and shared by
// every row (and both threads).
struct TStripPlan {
  int32_t X0 = 0;    // first destination column drawn
  size_t Width = 0;  // columns drawn
  const int32_t* Map = nullptr;
  bool Straight = false;  // consecutive columns: a plain copy
  bool Reversed = false;  // consecutive columns right to left
  bool Vector = false;    // the AVX2 tables below are filled
  std::array<int32_t, kColumnStrip> Columns;
  // How the sources of each whole group of 8 columns are fetched: from one
  // or two vectors of 8 consecutive source pixels starting at the group's
  // GroupBase (a zoom's columns repeat, a squeeze to half or more skips a
  // few), or one by one where they lie further apart. One way for the whole
  // strip, the one its widest group needs: a way chosen group by group
  // mispredicts where the scale makes the groups alternate. Lanes[k] is
  // Map[k] less its group's base. A hardware gather measured slower than
  // the permutes on the machines at hand.
  enum class TFetch : uint8_t { OneVector, TwoVectors, OneByOne };
  TFetch Fetch = TFetch::OneByOne;
  std::array<int32_t, kColumnStrip / kGroup> GroupBase;
  std::array<int32_t, kColumnStrip> Lanes;
};

// Builds the plan of destination columns [StripLo, StripHi); false when
// none of them takes a pixel from inside the source.
bool PlanStrip(const TBitmap& Src, const TRect& SrcRect, const TAxis& AX, int64_t StripLo, int64_t StripHi, bool Avx2,
               TStripPlan& Plan) {
  const int64_t M = int64_t{SrcRect.Right} - SrcRect.Left;
  const int64_t SrcW = Src.Width();
  // Source column of each destination column of the strip; ends that fall
  // outside the source are trimmed (the mapping is monotone, so the columns
  // inside form one run).
  const int64_t Count = StripHi - StripLo;
  {
    TAxisStepper Step(SrcRect.Left, M, AX.N, AX.FirstStep(StripLo, StripHi));
    for (int64_t K = 0; K < Count; ++K, Step.Next()) {
      const int64_t Index = AX.Mirrored ? Count - 1 - K : K;
      Plan.Columns[static_cast<size_t>(Index)] = static_cast<int32_t>(std::clamp<int64_t>(Step.Value(), -1, SrcW));
    }
  }
  auto Inside = [SrcW](int32_t C) { return C >= 0 && C < SrcW; };
  int64_t C0 = 0;
  int64_t C1 = Count;
  while (C0 < C1 && !Inside(Plan.Columns[static_cast<size_t>(C0)])) ++C0;
  while (C1 > C0 && !Inside(Plan.Columns[static_cast<size_t>(C1 - 1)])) --C1;
  if (C0 == C1) return false;
  Plan.X0 = static_cast<int32_t>(StripLo + C0);
  Plan.Width = static_cast<size_t>(C1 - C0);
  Plan.Map = Plan.Columns.data() + C0;
  // Same width: the columns are consecutive, forwards or backwards.
  Plan.Straight = !AX.Mirrored && M == AX.N;
  Plan.Reversed = AX.Mirrored && M == AX.N;
  Plan.Vector = Avx2 && !Plan.Straight && !Plan.Reversed && SrcW >= kGroup;
  if (!Plan.Vector) return true;
  const size_t Groups = Plan.Width / kGroup;
  int64_t Widest = 0;
  for (size_t G = 0; G < Groups; ++G) {
    const auto [Lo, Hi] = std::minmax_element(Plan.Map + G * kGroup, Plan.Map + (G + 1) * kGroup);
    Widest = std::max<int64_t>(Widest, *Hi - *Lo + 1);
  }
  const int64_t Vectors = Widest <= kGroup ? 1 : 2;
  if (Widest > 2 * kGroup || SrcW < Vectors * kGroup) {
    Plan.Fetch = TStripPlan::TFetch::OneByOne;
    return true;
  }
  Plan.Fetch = Vectors == 1 ? TStripPlan::TFetch::OneVector : TStripPlan::TFetch::TwoVectors;
  for (size_t G = 0; G < Groups; ++G) {
    const int32_t* Group = Plan.Map + G * kGroup;
    // Never load past the row's last pixel: start early at the right edge.
    const int32_t Lo = *std::min_element(Group, Group + kGroup);
    const int32_t Base = static_cast<int32_t>(std::min<int64_t>(Lo, SrcW - Vectors * kGroup));
    Plan.GroupBase[G] = Base;
    for (int64_t K = 0; K < kGroup; ++K) Plan.Lanes[G * kGroup + static_cast<size_t>(K)] = Group[K] - Base;
  }
  return true;
}

#if defined(__x86_64__)
// Out[k] = In[Map[k]] with the plan's groups: a load and a permute per
// group whose sources lie within 8 pixels, two of each and a blend within
// 16.
template <bool TwoVectors>
__attribute__((target("avx2"))) void PermuteRowAvx2(TPixel* Out, const TPixel* In, const TStripPlan& Plan) {
  const size_t Groups = Plan.Width / kGroup;
  const __m256i Seven = _mm256_set1_epi32(7);
  for (size_t G = 0; G < Groups; ++G) {
    const size_t K = G * kGroup;
    const TPixel* From = In + Plan.GroupBase[G];
    const __m256i Lanes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Plan.Lanes.data() + K));
    // The permute looks at the low three bits of each lane only.
    __m256i V = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(From)), Lanes);
    if constexpr (TwoVectors) {
      const __m256i B =
          _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(From + kGroup)), Lanes);
      V = _mm256_blendv_epi8(V, B, _mm256_cmpgt_epi32(Lanes, Seven));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Out + K), V);
  }
  const size_t Done = Groups * kGroup;
  GatherRow(Out + Done, In, Plan.Map + Done, Plan.Width - Done);
}
#endif

// Visible destination rows [KLo, KHi) of the vertical axis, counted in the
// order the rows are walked (upwards, or downwards when mirrored). A row
// whose source row is the one before's copies that row, so each chunk
// starts with a row of its own and any split gives the same pixels.
void StretchRows(const TBitmap& Src, const TRect& SrcRect, TBitmap& Dst, const TAxis& AY, const TStripPlan& Plan,
                 int64_t KLo, int64_t KHi) {
  const int64_t SrcH = Src.Height();
  const int64_t MY = int64_t{SrcRect.Bottom} - SrcRect.Top;
  TAxisStepper Step(SrcRect.Top, MY, AY.N, AY.FirstStep(AY.First, AY.Last) + KLo);
  const size_t Width = Plan.Width;
  const int32_t* Map = Plan.Map;
  int64_t PrevSource = -1;
  TPixel* PrevRow = nullptr;
  for (int64_t K = KLo; K < KHi; ++K, Step.Next()) {
    const int64_t SY = Step.Value();
    if (SY < 0 || SY >= SrcH) continue;
    const int32_t Y = static_cast<int32_t>(AY.Mirrored ? AY.Last - 1 - K : AY.First + K);
    TPixel* Out = Dst.Scanline(Y) + Plan.X0;
    if (SY == PrevSource) {
      // An enlarged row repeats: copy the row just made, still in cache.
      std::memcpy(Out, PrevRow, Width * sizeof(TPixel));
    } else {
      const TPixel* In = Src.Scanline(static_cast<int32_t>(SY));
      if (Plan.Straight)
        std::memcpy(Out, In + Map[0], Width * sizeof(TPixel));
      else if (Plan.Reversed)
        ReverseRow(Out, In + Map[0], Width);
#if defined(__x86_64__)
      else if (Plan.Vector && Plan.Fetch == TStripPlan::TFetch::OneVector)
        PermuteRowAvx2<false>(Out, In, Plan);
      else if (Plan.Vector && Plan.Fetch == TStripPlan::TFetch::TwoVectors)
        PermuteRowAvx2<true>(Out, In, Plan);
#endif
      else
        GatherRow(Out, In, Map, Width);
    }
    PrevSource = SY;
    PrevRow = Out;
  }
}

void DrawStretchCopy(TSimdLevel Level, bool Threaded, const TBitmap& Src, const TRect& SrcRect, TBitmap& Dst,
                     const TRect& DstRect) {
  if (SrcRect.Right <= SrcRect.Left || SrcRect.Bottom <= SrcRect.Top) return;
  if (Src.Empty() || Dst.Empty()) return;
  const TAxis AX(DstRect.Left, DstRect.Right, Dst.Width());
  const TAxis AY(DstRect.Top, DstRect.Bottom, Dst.Height());
  if (AX.Empty() || AY.Empty()) return;
  const bool Avx2 = Level == TSimdLevel::Avx2 && SimdLevelSupported(Level);
  // The plan is large: one per thread that draws, reused from call to call.
  thread_local TStripPlan Plan;
  const int64_t Rows = AY.Last - AY.First;
  for (int64_t Lo = AX.First; Lo < AX.Last; Lo += kColumnStrip) {
    if (!PlanStrip(Src, SrcRect, AX, Lo, std::min(Lo + kColumnStrip, AX.Last), Avx2, Plan)) continue;
    const TStripPlan& Shared = Plan;
    auto Draw = [&](int32_t KLo, int32_t KHi) { StretchRows(Src, SrcRect, Dst, AY, Shared, KLo, KHi); };
    if (Threaded)
      ForEachRowChunk({static_cast<int32_t>(Rows), 32, Rows * static_cast<int64_t>(Plan.Width)}, Draw);
    else
      Draw(0, static_cast<int32_t>(Rows));
  }
}

}  // namespace

void StretchCopy(const TBitmap& Src, const TRect& SrcRect, TBitmap& Dst, const TRect& DstRect) {
  DrawStretchCopy(BestSimdLevel(), true, Src, SrcRect, Dst, DstRect);
}

void StretchCopyAt(TSimdLevel Level, const TBitmap& Src, const TRect& SrcRect, TBitmap& Dst, const TRect& DstRect) {
  DrawStretchCopy(Level, false, Src, SrcRect, Dst, DstRect);
}

void MirrorCopy(TBitmap& Dst, TRect D, const TBitmap& Src, TRect R, bool MirrorX, bool MirrorY) {
  R = R.Intersected(Src.Bounds());
  if (MirrorX) D = {D.Right + 1, D.Top, D.Left - 1, D.Bottom};
  if (MirrorY) D = {D.Left, D.Bottom + 1, D.Right, D.Top - 1};
  StretchCopy(Src, R, Dst, D);
}

}  // namespace kinora
