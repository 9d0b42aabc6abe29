// The plain copies: the full-frame restore and the copy through a region.
// The stretched, blended and rotated copies have their own files.

#include <algorithm>
#include <cstring>

#include "Draw.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kinora {

namespace {

// Copies N pixels between different bitmaps. Region spans are often a few
// dozen pixels, where a call to memcpy costs more than the copy itself.
inline void CopyPixels(TPixel* Dst, const TPixel* Src, size_t N) {
#if defined(__SSE2__)
  if (N >= 4 && N <= 32) {
    // Four at a time, the last four overlapping the ones before if N is
    // not a multiple of four.
    auto Move4 = [&](size_t I) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + I), _mm_loadu_si128(reinterpret_cast<const __m128i*>(Src + I)));
    };
    for (size_t I = 0; I + 4 < N; I += 4) Move4(I);
    Move4(N - 4);
    return;
  }
#endif
  std::memcpy(Dst, Src, N * sizeof(TPixel));
}

}  // namespace

void CopyAll(const TBitmap& Src, TBitmap& Dst) {
  const int32_t W = std::min(Src.Width(), Dst.Width());
  const int32_t H = std::min(Src.Height(), Dst.Height());
  if (W <= 0 || H <= 0) return;
  const size_t RowBytes = static_cast<size_t>(W) * sizeof(TPixel);
  if (Src.Stride() == Dst.Stride() && Src.Width() == W && Dst.Width() == W) {
    // Same layout: one block from the first pixel to the last; the row
    // padding in between goes along.
    const size_t Pixels = Src.Stride() * static_cast<size_t>(H - 1) + static_cast<size_t>(W);
    std::memcpy(Dst.Scanline(0), Src.Scanline(0), Pixels * sizeof(TPixel));
    return;
  }
  for (int32_t Y = 0; Y < H; ++Y) std::memcpy(Dst.Scanline(Y), Src.Scanline(Y), RowBytes);
}

void CopyThroughRegion(const TBitmap& Src, TBitmap& Dst, const TRegion& Region) {
  const int32_t W = std::min(Src.Width(), Dst.Width());
  const int32_t H = std::min(Src.Height(), Dst.Height());
  if (W <= 0 || H <= 0) return;
  for (const TBand& Band : Region.Bands()) {
    if (Band.Top >= H) break;  // bands come top to bottom
    const int32_t Top = std::max(Band.Top, 0);
    const int32_t Bottom = std::min(Band.Bottom, H);
    if (Top >= Bottom) continue;
    // Spans are sorted and disjoint: skip those left of the bitmap, stop at
    // the first one right of it.
    const std::span<const TSpan> Spans = Region.Spans(Band);
    auto First = std::partition_point(Spans.begin(), Spans.end(), [](const TSpan& S) { return S.Right <= 0; });
    auto Last = std::partition_point(First, Spans.end(), [W](const TSpan& S) { return S.Left < W; });
    if (First == Last) continue;
    // Rows outside, spans inside: both bitmaps are walked forward.
    for (int32_t Y = Top; Y < Bottom; ++Y) {
      const TPixel* SrcRow = Src.Scanline(Y);
      TPixel* DstRow = Dst.Scanline(Y);
      for (auto S = First; S != Last; ++S) {
        const int32_t L = std::max(S->Left, 0);
        const int32_t R = std::min(S->Right, W);
        CopyPixels(DstRow + L, SrcRow + L, static_cast<size_t>(R - L));
      }
    }
  }
}

}  // namespace kinora
