#pragma once
// A region: a set of pixels held as Y-bands, each band a run of rows
// [Top, Bottom) with the same sorted, disjoint, non-touching spans
// [Left, Right). Vertically adjacent bands with equal spans are merged, so
// every region has one canonical form and two regions are equal exactly
// when they hold the same pixels.

#include <cstdint>
#include <span>
#include <vector>

#include "Geometry.h"

namespace kinora {

struct TSpan {
  int32_t Left;
  int32_t Right;
  bool operator==(const TSpan&) const = default;
};

struct TBand {
  int32_t Top;
  int32_t Bottom;
  uint32_t First;  // index of the band's first span
  uint32_t Count;  // number of spans
};

class TRegion {
 public:
  TRegion() = default;  // empty

  static TRegion FromRect(const TRect& R);
  // The rectangle with each corner rounded by a quarter of an ellipse
  // EllipseW x EllipseH, the ellipse limited to the rectangle's size.
  static TRegion FromRoundRect(const TRect& R, int32_t EllipseW, int32_t EllipseH);
  // The triangle through three points, filled by the non-zero winding rule.
  static TRegion FromTriangle(TPoint A, TPoint B, TPoint C);
  // The union of any rectangles, in any order, overlapping or not.
  static TRegion FromRects(std::span<const TRect> Rects);

  static TRegion Union(const TRegion& A, const TRegion& B);
  static TRegion Intersect(const TRegion& A, const TRegion& B);
  static TRegion Xor(const TRegion& A, const TRegion& B);

  bool Empty() const { return FBands.empty(); }
  TRect Bounds() const;
  bool Contains(int32_t X, int32_t Y) const;
  const std::vector<TBand>& Bands() const { return FBands; }
  std::span<const TSpan> Spans(const TBand& Band) const { return {FSpans.data() + Band.First, Band.Count}; }
  size_t SpanCount() const { return FSpans.size(); }
  bool operator==(const TRegion& Other) const;

 private:
  friend class TRegionBuilder;
  std::vector<TBand> FBands;
  std::vector<TSpan> FSpans;
};

// Builds a region band by band, for shapes that are produced top to bottom
// in one pass. Bands must come with increasing, non-overlapping row ranges;
// the spans of one band may come in any order and may overlap (they are
// sorted and merged). Empty bands and empty spans are dropped.
class TRegionBuilder {
 public:
  void BeginBand(int32_t Top, int32_t Bottom);
  void AddSpan(int32_t Left, int32_t Right);
  TRegion Finish();

 private:
  void CloseBand();
  TRegion FRegion;
  int32_t FTop = 0;
  int32_t FBottom = 0;
  bool FOpen = false;
};

}  // namespace kinora
