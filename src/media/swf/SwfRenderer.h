#pragma once
// Draws a timeline's current frame through the toolkit's painter: the
// movie's frame rectangle stretched over a target rectangle (the caller
// keeps the aspect if it wants it), drawn by the scanline rasterizer into a
// kept image of the target's size in device pixels, which the painter then
// puts in place. What the rasterizer keeps (built shapes, mask buffers) lasts
// until the movie changes.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <optional>

#include "SwfModel.h"
#include "SwfRasterScene.h"
#include "SwfTimeline.h"

namespace kinora::swf {

class TSwfRenderer {
 public:
  // The background is Background when given, else the timeline's.
  void Render(QPainter& Painter, const TSwfTimeline& Timeline, const QRectF& Target,
              std::optional<QColor> Background = std::nullopt);
  // The quality to draw at instead of the movie's own; nullopt goes back to
  // the movie's.
  void SetQuality(std::optional<TSwfQuality> Quality) { FQuality = Quality; }
  std::optional<TSwfQuality> Quality() const { return FQuality; }
  // Frees what was kept for the last movie.
  void Clear();

 private:
  void RenderViaImage(QPainter& Painter, const TSwfTimeline& Timeline, const QRectF& Target,
                      const std::optional<TSwfColor>& Background);

  TSwfRasterRenderer FRaster;
  QImage FImage;
  std::optional<TSwfQuality> FQuality;
};

}  // namespace kinora::swf
