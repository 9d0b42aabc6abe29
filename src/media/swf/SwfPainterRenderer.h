#pragma once
// The former renderer, drawing with the toolkit's painter: every fill style
// antialiased on its own, always at high quality. Kept only to compare the
// scanline renderer against it in the benchmark; nothing else uses it.

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <memory>
#include <optional>

#include "SwfImages.h"
#include "SwfPaths.h"
#include "SwfTimeline.h"

namespace kinora::swf {

class TSwfPainterRenderer {
 public:
  // The movie's frame rectangle stretched over Target, on Background when
  // given, else the timeline's.
  void Render(QPainter& Painter, const TSwfTimeline& Timeline, const QRectF& Target,
              std::optional<QColor> Background = std::nullopt);
  void Clear();

 private:
  std::shared_ptr<const TSwfMovie> FMovie;
  TSwfPathCache FPaths;
  TSwfImageCache FImages;
};

}  // namespace kinora::swf
