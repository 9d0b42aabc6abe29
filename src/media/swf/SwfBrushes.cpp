/*
 * Turns fill and line styles into Qt brushes and pens. Gradients are laid out in a fixed square of
 * plus and minus kGradientHalf twips around the origin, and the fill's matrix set as the brush
 * transform maps that square into shape space. Every colour, solid or gradient stop, goes through
 * ToQColor, so it takes the colour transform. The colour transform helpers forward to the
 * rasterizer's functions, so both renderers get the same results.
 */
#include "SwfBrushes.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "SwfColorTransform.h"
#include "SwfPaths.h"

namespace kinora::swf {

namespace {

// The square is 32768 twips wide; a linear gradient runs from x = -16384 to x = 16384 before the
// fill matrix scales it.
constexpr double kGradientHalf = 16384;  // twips from the gradient square's centre to its edge

// Ratios 0 to 255 map onto Qt's 0 to 1 stop positions, so ratio 128 becomes about 0.502; any
// spread code other than 1 or 2 gives padding.
void SetStops(QGradient& Gradient, const TSwfGradient& From, const TSwfColorTransform& Transform) {
  for (const TSwfGradientStop& Stop : From.Stops)
    Gradient.setColorAt(Stop.Ratio / 255.0, ToQColor(Stop.Color, Transform));
  switch (From.SpreadMode) {
    case 1: Gradient.setSpread(QGradient::ReflectSpread); break;
    case 2: Gradient.setSpread(QGradient::RepeatSpread); break;
    default: Gradient.setSpread(QGradient::PadSpread); break;
  }
}

// Cap code 0 and any unknown value give a round cap.
Qt::PenCapStyle Cap(uint8_t Style) {
  switch (Style) {
    case 1: return Qt::FlatCap;
    case 2: return Qt::SquareCap;
    default: return Qt::RoundCap;
  }
}

// Join code 0 and any unknown value give a round join.
Qt::PenJoinStyle Join(uint8_t Style) {
  switch (Style) {
    case 1: return Qt::BevelJoin;
    case 2: return Qt::MiterJoin;
    default: return Qt::RoundJoin;
  }
}

}  // namespace

// The arithmetic is the rasterizer's, so both renderers nest and apply
// colour transforms alike.
TSwfColorTransform Concat(const TSwfColorTransform& Inner, const TSwfColorTransform& Outer) {
  return ConcatColorTransforms(Inner, Outer);
}

TSwfColor Apply(const TSwfColorTransform& T, const TSwfColor& C) { return ApplyColorTransform(T, C); }

bool IsIdentity(const TSwfColorTransform& T) { return IsIdentityColorTransform(T); }

// Setting the alpha multiplier to 1 on a copy tests that every other field is the default; a
// negative alpha multiplier is refused because painter opacity cannot be negative.
bool IsAlphaScaleOnly(const TSwfColorTransform& T) {
  TSwfColorTransform Opaque = T;
  Opaque.AMul = 1;
  return IsIdentity(Opaque) && T.AMul >= 0;
}

QColor ToQColor(const TSwfColor& Color, const TSwfColorTransform& Transform) {
  const TSwfColor C = Apply(Transform, Color);
  return QColor(C.R, C.G, C.B, C.A);
}

// Kinds 0x40 to 0x43 inclusive are the four bitmap fills.
bool IsBitmapFill(TSwfFillKind Kind) {
  return static_cast<uint8_t>(Kind) >= 0x40 && static_cast<uint8_t>(Kind) <= 0x43;
}
bool IsSmoothedBitmapFill(TSwfFillKind Kind) {
  return Kind == TSwfFillKind::RepeatingBitmap || Kind == TSwfFillKind::ClippedBitmap;
}
bool IsClippedBitmapFill(TSwfFillKind Kind) {
  return Kind == TSwfFillKind::ClippedBitmap || Kind == TSwfFillKind::NonSmoothedClippedBitmap;
}

QBrush GradientOrSolidBrush(const TSwfFillStyle& Fill, const TSwfColorTransform& Transform) {
  switch (Fill.Kind) {
    case TSwfFillKind::Solid: return QBrush(ToQColor(Fill.Color, Transform));
    case TSwfFillKind::LinearGradient: {
      QLinearGradient Gradient(-kGradientHalf, 0, kGradientHalf, 0);
      SetStops(Gradient, Fill.Gradient, Transform);
      QBrush Brush(Gradient);
      Brush.setTransform(ToTransform(Fill.Matrix));
      return Brush;
    }
    case TSwfFillKind::RadialGradient:
    case TSwfFillKind::FocalGradient: {
      // The focal point is clamped to [-1, 1] and scaled by the half size, so 0.5 puts the focus
      // at x = 8192 twips; plain radial gradients keep the focus at the centre.
      const double Focal =
          Fill.Kind == TSwfFillKind::FocalGradient ? std::clamp(Fill.Gradient.FocalPoint, -1.0, 1.0) : 0;
      QRadialGradient Gradient(QPointF(0, 0), kGradientHalf, QPointF(Focal * kGradientHalf, 0));
      SetStops(Gradient, Fill.Gradient, Transform);
      QBrush Brush(Gradient);
      Brush.setTransform(ToTransform(Fill.Matrix));
      return Brush;
    }
    // Bitmap fills and unknown kinds get an empty brush.
    default: return QBrush();
  }
}

QBrush BitmapBrush(const TSwfFillStyle& Fill, const QImage& Image) {
  QBrush Brush(Image);
  Brush.setTransform(ToTransform(Fill.Matrix));
  return Brush;
}

QPen LinePen(const TSwfLineStyle& Line, const QBrush& Brush, double DeviceScale) {
  QPen Pen(Brush, Line.Width);
  // A line narrower than one device pixel becomes a cosmetic pen one device pixel wide whatever
  // the transform: 20 twips at a scale of 0.04 is 0.8 pixels, so it is drawn as a hairline.
  if (Line.Width * DeviceScale < 1) {
    Pen.setCosmetic(true);
    Pen.setWidthF(1);
  }
  // Only the start cap is read, and it serves both ends.
  Pen.setCapStyle(Cap(Line.StartCap));
  Pen.setJoinStyle(Join(Line.Join));
  // The miter limit is set only for miter joins, which are code 2.
  if (Line.Join == 2) Pen.setMiterLimit(Line.MiterLimit);
  return Pen;
}

}  // namespace kinora::swf
