#pragma once
// Fill and line styles as the toolkit's brushes and pens, with a colour
// transform applied to every colour they carry. Brushes work in the shape's
// own coordinates (twips): the painter's transform takes them to the device.

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPen>

#include "SwfModel.h"

namespace kinora::swf {

// Outer after Inner, as nested objects combine.
TSwfColorTransform Concat(const TSwfColorTransform& Inner, const TSwfColorTransform& Outer);
TSwfColor Apply(const TSwfColorTransform& Transform, const TSwfColor& Color);
bool IsIdentity(const TSwfColorTransform& Transform);
// Only the opacity changes: a bitmap can take it as the painter's opacity.
bool IsAlphaScaleOnly(const TSwfColorTransform& Transform);

QColor ToQColor(const TSwfColor& Color, const TSwfColorTransform& Transform);
bool IsBitmapFill(TSwfFillKind Kind);
bool IsSmoothedBitmapFill(TSwfFillKind Kind);
bool IsClippedBitmapFill(TSwfFillKind Kind);

// Solid and gradient fills; bitmap fills take their image from the caller.
QBrush GradientOrSolidBrush(const TSwfFillStyle& Fill, const TSwfColorTransform& Transform);
QBrush BitmapBrush(const TSwfFillStyle& Fill, const QImage& Image);

// DeviceScale: how many device pixels one twip becomes, for the hairline.
QPen LinePen(const TSwfLineStyle& Line, const QBrush& Brush, double DeviceScale);

}  // namespace kinora::swf
