#pragma once
// Draws a timeline's current frame with the toolkit's painter: the movie's
// frame rectangle stretched over a target rectangle (the caller keeps the
// aspect if it wants it), antialiased, clipped to the target. Paths, images
// and colour-transformed images are made once and kept until the movie
// changes.

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <memory>
#include <optional>

#include "SwfImages.h"
#include "SwfPaths.h"
#include "SwfTimeline.h"

namespace kinora::swf {

class TSwfRenderer {
 public:
  // The background is Background when given, else the timeline's.
  void Render(QPainter& Painter, const TSwfTimeline& Timeline, const QRectF& Target,
              std::optional<QColor> Background = std::nullopt);
  // Frees what was kept for the last movie.
  void Clear();

 private:
  std::shared_ptr<const TSwfMovie> FMovie;
  TSwfPathCache FPaths;
  TSwfImageCache FImages;
};

}  // namespace kinora::swf
