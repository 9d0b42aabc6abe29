#pragma once
// The SHAPE structure: fill and line index sizes, then edge and style
// change records up to the end record. Shape tags, morph shapes and font
// glyphs all store their outlines this way.

#include <vector>

#include "SwfBitReader.h"
#include "SwfModel.h"
#include "SwfShapeBudget.h"
#include "SwfStyles.h"

namespace kinora::swf {

struct TSwfRecordFormat {
  TSwfStyleFormat Styles;
  // DefineShape2 on: a style change may bring new style arrays. Glyphs and
  // morph shapes have none, and DefineShape leaves the flag undefined.
  bool NewStyles = false;
};

// Reads from the index sizes to the end record; the reader is left on the
// byte after it.
std::vector<TSwfShapeRecord> ReadShapeRecords(TSwfBitReader& R, const TSwfRecordFormat& Format,
                                              TSwfShapeBudget& Budget);

}  // namespace kinora::swf
