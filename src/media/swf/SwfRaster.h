#pragma once
// A scanline rasterizer for SWF shapes, without the toolkit. All the edges of
// one pass go in at once, each edge naming the fill style it bounds; every
// sample of every pixel row is classified against all of them, and each
// style's coverage is summed per pixel before anything is blended. Two styles
// that share an edge split its pixels' samples between them, so the edge
// leaves no seam, and the result reaches the target in one blend per pixel.
//
// Samples lie on a regular grid inside each pixel: one at the pixel's centre
// at low quality, 2 x 2 at medium, 4 x 4 at high and best. With S samples per
// side, pixel (x, y) has sample rows at y + (j + 0.5) / S and sample columns
// at x + (i + 0.5) / S, so at low quality a pixel is inside exactly when its
// centre is. An edge from Y0 to Y1 (Y0 < Y1) crosses the sample rows with
// Y0 <= row < Y1, and a sample on an edge's exact position counts as inside
// to the right of (below) it: a crossing at xc starts a span at the first
// sample whose x >= xc. Two shapes that meet along an edge therefore split
// every sample between them, none taken twice and none left out.
//
// Translucent colours are laid over the target: per pixel,
//   dest = sum_s(cov_s * colour_s) + (1 - sum_s(cov_s * alpha_s)) * dest
// with cov_s the share of the pixel's samples style s holds (times the mask);
// for opaque colours this is sum_s(cov_s * colour_s) + (1 - sum cov) * dest.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "SwfModel.h"

namespace kinora::swf {

// Samples along each side of a pixel: 1, 2, 4, 4.
int SamplesPerSide(TSwfQuality Quality);

// Premultiplied 0xAARRGGBB pixels, Stride in pixels.
struct TRasterTarget {
  uint32_t* Pixels = nullptr;
  int32_t Width = 0, Height = 0;
  ptrdiff_t Stride = 0;
};

// Count pixels from Pixels on set to Colour, sixteen bytes a store where the
// processor has them (the compiler leaves such a fill at one pixel a store).
void FillPixels(uint32_t* Pixels, int32_t Count, uint32_t Colour);

// How many chords a quadratic curve from (X0, Y0) through the control point
// (CX, CY) to (X1, Y1) needs so that none strays more than Tolerance from
// the curve: 1 to kMaxCurveSegments, or 0 when a point is not finite.
constexpr int kMaxCurveSegments = 256;
int QuadSegments(double X0, double Y0, double CX, double CY, double X1, double Y1, double Tolerance);

// Coverage 0..255 for every pixel of the target, Stride in bytes.
struct TRasterMask {
  uint8_t* Alpha = nullptr;
  int32_t Width = 0, Height = 0;
  ptrdiff_t Stride = 0;
};

// Colours of one fill style for a run of pixels of one row, premultiplied
// 0xAARRGGBB, the colour transform already applied.
class TSpanFiller {
 public:
  virtual ~TSpanFiller() = default;
  // Writes Count pixels for row Y from column X on.
  virtual void Fill(int32_t X, int32_t Y, int32_t Count, uint32_t* Out) const = 0;
  // True, with the colour, when every pixel has the same colour.
  virtual bool Uniform(uint32_t& /*Colour*/) const { return false; }
};

enum class TFillRule : uint8_t { EvenOdd, NonZero };

class TSwfRasterizer {
 public:
  // Forgets the edges of the last pass; keeps its buffers.
  void Reset();
  // Edges in device pixels (fractions kept), bounding Style (1-based, at
  // most kMaxStyle). A style's edges need not be joined in any order, but
  // together they close. Horizontal edges and edges with a coordinate that is
  // not finite (a degenerate transform) are dropped, as are styles 0 and
  // above kMaxStyle.
  void AddLine(double X0, double Y0, double X1, double Y1, uint32_t Style);
  // A quadratic curve, flattened finely enough for the quality drawn.
  void AddQuad(double X0, double Y0, double CX, double CY, double X1, double Y1, uint32_t Style);
  bool Empty() const;

  // Blends every style's coverage times its filler's colours into Target:
  // Fillers[Style - 1] paints Style (a null filler paints nothing, but its
  // samples still count as taken). Where several styles hold one sample, the
  // highest style takes it. Mask, when given (the target's size), scales the
  // coverage of each pixel; pixels outside the mask are left alone.
  void Render(const TRasterTarget& Target, TSwfQuality Quality, TFillRule Rule,
              std::span<const TSpanFiller* const> Fillers, const TRasterMask* Mask = nullptr);
  // What every style together covers, added to Out: out = out + c - out * c
  // (a union of masks), c scaled by Mask when given.
  void RenderCoverage(const TRasterMask& Out, TSwfQuality Quality, TFillRule Rule, const TRasterMask* Mask = nullptr);

  // The highest style AddLine accepts; the per-style winding counts are a plain
  // array this long.
  static constexpr uint32_t kMaxStyle = 1u << 20;

 private:
  struct TEdge {
    double X0, Y0, X1, Y1;  // Y0 < Y1
    int32_t Winding;        // +1 when the edge went down as given, -1 when up
    uint32_t Style;
  };
  // An edge clipped to the area drawn, in sample units: it crosses sample
  // rows R0 <= r < R1, sample row r at sample column C0 + (r - R0) * DC, and
  // the samples from Column = ceil of that on lie to its right.
  struct TSampleEdge {
    double C0, DC;
    int32_t R0, R1;
    int32_t Winding;
    uint32_t Style;
    int32_t Column;  // at the sample row being crossed
  };
  // Sample columns [A, B) of one sample row that Style holds.
  struct TSpan {
    uint32_t Style;
    int32_t A, B;
  };
  // Pixels [P, Q) of one row, each with Coverage (> 0) samples of a style.
  struct TSegment {
    int32_t P, Q;
    uint32_t Coverage;
  };
  // Premultiplied channels summed over styles, each times its sample count.
  struct TAccum {
    uint16_t A, R, G, B;
  };
  struct TArea {
    int32_t Width, Height;
  };

  void PrepareEdges(TArea Area, int32_t S);
  void ClipEdge(const TEdge& E, TArea Area, int32_t S);
  void AddSampleEdge(double XA, double YA, double YB, double Slope, const TEdge& E, int32_t S);
  // Calls Row(y) for every pixel row that has spans, with FSpans holding
  // them; Union folds every style into style 1.
  template <int S, typename TRowFn>
  void ScanRows(TArea Area, TFillRule Rule, bool Union, TRowFn&& Row);
  // Crosses sample row R with FActive (its first Old edges crossed the row
  // above) and adds the spans to FSpans.
  void CrossSampleRow(int32_t R, size_t Old, int32_t Columns, TFillRule Rule, bool Union);
  void SortActive(size_t Old);
  void GroupSpansByStyle();
  // The pixels that the spans [First, Last) (one style's, or all of them
  // folded into one) cover, as FSegments of equal sample counts.
  template <int S>
  void StyleSegments(size_t First, size_t Last, int32_t Width);
  template <int S>
  void RenderRows(const TRasterTarget& Target, TArea Area, TFillRule Rule, std::span<const TSpanFiller* const> Fillers,
                  const TRasterMask* Mask);
  template <int S>
  void CoverageRows(const TRasterMask& Out, TArea Area, TFillRule Rule, const TRasterMask* Mask);

  std::vector<TEdge> FEdges;
  uint32_t FMaxStyle = 0;
  double FTolerance = 0.05;  // device pixels a flattened curve may stray

  // Scratch kept between passes so that a frame allocates nothing.
  std::vector<TSampleEdge> FSampleEdges;  // sorted by R0
  std::vector<TSampleEdge> FActive;       // crossing the current sample row, by Column
  std::vector<TSampleEdge> FMerged;       // where sorts and merges put their result
  std::vector<int32_t> FRowFirst;         // counting sort of FSampleEdges by R0
  std::vector<int32_t> FWinding;          // per style, zero between sample rows
  std::vector<uint32_t> FInside;          // styles inside at the walk's position, ascending
  std::vector<TSpan> FSpans;              // the spans of one pixel row's sample rows
  std::vector<TSpan> FGrouped;
  std::vector<int32_t> FStyleCount;  // per style, zero outside GroupSpansByStyle
  std::vector<uint32_t> FStylesUsed;
  std::vector<int32_t> FCells, FCover;  // partial samples per pixel, and changes of the full-pixel count
  std::vector<int32_t> FEvents;         // pixels where FCells or FCover change
  std::vector<TSegment> FSegments;
  std::vector<TAccum> FAccum;
  std::vector<uint8_t> FTaken;  // 1 where FAccum holds coverage still to blend
  std::vector<uint32_t> FColours;
};

}  // namespace kinora::swf
