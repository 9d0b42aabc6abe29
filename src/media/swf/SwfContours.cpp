/*
 * Chains the unordered edges of a fill into contours. TEdgeIndex sorts edge indices by start point
 * and keeps a moving cursor for each distinct start, and ChainContours walks the edges in input
 * order, starting a contour at each unused edge and following unused edges head to tail until it
 * returns to the start or finds no next edge.
 */
#include "SwfContours.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace kinora::swf {
namespace {

// X goes in the high 32 bits and Y in the low ones, through uint32 so that negative coordinates
// still give distinct keys.
uint64_t PointKey(TSwfEdgePoint P) { return uint64_t(uint32_t(P.X)) << 32 | uint32_t(P.Y); }

// The unused edges that start at a point. Edges are sorted by start point;
// each point remembers the first of its edges that may still be unused, so
// every edge is stepped over once in all.
class TEdgeIndex {
 public:
  explicit TEdgeIndex(std::span<const TSwfPathEdge> Edges) : FEdges(Edges), FOrder(Edges.size()), FUsed(Edges.size()) {
    std::iota(FOrder.begin(), FOrder.end(), 0u);
    // The stable sort keeps edges that share a start point in input order, so ties are followed in
    // the order they were given.
    std::stable_sort(FOrder.begin(), FOrder.end(),
                     [&](uint32_t A, uint32_t B) { return PointKey(FEdges[A].From) < PointKey(FEdges[B].From); });
    FCursor.reserve(FOrder.size());
    // try_emplace keeps only the first sorted position for each start point.
    for (uint32_t Pos = 0; Pos < FOrder.size(); ++Pos) FCursor.try_emplace(StartKey(Pos), Pos);
  }

  bool Used(uint32_t Edge) const { return FUsed[Edge]; }
  void Use(uint32_t Edge) { FUsed[Edge] = true; }

  // An unused edge starting at P, or -1.
  int64_t TakeFrom(TSwfEdgePoint P) {
    const uint64_t Key = PointKey(P);
    const auto It = FCursor.find(Key);
    if (It == FCursor.end()) return -1;
    uint32_t& Pos = It->second;
    while (Pos < FOrder.size() && StartKey(Pos) == Key && FUsed[FOrder[Pos]]) ++Pos;
    if (Pos == FOrder.size() || StartKey(Pos) != Key) return -1;
    return FOrder[Pos];
  }

 private:
  uint64_t StartKey(uint32_t Pos) const { return PointKey(FEdges[FOrder[Pos]].From); }

  std::span<const TSwfPathEdge> FEdges;
  std::vector<uint32_t> FOrder;
  std::vector<bool> FUsed;
  std::unordered_map<uint64_t, uint32_t> FCursor;
};

void Emit(const TSwfPathEdge& Edge, std::vector<TSwfPathCommand>& Out) {
  if (Edge.Curved) {
    Out.push_back({TSwfPathCommand::CurveTo, Edge.Control.X, Edge.Control.Y, Edge.To.X, Edge.To.Y});
  } else {
    Out.push_back({TSwfPathCommand::LineTo, 0, 0, Edge.To.X, Edge.To.Y});
  }
}

}  // namespace

void ChainContours(std::span<const TSwfPathEdge> Edges, std::vector<TSwfPathCommand>& Out) {
  TEdgeIndex Index(Edges);
  for (uint32_t First = 0; First < Edges.size(); ++First) {
    if (Index.Used(First)) continue;
    const TSwfEdgePoint Start = Edges[First].From;
    Out.push_back({TSwfPathCommand::MoveTo, 0, 0, Start.X, Start.Y});
    int64_t Current = First;
    while (Current >= 0) {
      const TSwfPathEdge& Edge = Edges[static_cast<size_t>(Current)];
      Index.Use(static_cast<uint32_t>(Current));
      Emit(Edge, Out);
      // Reaching the start closes the contour; a next index of -1 leaves it open and the outer
      // loop starts a new one.
      if (Edge.To == Start) break;
      Current = Index.TakeFrom(Edge.To);
    }
  }
}

}  // namespace kinora::swf
