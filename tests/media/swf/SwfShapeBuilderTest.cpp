// From edge records to paths: fill edges on either side chained into closed
// contours, lines kept in order, layers at new styles.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "media/swf/SwfShapeBuilder.h"

namespace kinora::swf {
namespace {

TSwfShapeRecord MoveTo(int32_t X, int32_t Y) {
  TSwfShapeRecord R;
  R.HasMove = true;
  R.MoveX = X;
  R.MoveY = Y;
  return R;
}

TSwfShapeRecord Styles(int32_t Fill0, int32_t Fill1, int32_t Line = -1) {
  TSwfShapeRecord R;
  R.HasFill0 = Fill0 >= 0;
  R.Fill0 = static_cast<uint32_t>(std::max(Fill0, 0));
  R.HasFill1 = Fill1 >= 0;
  R.Fill1 = static_cast<uint32_t>(std::max(Fill1, 0));
  R.HasLine = Line >= 0;
  R.Line = static_cast<uint32_t>(std::max(Line, 0));
  return R;
}

TSwfShapeRecord Line(int32_t DX, int32_t DY) {
  TSwfShapeRecord R;
  R.Kind = TSwfShapeRecord::StraightEdge;
  R.DX = DX;
  R.DY = DY;
  return R;
}

TSwfShapeRecord Curve(int32_t CX, int32_t CY, int32_t AX, int32_t AY) {
  TSwfShapeRecord R = Line(CX, CY);
  R.Kind = TSwfShapeRecord::CurvedEdge;
  R.AnchorDX = AX;
  R.AnchorDY = AY;
  return R;
}

std::vector<TSwfFillStyle> Fills(size_t Count) { return std::vector<TSwfFillStyle>(Count); }
std::vector<TSwfLineStyle> Lines(size_t Count) { return std::vector<TSwfLineStyle>(Count); }

struct TPoint {
  int32_t X, Y;
  bool operator==(const TPoint&) const = default;
  bool operator<(const TPoint& O) const { return X != O.X ? X < O.X : Y < O.Y; }
};

// The contours of a path: each a list of points from its MoveTo on.
std::vector<std::vector<TPoint>> Contours(const std::vector<TSwfPathCommand>& Commands) {
  std::vector<std::vector<TPoint>> Out;
  for (const TSwfPathCommand& C : Commands) {
    if (C.Op == TSwfPathCommand::MoveTo) Out.emplace_back();
    EXPECT_FALSE(Out.empty()) << "a path must start with MoveTo";
    if (!Out.empty()) Out.back().push_back({C.X, C.Y});
  }
  return Out;
}

// The square (0,0)-(100,100) split the way authoring tools leave it: the
// top and left sides walked clockwise with the fill as fill1, the right and
// bottom sides walked the other way with the fill as fill0.
std::vector<TSwfShapeRecord> SplitSquare() {
  return {MoveTo(0, 0),     Styles(-1, 1), Line(100, 0),  MoveTo(0, 100), Line(0, -100),
          MoveTo(100, 100), Styles(1, 0),  Line(0, -100), MoveTo(0, 100), Line(100, 0)};
}

TEST(SwfShapeBuilderTest, SquareSplitAcrossBothSidesClosesIntoOneContour) {
  const auto Layers = BuildShapeLayers(Fills(1), {}, SplitSquare());
  ASSERT_EQ(Layers.size(), 1u);
  ASSERT_EQ(Layers[0].FillPaths.size(), 1u);
  EXPECT_EQ(Layers[0].FillPaths[0].Style, 1u);
  const auto Found = Contours(Layers[0].FillPaths[0].Commands);
  ASSERT_EQ(Found.size(), 1u);
  const std::vector<TPoint>& C = Found[0];
  ASSERT_EQ(C.size(), 5u);
  EXPECT_EQ(C.front(), C.back());
  std::vector<TPoint> Corners(C.begin(), C.end() - 1);
  std::sort(Corners.begin(), Corners.end());
  EXPECT_EQ(Corners, (std::vector<TPoint>{{0, 0}, {0, 100}, {100, 0}, {100, 100}}));
  // Each step runs along one side of the square.
  for (size_t I = 1; I < C.size(); ++I) EXPECT_TRUE(C[I].X == C[I - 1].X || C[I].Y == C[I - 1].Y);
}

TEST(SwfShapeBuilderTest, SharedEdgeClosesBothNeighbours) {
  // Two squares side by side, both walked clockwise as fill1; the middle
  // edge runs down, clockwise for the left square and against it for the right.
  std::vector<TSwfShapeRecord> Records = {MoveTo(100, 0), Styles(2, 1), Line(0, 100)};
  const TSwfShapeRecord LeftSides[] = {Styles(0, 1), MoveTo(0, 100),   Line(0, -100),
                                       Line(100, 0), MoveTo(100, 100), Line(-100, 0)};
  const TSwfShapeRecord RightSides[] = {Styles(0, 2), MoveTo(100, 0), Line(100, 0), Line(0, 100), Line(-100, 0)};
  Records.insert(Records.end(), std::begin(LeftSides), std::end(LeftSides));
  Records.insert(Records.end(), std::begin(RightSides), std::end(RightSides));
  const auto Layers = BuildShapeLayers(Fills(2), {}, Records);
  ASSERT_EQ(Layers[0].FillPaths.size(), 2u);
  for (const TSwfFillPath& Path : Layers[0].FillPaths) {
    SCOPED_TRACE(Path.Style);
    const auto Found = Contours(Path.Commands);
    ASSERT_EQ(Found.size(), 1u);
    EXPECT_EQ(Found[0].size(), 5u);
    EXPECT_EQ(Found[0].front(), Found[0].back());
  }
}

TEST(SwfShapeBuilderTest, CurvesKeepTheirControlPointsEitherWay) {
  // A lens: one curve on fill1 and one curve back on fill0, the second drawn in the same direction.
  const std::vector<TSwfShapeRecord> Records = {MoveTo(0, 0), Styles(-1, 1), Curve(50, -50, 50, 50),
                                                MoveTo(0, 0), Styles(1, 0),  Curve(50, 50, 50, -50)};
  const auto Layers = BuildShapeLayers(Fills(1), {}, Records);
  const auto& Commands = Layers[0].FillPaths[0].Commands;
  ASSERT_EQ(Commands.size(), 3u);
  EXPECT_EQ(Commands[1].Op, TSwfPathCommand::CurveTo);
  EXPECT_EQ(Commands[1].CX, 50);
  EXPECT_EQ(Commands[1].CY, -50);
  EXPECT_EQ(Commands[1].X, 100);
  EXPECT_EQ(Commands[2].Op, TSwfPathCommand::CurveTo);
  EXPECT_EQ(Commands[2].CX, 50);  // the reversed curve keeps its control point
  EXPECT_EQ(Commands[2].CY, 50);
  EXPECT_EQ(Commands[2].X, 0);
  EXPECT_EQ(Commands[2].Y, 0);
}

TEST(SwfShapeBuilderTest, LinesKeepRecordOrderAndMoveWhereThePenJumped) {
  const std::vector<TSwfShapeRecord> Records = {MoveTo(0, 0),      Styles(-1, -1, 1),
                                                Line(10, 0),       Line(0, 10),  // one run
                                                MoveTo(50, 50),    Line(5, 5),   // jumped
                                                Styles(-1, -1, 2), Line(1, 1),   // other style, from where the pen is
                                                Styles(-1, -1, 1), Line(-5, 0),  // style 1's path ended elsewhere
                                                Styles(-1, -1, 0), Line(100, 100)};  // no line
  const auto Layers = BuildShapeLayers({}, Lines(2), Records);
  ASSERT_EQ(Layers[0].LinePaths.size(), 2u);
  const auto& First = Layers[0].LinePaths[0];
  EXPECT_EQ(First.Style, 1u);
  const std::vector<std::pair<TSwfPathCommand::TOp, TPoint>> Expected = {
      {TSwfPathCommand::MoveTo, {0, 0}},   {TSwfPathCommand::LineTo, {10, 0}},  {TSwfPathCommand::LineTo, {10, 10}},
      {TSwfPathCommand::MoveTo, {50, 50}}, {TSwfPathCommand::LineTo, {55, 55}}, {TSwfPathCommand::MoveTo, {56, 56}},
      {TSwfPathCommand::LineTo, {51, 56}}};
  ASSERT_EQ(First.Commands.size(), Expected.size());
  for (size_t I = 0; I < Expected.size(); ++I) {
    EXPECT_EQ(First.Commands[I].Op, Expected[I].first) << I;
    EXPECT_EQ((TPoint{First.Commands[I].X, First.Commands[I].Y}), Expected[I].second) << I;
  }
  EXPECT_EQ(Layers[0].LinePaths[1].Style, 2u);
  EXPECT_EQ(Layers[0].LinePaths[1].Commands.size(), 2u);
}

TEST(SwfShapeBuilderTest, StylesOutsideTheArraysDrawNothing) {
  const std::vector<TSwfShapeRecord> Records = {MoveTo(0, 0), Styles(7, 9, 4), Line(10, 0), Line(0, 10),
                                                Line(-10, -10)};
  const auto Layers = BuildShapeLayers(Fills(2), Lines(1), Records);
  ASSERT_EQ(Layers.size(), 1u);
  EXPECT_TRUE(Layers[0].FillPaths.empty());
  EXPECT_TRUE(Layers[0].LinePaths.empty());
}

TEST(SwfShapeBuilderTest, NewStylesStartALayerWithNoStyleSelected) {
  TSwfShapeRecord NewStyles = MoveTo(0, 0);
  NewStyles.HasNewStyles = true;
  NewStyles.NewFills = Fills(2);
  const std::vector<TSwfShapeRecord> Records = {
      Styles(-1, 1), Line(10, 0), Line(0, 10), Line(-10, -10),
      NewStyles,     Line(10, 0), Line(0, 10), Line(-10, -10),  // nothing selected in the new layer yet
      Styles(-1, 2), Line(10, 0), Line(0, 10), Line(-10, -10)};
  const auto Layers = BuildShapeLayers(Fills(1), {}, Records);
  ASSERT_EQ(Layers.size(), 2u);
  ASSERT_EQ(Layers[0].FillPaths.size(), 1u);
  EXPECT_EQ(Layers[0].FillPaths[0].Style, 1u);
  EXPECT_EQ(Layers[1].Fills.size(), 2u);
  ASSERT_EQ(Layers[1].FillPaths.size(), 1u);
  EXPECT_EQ(Layers[1].FillPaths[0].Style, 2u);
  EXPECT_EQ(Layers[1].FillPaths[0].Commands.size(), 4u);
}

TEST(SwfShapeBuilderTest, OpenChainsStayOpen) {
  const std::vector<TSwfShapeRecord> Records = {MoveTo(0, 0), Styles(-1, 1),    Line(10, 0),
                                                Line(0, 10),  MoveTo(500, 500), Line(1, 1)};
  const auto Found = Contours(BuildShapeLayers(Fills(1), {}, Records)[0].FillPaths[0].Commands);
  ASSERT_EQ(Found.size(), 2u);
  EXPECT_EQ(Found[0], (std::vector<TPoint>{{0, 0}, {10, 0}, {10, 10}}));
  EXPECT_EQ(Found[1], (std::vector<TPoint>{{500, 500}, {501, 501}}));
}

TEST(SwfShapeBuilderTest, ManySquaresWithShuffledEdgesAllClose) {
  // 25,000 unit squares on a grid (100,000 edges), each edge its own record
  // with a move, in random order and random direction.
  struct TSide {
    TPoint From, To;
  };
  std::vector<TSide> Sides;
  constexpr int32_t kSide = 160;
  for (int32_t Y = 0; Y < kSide; ++Y) {
    for (int32_t X = 0; X < kSide && Sides.size() < 100000; ++X) {
      const int32_t X0 = X * 20, Y0 = Y * 20;
      const TPoint A{X0, Y0}, B{X0 + 10, Y0}, C{X0 + 10, Y0 + 10}, D{X0, Y0 + 10};
      Sides.insert(Sides.end(), {{A, B}, {B, C}, {C, D}, {D, A}});
    }
  }
  std::mt19937 Random(7);
  std::shuffle(Sides.begin(), Sides.end(), Random);
  std::vector<TSwfShapeRecord> Records;
  for (const TSide& S : Sides) {
    const bool Reverse = Random() & 1;
    const TPoint From = Reverse ? S.To : S.From, To = Reverse ? S.From : S.To;
    Records.push_back(MoveTo(From.X, From.Y));
    Records.push_back(Reverse ? Styles(1, 0) : Styles(0, 1));
    Records.push_back(Line(To.X - From.X, To.Y - From.Y));
  }
  const auto Layers = BuildShapeLayers(Fills(1), {}, Records);
  const auto Found = Contours(Layers[0].FillPaths[0].Commands);
  ASSERT_EQ(Found.size(), Sides.size() / 4);
  for (const auto& C : Found) {
    ASSERT_EQ(C.size(), 5u);
    ASSERT_EQ(C.front(), C.back());
  }
}

}  // namespace
}  // namespace kinora::swf
