// ResampleImage: the separable tent filter of ResampleTaps.h, as a
// vertical pass from the source into intermediate rows and a horizontal pass
// from them into the output.
//
// The vertical pass goes first because it is the cheap one (one weight for
// a whole row, straight vector loads), while the horizontal pass gathers
// taps per pixel; run second, it only sees output rows, fewer than the
// source's when shrinking. The passes alternate by pairs of output rows, so
// the intermediate picture never exists as a whole: its two rows stay in
// the cache while the source streams through.
//
// Results are within 1 of the exact filter computed in real numbers: the
// weights are 16-bit fixed point, the intermediate rows keep 8 fractional
// bits, and each tap rounds down by less than 1/256.

#include "Resample.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ResampleKernels.h"
#include "ResampleTaps.h"

namespace kinora {

namespace {

// Two pixels of an intermediate row; the type gives the rows their alignment.
struct alignas(16) TIntermediatePair {
  uint16_t V[8];
};

// Working memory kept from picture to picture on each thread. Fresh memory
// costs a page fault on first touch, which for a large picture costs more
// than the filtering itself; reusing it keeps every call after the first
// free of that cost. The contents never carry over between calls.
struct TResampleScratch {
  TResampleTaps HorizontalTaps;
  TResampleTaps VerticalTaps;
  THorizontalPass Horizontal;
  std::vector<TIntermediatePair> Intermediate;  // two rows
  std::vector<const TPixel*> SourceRows;
};

thread_local TResampleScratch Scratch;

// At most this many source rows are fetched ahead per output row.
constexpr int32_t kMaxAhead = 8;

void CopyPixels(const TBitmap& Source, TBitmap& Scaled) {
  const size_t RowBytes = static_cast<size_t>(Source.Width()) * sizeof(TPixel);
  for (int32_t Y = 0; Y < Source.Height(); ++Y) std::memcpy(Scaled.Scanline(Y), Source.Scanline(Y), RowBytes);
}

}  // namespace

void ResampleImage(const TBitmap& Source, TBitmap& Scaled) { ResampleImageAt(BestSimdLevel(), Source, Scaled); }

void ResampleImageAt(TSimdLevel Level, const TBitmap& Source, TBitmap& Scaled) {
  if (Scaled.Empty()) return;
  if (Source.Empty()) {
    Scaled.Fill(0);  // nothing to sample: black
    return;
  }
  if (Source.Width() == Scaled.Width() && Source.Height() == Scaled.Height()) {
    if (&Source != &Scaled) CopyPixels(Source, Scaled);
    return;
  }

  TResampleScratch& S = Scratch;
  const int32_t Width = Scaled.Width();
  const int32_t Height = Scaled.Height();
  ComputeResampleTaps(Source.Width(), Width, 2, S.HorizontalTaps);
  ComputeResampleTaps(Source.Height(), Height, 1, S.VerticalTaps);
  S.Horizontal.Prepare(S.HorizontalTaps, Width);
  const TResampleKernels Kernels = SelectResampleKernels(Level, S.VerticalTaps.Count, S.Horizontal.FPairs);

  // An intermediate row: the source width in whole groups, then room for
  // windows that run past the end (tiny sources only; their taps there
  // weigh 0, so whatever the room holds does not count).
  const int32_t RowPixels = (ResampleGroups(Source.Width()) + ResampleGroups(S.HorizontalTaps.Count)) * kResampleGroup;
  const size_t RowPairs = static_cast<size_t>(RowPixels) / 2;
  S.Intermediate.resize(2 * RowPairs);
  uint16_t* Row0 = reinterpret_cast<uint16_t*>(S.Intermediate.data());
  uint16_t* Row1 = reinterpret_cast<uint16_t*>(S.Intermediate.data() + RowPairs);

  const int32_t Count = S.VerticalTaps.Count;
  const std::vector<int32_t>& First = S.VerticalTaps.First;
  S.SourceRows.resize(static_cast<size_t>(Count) + kMaxAhead);
  auto FilterVertically = [&](int32_t Y, uint16_t* Out) {
    const TPixel** Rows = S.SourceRows.data();
    for (int32_t K = 0; K < Count; ++K) Rows[K] = Source.Scanline(First[Y] + K);
    // Rows are filtered in pairs: fetch what the row after the next one
    // adds to the next one's window.
    int32_t AheadCount = 0;
    if (Y + 2 < Height) {
      const int32_t From = std::max(First[Y + 1] + Count, First[Y + 2]);
      const int32_t To = std::min(First[Y + 2] + Count, From + kMaxAhead);
      for (int32_t R = From; R < To; ++R) Rows[Count + AheadCount++] = Source.Scanline(R);
    }
    const TVerticalTaps Taps = {Rows, S.VerticalTaps.Weights.data() + static_cast<size_t>(Y) * Count, Count,
                                Rows + Count, AheadCount};
    Kernels.VerticalRow(Taps, Source.Width(), Out);
  };

  int32_t Y = 0;
  for (; Y + 1 < Height; Y += 2) {
    FilterVertically(Y, Row0);
    FilterVertically(Y + 1, Row1);
    Kernels.TwoRows(S.Horizontal, Row0, Row1, Scaled.Scanline(Y), Scaled.Scanline(Y + 1));
  }
  if (Y < Height) {
    FilterVertically(Y, Row0);
    Kernels.OneRow(S.Horizontal, Row0, nullptr, Scaled.Scanline(Y), nullptr);
  }
}

}  // namespace kinora
