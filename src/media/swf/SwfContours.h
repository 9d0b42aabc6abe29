#pragma once
// Joins the edges of one fill style into contours: a shape stores each
// edge once, between the fill on its left and the fill on its right, so a
// fill's outline arrives in pieces and in any order.

#include <cstdint>
#include <span>
#include <vector>

#include "SwfModel.h"

namespace kinora::swf {

struct TSwfEdgePoint {
  int32_t X = 0, Y = 0;
  bool operator==(const TSwfEdgePoint&) const = default;
};

struct TSwfPathEdge {
  TSwfEdgePoint From, Control, To;  // Control is used by curves only
  bool Curved = false;

  TSwfPathEdge Reversed() const { return {To, Control, From, Curved}; }
};

// Appends closed contours (MoveTo, then LineTo/CurveTo back to the start)
// made of Edges: each contour starts at the first edge not yet used and
// follows an unused edge that starts where the last one ended; where none
// does, the contour stays open. Linear in the edges after one sort.
void ChainContours(std::span<const TSwfPathEdge> Edges, std::vector<TSwfPathCommand>& Out);

}  // namespace kinora::swf
