#pragma once
// Draws a timeline's current frame into plain pixels with the scanline
// rasterizer: display lists in depth order, objects through their
// concatenated transforms and colour transforms, sprites recursively, clip
// layers masking the depths above them, shapes (fills of a layer in one pass,
// then its lines), morph shapes at their ratio, static text and bitmaps
// placed on their own. No toolkit.

#include <optional>

#include "SwfModel.h"
#include "SwfRaster.h"
#include "SwfTimeline.h"

namespace kinora::swf {

class TSwfRasterRenderer {
 public:
  // The movie's frame rectangle stretched over the whole of Target (the
  // caller keeps the aspect if it wants it), on the background (Background
  // when given, else the timeline's), drawn at Quality (the timeline's own
  // when not given).
  void Render(const TRasterTarget& Target, const TSwfTimeline& Timeline,
              std::optional<TSwfColor> Background = std::nullopt, std::optional<TSwfQuality> Quality = std::nullopt);
  // Frees what was kept for the last movie.
  void Clear();
};

}  // namespace kinora::swf
