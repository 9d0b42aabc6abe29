/*
 * Draws a timeline's current display list with the toolkit's painter, clipped to and filled over
 * the target rectangle, keeping cached paths and images between calls for as long as the timeline
 * plays the same movie.
 */
#include "SwfPainterRenderer.h"

#include "SwfBrushes.h"
#include "SwfScenePainter.h"

namespace kinora::swf {

void TSwfPainterRenderer::Render(QPainter& Painter, const TSwfTimeline& Timeline, const QRectF& Target,
                                 std::optional<QColor> Background) {
  // The caches hold entries for the previous movie's characters, so they are emptied when the
  // timeline's movie changes.
  if (FMovie != Timeline.Movie()) {
    Clear();
    FMovie = Timeline.Movie();
  }
  const TSwfRect& Frame = FMovie->FrameSize;
  Painter.save();
  Painter.setClipRect(Target, Qt::IntersectClip);
  Painter.fillRect(Target, Background.value_or(ToQColor(Timeline.Background(), {})));
  if (Frame.Width() > 0 && Frame.Height() > 0 && !Target.isEmpty()) {
    const double ScaleX = Target.width() / Frame.Width(), ScaleY = Target.height() / Frame.Height();
    // Maps twips to target pixels: a frame of 0..11000 twips drawn on a 550-pixel-wide target
    // scales by 0.05.
    const QTransform Stage(ScaleX, 0, 0, ScaleY, Target.left() - Frame.XMin * ScaleX,
                           Target.top() - Frame.YMin * ScaleY);
    Painter.setRenderHint(QPainter::Antialiasing, true);
    TSwfScenePainter(Painter, Timeline, FPaths, FImages).DrawList(Timeline.Root(), Stage, {}, 0);
  }
  Painter.restore();
}

void TSwfPainterRenderer::Clear() {
  FPaths.Clear();
  FImages.Clear();
  FMovie.reset();
}

}  // namespace kinora::swf
