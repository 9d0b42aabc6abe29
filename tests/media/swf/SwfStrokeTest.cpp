// Strokes as filled outlines: the device width of a line style, the convex
// pieces a polyline turns into (their winding and areas), and strokes drawn
// by the rasterizer into small buffers, checked pixel by pixel where the
// caps, joins and crossings of the outline are worked out by hand.

#include "media/swf/SwfStroke.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace kinora::swf {
namespace {

using detail::StrokeOutline;
using detail::TStrokePolygon;

constexpr uint8_t kRound = 0, kButt = 1, kSquare = 2;
constexpr uint8_t kBevel = 1, kMiter = 2;
constexpr double kPi = std::numbers::pi;

double Area(const TStrokePolygon& P) {
  double Twice = 0;
  for (size_t I = 0; I < P.size(); ++I) {
    const TStrokePoint& A = P[I];
    const TStrokePoint& B = P[(I + 1) % P.size()];
    Twice += A.X * B.Y - B.X * A.Y;
  }
  return Twice / 2;
}

double TotalArea(const std::vector<TStrokePolygon>& Pieces) {
  double Sum = 0;
  for (const TStrokePolygon& P : Pieces) Sum += Area(P);
  return Sum;
}

TStrokeStyle Style(double Width, uint8_t Cap, uint8_t Join = kRound, double MiterLimit = 3) {
  TStrokeStyle S;
  S.Width = Width;
  S.StartCap = S.EndCap = Cap;
  S.Join = Join;
  S.MiterLimit = MiterLimit;
  return S;
}

TStrokePolyline Open(std::vector<TStrokePoint> Points) { return {std::move(Points), false}; }

// ---------------------------------------------------------------- widths

TSwfLineStyle LineOf(uint16_t Width, bool NoHScale = false, bool NoVScale = false) {
  TSwfLineStyle Line;
  Line.Width = Width;
  Line.NoHScale = NoHScale;
  Line.NoVScale = NoVScale;
  return Line;
}

// ToDevice maps twips to pixels: 0.05 is the movie at its own size.
TEST(SwfStrokeWidthTest, FollowsTheTransformUnlessAnAxisIsKept) {
  const double Nan = std::numeric_limits<double>::quiet_NaN();
  struct TRow {
    const char* Name;
    TSwfLineStyle Line;
    TSwfMatrix ToDevice;
    double Expected;
  };
  const TRow Rows[] = {
      {"own size", LineOf(100), {0.05, 0, 0, 0.05, 0, 0}, 5},
      {"doubled", LineOf(100), {0.1, 0, 0, 0.1, 0, 0}, 10},
      {"turned a quarter", LineOf(100), {0, 0.1, -0.1, 0, 7, 9}, 10},
      {"mirrored", LineOf(100), {-0.1, 0, 0, 0.1, 0, 0}, 10},
      {"4x wide, 2x high: the mean", LineOf(100), {0.2, 0, 0, 0.1, 0, 0}, 15},
      {"flattened to a line", LineOf(100), {0.2, 0, 0, 0, 0, 0}, 10},
      {"no horizontal scale", LineOf(100, true), {0.2, 0, 0, 0.1, 0, 0}, 7.5},
      {"no vertical scale", LineOf(100, false, true), {0.2, 0, 0, 0.1, 0, 0}, 12.5},
      {"neither: its own pixels", LineOf(100, true, true), {0.2, 0, 0, 0.1, 0, 0}, 5},
      {"neither, shrunk", LineOf(100, true, true), {0.001, 0, 0, 0.001, 0, 0}, 5},
      {"half a pixel: the hairline", LineOf(10), {0.05, 0, 0, 0.05, 0, 0}, 1},
      {"width 0: the hairline", LineOf(0), {4, 0, 0, 4, 0, 0}, 1},
      {"shrunk to nothing", LineOf(400), {0.0001, 0, 0, 0.0001, 0, 0}, 1},
      {"kept axes, still under a pixel", LineOf(10, true, true), {4, 0, 0, 4, 0, 0}, 1},
      {"no transform at all", LineOf(100), {Nan, 0, 0, Nan, 0, 0}, 1},
  };
  for (const TRow& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    EXPECT_NEAR(StrokeWidth(Row.Line, Row.ToDevice), Row.Expected, 1e-9);
  }
}

// ---------------------------------------------------------------- outlines

// The rasterizer's non-zero rule unions the pieces only when none of them
// winds against the others.
TEST(SwfStrokeOutlineTest, EveryPieceWindsTheSameWay) {
  const std::vector<TStrokePolyline> Lines = {
      Open({{0, 0}, {10, 0}, {10, 10}, {0, 10}}),                // turning one way
      Open({{0, 0}, {10, 0}, {10, -10}, {0, -10}}),              // and the other
      Open({{0, 0}, {10, 0}, {0, 0.5}}),                         // a hairpin
      Open({{0, 0}, {10, 0}, {0, 0}}),                           // a full reversal
      Open({{0, 0}, {10, 10}, {10, 0}, {0, 10}}),                // crossing itself
      Open({{0, 0}, {0.3, 0}, {0.3, 0.3}, {20, 0.1}, {-5, 7}}),  // short segments, wide line
      {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true},              // closed square
      {{{0, 0}, {10, 0}, {0, 10}, {10, 10}}, true},              // closed bow tie
  };
  for (uint8_t Cap : {kRound, kButt, kSquare}) {
    for (uint8_t Join : {kRound, kBevel, kMiter}) {
      for (size_t I = 0; I < Lines.size(); ++I) {
        SCOPED_TRACE(testing::Message() << "cap " << int(Cap) << " join " << int(Join) << " line " << I);
        const std::vector<TStrokePolygon> Pieces = StrokeOutline(Lines[I], Style(3, Cap, Join, 10));
        ASSERT_FALSE(Pieces.empty());
        for (const TStrokePolygon& P : Pieces) {
          ASSERT_GE(P.size(), 3u);
          EXPECT_GT(Area(P), 0);
        }
      }
    }
  }
}

// One straight segment 10 long, 4 wide: the caps add nothing, a 4 x 2
// rectangle at each end, or a half disc of radius 2 at each end. Flattened
// arcs lie inside the circle by at most 0.05 px, which loses at most the
// circumference times that.
TEST(SwfStrokeOutlineTest, CapsAddTheirAreaAtBothEnds) {
  struct TRow {
    const char* Name;
    uint8_t Cap;
    double Area;
    double Tolerance;
  };
  const TRow Rows[] = {
      {"butt", kButt, 40, 1e-9},
      {"square", kSquare, 40 + 2 * 8, 1e-9},
      {"round", kRound, 40 + kPi * 4, 4 * kPi * 0.05},
  };
  for (const TRow& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    // At a slant, so that nothing depends on the axes.
    const double C = std::cos(0.3) * 10, S = std::sin(0.3) * 10;
    const std::vector<TStrokePolygon> Pieces = StrokeOutline(Open({{1, 2}, {1 + C, 2 + S}}), Style(4, Row.Cap));
    EXPECT_NEAR(TotalArea(Pieces), Row.Area, Row.Tolerance);
  }
}

// A right angle, 4 wide: besides the two 10 x 4 quads the outside corner
// gets a 2 x 2 square (miter), half of it (bevel) or a quarter disc.
TEST(SwfStrokeOutlineTest, JoinsFillTheOutsideOfACorner) {
  struct TRow {
    const char* Name;
    uint8_t Join;
    double MiterLimit;
    double JoinArea;
    double Tolerance;
  };
  const double Sqrt2 = std::sqrt(2.0);
  const TRow Rows[] = {
      {"miter", kMiter, 3, 4, 1e-9},
      {"miter just within its limit", kMiter, Sqrt2 + 1e-6, 4, 1e-9},
      {"miter just past its limit: bevel", kMiter, Sqrt2 - 1e-6, 2, 1e-9},
      {"bevel", kBevel, 3, 2, 1e-9},
      {"round", kRound, 3, kPi, kPi * 0.05},
  };
  for (const TRow& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    for (bool Clockwise : {false, true}) {
      const double Turn = Clockwise ? -10 : 10;
      const std::vector<TStrokePolygon> Pieces =
          StrokeOutline(Open({{0, 0}, {10, 0}, {10, Turn}}), Style(4, kButt, Row.Join, Row.MiterLimit));
      EXPECT_NEAR(TotalArea(Pieces), 80 + Row.JoinArea, Row.Tolerance);
    }
  }
}

// The miter's tip of a 60-degree corner (a 120-degree turn) lies two half
// widths out: 1 / cos(60 degrees). A limit of 2 keeps it, a little less cuts it.
TEST(SwfStrokeOutlineTest, MiterLimitIsInHalfWidthsFromTheCorner) {
  const TStrokePoint Corner{10, 0};
  const TStrokePolyline Line = Open({{0, 0}, Corner, {10 - 5, 5 * std::sqrt(3.0)}});
  // How far the outline reaches from the corner, the far ends of the
  // segments (over 10 px away) left out.
  const auto Reach = [&](double MiterLimit) {
    double Most = 0;
    for (const TStrokePolygon& P : StrokeOutline(Line, Style(6, kButt, kMiter, MiterLimit))) {
      for (const TStrokePoint& Q : P) {
        const double Distance = std::hypot(Q.X - Corner.X, Q.Y - Corner.Y);
        if (Distance < 9) Most = std::max(Most, Distance);
      }
    }
    return Most;
  };
  EXPECT_NEAR(Reach(2.001), 2 * 3, 1e-9);
  EXPECT_NEAR(Reach(1.999), 3, 1e-9);  // bevelled: the segments' own corners
}

TEST(SwfStrokeOutlineTest, ClosedLinesJoinAtTheStartAndHaveNoCaps) {
  // A 10 x 10 square outline 2 wide: four 10 x 2 quads and four 1 x 1 miters.
  const TStrokePolyline Square{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true};
  EXPECT_NEAR(TotalArea(StrokeOutline(Square, Style(2, kSquare, kMiter))), 4 * 20 + 4 * 1, 1e-9);
  // The same with its first point repeated at the end.
  const TStrokePolyline Repeated{{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, true};
  EXPECT_NEAR(TotalArea(StrokeOutline(Repeated, Style(2, kSquare, kMiter))), 4 * 20 + 4 * 1, 1e-9);
  // Open, it has three quads, two miters and two square caps.
  const TStrokePolyline Opened{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false};
  EXPECT_NEAR(TotalArea(StrokeOutline(Opened, Style(2, kSquare, kMiter))), 3 * 20 + 2 * 1 + 2 * 2, 1e-9);
}

TEST(SwfStrokeOutlineTest, DegenerateInput) {
  const double Nan = std::numeric_limits<double>::quiet_NaN();
  const double Inf = std::numeric_limits<double>::infinity();
  struct TRow {
    const char* Name;
    TStrokePolyline Line;
    TStrokeStyle Style;
    double Area;
  };
  // A flattened disc of radius 2 falls short by up to its circumference
  // times the 0.05 px the arcs may stray.
  const double DiscTolerance = 4 * kPi * 0.05;
  const TRow Rows[] = {
      {"no points", Open({}), Style(4, kRound), 0},
      {"one point, round: a disc", Open({{5, 5}}), Style(4, kRound), kPi * 4},
      {"one point, square: a square", Open({{5, 5}}), Style(4, kSquare), 16},
      {"one point, butt: nothing", Open({{5, 5}}), Style(4, kButt), 0},
      {"one point repeated", Open({{5, 5}, {5, 5}, {5, 5}}), Style(4, kSquare), 16},
      {"one point closed", {{{5, 5}}, true}, Style(4, kSquare), 16},
      {"repeated points between", Open({{0, 0}, {0, 0}, {10, 0}, {10, 0}}), Style(4, kButt), 40},
      {"not finite points dropped", Open({{0, 0}, {Nan, 3}, {10, 0}, {Inf, 0}}), Style(4, kButt), 40},
      {"nothing finite", Open({{Nan, Nan}, {Inf, 1}}), Style(4, kRound), 0},
      {"a width under a pixel draws one", Open({{0, 0}, {10, 0}}), Style(0, kButt), 10},
      {"a width that is not finite draws nothing", Open({{0, 0}, {10, 0}}), Style(Inf, kButt), 0},
      {"straight on: no join", Open({{0, 0}, {5, 0}, {10, 0}}), Style(4, kButt, kMiter), 40},
  };
  for (const TRow& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    const std::vector<TStrokePolygon> Pieces = StrokeOutline(Row.Line, Row.Style);
    EXPECT_LE(TotalArea(Pieces), Row.Area + 1e-9);
    const bool Disc = Row.Style.StartCap == kRound && Row.Area > 0;
    EXPECT_GE(TotalArea(Pieces), Row.Area - (Disc ? DiscTolerance : 1e-9));
    if (Row.Area == 0) {
      EXPECT_TRUE(Pieces.empty());
    }
    for (const TStrokePolygon& P : Pieces)
      for (const TStrokePoint& Q : P) EXPECT_TRUE(std::isfinite(Q.X) && std::isfinite(Q.Y));
  }
}

// Arcs flattened to within a twentieth of a pixel: every vertex lies on the
// circle, and the flattened disc of a wide line keeps close to its area.
TEST(SwfStrokeOutlineTest, RoundPiecesFollowTheCircle) {
  for (double Width : {1.0, 4.0, 40.0, 400.0}) {
    SCOPED_TRACE(Width);
    const std::vector<TStrokePolygon> Pieces = StrokeOutline(Open({{3, 4}}), Style(Width, kRound));
    ASSERT_EQ(Pieces.size(), 1u);
    for (const TStrokePoint& Q : Pieces[0]) EXPECT_NEAR(std::hypot(Q.X - 3, Q.Y - 4), Width / 2, 1e-9);
    const double R = Width / 2;
    EXPECT_LE(Area(Pieces[0]), kPi * R * R);
    EXPECT_GE(Area(Pieces[0]), kPi * (R - 0.05) * (R - 0.05));
  }
}

double DistanceToSegment(TStrokePoint P, TStrokePoint A, TStrokePoint B) {
  const double DX = B.X - A.X, DY = B.Y - A.Y;
  const double LengthSquared = DX * DX + DY * DY;
  const double T = LengthSquared > 0 ? std::clamp(((P.X - A.X) * DX + (P.Y - A.Y) * DY) / LengthSquared, 0.0, 1.0) : 0;
  return std::hypot(P.X - A.X - T * DX, P.Y - A.Y - T * DY);
}

bool InsideAny(const std::vector<TStrokePolygon>& Pieces, TStrokePoint P) {
  for (const TStrokePolygon& Piece : Pieces) {
    bool Inside = true;
    for (size_t I = 0; I < Piece.size() && Inside; ++I) {
      const TStrokePoint& A = Piece[I];
      const TStrokePoint& B = Piece[(I + 1) % Piece.size()];
      Inside = (B.X - A.X) * (P.Y - A.Y) - (B.Y - A.Y) * (P.X - A.X) >= 0;
    }
    if (Inside) return true;
  }
  return false;
}

// With round joins and caps a stroke is every point within half the width
// of the line. Zigzags of short segments and sharp turns, where a corner's
// disc reaches past the segments next to it, checked on a grid of points:
// those clearly within are covered, those beyond are not.
TEST(SwfStrokeOutlineTest, RoundStrokesAreThePointsWithinHalfTheWidth) {
  std::mt19937 Random(7);
  std::uniform_real_distribution<double> Coordinate(0, 12);
  for (int Case = 0; Case < 40; ++Case) {
    TStrokePolyline Line;
    Line.Closed = Case % 4 == 0;
    const int Count = 2 + Case % 5;
    for (int I = 0; I < Count; ++I) Line.Points.push_back({Coordinate(Random), Coordinate(Random)});
    const double Width = 1 + Case % 7;
    const std::vector<TStrokePolygon> Pieces = StrokeOutline(Line, Style(Width, kRound, kRound));
    for (double Y = -5; Y <= 17; Y += 0.25) {
      for (double X = -5; X <= 17; X += 0.25) {
        const TStrokePoint P{X + 0.01, Y + 0.02};
        double Nearest = std::numeric_limits<double>::infinity();
        const size_t Segments = Line.Closed ? Line.Points.size() : Line.Points.size() - 1;
        for (size_t I = 0; I < Segments; ++I)
          Nearest = std::min(Nearest, DistanceToSegment(P, Line.Points[I], Line.Points[(I + 1) % Line.Points.size()]));
        // Flattened arcs may fall 0.05 px short of the circle.
        if (Nearest < Width / 2 - 0.06) {
          ASSERT_TRUE(InsideAny(Pieces, P)) << Case << ": " << X << "," << Y;
        }
        if (Nearest > Width / 2 + 1e-9) {
          ASSERT_FALSE(InsideAny(Pieces, P)) << Case << ": " << X << "," << Y;
        }
      }
    }
  }
}

// ---------------------------------------------------------------- pixels

class TSolid final : public TSpanFiller {
 public:
  explicit TSolid(uint32_t Colour) : FColour(Colour) {}
  void Fill(int32_t, int32_t, int32_t Count, uint32_t* Out) const override { std::fill_n(Out, Count, FColour); }
  bool Uniform(uint32_t& Colour) const override {
    Colour = FColour;
    return true;
  }

 private:
  uint32_t FColour;
};

struct TCanvas {
  static constexpr int32_t kSize = 20;
  std::vector<uint32_t> Pixels = std::vector<uint32_t>(kSize * kSize, 0);
  int Alpha(int32_t X, int32_t Y) const { return static_cast<int>(Pixels[Y * kSize + X] >> 24); }
  // Coverage of a column or a row, in pixels.
  double Column(int32_t X) const {
    double Sum = 0;
    for (int32_t Y = 0; Y < kSize; ++Y) Sum += Alpha(X, Y) / 255.0;
    return Sum;
  }
};

// Lines drawn in premultiplied Colour on transparent pixels.
TCanvas Draw(const std::vector<TStrokePolyline>& Lines, const TStrokeStyle& Style, TSwfQuality Quality,
             uint32_t Colour = 0xFFFFFFFF) {
  TCanvas Canvas;
  TSwfRasterizer Rasterizer;
  AddStroke(Rasterizer, Lines, Style, 1);
  const TSolid Solid(Colour);
  const TSpanFiller* Fillers[] = {&Solid};
  Rasterizer.Render({Canvas.Pixels.data(), TCanvas::kSize, TCanvas::kSize, TCanvas::kSize}, Quality, TFillRule::NonZero,
                    Fillers);
  return Canvas;
}

constexpr TSwfQuality kQualities[] = {TSwfQuality::Low, TSwfQuality::High};

const char* NameOf(TSwfQuality Q) { return Q == TSwfQuality::Low ? "low" : "high"; }

// From (6, 10) to (14, 10), 4 wide: rows 8 to 11. Butt ends at columns 6
// and 13; square caps reach 2 further; round caps reach 2 further only
// near the middle rows (column 4's centres lie 1.58 px from the end point
// on rows 9 and 10, 2.12 px on rows 8 and 11).
TEST(SwfStrokeRenderTest, CapsOfAHorizontalLine) {
  const std::vector<TStrokePolyline> Line = {Open({{6, 10}, {14, 10}})};
  for (TSwfQuality Quality : kQualities) {
    SCOPED_TRACE(NameOf(Quality));
    const TCanvas Butt = Draw(Line, Style(4, kButt), Quality);
    const TCanvas Square = Draw(Line, Style(4, kSquare), Quality);
    const TCanvas Round = Draw(Line, Style(4, kRound), Quality);
    for (int32_t Y = 0; Y < TCanvas::kSize; ++Y) {
      for (int32_t X = 0; X < TCanvas::kSize; ++X) {
        const bool InRows = Y >= 8 && Y <= 11;
        EXPECT_EQ(Butt.Alpha(X, Y), InRows && X >= 6 && X <= 13 ? 255 : 0) << X << "," << Y;
        EXPECT_EQ(Square.Alpha(X, Y), InRows && X >= 4 && X <= 15 ? 255 : 0) << X << "," << Y;
        if (X >= 6 && X <= 13) {
          EXPECT_EQ(Round.Alpha(X, Y), InRows ? 255 : 0) << X << "," << Y;
        }
        if (X < 4 || X > 15 || !InRows) {
          EXPECT_EQ(Round.Alpha(X, Y), 0) << X << "," << Y;
        }
      }
    }
    for (int32_t X : {4, 15}) {
      EXPECT_GT(Round.Alpha(X, 9), 0);
      EXPECT_GT(Round.Alpha(X, 10), 0);
      EXPECT_LT(Round.Alpha(X, 8), 255);
      EXPECT_LT(Round.Alpha(X, 11), 255);
    }
    if (Quality == TSwfQuality::Low) {
      EXPECT_EQ(Round.Alpha(4, 8), 0);
      EXPECT_EQ(Round.Alpha(4, 9), 255);
    } else {
      // Each half disc covers 2 pi px: the columns 4 and 5 hold all of it.
      EXPECT_NEAR(Round.Column(4) + Round.Column(5), 2 * kPi, 0.15);
    }
  }
}

// Right from (4, 6) to (12, 6), then down to (12, 16), 4 wide. The outside
// corner is the 2 x 2 block of pixels (12..13, 4..5): all of it for the
// miter, its lower left half for the bevel, a quarter disc round (12, 6)
// for the round join. The centre of pixel (13, 4) is the miter's alone (the
// round join grazes the pixel's corner nearest (12, 6)); (12, 5) is in
// every join.
TEST(SwfStrokeRenderTest, JoinsOfARightAngle) {
  const std::vector<TStrokePolyline> Corner = {Open({{4, 6}, {12, 6}, {12, 16}})};
  struct TRow {
    const char* Name;
    uint8_t Join;
    double MiterLimit;
    bool Miter;
    double BlockArea;
  };
  const TRow Rows[] = {
      {"miter", kMiter, 3, true, 4},
      {"miter at a limit of 1.5", kMiter, 1.5, true, 4},
      {"miter past its limit of 1.4: bevel", kMiter, 1.4, false, 2},
      {"bevel", kBevel, 3, false, 2},
      {"round", kRound, 3, false, kPi},
  };
  for (const TRow& Row : Rows) {
    for (TSwfQuality Quality : kQualities) {
      SCOPED_TRACE(testing::Message() << Row.Name << ", " << NameOf(Quality));
      const TCanvas C = Draw(Corner, Style(4, kButt, Row.Join, Row.MiterLimit), Quality);
      if (Row.Join != kRound || Quality == TSwfQuality::Low) {
        EXPECT_EQ(C.Alpha(13, 4), Row.Miter ? 255 : 0);
      } else {
        EXPECT_GT(C.Alpha(13, 4), 0);
        EXPECT_LT(C.Alpha(13, 4), 128);
      }
      EXPECT_EQ(C.Alpha(12, 5), 255);
      // The strokes themselves, away from the corner.
      EXPECT_EQ(C.Alpha(8, 4), 255);
      EXPECT_EQ(C.Alpha(13, 12), 255);
      EXPECT_EQ(C.Alpha(8, 3), 0);
      EXPECT_EQ(C.Alpha(14, 12), 0);
      EXPECT_EQ(C.Alpha(14, 4), 0);
      EXPECT_EQ(C.Alpha(13, 3), 0);
      if (Quality == TSwfQuality::High) {
        const double Block = (C.Alpha(12, 4) + C.Alpha(13, 4) + C.Alpha(12, 5) + C.Alpha(13, 5)) / 255.0;
        // Samples 4 x 4 measure the block to about a quarter pixel: the
        // bevel's diagonal runs through eight of them.
        EXPECT_NEAR(Block, Row.BlockArea, 0.3);
      }
    }
  }
}

// A line that crosses itself, turns sharply and ends on itself, in a colour
// of half alpha: where its pieces overlap the pixels keep the alpha of the
// rest of the line, since coverage is counted once per sample, and no piece
// cancels another. Across row 10, up column 10 through the crossing, back
// down beside itself, and up to end on row 10 with its cap; mirrored, every
// turn goes the other way.
TEST(SwfStrokeRenderTest, OverlapsDoNotAddUp) {
  constexpr uint32_t kHalfGrey = 0x80404040;
  const std::vector<TStrokePoint> Points = {{2, 10.5}, {17, 10.5}, {10.5, 3}, {10.5, 18}, {13.5, 10.5}};
  std::vector<TStrokePoint> Mirrored;
  for (const TStrokePoint& P : Points) Mirrored.push_back({20 - P.X, P.Y});
  for (bool Mirror : {false, true}) {
    for (uint8_t Cap : {kRound, kSquare}) {
      for (uint8_t Join : {kRound, kBevel, kMiter}) {
        for (TSwfQuality Quality : kQualities) {
          SCOPED_TRACE(testing::Message() << (Mirror ? "mirrored" : "as drawn") << ", cap " << int(Cap) << ", join "
                                          << int(Join) << ", " << NameOf(Quality));
          const TCanvas C = Draw({Open(Mirror ? Mirrored : Points)}, Style(3, Cap, Join, 10), Quality, kHalfGrey);
          int Max = 0;
          for (uint32_t P : C.Pixels) Max = std::max(Max, static_cast<int>(P >> 24));
          EXPECT_EQ(Max, 0x80);
          // Row 10 lies inside the line's 3 px all along its first segment
          // (the columns beyond its corner only partly, with a bevel).
          for (int32_t X = 3; X < 17; ++X) EXPECT_EQ(C.Pixels[10 * TCanvas::kSize + X], kHalfGrey) << X;
        }
      }
    }
  }
}

// The width a hairline gets at any scale covers one pixel's worth of every
// column it crosses, on a pixel's row or between two rows.
TEST(SwfStrokeRenderTest, HairlinesAreOnePixelWide) {
  struct TRow {
    uint16_t Twips;
    TSwfMatrix ToDevice;
  };
  const TRow Rows[] = {
      {0, {0.05, 0, 0, 0.05, 0, 0}}, {10, {0.05, 0, 0, 0.05, 0, 0}},       {400, {0.001, 0, 0, 0.001, 0, 0}},
      {0, {3, 0, 0, 0.5, 0, 0}},     {5, {0.05, 0.05, -0.05, 0.05, 0, 0}},
  };
  for (const TRow& Row : Rows) {
    const double Width = StrokeWidth(LineOf(Row.Twips), Row.ToDevice);
    EXPECT_EQ(Width, 1);
    for (double Y : {10.5, 10.0}) {
      for (TSwfQuality Quality : kQualities) {
        SCOPED_TRACE(testing::Message() << "scale " << Row.ToDevice.ScaleX << ", " << Row.Twips << " twips, y " << Y
                                        << ", " << NameOf(Quality));
        const TCanvas C = Draw({Open({{3, Y}, {17, Y}})}, Style(Width, kButt), Quality);
        for (int32_t X = 3; X < 17; ++X) EXPECT_NEAR(C.Column(X), 1, 0.02) << X;
        EXPECT_EQ(C.Column(2), 0);
        EXPECT_EQ(C.Column(17), 0);
        if (Y == 10.5) {
          EXPECT_EQ(C.Alpha(8, 10), 255);
        }
        if (Quality == TSwfQuality::Low) {
          int Full = 0;
          for (int32_t R = 0; R < TCanvas::kSize; ++R) Full += C.Alpha(8, R) == 255;
          EXPECT_EQ(Full, 1);
        }
      }
    }
  }
}

// 40 twips under a fivefold zoom: 10 px wide, or 2 with both axes kept;
// keeping one axis of a uniform zoom gives the mean, 6.
TEST(SwfStrokeRenderTest, NoScaleFlagsKeepTheDrawnWidth) {
  const TSwfMatrix Zoom{0.25, 0, 0, 0.25, 0, 0};
  struct TRow {
    bool NoHScale, NoVScale;
    int Pixels;
  };
  const TRow Rows[] = {{true, true, 2}, {true, false, 6}, {false, true, 6}, {false, false, 10}};
  for (const TRow& Row : Rows) {
    SCOPED_TRACE(testing::Message() << Row.NoHScale << Row.NoVScale);
    const double Width = StrokeWidth(LineOf(40, Row.NoHScale, Row.NoVScale), Zoom);
    // Down the left edge of column 10: whole pixels either side.
    const TCanvas C = Draw({Open({{10, 2}, {10, 18}})}, Style(Width, kButt), TSwfQuality::High);
    for (int32_t X = 0; X < TCanvas::kSize; ++X) {
      const bool Inside = X >= 10 - Row.Pixels / 2 && X < 10 + Row.Pixels / 2;
      EXPECT_EQ(C.Alpha(X, 10), Inside ? 255 : 0) << X;
    }
  }
}

}  // namespace
}  // namespace kinora::swf
