/*
 * Builds small movies by hand and checks the pixels the renderer draws for them. The shape helpers
 * turn pixel rectangles into closed twip contours, wrap them in a layer with one fill, and
 * register them as shape definitions. Draw runs one TSwfRenderer over a fresh TSwfTimeline into a
 * black image. ExpectPixels then compares sampled pixels against expected colours, each channel
 * within a tolerance.
 */
#pragma once
// Shapes drawn by hand for the renderer's tests, and the pixel checks on
// what it drew.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "SwfMovieBuilder.h"
#include "media/swf/SwfRenderer.h"

namespace kinora::swf::test {

inline TSwfFillStyle SolidFill(uint8_t R, uint8_t G, uint8_t B, uint8_t A = 255) {
  TSwfFillStyle F;
  F.Color = {R, G, B, A};
  return F;
}

// A closed rectangle contour in twips.
inline std::vector<TSwfPathCommand> RectPath(int32_t X0, int32_t Y0, int32_t X1, int32_t Y1) {
  using C = TSwfPathCommand;
  // The last LineTo returns to the start, closing the contour. The corners always run in the same
  // order, so any two rectangles with X0 < X1 and Y0 < Y1 wind the same way.
  return {{C::MoveTo, 0, 0, X0, Y0},
          {C::LineTo, 0, 0, X1, Y0},
          {C::LineTo, 0, 0, X1, Y1},
          {C::LineTo, 0, 0, X0, Y1},
          {C::LineTo, 0, 0, X0, Y0}};
}

// One layer filling a rectangle given in pixels with Fill.
inline TSwfShapeLayer RectLayer(int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, TSwfFillStyle Fill) {
  TSwfShapeLayer Layer;
  Layer.Fills.push_back(std::move(Fill));
  // The leading 1 selects the fill pushed just above, so fill indices here count from one.
  Layer.FillPaths.push_back(
      {1, RectPath(X0 * kTwipsPerPixel, Y0 * kTwipsPerPixel, X1 * kTwipsPerPixel, Y1 * kTwipsPerPixel)});
  return Layer;
}

inline void DefineShape(TSwfMovie& Movie, uint16_t Id, std::vector<TSwfShapeLayer> Layers, bool NonZero = false) {
  TSwfShape S;
  S.Id = Id;
  // In SWF only shape version 4 carries the nonzero winding flag, so a nonzero shape gets that
  // version.
  S.Version = NonZero ? 4 : 3;
  S.NonZeroWinding = NonZero;
  S.Layers = std::move(Layers);
  Define(Movie, Id, std::move(S));
}

inline TSwfMatrix Scale(double SX, double SY, double X = 0, double Y = 0) {
  // Starting from Translate keeps X and Y as the offset in twips and replaces only the diagonal.
  // For example, Scale(3, 2, 200, 200) stretches a 10-px square to 30 x 20 px and moves it 10 px
  // each way.
  TSwfMatrix M = Translate(X, Y);
  M.ScaleX = SX;
  M.ScaleY = SY;
  return M;
}

// The timeline's first frame drawn over Target of a Width x Height image
// that starts out black.
inline QImage Draw(const std::shared_ptr<TSwfMovie>& Movie, int Width, int Height, QRectF Target = {}) {
  QImage Image(Width, Height, QImage::Format_ARGB32_Premultiplied);
  Image.fill(Qt::black);
  TSwfTimeline Timeline(Movie);
  TSwfRenderer Renderer;
  QPainter Painter(&Image);
  // A default QRectF is null, so leaving Target out draws over the whole image.
  Renderer.Render(Painter, Timeline, Target.isNull() ? QRectF(0, 0, Width, Height) : Target);
  return Image;
}

inline testing::AssertionResult Near(QRgb Got, QRgb Want, int Tolerance = 6) {
  // The largest per-channel difference decides. Got (250, 3, 0, 255) against red gives 5, which
  // passes the default tolerance of 6.
  const int D = std::max({std::abs(qRed(Got) - qRed(Want)), std::abs(qGreen(Got) - qGreen(Want)),
                          std::abs(qBlue(Got) - qBlue(Want)), std::abs(qAlpha(Got) - qAlpha(Want))});
  if (D <= Tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "got rgba(" << qRed(Got) << "," << qGreen(Got) << "," << qBlue(Got) << ","
                                     << qAlpha(Got) << ") want rgba(" << qRed(Want) << "," << qGreen(Want) << ","
                                     << qBlue(Want) << "," << qAlpha(Want) << ")";
}

struct TProbe {
  int X, Y;
  QRgb Color;
};

inline void ExpectPixels(const QImage& Image, const std::vector<TProbe>& Probes, int Tolerance = 6) {
  for (const TProbe& P : Probes)
    EXPECT_TRUE(Near(Image.pixel(P.X, P.Y), P.Color, Tolerance)) << "at (" << P.X << ", " << P.Y << ")";
}

constexpr QRgb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

}  // namespace kinora::swf::test
