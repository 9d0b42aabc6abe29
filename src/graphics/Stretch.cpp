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

#if defined(__SSE2__)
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

void StretchStrip(const TBitmap& Src, const TRect& SrcRect, TBitmap& Dst, const TAxis& AX, const TAxis& AY,
                  int64_t StripLo, int64_t StripHi) {
  const int64_t M = int64_t{SrcRect.Right} - SrcRect.Left;
  const int64_t SrcW = Src.Width();
  const int64_t SrcH = Src.Height();

  // Source column of each destination column of the strip; ends that fall
  // outside the source are trimmed (the mapping is monotone, so the columns
  // inside form one run).
  std::array<int32_t, kColumnStrip> Columns;
  const int64_t Count = StripHi - StripLo;
  {
    TAxisStepper Step(SrcRect.Left, M, AX.N, AX.FirstStep(StripLo, StripHi));
    for (int64_t K = 0; K < Count; ++K, Step.Next()) {
      const int64_t Index = AX.Mirrored ? Count - 1 - K : K;
      Columns[static_cast<size_t>(Index)] = static_cast<int32_t>(std::clamp<int64_t>(Step.Value(), -1, SrcW));
    }
  }
  auto Inside = [SrcW](int32_t C) { return C >= 0 && C < SrcW; };
  int64_t C0 = 0;
  int64_t C1 = Count;
  while (C0 < C1 && !Inside(Columns[static_cast<size_t>(C0)])) ++C0;
  while (C1 > C0 && !Inside(Columns[static_cast<size_t>(C1 - 1)])) --C1;
  if (C0 == C1) return;
  const int32_t X0 = static_cast<int32_t>(StripLo + C0);
  const size_t Width = static_cast<size_t>(C1 - C0);
  const int32_t* Map = Columns.data() + C0;
  // Same width: the columns are consecutive, forwards or backwards.
  const bool Straight = !AX.Mirrored && M == AX.N;
  const bool Reversed = AX.Mirrored && M == AX.N;

  const int64_t MY = int64_t{SrcRect.Bottom} - SrcRect.Top;
  TAxisStepper Step(SrcRect.Top, MY, AY.N, AY.FirstStep(AY.First, AY.Last));
  int64_t PrevSource = -1;
  TPixel* PrevRow = nullptr;
  for (int64_t K = 0, Rows = AY.Last - AY.First; K < Rows; ++K, Step.Next()) {
    const int64_t SY = Step.Value();
    if (SY < 0 || SY >= SrcH) continue;
    const int32_t Y = static_cast<int32_t>(AY.Mirrored ? AY.Last - 1 - K : AY.First + K);
    TPixel* Out = Dst.Scanline(Y) + X0;
    if (SY == PrevSource) {
      // An enlarged row repeats: copy the row just made, still in cache.
      std::memcpy(Out, PrevRow, Width * sizeof(TPixel));
    } else {
      const TPixel* In = Src.Scanline(static_cast<int32_t>(SY));
      if (Straight)
        std::memcpy(Out, In + Map[0], Width * sizeof(TPixel));
      else if (Reversed)
        ReverseRow(Out, In + Map[0], Width);
      else
        GatherRow(Out, In, Map, Width);
    }
    PrevSource = SY;
    PrevRow = Out;
  }
}

}  // namespace

void StretchCopy(const TBitmap& Src, const TRect& SrcRect, TBitmap& Dst, const TRect& DstRect) {
  if (SrcRect.Right <= SrcRect.Left || SrcRect.Bottom <= SrcRect.Top) return;
  if (Src.Empty() || Dst.Empty()) return;
  const TAxis AX(DstRect.Left, DstRect.Right, Dst.Width());
  const TAxis AY(DstRect.Top, DstRect.Bottom, Dst.Height());
  if (AX.Empty() || AY.Empty()) return;
  for (int64_t Lo = AX.First; Lo < AX.Last; Lo += kColumnStrip)
    StretchStrip(Src, SrcRect, Dst, AX, AY, Lo, std::min(Lo + kColumnStrip, AX.Last));
}

void MirrorCopy(TBitmap& Dst, TRect D, const TBitmap& Src, TRect R, bool MirrorX, bool MirrorY) {
  R = R.Intersected(Src.Bounds());
  if (MirrorX) D = {D.Right + 1, D.Top, D.Left - 1, D.Bottom};
  if (MirrorY) D = {D.Left, D.Bottom + 1, D.Right, D.Top - 1};
  StretchCopy(Src, R, Dst, D);
}

}  // namespace kinora
