// Rounded rectangles and triangles, produced row by row straight into the
// band form.
//
// Pixel rule: pixel (x, y) belongs to the shape when its centre
// (x + 1/2, y + 1/2) lies inside the shape or on its boundary. Both shapes
// are evaluated in doubled coordinates, where every pixel centre
// (2x + 1, 2y + 1) and every vertex or corner is an integer, so the rule is
// exact: no floating point decides a pixel.

#include <algorithm>
#include <cmath>
#include <limits>

#include "Region.h"

namespace kinora {

namespace {

using TWide = unsigned __int128;

int32_t ClampToInt32(int64_t V) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(V, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// floor(V / 2) for any sign (arithmetic shift).
int64_t FloorHalf(int64_t V) { return V >> 1; }

// ---- Rounded rectangle ----------------------------------------------------
//
// The shape is the rectangle whose four corners are cut by quarters of an
// ellipse EW wide and EH high standing in the corner: a point belongs to it
// when it lies in the rectangle and its distance beyond the inner rectangle
// (the rectangle shrunk by EW/2 and EH/2 on every side), dx across and dy
// down, satisfies (dx / (EW/2))^2 + (dy / (EH/2))^2 <= 1. With doubled
// distances u = 2dx, q = 2dy that is u^2 EH^2 + q^2 EW^2 <= EW^2 EH^2.

// The largest u with u^2 EH^2 <= EW^2 (EH^2 - Q^2), for 0 <= Q < EH: how
// far (doubled) a row Q (doubled) away from the inner rectangle reaches.
int64_t EllipseReach(int64_t EW, int64_t EH, int64_t Q) {
  const TWide Limit = TWide(EW) * TWide(EW) * (TWide(EH) * TWide(EH) - TWide(Q) * TWide(Q));
  const auto Fits = [&](int64_t U) { return TWide(U) * TWide(U) * TWide(EH) * TWide(EH) <= Limit; };
  const double Ratio = static_cast<double>(Q) / static_cast<double>(EH);
  int64_t U = static_cast<int64_t>(static_cast<double>(EW) * std::sqrt(std::max(0.0, 1.0 - Ratio * Ratio)));
  U = std::clamp<int64_t>(U, 0, EW);
  while (U < EW && Fits(U + 1)) ++U;
  while (U > 0 && !Fits(U)) --U;
  return U;
}

}  // namespace

TRegion TRegion::FromRoundRect(const TRect& R, int32_t EllipseW, int32_t EllipseH) {
  return FromRoundRect(R, EllipseW, EllipseH, R);
}

TRegion TRegion::FromRoundRect(const TRect& R, int32_t EllipseW, int32_t EllipseH, const TRect& Clip) {
  const TRect Box = R.Intersected(Clip);
  if (R.IsEmpty() || Box.IsEmpty()) return {};
  const int64_t L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
  // An ellipse larger than the rectangle is cut down to the rectangle.
  const int64_t EW = std::clamp<int64_t>(EllipseW, 0, Rt - L);
  const int64_t EH = std::clamp<int64_t>(EllipseH, 0, B - T);
  if (EW == 0 || EH == 0) return FromRect(Box);

  // Rows [T, T + EH/2) curve at the top, [B - EH/2, B) at the bottom; in
  // between the rows are the full rectangle width.
  const int64_t TopZoneEnd = T + EH / 2;
  const int64_t BottomZoneStart = B - EH / 2;
  TRegionBuilder Builder;
  const auto AddCurvedRow = [&](int64_t Y, int64_t Q) {
    const int64_t U = EllipseReach(EW, EH, Q);
    // Left side: 2L + EW - (2x + 1) <= U; right side: (2x + 1) - (2R - EW) <= U.
    const int64_t Left = std::max<int64_t>({FloorHalf(2 * L + EW - U), L, Box.Left});
    const int64_t Right = std::min<int64_t>({FloorHalf(2 * Rt - EW + U + 1), Rt, Box.Right});
    if (Left >= Right) return;
    Builder.BeginBand(static_cast<int32_t>(Y), static_cast<int32_t>(Y + 1));
    Builder.AddSpan(static_cast<int32_t>(Left), static_cast<int32_t>(Right));
  };

  for (int64_t Y = Box.Top; Y < std::min<int64_t>(TopZoneEnd, Box.Bottom); ++Y) AddCurvedRow(Y, 2 * T + EH - 2 * Y - 1);
  const int64_t MiddleTop = std::max<int64_t>(TopZoneEnd, Box.Top);
  const int64_t MiddleBottom = std::min<int64_t>(BottomZoneStart, Box.Bottom);
  if (MiddleTop < MiddleBottom) {
    Builder.BeginBand(static_cast<int32_t>(MiddleTop), static_cast<int32_t>(MiddleBottom));
    Builder.AddSpan(Box.Left, Box.Right);
  }
  for (int64_t Y = std::max<int64_t>(BottomZoneStart, Box.Top); Y < Box.Bottom; ++Y)
    AddCurvedRow(Y, 2 * Y + 1 - 2 * B + EH);
  return Builder.Finish();
}

// ---- Triangles ------------------------------------------------------------

namespace {

// One triangle edge walked downward one pixel row at a time. For the row
// whose centre is at doubled height Py it tracks Num = Dx (Py - Ay) as
// Quot * Dy + Rem (0 <= Rem < Dy), so the edge's doubled x there is
// Ax + Num / Dy, with floor and ceiling at hand without a division per row.
struct TEdgeWalk {
  int64_t Ax = 0, Dx = 0, Dy = 1;  // Dy > 0
  int64_t Quot = 0, Rem = 0;
  int64_t StepQuot = 0, StepRem = 0;  // 2 Dx = StepQuot * Dy + StepRem

  // A (top) and B (bottom) in doubled coordinates; Py the first row centre.
  void Start(int64_t AxD, int64_t AyD, int64_t BxD, int64_t ByD, int64_t Py) {
    Ax = AxD;
    Dx = BxD - AxD;
    Dy = ByD - AyD;
    const __int128 Num = static_cast<__int128>(Dx) * (Py - AyD);
    __int128 Q = Num / Dy;
    __int128 R = Num % Dy;
    if (R < 0) {
      R += Dy;
      --Q;
    }
    Quot = static_cast<int64_t>(Q);
    Rem = static_cast<int64_t>(R);
    StepQuot = (2 * Dx) / Dy;
    StepRem = (2 * Dx) % Dy;
    if (StepRem < 0) {
      StepRem += Dy;
      --StepQuot;
    }
  }
  // Branch-free: whether the remainder carries follows the slope's
  // fraction, which a branch predictor cannot learn.
  void Step() {
    Rem += StepRem;
    const int64_t Carry = Rem >= Dy ? 1 : 0;
    Quot += StepQuot + Carry;
    Rem -= Dy & -Carry;
  }
  int64_t FloorX() const { return Ax + Quot; }
  int64_t CeilX() const { return Ax + Quot + (Rem > 0 ? 1 : 0); }
};

// Scan conversion of one triangle. Vertices sit at even doubled heights and
// row centres at odd ones, so no row centre passes through a vertex: every
// row in [Top, Bottom) crosses exactly the long edge (top vertex to bottom
// vertex) and one of the two short edges.
class TTriangleScan {
 public:
  // False for a degenerate triangle or one with no rows in [ClipTop, ClipBottom).
  bool Setup(const TTriangle& Tri, int32_t ClipTop, int32_t ClipBottom) {
    TPoint V[3] = {Tri.A, Tri.B, Tri.C};
    std::sort(V, V + 3, [](TPoint P, TPoint Q) { return P.Y < Q.Y; });
    for (int I = 0; I < 3; ++I) {
      FX[I] = 2 * static_cast<int64_t>(V[I].X);
      FY[I] = 2 * static_cast<int64_t>(V[I].Y);
    }
    // Which side of the long edge the middle vertex lies on; 0 when the
    // three points are on one line.
    const __int128 Side =
        static_cast<__int128>(FX[1] - FX[0]) * (FY[2] - FY[0]) - static_cast<__int128>(FX[2] - FX[0]) * (FY[1] - FY[0]);
    if (Side == 0) return false;
    FLongIsLeft = Side > 0;
    FTop = std::max(V[0].Y, ClipTop);
    FBottom = std::min(V[2].Y, ClipBottom);
    if (FTop >= FBottom) return false;
    FMiddle = V[1].Y;
    FRow = FTop;
    FLong.Start(FX[0], FY[0], FX[2], FY[2], 2 * static_cast<int64_t>(FRow) + 1);
    StartShort();
    return true;
  }

  int32_t Top() const { return FTop; }
  int32_t Bottom() const { return FBottom; }

  // The current row's pixels [Left, Right) (possibly empty).
  void Span(int64_t& Left, int64_t& Right) const {
    const TEdgeWalk& LeftEdge = FLongIsLeft ? FLong : FShort;
    const TEdgeWalk& RightEdge = FLongIsLeft ? FShort : FLong;
    // 2x + 1 >= ceil(left edge) and 2x + 1 <= floor(right edge).
    Left = FloorHalf(LeftEdge.CeilX());
    Right = FloorHalf(RightEdge.FloorX() + 1);
  }

  void NextRow() {
    ++FRow;
    FLong.Step();
    if (FRow == FMiddle)
      StartShort();
    else
      FShort.Step();
  }

 private:
  void StartShort() {
    const int64_t Py = 2 * static_cast<int64_t>(FRow) + 1;
    if (FRow < FMiddle)
      FShort.Start(FX[0], FY[0], FX[1], FY[1], Py);
    else
      FShort.Start(FX[1], FY[1], FX[2], FY[2], Py);
  }

  int64_t FX[3] = {}, FY[3] = {};  // doubled, sorted by height
  bool FLongIsLeft = false;
  int32_t FTop = 0, FBottom = 0, FMiddle = 0, FRow = 0;
  TEdgeWalk FLong, FShort;
};

}  // namespace

TRegion TRegion::FromTriangle(TPoint A, TPoint B, TPoint C) {
  const TTriangle Tri{A, B, C};
  const TRect Bounds{std::min({A.X, B.X, C.X}), std::min({A.Y, B.Y, C.Y}), std::max({A.X, B.X, C.X}),
                     std::max({A.Y, B.Y, C.Y})};
  return FromTriangles({&Tri, 1}, Bounds);
}

// One sweep down the rows: triangles join when the sweep reaches their top
// row and leave after their bottom row; each row gets one span from every
// triangle crossing it. The active triangles are kept sorted by where their
// spans start (an insertion sort, nearly free since the order hardly changes
// from row to row), so the builder receives every row in order.
TRegion TRegion::FromTriangles(std::span<const TTriangle> Triangles, const TRect& Clip) {
  if (Clip.IsEmpty()) return {};
  std::vector<TTriangleScan> Scans;
  Scans.reserve(Triangles.size());
  for (const TTriangle& Tri : Triangles) {
    TTriangleScan Scan;
    if (Scan.Setup(Tri, Clip.Top, Clip.Bottom)) Scans.push_back(Scan);
  }
  std::sort(Scans.begin(), Scans.end(),
            [](const TTriangleScan& P, const TTriangleScan& Q) { return P.Top() < Q.Top(); });

  struct TActive {
    TTriangleScan* Scan;
    int64_t Left, Right;
  };
  TRegionBuilder Builder;
  std::vector<TActive> Active;
  size_t Next = 0;
  int32_t Y = Scans.empty() ? 0 : Scans.front().Top();
  while (Next < Scans.size() || !Active.empty()) {
    if (Active.empty()) Y = std::max(Y, Scans[Next].Top());
    while (Next < Scans.size() && Scans[Next].Top() <= Y) Active.push_back({&Scans[Next++], 0, 0});
    for (TActive& A : Active) A.Scan->Span(A.Left, A.Right);
    for (size_t I = 1; I < Active.size(); ++I)
      for (size_t J = I; J > 0 && Active[J - 1].Left > Active[J].Left; --J) std::swap(Active[J - 1], Active[J]);
    Builder.BeginBand(Y, Y + 1);
    for (const TActive& A : Active) {
      const int64_t Left = std::max<int64_t>(A.Left, Clip.Left);
      const int64_t Right = std::min<int64_t>(A.Right, Clip.Right);
      if (Left < Right) Builder.AddSpan(ClampToInt32(Left), ClampToInt32(Right));
    }
    ++Y;
    std::erase_if(Active, [Y](const TActive& A) { return A.Scan->Bottom() <= Y; });
    for (TActive& A : Active) A.Scan->NextRow();
  }
  return Builder.Finish();
}

}  // namespace kinora
