#pragma once
// Shapes, morph shapes and glyphs as the toolkit's paths, made once per
// character (per ratio for morph shapes) and kept for the life of a movie.

#include <QPainterPath>
#include <QTransform>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "SwfModel.h"

namespace kinora::swf {

QTransform ToTransform(const TSwfMatrix& M);
QPainterPath ToPath(const std::vector<TSwfPathCommand>& Commands, Qt::FillRule Rule);

struct TSwfLayerPaths {
  std::vector<QPainterPath> Fills;  // one for each of the layer's FillPaths
  std::vector<QPainterPath> Lines;  // one for each of its LinePaths
};

// A drawable shape: its layers (the character's own, or built here when the
// character has none) and their paths.
struct TSwfShapePaths {
  std::vector<TSwfShapeLayer> OwnLayers;
  const std::vector<TSwfShapeLayer>* Layers = nullptr;
  std::vector<TSwfLayerPaths> Paths;
  // Everything filled, for masks; united only when a mask needs it.
  mutable std::optional<QPainterPath> Outline;
};

const QPainterPath& OutlineOf(const TSwfShapePaths& Shape);

class TSwfPathCache {
 public:
  const TSwfShapePaths& Shape(const TSwfShape& Shape);
  const TSwfShapePaths& Morph(const TSwfMorphShape& Morph, uint16_t Ratio);
  const QPainterPath& Glyph(const TSwfGlyph& Glyph);
  void Clear();

 private:
  std::map<const TSwfShape*, TSwfShapePaths> FShapes;
  std::map<std::pair<const TSwfMorphShape*, uint16_t>, TSwfShapePaths> FMorphs;
  std::map<const TSwfGlyph*, QPainterPath> FGlyphs;
};

}  // namespace kinora::swf
