// The region of every region style, one table row per style number. The
// numbers are stored in media packages, so each row's geometry is fixed.
// Every region is clipped to the picture (0, 0, W, H): the composition draws
// nothing outside it, and clipping keeps huge shapes (rounded rectangles
// several pictures wide) as cheap as the part that is seen.

#include "RegionStyles.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kinora {

namespace {

// Builds into Out, reusing its memory where the shape allows.
using TRegionStyleFn = void (*)(const TFrameGeometry& G, TRandom& Random, TRegion& Out);

struct TRegionStyleRow {
  int Style;
  TRegionStyleFn Build;  // null for the pixel styles 118..122
};

TRect Picture(const TFrameGeometry& G) { return {0, 0, G.W, G.H}; }

TRegion RoundRect(const TFrameGeometry& G, TRect R, int32_t EllipseW, int32_t EllipseH) {
  return TRegion::FromRoundRect(R, EllipseW, EllipseH, Picture(G));
}

TRegion Triangles(const TFrameGeometry& G, std::initializer_list<TTriangle> List) {
  return TRegion::FromTriangles({List.begin(), List.size()}, Picture(G));
}

// Style 85: everything of the picture outside a rounded shape closing
// toward the centre.
void ClosingRoundRect(const TFrameGeometry& G, TRegion& Out) {
  const int32_t W = G.W, H = G.H, X = G.X, Y = G.Y;
  const TRect R{X - W / 2, Y - H / 2, (3 * W) / 2 - X, (3 * H) / 2 - Y};
  TRegion::Xor(TRegion::FromRect(Picture(G)), RoundRect(G, R, (9 * (W - X)) / 5, (9 * (H - Y)) / 5), Out);
}

// Style 99: where the strips from the right and bottom (row and column
// kind 1) and those from the left and top (kind 2) have both uncovered:
// (rows 1 | columns 1) & (rows 2 | columns 2), in one pass over the four
// strip sets rather than two large unions and their intersection.
void CrossedStrips(const TFrameGeometry& G, TRegion& Out) {
  const int32_t A = 2 * G.X, B = 2 * G.Y;
  const TRegion RowsRight = StripRegion(A, B, G.W, G.H, G.N, 1, 0);
  const TRegion ColumnsBottom = StripRegion(A, B, G.W, G.H, G.N, 0, 1);
  const TRegion RowsLeft = StripRegion(A, B, G.W, G.H, G.N, 2, 0);
  const TRegion ColumnsTop = StripRegion(A, B, G.W, G.H, G.N, 0, 2);
  const TRegion* const First[] = {&RowsRight, &ColumnsBottom};
  const TRegion* const Second[] = {&RowsLeft, &ColumnsTop};
  TRegion::IntersectUnions(First, Second, Out);
}

// Style 117: a 10 x 10 grid of cells, each with the right triangle
// (xj, yi), (xj + Q, yi), (xj, yi + E) growing from its top-left corner.
// All hundred triangles have one shape and the ten of a grid column start
// at the same x, so a picture row holds, for each column, [xj, xj + w) with
// w the widest triangle row there: the newest cell row's, as the triangles
// narrow downward. The shape is scanned once, with the same pixel rule as
// any triangle, and laid out row by row.
void GridTriangles(const TFrameGeometry& G, TRegion& Out) {
  const int32_t Q = G.X / 5;
  const int32_t E = MulDiv(Q, G.H, G.W);
  TRegionBuilder Builder(std::move(Out));
  const TRegion Shape = TRegion::FromTriangle({0, 0}, {Q, 0}, {0, E});
  std::vector<int32_t> Width(static_cast<size_t>(std::max(E, 0)), 0);  // by row of the shape
  for (const TBand& Band : Shape.Bands())
    for (int32_t T = Band.Top; T < Band.Bottom; ++T) Width[static_cast<size_t>(T)] = Shape.Spans(Band).back().Right;
  int32_t Xj[10];
  for (int32_t J = 0; J < 10; ++J) Xj[J] = static_cast<int32_t>((int64_t{G.W} * J) / 10);
  for (int32_t I = 0; I < 10; ++I) {
    const int32_t Yi = static_cast<int32_t>((int64_t{G.H} * I) / 10);
    const int32_t NextYi = I == 9 ? G.H : static_cast<int32_t>((int64_t{G.H} * (I + 1)) / 10);
    for (int32_t Y = Yi; Y < NextYi && Y - Yi < E; ++Y) {
      const int32_t Reach = Width[static_cast<size_t>(Y - Yi)];
      Builder.BeginBand(Y, Y + 1);
      for (int32_t J = 0; J < 10; ++J) Builder.AddSpan(Xj[J], std::min(Xj[J] + Reach, G.W));
    }
  }
  Out = Builder.Finish();
}

// clang-format off
constexpr TRegionStyleRow kRegionStyles[] = {
  {58, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { Out = RoundRect(G, {-2 * G.W, -5, 2 * G.X, G.H + 5}, 2 * G.W, 2 * G.W); }},
  {59, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { Out = RoundRect(G, {G.W - 2 * G.X, -5, 3 * G.W, G.H + 5}, 2 * G.W, 2 * G.W); }},
  {60, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { StripRegion(2 * G.X, 0, G.W, G.H, G.N, 1, 0, Out); }},
  {61, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { StripRegion(2 * G.X, 0, G.W, G.H, G.N, 2, 0, Out); }},
  {62, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { StripRegion(2 * G.X, 0, G.W, G.H, G.N, 4, 0, Out); }},
  {63, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { StripRegion(2 * G.X, 0, G.W, G.H, G.N, 5, 0, Out); }},
  {64, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { StripRegion(G.X, 0, G.W, G.H, 0, 3, 0, Out); }},
  {65, [](const TFrameGeometry& G, TRandom& R, TRegion& Out) { RaggedRegion(G.X, 0, G.W, G.H, 1, 0, R, Out); }},
  {66, [](const TFrameGeometry& G, TRandom& R, TRegion& Out) { RaggedRegion(G.X, 0, G.W, G.H, 2, 0, R, Out); }},
  {67, [](const TFrameGeometry& G, TRandom& R, TRegion& Out) { RaggedRegion(G.X, 0, G.W, G.H, 3, 0, R, Out); }},
  {68, [](const TFrameGeometry& G, TRandom& R, TRegion& Out) { RaggedRegion(G.X, 0, G.W, G.H, 4, 0, R, Out); }},
  {69, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { Out = RoundRect(G, {-5, -2 * G.H, G.W + 5, 2 * G.Y}, 2 * G.H, 2 * G.H); }},
  {70, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { Out = RoundRect(G, {-5, G.H - 2 * G.Y, G.W + 5, 3 * G.H}, 2 * G.H, 2 * G.H); }},
  {71, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { StripRegion(0, 2 * G.Y, G.W, G.H, G.N, 0, 1, Out); }},
  {72, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { StripRegion(0, 2 * G.Y, G.W, G.H, G.N, 0, 2, Out); }},
  {73, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { StripRegion(0, 2 * G.Y, G.W, G.H, G.N, 0, 4, Out); }},
  {74, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { StripRegion(0, 2 * G.Y, G.W, G.H, G.N, 0, 5, Out); }},
  {75, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { StripRegion(0, G.Y, G.W, G.H, 0, 0, 3, Out); }},
  {76, [](const TFrameGeometry& G, TRandom& R, TRegion& Out) { RaggedRegion(0, G.Y, G.W, G.H, 0, 1, R, Out); }},
  {77, [](const TFrameGeometry& G, TRandom& R, TRegion& Out) { RaggedRegion(0, G.Y, G.W, G.H, 0, 2, R, Out); }},
  {78, [](const TFrameGeometry& G, TRandom& R, TRegion& Out) { RaggedRegion(0, G.Y, G.W, G.H, 0, 3, R, Out); }},
  {79, [](const TFrameGeometry& G, TRandom& R, TRegion& Out) { RaggedRegion(0, G.Y, G.W, G.H, 0, 4, R, Out); }},
  {80, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { Out = RoundRect(G, {-2 * G.W, -2 * G.H, 2 * G.X, 2 * G.Y}, 2 * G.W, 2 * G.H); }},
  {81, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { Out = RoundRect(G, {G.W - 2 * G.X, -2 * G.H, 3 * G.W, 2 * G.Y}, 2 * G.W, 2 * G.H); }},
  {82, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { Out = RoundRect(G, {-2 * G.W, G.H - 2 * G.Y, 2 * G.X, 3 * G.H}, 2 * G.W, 2 * G.H); }},
  // The bottom-right corner's ellipse is 2H x 2H, unlike its three siblings.
  {83, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { Out = RoundRect(G, {G.W - 2 * G.X, G.H - 2 * G.Y, 3 * G.W, 3 * G.H}, 2 * G.H, 2 * G.H); }},
  {84, [](const TFrameGeometry& G, TRandom&, TRegion& Out) {
     Out = RoundRect(G, {G.W / 2 - G.X, G.H / 2 - G.Y, G.W / 2 + G.X, G.H / 2 + G.Y}, (9 * G.X) / 5, (9 * G.Y) / 5); }},
  {85, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { ClosingRoundRect(G, Out); }},
  {86, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { StripRegion(2 * G.X, 2 * G.Y, G.W, G.H, G.N, 1, 1, Out); }},
  {87, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { StripRegion(2 * G.X, 2 * G.Y, G.W, G.H, G.N, 1, 2, Out); }},
  {88, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { StripRegion(2 * G.X, 2 * G.Y, G.W, G.H, G.N, 2, 1, Out); }},
  {89, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { StripRegion(2 * G.X, 2 * G.Y, G.W, G.H, G.N, 2, 2, Out); }},
  {90, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { StripRegion(2 * G.X, 2 * G.Y, G.W, G.H, G.N, 4, 4, Out); }},
  {91, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { StripRegion(2 * G.X, 2 * G.Y, G.W, G.H, G.N, 4, 5, Out); }},
  {92, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { StripRegion(2 * G.X, 2 * G.Y, G.W, G.H, G.N, 5, 4, Out); }},
  {93, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { StripRegion(2 * G.X, 2 * G.Y, G.W, G.H, G.N, 5, 5, Out); }},
  {94, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { StripRegion(G.X, G.Y, G.W, G.H, G.N, 1, 3, Out); }},
  {95, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { StripRegion(G.X, G.Y, G.W, G.H, G.N, 2, 3, Out); }},
  {96, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { StripRegion(G.X, G.Y, G.W, G.H, G.N, 3, 1, Out); }},
  {97, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { StripRegion(G.X, G.Y, G.W, G.H, G.N, 3, 2, Out); }},
  {98, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { StripRegion(G.X, G.Y, G.W, G.H, 0, 3, 3, Out); }},
  {99, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { CrossedStrips(G, Out); }},
  {100, [](const TFrameGeometry& G, TRandom& R, TRegion& Out) { RaggedRegion(G.X, G.Y, G.W, G.H, 1, 1, R, Out); }},
  {101, [](const TFrameGeometry& G, TRandom& R, TRegion& Out) { RaggedRegion(G.X, G.Y, G.W, G.H, 1, 2, R, Out); }},
  {102, [](const TFrameGeometry& G, TRandom& R, TRegion& Out) { RaggedRegion(G.X, G.Y, G.W, G.H, 2, 1, R, Out); }},
  {103, [](const TFrameGeometry& G, TRandom& R, TRegion& Out) { RaggedRegion(G.X, G.Y, G.W, G.H, 2, 2, R, Out); }},
  {104, [](const TFrameGeometry& G, TRandom& R, TRegion& Out) { RaggedRegion(G.X, G.Y, G.W, G.H, 1, 3, R, Out); }},
  {105, [](const TFrameGeometry& G, TRandom& R, TRegion& Out) { RaggedRegion(G.X, G.Y, G.W, G.H, 2, 3, R, Out); }},
  {106, [](const TFrameGeometry& G, TRandom& R, TRegion& Out) { RaggedRegion(G.X, G.Y, G.W, G.H, 3, 1, R, Out); }},
  {107, [](const TFrameGeometry& G, TRandom& R, TRegion& Out) { RaggedRegion(G.X, G.Y, G.W, G.H, 3, 2, R, Out); }},
  {108, [](const TFrameGeometry& G, TRandom& R, TRegion& Out) { RaggedRegion(G.X, G.Y, G.W, G.H, 3, 3, R, Out); }},
  {109, [](const TFrameGeometry& G, TRandom& R, TRegion& Out) { RaggedRegion(G.X, G.Y, G.W, G.H, 4, 4, R, Out); }},
  {110, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { Out = Triangles(G, {{{0, 0}, {2 * G.X, 0}, {0, 2 * G.Y}}}); }},
  {111, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { Out = Triangles(G, {{{G.W, 0}, {G.W - 2 * G.X, 0}, {G.W, 2 * G.Y}}}); }},
  {112, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { Out = Triangles(G, {{{0, G.H}, {2 * G.X, G.H}, {0, G.H - 2 * G.Y}}}); }},
  {113, [](const TFrameGeometry& G, TRandom&, TRegion& Out) {
     Out = Triangles(G, {{{G.W, G.H}, {G.W - 2 * G.X, G.H}, {G.W, G.H - 2 * G.Y}}}); }},
  {114, [](const TFrameGeometry& G, TRandom&, TRegion& Out) {
     Out = Triangles(G, {{{0, G.H}, {0, 0}, {G.X, G.H}}, {{G.W, G.H}, {G.W, 0}, {G.W - G.X, 0}}}); }},
  {115, [](const TFrameGeometry& G, TRandom&, TRegion& Out) {
     Out = Triangles(G, {{{G.W, 0}, {0, 0}, {G.W, G.Y}}, {{G.W, G.H}, {0, G.H}, {0, G.H - G.Y}}}); }},
  {116, [](const TFrameGeometry& G, TRandom&, TRegion& Out) {
     const TPoint C{G.W / 2, G.H / 2};
     Out = Triangles(G, {{C, {0, G.H}, {0, G.H - G.Y}}, {{0, 0}, {G.X, 0}, C},
                          {{G.W - G.X, G.H}, C, {G.W, G.H}}, {C, {G.W, 0}, {G.W, G.Y}}}); }},
  {117, [](const TFrameGeometry& G, TRandom&, TRegion& Out) { GridTriangles(G, Out); }},
  {118, nullptr},
  {119, nullptr},
  {120, nullptr},
  {121, nullptr},
  {122, nullptr},
  {123, [](const TFrameGeometry& G, TRandom& R, TRegion& Out) { DripRegion(G.X, G.Y, G.W, G.H, 1, 0, R, Out); }},
  {124, [](const TFrameGeometry& G, TRandom& R, TRegion& Out) { DripRegion(G.X, G.Y, G.W, G.H, 2, 0, R, Out); }},
  {125, [](const TFrameGeometry& G, TRandom& R, TRegion& Out) { DripRegion(G.X, G.Y, G.W, G.H, 0, 1, R, Out); }},
  {126, [](const TFrameGeometry& G, TRandom& R, TRegion& Out) { DripRegion(G.X, G.Y, G.W, G.H, 0, 2, R, Out); }},
  {127, [](const TFrameGeometry& G, TRandom& R, TRegion& Out) { BlockRegion(G.W, G.H, G.P, R, Out); }},
};
// clang-format on

constexpr int kFirstRegionStyle = 58;
constexpr int kLastRegionStyle = 127;

constexpr bool RowsInOrder() {
  int Expected = kFirstRegionStyle;
  for (const TRegionStyleRow& Row : kRegionStyles)
    if (Row.Style != Expected++) return false;
  return Expected == kLastRegionStyle + 1;
}
static_assert(RowsInOrder(), "one row per style 58..127, in order");

}  // namespace

bool IsRegionStyle(int Style) {
  return Style >= kFirstRegionStyle && Style <= kLastRegionStyle &&
         kRegionStyles[Style - kFirstRegionStyle].Build != nullptr;
}

bool BuildRegionStyle(int Style, const TFrameGeometry& G, TRandom& Random, TRegion& Region) {
  if (!IsRegionStyle(Style)) {
    Region.Clear();
    return false;
  }
  kRegionStyles[Style - kFirstRegionStyle].Build(G, Random, Region);
  // Only the random blocks can leave a frame without any region.
  return Style != 127 || !Region.Empty();
}

}  // namespace kinora
