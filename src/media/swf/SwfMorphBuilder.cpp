// The morph shape at a ratio: styles and edges blended between the start
// and end shapes, then built like any shape. Edge positions are blended in
// absolute coordinates and turned back into deltas from the rounded pen, so
// contours that close at both ends close in between too.

#include <algorithm>
#include <cmath>
#include <limits>

#include "SwfShapeBuilder.h"

namespace kinora::swf {
namespace {

double Lerp(double A, double B, double T) { return A * (1 - T) + B * T; }

int64_t RoundClamped(double Value, double Low, double High) {
  return static_cast<int64_t>(std::llround(std::clamp(Value, Low, High)));
}

int32_t LerpInt(double A, double B, double T) {
  constexpr double kLow = std::numeric_limits<int32_t>::min(), kHigh = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(RoundClamped(Lerp(A, B, T), kLow, kHigh));
}

uint8_t LerpByte(uint8_t A, uint8_t B, double T) { return static_cast<uint8_t>(RoundClamped(Lerp(A, B, T), 0, 255)); }

TSwfColor LerpColor(const TSwfColor& A, const TSwfColor& B, double T) {
  return {LerpByte(A.R, B.R, T), LerpByte(A.G, B.G, T), LerpByte(A.B, B.B, T), LerpByte(A.A, B.A, T)};
}

TSwfMatrix LerpMatrix(const TSwfMatrix& A, const TSwfMatrix& B, double T) {
  return {Lerp(A.ScaleX, B.ScaleX, T), Lerp(A.RotateSkew0, B.RotateSkew0, T), Lerp(A.RotateSkew1, B.RotateSkew1, T),
          Lerp(A.ScaleY, B.ScaleY, T), Lerp(A.TranslateX, B.TranslateX, T),   Lerp(A.TranslateY, B.TranslateY, T)};
}

TSwfGradient LerpGradient(const TSwfGradient& A, const TSwfGradient& B, double T) {
  TSwfGradient G = A;
  G.Stops.resize(std::min(A.Stops.size(), B.Stops.size()));
  for (size_t I = 0; I < G.Stops.size(); ++I) {
    G.Stops[I].Ratio = LerpByte(A.Stops[I].Ratio, B.Stops[I].Ratio, T);
    G.Stops[I].Color = LerpColor(A.Stops[I].Color, B.Stops[I].Color, T);
  }
  G.FocalPoint = Lerp(A.FocalPoint, B.FocalPoint, T);
  return G;
}

TSwfFillStyle LerpFill(const TSwfFillStyle& A, const TSwfFillStyle& B, double T) {
  TSwfFillStyle F = A;
  F.Color = LerpColor(A.Color, B.Color, T);
  F.Matrix = LerpMatrix(A.Matrix, B.Matrix, T);
  F.Gradient = LerpGradient(A.Gradient, B.Gradient, T);
  return F;
}

TSwfLineStyle LerpLine(const TSwfLineStyle& A, const TSwfLineStyle& B, double T) {
  TSwfLineStyle L = A;
  L.Width = static_cast<uint16_t>(RoundClamped(Lerp(A.Width, B.Width, T), 0, 65535));
  L.Color = LerpColor(A.Color, B.Color, T);
  if (L.HasFill) L.Fill = LerpFill(A.Fill, B.Fill, T);
  return L;
}

struct TPointF {
  double X = 0, Y = 0;
};

TPointF Offset(TPointF P, int32_t DX, int32_t DY) { return {P.X + DX, P.Y + DY}; }

// An edge in absolute coordinates; a straight edge's control point is its
// middle, so that it can blend with a curve.
struct TEdgeF {
  TPointF From, Control, To;
  bool Curved = false;
};

TEdgeF AbsoluteEdge(TPointF Pen, const TSwfShapeRecord& Record) {
  TEdgeF E;
  E.From = Pen;
  if (Record.Kind == TSwfShapeRecord::CurvedEdge) {
    E.Curved = true;
    E.Control = Offset(Pen, Record.DX, Record.DY);
    E.To = Offset(E.Control, Record.AnchorDX, Record.AnchorDY);
  } else {
    E.To = Offset(Pen, Record.DX, Record.DY);
    E.Control = {(E.From.X + E.To.X) / 2, (E.From.Y + E.To.Y) / 2};
  }
  return E;
}

// Follows the end shape's records alongside the start shape's.
class TEndWalker {
 public:
  explicit TEndWalker(const std::vector<TSwfShapeRecord>& Records) : FRecords(Records) {}

  TPointF Pen() const { return FPen; }

  // Takes the end shape's style change standing where the start shape has one.
  bool TakeStyleChange() {
    if (FNext >= FRecords.size() || FRecords[FNext].Kind != TSwfShapeRecord::StyleChange) return false;
    return Apply(FRecords[FNext++]);
  }

  // The next end edge, or one shaped like the start edge from the end pen
  // when the end shape has run out of edges. Reports whether the end pen
  // jumped on the way.
  TEdgeF TakeEdge(const TSwfShapeRecord& StartRecord, bool& Moved) {
    Moved = false;
    while (FNext < FRecords.size() && FRecords[FNext].Kind == TSwfShapeRecord::StyleChange)
      Moved = Apply(FRecords[FNext++]) || Moved;
    const TSwfShapeRecord& Record = FNext < FRecords.size() ? FRecords[FNext++] : StartRecord;
    const TEdgeF Edge = AbsoluteEdge(FPen, Record);
    FPen = Edge.To;
    return Edge;
  }

 private:
  bool Apply(const TSwfShapeRecord& Record) {
    if (!Record.HasMove) return false;
    FPen = {double(Record.MoveX), double(Record.MoveY)};
    return true;
  }

  const std::vector<TSwfShapeRecord>& FRecords;
  size_t FNext = 0;
  TPointF FPen;
};

// Writes the blended records as deltas from the rounded pen.
class TBlendedRecords {
 public:
  explicit TBlendedRecords(double T) : FT(T) {}

  std::vector<TSwfShapeRecord> Records;

  int64_t BlendX(TPointF A, TPointF B) const { return LerpInt(A.X, B.X, FT); }
  int64_t BlendY(TPointF A, TPointF B) const { return LerpInt(A.Y, B.Y, FT); }

  void StyleChange(TSwfShapeRecord Record, bool Move, TPointF Start, TPointF End) {
    Record.HasMove = Move;
    if (Move) {
      FPenX = BlendX(Start, End);
      FPenY = BlendY(Start, End);
      Record.MoveX = static_cast<int32_t>(FPenX);
      Record.MoveY = static_cast<int32_t>(FPenY);
    }
    Records.push_back(std::move(Record));
  }

  void Edge(const TEdgeF& Start, const TEdgeF& End) {
    TSwfShapeRecord Record;
    const int64_t ToX = BlendX(Start.To, End.To), ToY = BlendY(Start.To, End.To);
    if (Start.Curved || End.Curved) {
      const int64_t CX = BlendX(Start.Control, End.Control), CY = BlendY(Start.Control, End.Control);
      Record.Kind = TSwfShapeRecord::CurvedEdge;
      Record.DX = Delta(CX, FPenX);
      Record.DY = Delta(CY, FPenY);
      Record.AnchorDX = Delta(ToX, CX);
      Record.AnchorDY = Delta(ToY, CY);
    } else {
      Record.Kind = TSwfShapeRecord::StraightEdge;
      Record.DX = Delta(ToX, FPenX);
      Record.DY = Delta(ToY, FPenY);
    }
    Records.push_back(Record);
    FPenX = ToX;
    FPenY = ToY;
  }

 private:
  // Wraps like the shape builder's pen, which adds it back.
  static int32_t Delta(int64_t To, int64_t From) { return static_cast<int32_t>(static_cast<uint32_t>(To - From)); }

  double FT;
  int64_t FPenX = 0, FPenY = 0;
};

std::vector<TSwfShapeRecord> BlendRecords(const TSwfMorphShape& Morph, double T) {
  TBlendedRecords Out(T);
  TEndWalker End(Morph.EndRecords);
  TPointF Pen;
  for (const TSwfShapeRecord& Record : Morph.StartRecords) {
    if (Record.Kind == TSwfShapeRecord::StyleChange) {
      const bool EndMoved = End.TakeStyleChange();
      if (Record.HasMove) Pen = {double(Record.MoveX), double(Record.MoveY)};
      Out.StyleChange(Record, Record.HasMove || EndMoved, Pen, End.Pen());
      continue;
    }
    const TEdgeF StartEdge = AbsoluteEdge(Pen, Record);
    bool EndMoved = false;
    const TEdgeF EndEdge = End.TakeEdge(Record, EndMoved);
    if (EndMoved) Out.StyleChange({}, true, StartEdge.From, EndEdge.From);
    Out.Edge(StartEdge, EndEdge);
    Pen = StartEdge.To;
  }
  return std::move(Out.Records);
}

}  // namespace

std::vector<TSwfShapeLayer> BuildMorphLayers(const TSwfMorphShape& Morph, uint16_t Ratio) {
  const double T = Ratio / 65535.0;
  std::vector<TSwfFillStyle> Fills;
  Fills.reserve(Morph.Fills.size());
  for (const TSwfMorphFillStyle& Fill : Morph.Fills) Fills.push_back(LerpFill(Fill.Start, Fill.End, T));
  std::vector<TSwfLineStyle> Lines;
  Lines.reserve(Morph.Lines.size());
  for (const TSwfMorphLineStyle& Line : Morph.Lines) Lines.push_back(LerpLine(Line.Start, Line.End, T));
  return BuildShapeLayers(Fills, Lines, BlendRecords(Morph, T));
}

}  // namespace kinora::swf
