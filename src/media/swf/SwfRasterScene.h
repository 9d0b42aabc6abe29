#pragma once
// Draws a timeline's current frame into plain pixels with the scanline
// rasterizer: display lists in depth order, objects through their
// concatenated transforms and colour transforms, sprites recursively, clip
// layers masking the depths above them, shapes (fills of a layer in one pass,
// then its lines), morph shapes at their ratio, static text and bitmaps
// placed on their own. No toolkit.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "SwfModel.h"
#include "SwfRaster.h"
#include "SwfTimeline.h"

namespace kinora::swf {

class TSwfRasterRenderer {
 public:
  TSwfRasterRenderer();
  ~TSwfRasterRenderer();
  TSwfRasterRenderer(const TSwfRasterRenderer&) = delete;
  TSwfRasterRenderer& operator=(const TSwfRasterRenderer&) = delete;

  // The movie's frame rectangle stretched over the whole of Target (the
  // caller keeps the aspect if it wants it), on the background (Background
  // when given, else the timeline's), drawn at Quality (the timeline's own
  // when not given).
  void Render(const TRasterTarget& Target, const TSwfTimeline& Timeline,
              std::optional<TSwfColor> Background = std::nullopt, std::optional<TSwfQuality> Quality = std::nullopt);
  // Frees what was kept for the last movie.
  void Clear();

 private:
  class TWalk;
  // Device-independent layers of a shape, a morph shape at one ratio or a
  // glyph: the character's own, or built from its records once.
  const std::vector<TSwfShapeLayer>& ShapeLayers(const TSwfShape& Shape);
  const std::vector<TSwfShapeLayer>& MorphLayers(const TSwfMorphShape& Morph, uint16_t Ratio);
  const std::vector<TSwfShapeLayer>& GlyphLayers(const TSwfGlyph& Glyph);

  std::shared_ptr<const TSwfMovie> FMovie;
  using TLayers = std::vector<TSwfShapeLayer>;
  std::map<const TSwfShape*, TLayers> FShapes;
  std::map<std::pair<const TSwfMorphShape*, uint16_t>, TLayers> FMorphs;
  std::map<const TSwfGlyph*, TLayers> FGlyphs;
  TSwfRasterizer FRasterizer;
  // 8-bit buffers of the target's size for clip layers, kept across frames.
  std::vector<std::vector<uint8_t>> FMaskBuffers;
};

}  // namespace kinora::swf
