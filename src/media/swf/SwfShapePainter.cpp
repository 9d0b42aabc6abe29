#include "SwfShapePainter.h"

#include <algorithm>
#include <cmath>

#include "SwfBrushes.h"

namespace kinora::swf {

namespace {

constexpr double kEmSquare = 1024, kEmSquareFine = 20480;  // glyph units; the finer one from DefineFont3 on

double DeviceScale(const QTransform& T) { return std::sqrt(std::abs(T.determinant())); }

// Scaled without rotation or shear, y pointing up: the toolkit draws images
// through such transforms on a path of its own.
bool FlipsVertically(const QTransform& T) { return T.type() <= QTransform::TxScale && T.m22() < 0; }

}  // namespace

template <typename TCharacter>
const TCharacter* TSwfShapePainter::Find(uint16_t Id) const {
  const TSwfCharacter* Character = FTimeline.Character(Id);
  return Character == nullptr ? nullptr : std::get_if<TCharacter>(Character);
}

void TSwfShapePainter::DrawShape(const TSwfShapePaths& Shape, const QTransform& T, const TSwfColorTransform& Cx) {
  for (size_t L = 0; L < Shape.Paths.size() && L < Shape.Layers->size(); ++L) {
    const TSwfShapeLayer& Layer = (*Shape.Layers)[L];
    const TSwfLayerPaths& Paths = Shape.Paths[L];
    for (size_t I = 0; I < Paths.Fills.size(); ++I) {
      const uint32_t Style = Layer.FillPaths[I].Style;
      if (Style >= 1 && Style <= Layer.Fills.size()) Fill(Layer.Fills[Style - 1], Paths.Fills[I], T, Cx);
    }
    for (size_t I = 0; I < Paths.Lines.size(); ++I) {
      const uint32_t Style = Layer.LinePaths[I].Style;
      if (Style >= 1 && Style <= Layer.Lines.size()) Stroke(Layer.Lines[Style - 1], Paths.Lines[I], T, Cx);
    }
  }
}

void TSwfShapePainter::Fill(const TSwfFillStyle& Style, const QPainterPath& Path, const QTransform& T,
                            const TSwfColorTransform& Cx) {
  if (IsBitmapFill(Style.Kind)) return FillBitmap(Style, Path, T, Cx);
  const QBrush Brush = GradientOrSolidBrush(Style, Cx);
  if (Brush.style() == Qt::NoBrush) return;
  FPainter.setTransform(T);
  FPainter.fillPath(Path, Brush);
}

void TSwfShapePainter::FillBitmap(const TSwfFillStyle& Style, const QPainterPath& Path, const QTransform& T,
                                  const TSwfColorTransform& Cx) {
  const auto* Bitmap = Find<TSwfBitmap>(Style.BitmapId);
  if (Bitmap == nullptr) return;
  // A fade needs no copy of the image: the painter's opacity does it.
  const bool Fade = IsAlphaScaleOnly(Cx);
  const QImage& Image = Fade ? FImages.Image(*Bitmap) : FImages.Transformed(*Bitmap, Cx);
  if (Image.isNull()) return;
  FPainter.save();
  if (Fade) FPainter.setOpacity(FPainter.opacity() * std::min(Cx.AMul, 1.0));
  FPainter.setRenderHint(QPainter::SmoothPixmapTransform, IsSmoothedBitmapFill(Style.Kind));
  FPainter.setTransform(T);
  if (IsClippedBitmapFill(Style.Kind)) {
    FPainter.setClipPath(Path, Qt::IntersectClip);
    QTransform ToShape = ToTransform(Style.Matrix);
    FPainter.setTransform(ToShape * T);
    const QImage* Drawn = &Image;
    if (FlipsVertically(FPainter.deviceTransform())) {
      // The toolkit's scaled drawing reads outside an image drawn upside
      // down where the clip cuts it at the top of the target. It gets the
      // image turned over instead, through a transform that turns it back.
      Drawn = &FImages.UpsideDown(Image);
      ToShape = QTransform(1, 0, 0, -1, 0, Image.height()) * ToShape;
      FPainter.setTransform(ToShape * T);
    }
    FPainter.drawImage(QPointF(0, 0), *Drawn);
    bool Invertible = false;
    const QTransform ToBitmap = ToShape.inverted(&Invertible);
    if (Invertible) DrawEdgesOutward(*Drawn, ToBitmap.mapRect(Path.boundingRect()));
  } else {
    FPainter.fillPath(Path, BitmapBrush(Style, Image));
  }
  FPainter.restore();
}

// A clipped bitmap fill shows the bitmap's outermost pixels wherever the
// shape reaches beyond it: each edge row or column stretched outward, each
// corner pixel spread over its quadrant. Area is in bitmap pixels.
void TSwfShapePainter::DrawEdgesOutward(const QImage& Image, const QRectF& Area) {
  const double W = Image.width(), H = Image.height();
  const double Left = std::min(Area.left(), 0.0), Top = std::min(Area.top(), 0.0);
  const double Right = std::max(Area.right(), W), Bottom = std::max(Area.bottom(), H);
  if (Left == 0 && Top == 0 && Right == W && Bottom == H) return;
  // Separate pieces must meet without antialiased seams; the clip path
  // still shapes the outer edges.
  FPainter.setRenderHint(QPainter::Antialiasing, false);
  const double Xs[] = {Left, 0, W, Right}, Ys[] = {Top, 0, H, Bottom};
  const double SourceXs[] = {0, 0, W - 1}, SourceYs[] = {0, 0, H - 1};
  for (int Row = 0; Row < 3; ++Row) {
    for (int Column = 0; Column < 3; ++Column) {
      if (Row == 1 && Column == 1) continue;  // the bitmap itself
      const QRectF Target(QPointF(Xs[Column], Ys[Row]), QPointF(Xs[Column + 1], Ys[Row + 1]));
      if (Target.isEmpty()) continue;
      const QRectF Source(SourceXs[Column], SourceYs[Row], Column == 1 ? W : 1, Row == 1 ? H : 1);
      FPainter.drawImage(Target, Image, Source);
    }
  }
}

void TSwfShapePainter::Stroke(const TSwfLineStyle& Style, const QPainterPath& Path, const QTransform& T,
                              const TSwfColorTransform& Cx) {
  QBrush Brush(ToQColor(Style.Color, Cx));
  if (Style.HasFill) {
    if (IsBitmapFill(Style.Fill.Kind)) {
      const auto* Bitmap = Find<TSwfBitmap>(Style.Fill.BitmapId);
      if (Bitmap == nullptr) return;
      Brush = BitmapBrush(Style.Fill, FImages.Transformed(*Bitmap, Cx));
    } else {
      Brush = GradientOrSolidBrush(Style.Fill, Cx);
    }
  }
  FPainter.setTransform(T);
  FPainter.strokePath(Path, LinePen(Style, Brush, DeviceScale(T)));
}

void TSwfShapePainter::ForEachGlyph(const TSwfText& Text, const QTransform& T, const TGlyphVisitor& Visit) {
  const QTransform TextT = ToTransform(Text.Matrix) * T;
  const TSwfFont* Font = nullptr;
  TSwfColor Color;
  double X = 0, Y = 0, Scale = 0;
  for (const TSwfTextRecord& Record : Text.Records) {
    if (Record.HasFont) {
      Font = Find<TSwfFont>(Record.FontId);
      if (Font != nullptr) Scale = Record.Height / (Font->Version >= 3 ? kEmSquareFine : kEmSquare);
    }
    if (Record.HasColor) Color = Record.Color;
    if (Record.HasX) X = Record.X;
    if (Record.HasY) Y = Record.Y;
    for (const TSwfGlyphEntry& Entry : Record.Glyphs) {
      if (Font != nullptr && Entry.Index < Font->Glyphs.size())
        Visit(FPaths.Glyph(Font->Glyphs[Entry.Index]), QTransform(Scale, 0, 0, Scale, X, Y) * TextT, Color);
      X += Entry.Advance;
    }
  }
}

void TSwfShapePainter::DrawText(const TSwfText& Text, const QTransform& T, const TSwfColorTransform& Cx) {
  ForEachGlyph(Text, T, [&](const QPainterPath& Glyph, const QTransform& GlyphT, const TSwfColor& Color) {
    FPainter.setTransform(GlyphT);
    FPainter.fillPath(Glyph, ToQColor(Color, Cx));
  });
}

QPainterPath TSwfShapePainter::TextOutline(const TSwfText& Text, const QTransform& T) {
  QPainterPath Outline;
  ForEachGlyph(Text, T, [&](const QPainterPath& Glyph, const QTransform& GlyphT, const TSwfColor&) {
    Outline = Outline.united(GlyphT.map(Glyph));
  });
  return Outline;
}

}  // namespace kinora::swf
