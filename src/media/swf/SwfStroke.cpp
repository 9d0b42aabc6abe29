#include "SwfStroke.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <span>

namespace kinora::swf {
namespace {

constexpr uint8_t kCapRound = 0, kCapSquare = 2;
constexpr uint8_t kJoinRound = 0, kJoinMiter = 2;
// One twip in pixels: a no-scale axis keeps the movie's own pixel size.
constexpr double kPixelsPerTwip = 1.0 / 20;
// How far a flattened arc may stray inside the true one, in pixels: the
// rasterizer's own tolerance for curves.
constexpr double kArcTolerance = 0.05;
// Arcs of wide lines are capped to this many steps per full turn.
constexpr int kMaxStepsPerTurn = 256;
// Points closer than this (pixels) are one point.
constexpr double kSamePoint = 1e-6;
// Turns smaller than this (radians) need no join.
constexpr double kStraight = 1e-9;

TStrokePoint operator+(TStrokePoint A, TStrokePoint B) { return {A.X + B.X, A.Y + B.Y}; }
TStrokePoint operator-(TStrokePoint A, TStrokePoint B) { return {A.X - B.X, A.Y - B.Y}; }
TStrokePoint operator*(TStrokePoint A, double K) { return {A.X * K, A.Y * K}; }
double DotProduct(TStrokePoint A, TStrokePoint B) { return A.X * B.X + A.Y * B.Y; }
double Cross(TStrokePoint A, TStrokePoint B) { return A.X * B.Y - A.Y * B.X; }
double Length(TStrokePoint A) { return std::hypot(A.X, A.Y); }
// A quarter turn from D, towards positive cross products.
TStrokePoint Normal(TStrokePoint D) { return {-D.Y, D.X}; }
TStrokePoint AtAngle(double Angle) { return {std::cos(Angle), std::sin(Angle)}; }

bool Finite(TStrokePoint P) { return std::isfinite(P.X) && std::isfinite(P.Y); }

// The finite points of Line with repeats merged, into Points; a closed line
// loses its last point when that repeats the first, its closing segment
// being implied.
void CleanPoints(const TStrokePolyline& Line, std::vector<TStrokePoint>& Points) {
  Points.clear();
  for (const TStrokePoint& P : Line.Points) {
    if (!Finite(P)) continue;
    if (!Points.empty() && Length(P - Points.back()) < kSamePoint) continue;
    Points.push_back(P);
  }
  if (Line.Closed) {
    while (Points.size() > 1 && Length(Points.back() - Points.front()) < kSamePoint) Points.pop_back();
  }
}

// Builds the convex pieces of polylines and hands each to Sink as a span of
// points, in a buffer reused for the next. The segments' quads overlap on
// the inside of every corner; joins fill the wedge left open on the outside.
template <typename TSink>
class TOutliner {
 public:
  TOutliner(const TStrokeStyle& Style, TSink& Sink)
      : FStyle(Style), FRadius(std::max(Style.Width, 1.0) / 2), FMaxStep(MaxArcStep(FRadius)), FSink(Sink) {}

  void Outline(const TStrokePolyline& Line) {
    if (!std::isfinite(FRadius)) return;
    CleanPoints(Line, FPoints);
    const std::vector<TStrokePoint>& Points = FPoints;
    if (Points.size() == 1) Dot(Points[0]);
    if (Points.size() < 2) return;
    const size_t Count = Points.size();
    const size_t Segments = Line.Closed ? Count : Count - 1;
    for (size_t I = 0; I < Segments; ++I) Segment(Points[I], Points[(I + 1) % Count]);
    for (size_t I = Line.Closed ? 0 : 1; I < (Line.Closed ? Count : Count - 1); ++I) {
      const TStrokePoint& Before = Points[(I + Count - 1) % Count];
      const TStrokePoint& After = Points[(I + 1) % Count];
      Join(Before, Points[I], After);
    }
    if (!Line.Closed) {
      Cap(Points[0], Points[0] - Points[1], FStyle.StartCap);
      Cap(Points[Count - 1], Points[Count - 1] - Points[Count - 2], FStyle.EndCap);
    }
  }

 private:
  // The largest angle step whose chord stays within the tolerance of an arc
  // of Radius.
  static double MaxArcStep(double Radius) {
    const double Floor = 2 * std::numbers::pi / kMaxStepsPerTurn;
    if (Radius <= kArcTolerance) return std::numbers::pi / 2;
    return std::max(2 * std::acos(1 - kArcTolerance / Radius), Floor);
  }

  void Segment(TStrokePoint A, TStrokePoint B) {
    const TStrokePoint D = B - A;
    const TStrokePoint Side = Normal(D) * (FRadius / Length(D));
    Add({A + Side, B + Side, B - Side, A - Side});
  }

  // The corner at V between the segments from Before and to After.
  void Join(TStrokePoint Before, TStrokePoint V, TStrokePoint After) {
    const TStrokePoint In = V - Before, Out = After - V;
    const TStrokePoint D0 = In * (1 / Length(In)), D1 = Out * (1 / Length(Out));
    const double Turn = std::atan2(Cross(D0, D1), DotProduct(D0, D1));  // (-pi, pi]
    if (std::abs(Turn) < kStraight) return;
    // The outside of a turn towards positive cross products is on the other
    // side; a full reversal bulges out ahead of the corner either way.
    const double Side = Turn > 0 ? -1 : 1;
    const TStrokePoint N0 = Normal(D0) * (Side * FRadius), N1 = Normal(D1) * (Side * FRadius);
    switch (FStyle.Join) {
      case kJoinRound: {
        // The wedge outside the corner is all the disc round it adds: the
        // rest lies behind or ahead of the corner, within a quad, a cap or
        // the disc of a corner before it.
        FPiece.assign(1, V);
        Arc(V, std::atan2(N0.Y, N0.X), Turn);
        Emit();
        return;
      }
      case kJoinMiter: {
        // The tip lies 1 / cos(Turn / 2) half widths out along the bisector.
        const double HalfTurnCos = std::cos(Turn / 2);
        if (HalfTurnCos * FStyle.MiterLimit >= 1) {
          const TStrokePoint Bisector = N0 + N1;
          const TStrokePoint Tip = V + Bisector * (FRadius / (Length(Bisector) * HalfTurnCos));
          Add({V, V + N0, Tip, V + N1});
          return;
        }
        [[fallthrough]];
      }
      default: Add({V, V + N0, V + N1}); return;
    }
  }

  // The cap at the end P of a segment, Outward pointing away from the line.
  void Cap(TStrokePoint P, TStrokePoint Outward, uint8_t Kind) {
    const TStrokePoint D = Outward * (1 / Length(Outward));
    const TStrokePoint Side = Normal(D) * FRadius;
    if (Kind == kCapRound) {
      FPiece.clear();
      Arc(P, std::atan2(-Side.Y, -Side.X), std::numbers::pi);
      Emit();
    } else if (Kind == kCapSquare) {
      const TStrokePoint Ahead = D * FRadius;
      Add({P + Side, P + Side + Ahead, P - Side + Ahead, P - Side});
    }
  }

  // A path of one point: the start cap all round it.
  void Dot(TStrokePoint P) {
    if (FStyle.StartCap == kCapRound) {
      Circle(P);
    } else if (FStyle.StartCap == kCapSquare) {
      Add({{P.X - FRadius, P.Y - FRadius},
           {P.X + FRadius, P.Y - FRadius},
           {P.X + FRadius, P.Y + FRadius},
           {P.X - FRadius, P.Y + FRadius}});
    }
  }

  void Circle(TStrokePoint Centre) {
    FPiece.clear();
    Arc(Centre, 0, 2 * std::numbers::pi);
    FPiece.pop_back();  // the first point again
    Emit();
  }

  // Appends to the piece the points of the arc of the stroke's radius round
  // Centre from angle Start through Sweep, both ends included.
  void Arc(TStrokePoint Centre, double Start, double Sweep) {
    const int Steps = std::max(1, static_cast<int>(std::ceil(std::abs(Sweep) / FMaxStep)));
    for (int I = 0; I <= Steps; ++I) FPiece.push_back(Centre + AtAngle(Start + Sweep * I / Steps) * FRadius);
  }

  void Add(std::initializer_list<TStrokePoint> Points) {
    FPiece.assign(Points);
    Emit();
  }

  // Hands the piece on wound the one way every piece is; drops it when it
  // is flat.
  void Emit() {
    double Area = 0;
    for (size_t I = 0, N = FPiece.size(); I < N; ++I) Area += Cross(FPiece[I], FPiece[(I + 1) % N]);
    if (!(std::abs(Area) > 1e-12)) return;
    if (Area < 0) std::reverse(FPiece.begin(), FPiece.end());
    FSink(std::span<const TStrokePoint>(FPiece));
  }

  const TStrokeStyle& FStyle;
  const double FRadius;
  const double FMaxStep;
  TSink& FSink;
  std::vector<TStrokePoint> FPoints;  // the polyline's, cleaned
  std::vector<TStrokePoint> FPiece;   // the piece being built
};

}  // namespace

// The transform's scale is the mean length of its two axes (where a unit
// step along x and along y lands on the device): it keeps a line's width
// under rotation and splits the difference under unequal scales, and unlike
// sqrt(|det|) it does not vanish for a transform that flattens the shape. A
// no-scale axis counts at the movie's own size, a twip being a twentieth of
// a pixel, since the stage's scale alone is not known here.
double StrokeWidth(const TSwfLineStyle& Line, const TSwfMatrix& ToDevice) {
  const double XScale = Line.NoHScale ? kPixelsPerTwip : std::hypot(ToDevice.ScaleX, ToDevice.RotateSkew0);
  const double YScale = Line.NoVScale ? kPixelsPerTwip : std::hypot(ToDevice.RotateSkew1, ToDevice.ScaleY);
  const double Width = Line.Width * (XScale + YScale) / 2;
  return std::isfinite(Width) ? std::max(Width, 1.0) : 1.0;
}

void AddStroke(TSwfRasterizer& Rasterizer, const std::vector<TStrokePolyline>& Lines, const TStrokeStyle& Style,
               uint32_t StyleIndex) {
  auto AddEdges = [&](std::span<const TStrokePoint> Piece) {
    for (size_t I = 0, N = Piece.size(); I < N; ++I) {
      const TStrokePoint& A = Piece[I];
      const TStrokePoint& B = Piece[(I + 1) % N];
      Rasterizer.AddLine(A.X, A.Y, B.X, B.Y, StyleIndex);
    }
  };
  TOutliner Outliner(Style, AddEdges);
  for (const TStrokePolyline& Line : Lines) Outliner.Outline(Line);
}

namespace detail {

std::vector<TStrokePolygon> StrokeOutline(const TStrokePolyline& Line, const TStrokeStyle& Style) {
  std::vector<TStrokePolygon> Pieces;
  auto Keep = [&](std::span<const TStrokePoint> Piece) { Pieces.emplace_back(Piece.begin(), Piece.end()); };
  TOutliner(Style, Keep).Outline(Line);
  return Pieces;
}

}  // namespace detail
}  // namespace kinora::swf
