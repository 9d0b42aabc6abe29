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
  double Width = 1;                  // device pixels, at least the hairline's
  uint8_t StartCap = 0, EndCap = 0;  // 0 round, 1 none, 2 square
  uint8_t Join = 0;                  // 0 round, 1 bevel, 2 miter
  // How far a miter's tip may reach from the corner it joins, as a multiple
  // of half the width: the line style's 8.8 miter limit factor. Put the
  // other way, the miter from the inside corner to its tip is at most this
  // many widths long. A sharper corner, whose tip would reach further, is
  // bevelled.
  double MiterLimit = 3;
};

// The device width of Line drawn through ToDevice (twips to device pixels):
// scaled by the transform unless the style's no-scale flags say otherwise,
// and never thinner than one device pixel (the hairline).
double StrokeWidth(const TSwfLineStyle& Line, const TSwfMatrix& ToDevice);

// Adds the outline of every polyline, as StyleIndex, to Rasterizer, for the
// non-zero rule: overlaps of the pieces (self-crossings, joins, the inside
// of corners) are covered once. Points that are not finite are dropped and
// repeated points merged; a polyline that comes down to one point draws a
// dot when its start cap is round or square, nothing when it is butt. A
// width under one pixel draws one pixel wide, one that is not finite
// nothing.
void AddStroke(TSwfRasterizer& Rasterizer, const std::vector<TStrokePolyline>& Lines, const TStrokeStyle& Style,
               uint32_t StyleIndex);

namespace detail {

using TStrokePolygon = std::vector<TStrokePoint>;

// The closed convex pieces AddStroke adds for Line: a quad per segment, a
// piece per join and per cap (arcs flattened to within a twentieth of a
// pixel). Each has a positive shoelace area (sum of x0 * y1 - x1 * y0), so
// that their windings add up instead of cancelling.
std::vector<TStrokePolygon> StrokeOutline(const TStrokePolyline& Line, const TStrokeStyle& Style);

}  // namespace detail

}  // namespace kinora::swf
