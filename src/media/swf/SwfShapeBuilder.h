#pragma once
// Turns a shape's edge records into paths: each edge goes as it is to its
// fill1 style's path and reversed to its fill0 style's path; a style's edges
// are then chained into contours by matching end points; lines keep the
// record order. A record with new styles starts a new layer.

#include <cstdint>
#include <vector>

#include "SwfModel.h"

namespace kinora::swf {

std::vector<TSwfShapeLayer> BuildShapeLayers(const std::vector<TSwfFillStyle>& Fills,
                                             const std::vector<TSwfLineStyle>& Lines,
                                             const std::vector<TSwfShapeRecord>& Records);

// The morph shape at Ratio (0 = start, 65535 = end): styles and edges
// interpolated, then built as above.
std::vector<TSwfShapeLayer> BuildMorphLayers(const TSwfMorphShape& Morph, uint16_t Ratio);

}  // namespace kinora::swf
