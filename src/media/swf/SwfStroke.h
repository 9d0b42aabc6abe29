#pragma once
// Strokes as filled outlines: a line style's width, caps and joins turn a
// path (already in device pixels) into closed polygons, all wound the same
// way, that the rasterizer fills with the non-zero rule. No toolkit.

#include <cstdint>
#include <vector>

#include "SwfModel.h"
#include "SwfRaster.h"

namespace kinora::swf {

struct TStrokePoint {
  double X = 0, Y = 0;
};

// One polyline of a path, curves already flattened; Closed when it ends
// where it started by a closing edge of the path.
struct TStrokePolyline {
  std::vector<TStrokePoint> Points;
  bool Closed = false;
};

struct TStrokeStyle {
  double Width = 1;  // device pixels, at least the hairline's
  uint8_t StartCap = 0, EndCap = 0;  // 0 round, 1 none, 2 square
  uint8_t Join = 0;                  // 0 round, 1 bevel, 2 miter
  double MiterLimit = 3;             // as a multiple of half the width... see the source
};

// The device width of Line drawn through ToDevice (twips to device pixels):
// scaled by the transform unless the style's no-scale flags say otherwise,
// and never thinner than one device pixel (the hairline).
double StrokeWidth(const TSwfLineStyle& Line, const TSwfMatrix& ToDevice);

// Adds the outline of every polyline, as Style, to Rasterizer.
void AddStroke(TSwfRasterizer& Rasterizer, const std::vector<TStrokePolyline>& Lines, const TStrokeStyle& Style,
               uint32_t StyleIndex);

}  // namespace kinora::swf
