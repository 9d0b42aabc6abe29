#pragma once
// A region: a set of pixels held as Y-bands, each band a run of rows
// [Top, Bottom) with the same sorted, disjoint, non-touching spans
// [Left, Right). Vertically adjacent bands with equal spans are merged, so
// every region has one canonical form and two regions are equal exactly
// when they hold the same pixels.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "Geometry.h"

namespace kinora {

struct TSpan {
  int32_t Left;
  int32_t Right;
  bool operator==(const TSpan&) const = default;
};

// A triangle through three points, for TRegion::FromTriangles.
struct TTriangle {
  TPoint A;
  TPoint B;
  TPoint C;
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

  // Rounded rectangles and triangles hold pixel (x, y) when its centre
  // (x + 1/2, y + 1/2) lies inside the shape or on its boundary, decided
  // exactly in integers.
  //
  // The rectangle with each corner rounded by a quarter of an ellipse
  // EllipseW x EllipseH, the ellipse limited to the rectangle's size.
  static TRegion FromRoundRect(const TRect& R, int32_t EllipseW, int32_t EllipseH);
  // The same shape intersected with Clip, built only over Clip's rows, so a
  // huge rounded rectangle costs as much as the part of it that is used.
  static TRegion FromRoundRect(const TRect& R, int32_t EllipseW, int32_t EllipseH, const TRect& Clip);
  // The triangle through three points, filled by the non-zero winding rule.
  static TRegion FromTriangle(TPoint A, TPoint B, TPoint C);
  // The union of the triangles intersected with Clip, in one pass over
  // Clip's rows (no pairwise unions). Degenerate triangles add nothing.
  static TRegion FromTriangles(std::span<const TTriangle> Triangles, const TRect& Clip);
  // The union of any rectangles, in any order, overlapping or not.
  static TRegion FromRects(std::span<const TRect> Rects);

  static TRegion Union(const TRegion& A, const TRegion& B);
  static TRegion Intersect(const TRegion& A, const TRegion& B);
  static TRegion Xor(const TRegion& A, const TRegion& B);
  // The same into Out, reusing Out's memory (Out may be A or B).
  static void Union(const TRegion& A, const TRegion& B, TRegion& Out);
  static void Intersect(const TRegion& A, const TRegion& B, TRegion& Out);
  static void Xor(const TRegion& A, const TRegion& B, TRegion& Out);
  // (union of First) intersected with (union of Second) in one pass over
  // all inputs, without building either union: for pictures where two
  // families of shapes must both have uncovered a pixel. Up to 64 inputs;
  // Out may be one of them.
  static void IntersectUnions(std::span<const TRegion* const> First, std::span<const TRegion* const> Second,
                              TRegion& Out);

  // Empties the region but keeps its memory: a region rebuilt for every
  // frame allocates nothing once its buffers have grown to size.
  void Clear() {
    FBands.clear();
    FSpans.clear();
  }

  bool Empty() const { return FBands.empty(); }
  TRect Bounds() const;
  bool Contains(int32_t X, int32_t Y) const;
  TRegion Translated(int32_t DX, int32_t DY) const;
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
// sorted and merged). Empty bands and empty spans are dropped. Spans that
// come in increasing order are merged as they arrive, so a band costs one
// pass over its spans.
class TRegionBuilder {
 public:
  TRegionBuilder() = default;
  // Builds in Storage's memory; its pixels are discarded.
  explicit TRegionBuilder(TRegion&& Storage) : FRegion(std::move(Storage)) { FRegion.Clear(); }

  void BeginBand(int32_t Top, int32_t Bottom);
  void AddSpan(int32_t Left, int32_t Right) {
    if (Right <= Left) return;
    std::vector<TSpan>& Spans = FRegion.FSpans;
    if (Spans.size() > FFirst) {
      TSpan& Last = Spans.back();
      if (Left >= Last.Left && Left <= Last.Right) {
        if (Right > Last.Right) Last.Right = Right;
        return;
      }
      if (Left < Last.Left) FSorted = false;
    }
    Spans.push_back({Left, Right});
  }
  // Spans already sorted, disjoint and not touching, as a region holds them.
  void AddSpans(std::span<const TSpan> Spans);
  TRegion Finish();

 private:
  void CloseBand();
  TRegion FRegion;
  size_t FFirst = 0;    // index of the open band's first span
  bool FSorted = true;  // the open band's spans are in increasing order
  int32_t FTop = 0;
  int32_t FBottom = 0;
  bool FOpen = false;
};

}  // namespace kinora
