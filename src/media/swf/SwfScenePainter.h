#pragma once
// Walks display lists in depth order: objects through their concatenated
// transforms and colour transforms, sprites recursively, and clip layers
// masking the depths above them. Internal to the renderer.

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include "SwfShapePainter.h"
#include "SwfTimeline.h"

namespace kinora::swf {

class TSwfScenePainter {
 public:
  TSwfScenePainter(QPainter& Painter, const TSwfTimeline& Timeline, TSwfPathCache& Paths, TSwfImageCache& Images)
      : FPainter(Painter), FTimeline(Timeline), FPaths(Paths), FShapes(Painter, Timeline, Paths, Images) {}

  void DrawList(const TSwfClip& Clip, const QTransform& T, const TSwfColorTransform& Cx, int Level);

 private:
  void DrawObject(const TSwfDisplayObject& Object, const QTransform& T, const TSwfColorTransform& Cx, int Level);
  // What a clip layer lets through, in device coordinates.
  QPainterPath MaskOf(const TSwfDisplayObject& Object, const QTransform& T, int Level);
  QPainterPath MaskOfList(const TSwfClip& Clip, const QTransform& T, int Level);

  QPainter& FPainter;
  const TSwfTimeline& FTimeline;
  TSwfPathCache& FPaths;
  TSwfShapePainter FShapes;
};

}  // namespace kinora::swf
