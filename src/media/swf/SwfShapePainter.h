#pragma once
// Draws one shape (its layers: fills, then lines) or one static text through
// a given transform and colour transform. Internal to the renderer.

#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <functional>

#include "SwfImages.h"
#include "SwfPaths.h"
#include "SwfTimeline.h"

namespace kinora::swf {

class TSwfShapePainter {
 public:
  TSwfShapePainter(QPainter& Painter, const TSwfTimeline& Timeline, TSwfPathCache& Paths, TSwfImageCache& Images)
      : FPainter(Painter), FTimeline(Timeline), FPaths(Paths), FImages(Images) {}

  void DrawShape(const TSwfShapePaths& Shape, const QTransform& T, const TSwfColorTransform& Cx);
  void DrawText(const TSwfText& Text, const QTransform& T, const TSwfColorTransform& Cx);
  // What the text covers, in device coordinates.
  QPainterPath TextOutline(const TSwfText& Text, const QTransform& T);

 private:
  using TGlyphVisitor = std::function<void(const QPainterPath& Glyph, const QTransform& T, const TSwfColor& Color)>;
  void ForEachGlyph(const TSwfText& Text, const QTransform& T, const TGlyphVisitor& Visit);
  void Fill(const TSwfFillStyle& Style, const QPainterPath& Path, const QTransform& T, const TSwfColorTransform& Cx);
  void FillBitmap(const TSwfFillStyle& Style, const QPainterPath& Path, const QTransform& T,
                  const TSwfColorTransform& Cx);
  void DrawEdgesOutward(const QImage& Image, const QRectF& Area);
  void Stroke(const TSwfLineStyle& Style, const QPainterPath& Path, const QTransform& T, const TSwfColorTransform& Cx);
  template <typename TCharacter>
  const TCharacter* Find(uint16_t Id) const;

  QPainter& FPainter;
  const TSwfTimeline& FTimeline;
  TSwfPathCache& FPaths;
  TSwfImageCache& FImages;
};

}  // namespace kinora::swf
