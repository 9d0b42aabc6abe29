#pragma once
// A scanline rasterizer for SWF shapes, without the toolkit. All the edges of
// one pass go in at once, each edge naming the fill style it bounds; every
// sample of every pixel row is classified against all of them, and each
// style's coverage is summed per pixel before anything is blended. Two styles
// that share an edge split its pixels' samples between them, so the edge
// leaves no seam, and the result reaches the target in one blend per pixel.
//
// Samples lie on a regular grid inside each pixel: one at the pixel's centre
// at low quality, 2 x 2 at medium, 4 x 4 at high and best. A sample on an
// edge's exact position counts as inside to the right of (below) it.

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
  // Edges in device pixels (fractions kept), bounding Style (1-based). A
  // style's edges need not be joined in any order, but together they close.
  void AddLine(double X0, double Y0, double X1, double Y1, uint32_t Style);
  // A quadratic curve, flattened finely enough for the quality drawn.
  void AddQuad(double X0, double Y0, double CX, double CY, double X1, double Y1, uint32_t Style);
  bool Empty() const;

  // Blends every style's coverage times its filler's colours into Target:
  // Fillers[Style - 1] paints Style (a null filler paints nothing, but its
  // samples still count as taken). Where several styles hold one sample, the
  // highest style takes it. Mask, when given (the target's size), scales the
  // coverage of each pixel.
  void Render(const TRasterTarget& Target, TSwfQuality Quality, TFillRule Rule,
              std::span<const TSpanFiller* const> Fillers, const TRasterMask* Mask = nullptr);
  // What every style together covers, added to Out: out = out + c - out * c
  // (a union of masks), c scaled by Mask when given.
  void RenderCoverage(const TRasterMask& Out, TSwfQuality Quality, TFillRule Rule,
                      const TRasterMask* Mask = nullptr);

 private:
  struct TEdge {
    double X0, Y0, X1, Y1;  // Y0 < Y1
    int32_t Winding;        // +1 when the edge went down as given, -1 when up
    uint32_t Style;
  };
  std::vector<TEdge> FEdges;
  double FTolerance = 0.05;  // device pixels a flattened curve may stray
};

}  // namespace kinora::swf
