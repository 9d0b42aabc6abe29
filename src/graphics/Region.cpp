// The region's canonical form, its queries, the band builder every other
// constructor goes through, and the union of loose rectangles.

#include "Region.h"

#include <algorithm>
#include <cassert>

namespace kinora {

TRegion TRegion::FromRect(const TRect& R) {
  TRegion Result;
  if (R.IsEmpty()) return Result;
  Result.FSpans.push_back({R.Left, R.Right});
  Result.FBands.push_back({R.Top, R.Bottom, 0, 1});
  return Result;
}

TRect TRegion::Bounds() const {
  if (FBands.empty()) return {};
  TRect B{FSpans[FBands.front().First].Left, FBands.front().Top, FSpans[FBands.front().First].Right,
          FBands.back().Bottom};
  for (const TBand& Band : FBands) {
    B.Left = std::min(B.Left, FSpans[Band.First].Left);
    B.Right = std::max(B.Right, FSpans[Band.First + Band.Count - 1].Right);
  }
  return B;
}

bool TRegion::Contains(int32_t X, int32_t Y) const {
  const auto Band =
      std::upper_bound(FBands.begin(), FBands.end(), Y, [](int32_t V, const TBand& B) { return V < B.Bottom; });
  if (Band == FBands.end() || Band->Top > Y) return false;
  const std::span<const TSpan> Row = Spans(*Band);
  const auto Span = std::upper_bound(Row.begin(), Row.end(), X, [](int32_t V, const TSpan& S) { return V < S.Right; });
  return Span != Row.end() && Span->Left <= X;
}

TRegion TRegion::Translated(int32_t DX, int32_t DY) const {
  TRegion Result = *this;
  for (TBand& Band : Result.FBands) {
    Band.Top += DY;
    Band.Bottom += DY;
  }
  for (TSpan& Span : Result.FSpans) {
    Span.Left += DX;
    Span.Right += DX;
  }
  return Result;
}

bool TRegion::operator==(const TRegion& Other) const {
  // Spans are stored without gaps in band order, so equal bands (rows and
  // counts) and equal span arrays mean equal First indices as well.
  if (FBands.size() != Other.FBands.size() || FSpans != Other.FSpans) return false;
  for (size_t I = 0; I < FBands.size(); ++I) {
    const TBand& A = FBands[I];
    const TBand& B = Other.FBands[I];
    if (A.Top != B.Top || A.Bottom != B.Bottom || A.Count != B.Count) return false;
  }
  return true;
}

// Sweep over the distinct row edges: between two consecutive edges the set
// of rectangles covering the rows does not change, so each gap is one band
// of the rectangles active there (the builder sorts and merges their spans).
TRegion TRegion::FromRects(std::span<const TRect> Rects) {
  std::vector<TRect> Live;
  Live.reserve(Rects.size());
  for (const TRect& R : Rects)
    if (!R.IsEmpty()) Live.push_back(R);
  std::sort(Live.begin(), Live.end(), [](const TRect& A, const TRect& B) { return A.Top < B.Top; });

  std::vector<int32_t> Edges;
  Edges.reserve(Live.size() * 2);
  for (const TRect& R : Live) {
    Edges.push_back(R.Top);
    Edges.push_back(R.Bottom);
  }
  std::sort(Edges.begin(), Edges.end());
  Edges.erase(std::unique(Edges.begin(), Edges.end()), Edges.end());

  TRegionBuilder Builder;
  std::vector<const TRect*> Active;
  size_t Next = 0;
  for (size_t E = 0; E + 1 < Edges.size(); ++E) {
    const int32_t Top = Edges[E];
    const int32_t Bottom = Edges[E + 1];
    std::erase_if(Active, [Top](const TRect* R) { return R->Bottom <= Top; });
    while (Next < Live.size() && Live[Next].Top <= Top) Active.push_back(&Live[Next++]);
    Builder.BeginBand(Top, Bottom);
    for (const TRect* R : Active) Builder.AddSpan(R->Left, R->Right);
  }
  return Builder.Finish();
}

void TRegionBuilder::BeginBand(int32_t Top, int32_t Bottom) {
  CloseBand();
  assert(FRegion.FBands.empty() || Top >= FRegion.FBands.back().Bottom);
  FTop = Top;
  FBottom = Bottom;
  FOpen = true;
  FFirst = FRegion.FSpans.size();
  FSorted = true;
}

void TRegionBuilder::AddSpans(std::span<const TSpan> Spans) {
  // Spans that may merge with the band's last span go one by one; past
  // them the input is already canonical and is copied as a block.
  size_t I = 0;
  for (; I < Spans.size(); ++I) {
    const std::vector<TSpan>& Own = FRegion.FSpans;
    if (Own.size() > FFirst && Spans[I].Left <= Own.back().Right) {
      AddSpan(Spans[I].Left, Spans[I].Right);
      continue;
    }
    break;
  }
  if (I == Spans.size()) return;
  AddSpan(Spans[I].Left, Spans[I].Right);
  FRegion.FSpans.insert(FRegion.FSpans.end(), Spans.begin() + static_cast<std::ptrdiff_t>(I) + 1, Spans.end());
}

TRegion TRegionBuilder::Finish() {
  CloseBand();
  TRegion Result = std::move(FRegion);
  FRegion = TRegion();
  return Result;
}

// Puts the open band's spans in canonical order (only needed when they came
// out of order), then either drops the band (no rows or no spans), folds it
// into the band above (touching rows, same spans) or keeps it.
void TRegionBuilder::CloseBand() {
  if (!FOpen) return;
  FOpen = false;
  std::vector<TSpan>& Spans = FRegion.FSpans;
  std::vector<TBand>& Bands = FRegion.FBands;
  const size_t First = FFirst;
  if (Spans.size() == First) return;
  if (FBottom <= FTop) {
    Spans.resize(First);
    return;
  }

  const auto Begin = Spans.begin() + static_cast<std::ptrdiff_t>(First);
  if (!FSorted) {
    std::sort(Begin, Spans.end(), [](const TSpan& A, const TSpan& B) { return A.Left < B.Left; });
    size_t Out = First;
    for (size_t I = First + 1; I < Spans.size(); ++I) {
      if (Spans[I].Left <= Spans[Out].Right)
        Spans[Out].Right = std::max(Spans[Out].Right, Spans[I].Right);
      else
        Spans[++Out] = Spans[I];
    }
    Spans.resize(Out + 1);
  }
  const size_t Count = Spans.size() - First;

  if (!Bands.empty()) {
    TBand& Above = Bands.back();
    if (Above.Bottom == FTop && Above.Count == Count &&
        std::equal(Spans.begin() + Above.First, Spans.begin() + static_cast<std::ptrdiff_t>(First),
                   Spans.begin() + static_cast<std::ptrdiff_t>(First))) {
      Above.Bottom = FBottom;
      Spans.resize(First);
      return;
    }
  }
  Bands.push_back({FTop, FBottom, static_cast<uint32_t>(First), static_cast<uint32_t>(Count)});
}

}  // namespace kinora
