/*
 * Builds a shape's drawable layers from its parsed records. BuildShapeLayers walks the records
 * with a pen and the current fill0, fill1 and line styles, turning each edge record into an
 * absolute edge. A record with new styles finishes the current layer and starts a fresh
 * TLayerBuilder. The builder files each edge under its fill styles and appends it to its line
 * style's command list. Finish groups the fill edges by style, chains each group into contours and
 * orders the line paths by style.
 */
#include "SwfShapeBuilder.h"

#include <algorithm>

#include "SwfContours.h"

namespace kinora::swf {
namespace {

// Coordinates of hostile files may run past 32 bits; they wrap rather than
// overflow, which keeps the arithmetic defined (the picture is wrong anyway).
int32_t WrapAdd(int32_t A, int32_t B) {
  // The sum is taken as unsigned, so it wraps modulo 2^32 instead of overflowing. For example,
  // INT32_MAX + 1 comes back as INT32_MIN.
  return static_cast<int32_t>(static_cast<uint32_t>(A) + static_cast<uint32_t>(B));
}

TSwfPathEdge EdgeAt(TSwfEdgePoint Pen, const TSwfShapeRecord& Record) {
  TSwfPathEdge Edge;
  Edge.From = Pen;
  // A curve's first deltas lead from the pen to the control point, and its anchor deltas lead from
  // the control point to the end. For example, pen (0,0) with deltas (10,0) and (0,10) gives
  // control (10,0) and end (10,10).
  if (Record.Kind == TSwfShapeRecord::CurvedEdge) {
    Edge.Curved = true;
    Edge.Control = {WrapAdd(Pen.X, Record.DX), WrapAdd(Pen.Y, Record.DY)};
    Edge.To = {WrapAdd(Edge.Control.X, Record.AnchorDX), WrapAdd(Edge.Control.Y, Record.AnchorDY)};
  } else {
    Edge.To = {WrapAdd(Pen.X, Record.DX), WrapAdd(Pen.Y, Record.DY)};
  }
  return Edge;
}

struct TStyledEdge {
  uint32_t Style = 0;
  TSwfPathEdge Edge;
};

// The paths of one layer while its records are walked.
class TLayerBuilder {
 public:
  TLayerBuilder(const std::vector<TSwfFillStyle>& Fills, const std::vector<TSwfLineStyle>& Lines)
      : FLinePathOf(Lines.size(), -1) {
    FLayer.Fills = Fills;
    FLayer.Lines = Lines;
  }

  void AddEdge(uint32_t Fill0, uint32_t Fill1, uint32_t Line, const TSwfPathEdge& Edge) {
    // An edge with no length adds no area; lines keep it (a round cap draws a dot).
    const bool Empty = !Edge.Curved && Edge.From == Edge.To;
    // Fill1 takes the edge as drawn and fill0 takes it reversed. Indexes of 0, or past the layer's
    // fills, are ignored.
    if (!Empty && ValidFill(Fill1)) FFillEdges.push_back({Fill1, Edge});
    if (!Empty && ValidFill(Fill0)) FFillEdges.push_back({Fill0, Edge.Reversed()});
    if (Line != 0 && Line <= FLayer.Lines.size()) AddLineEdge(Line, Edge);
  }

  TSwfShapeLayer Finish() {
    // A stable sort keeps each style's edges in record order for ChainContours.
    std::stable_sort(FFillEdges.begin(), FFillEdges.end(),
                     [](const TStyledEdge& A, const TStyledEdge& B) { return A.Style < B.Style; });
    std::vector<TSwfPathEdge> Edges;
    // Each run of one style becomes one fill path. For example, styles 2,1,2 sort to 1,2,2 and
    // give a style-1 path and then a style-2 path.
    for (size_t Begin = 0; Begin < FFillEdges.size();) {
      size_t End = Begin;
      Edges.clear();
      while (End < FFillEdges.size() && FFillEdges[End].Style == FFillEdges[Begin].Style)
        Edges.push_back(FFillEdges[End++].Edge);
      TSwfFillPath& Path = FLayer.FillPaths.emplace_back();
      Path.Style = FFillEdges[Begin].Style;
      ChainContours(Edges, Path.Commands);
      Begin = End;
    }
    std::stable_sort(FLayer.LinePaths.begin(), FLayer.LinePaths.end(),
                     [](const TSwfLinePath& A, const TSwfLinePath& B) { return A.Style < B.Style; });
    // Moving out leaves FLayer empty; each Finish is followed by replacing or dropping the
    // builder.
    return std::move(FLayer);
  }

 private:
  bool ValidFill(uint32_t Style) const { return Style != 0 && Style <= FLayer.Fills.size(); }

  void AddLineEdge(uint32_t Style, const TSwfPathEdge& Edge) {
    // Style is 1-based and was checked against the line styles. FLinePathOf holds -1 until the
    // style gets its first path.
    int64_t& Index = FLinePathOf[Style - 1];
    if (Index < 0) {
      Index = static_cast<int64_t>(FLayer.LinePaths.size());
      FLayer.LinePaths.push_back({Style, {}});
      FLineEnds.push_back(Edge.From);
    }
    auto& Commands = FLayer.LinePaths[static_cast<size_t>(Index)].Commands;
    TSwfEdgePoint& PathEnd = FLineEnds[static_cast<size_t>(Index)];
    // A MoveTo starts a new run whenever the edge does not begin where this style's path last
    // ended. This way, disjoint runs of one style share a path without being joined.
    if (Commands.empty() || !(PathEnd == Edge.From))
      Commands.push_back({TSwfPathCommand::MoveTo, 0, 0, Edge.From.X, Edge.From.Y});
    if (Edge.Curved) {
      Commands.push_back({TSwfPathCommand::CurveTo, Edge.Control.X, Edge.Control.Y, Edge.To.X, Edge.To.Y});
    } else {
      Commands.push_back({TSwfPathCommand::LineTo, 0, 0, Edge.To.X, Edge.To.Y});
    }
    PathEnd = Edge.To;
  }

  TSwfShapeLayer FLayer;
  std::vector<TStyledEdge> FFillEdges;
  std::vector<int64_t> FLinePathOf;      // per line style, its path in FLayer.LinePaths
  std::vector<TSwfEdgePoint> FLineEnds;  // per line path, where it ends
};

}  // namespace

std::vector<TSwfShapeLayer> BuildShapeLayers(const std::vector<TSwfFillStyle>& Fills,
                                             const std::vector<TSwfLineStyle>& Lines,
                                             const std::vector<TSwfShapeRecord>& Records) {
  std::vector<TSwfShapeLayer> Layers;
  TLayerBuilder Layer(Fills, Lines);
  TSwfEdgePoint Pen;
  // 0 stands for no style, and every layer starts with none.
  uint32_t Fill0 = 0, Fill1 = 0, Line = 0;
  for (const TSwfShapeRecord& Record : Records) {
    if (Record.Kind != TSwfShapeRecord::StyleChange) {
      const TSwfPathEdge Edge = EdgeAt(Pen, Record);
      Layer.AddEdge(Fill0, Fill1, Line, Edge);
      // The next record's deltas are relative to this end.
      Pen = Edge.To;
      continue;
    }
    // The style indexes of a record with new styles point into those styles.
    if (Record.HasNewStyles) {
      Layers.push_back(Layer.Finish());
      Layer = TLayerBuilder(Record.NewFills, Record.NewLines);
      // Old indexes pointed into the previous arrays, so all three reset; the pen keeps its place.
      Fill0 = Fill1 = Line = 0;
    }
    if (Record.HasMove) Pen = {Record.MoveX, Record.MoveY};
    if (Record.HasFill0) Fill0 = Record.Fill0;
    if (Record.HasFill1) Fill1 = Record.Fill1;
    if (Record.HasLine) Line = Record.Line;
  }
  // The last layer is always added. A shape with n new-styles records yields n + 1 layers, the
  // first empty if the records begin with new styles.
  Layers.push_back(Layer.Finish());
  return Layers;
}

}  // namespace kinora::swf
