#include "SwfBrushes.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "SwfPaths.h"

namespace kinora::swf {

namespace {

constexpr double kGradientHalf = 16384;  // twips from the gradient square's centre to its edge

// The file's multipliers are 8.8 fixed point and the player works in it
// throughout: products drop their fraction (an arithmetic shift, so toward
// minus infinity), and only the final channel is clamped. Rounding instead
// leaves flat areas a level off the player's.
int64_t Fixed(double Mul) { return std::llround(std::clamp(Mul, -32768.0, 32767.0) * 256); }

int64_t Scaled(int64_t Value, int64_t Fixed) { return (Value * Fixed) >> 8; }

int32_t ClampAdd(int64_t Add) { return static_cast<int32_t>(std::clamp<int64_t>(Add, INT32_MIN, INT32_MAX)); }

uint8_t Channel(uint8_t Value, double Mul, int32_t Add) {
  return static_cast<uint8_t>(std::clamp<int64_t>(Scaled(Value, Fixed(Mul)) + Add, 0, 255));
}

void SetStops(QGradient& Gradient, const TSwfGradient& From, const TSwfColorTransform& Transform) {
  for (const TSwfGradientStop& Stop : From.Stops)
    Gradient.setColorAt(Stop.Ratio / 255.0, ToQColor(Stop.Color, Transform));
  switch (From.SpreadMode) {
    case 1: Gradient.setSpread(QGradient::ReflectSpread); break;
    case 2: Gradient.setSpread(QGradient::RepeatSpread); break;
    default: Gradient.setSpread(QGradient::PadSpread); break;
  }
}

Qt::PenCapStyle Cap(uint8_t Style) {
  switch (Style) {
    case 1: return Qt::FlatCap;
    case 2: return Qt::SquareCap;
    default: return Qt::RoundCap;
  }
}

Qt::PenJoinStyle Join(uint8_t Style) {
  switch (Style) {
    case 1: return Qt::BevelJoin;
    case 2: return Qt::MiterJoin;
    default: return Qt::RoundJoin;
  }
}

}  // namespace

TSwfColorTransform Concat(const TSwfColorTransform& Inner, const TSwfColorTransform& Outer) {
  const auto Mul = [](double A, double B) { return static_cast<double>(Scaled(Fixed(A), Fixed(B))) / 256; };
  const auto Add = [](int32_t InnerAdd, double OuterMul, int32_t OuterAdd) {
    return ClampAdd(Scaled(InnerAdd, Fixed(OuterMul)) + OuterAdd);
  };
  TSwfColorTransform R;
  R.RMul = Mul(Inner.RMul, Outer.RMul);
  R.GMul = Mul(Inner.GMul, Outer.GMul);
  R.BMul = Mul(Inner.BMul, Outer.BMul);
  R.AMul = Mul(Inner.AMul, Outer.AMul);
  R.RAdd = Add(Inner.RAdd, Outer.RMul, Outer.RAdd);
  R.GAdd = Add(Inner.GAdd, Outer.GMul, Outer.GAdd);
  R.BAdd = Add(Inner.BAdd, Outer.BMul, Outer.BAdd);
  R.AAdd = Add(Inner.AAdd, Outer.AMul, Outer.AAdd);
  return R;
}

TSwfColor Apply(const TSwfColorTransform& T, const TSwfColor& C) {
  return {Channel(C.R, T.RMul, T.RAdd), Channel(C.G, T.GMul, T.GAdd), Channel(C.B, T.BMul, T.BAdd),
          Channel(C.A, T.AMul, T.AAdd)};
}

bool IsIdentity(const TSwfColorTransform& T) { return T == TSwfColorTransform{}; }

bool IsAlphaScaleOnly(const TSwfColorTransform& T) {
  TSwfColorTransform Opaque = T;
  Opaque.AMul = 1;
  return IsIdentity(Opaque) && T.AMul >= 0;
}

QColor ToQColor(const TSwfColor& Color, const TSwfColorTransform& Transform) {
  const TSwfColor C = Apply(Transform, Color);
  return QColor(C.R, C.G, C.B, C.A);
}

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
      const double Focal =
          Fill.Kind == TSwfFillKind::FocalGradient ? std::clamp(Fill.Gradient.FocalPoint, -1.0, 1.0) : 0;
      QRadialGradient Gradient(QPointF(0, 0), kGradientHalf, QPointF(Focal * kGradientHalf, 0));
      SetStops(Gradient, Fill.Gradient, Transform);
      QBrush Brush(Gradient);
      Brush.setTransform(ToTransform(Fill.Matrix));
      return Brush;
    }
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
  if (Line.Width * DeviceScale < 1) {
    Pen.setCosmetic(true);
    Pen.setWidthF(1);
  }
  Pen.setCapStyle(Cap(Line.StartCap));
  Pen.setJoinStyle(Join(Line.Join));
  if (Line.Join == 2) Pen.setMiterLimit(Line.MiterLimit);
  return Pen;
}

}  // namespace kinora::swf
