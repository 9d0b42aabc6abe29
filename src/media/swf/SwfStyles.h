#pragma once
// Fill and line style arrays of the shape tags, and the pieces the morph
// shape tags share with them.

#include <cstdint>
#include <vector>

#include "SwfBitReader.h"
#include "SwfModel.h"
#include "SwfShapeBudget.h"

namespace kinora::swf {

// How a shape tag stores its styles.
struct TSwfStyleFormat {
  bool Rgba = false;            // DefineShape3 on
  bool ExtendedCounts = false;  // DefineShape2 on: a count of 0xFF is followed by a 16-bit count
  bool LineStyle2 = false;      // DefineShape4
};

TSwfStyleFormat StyleFormatOf(uint8_t ShapeVersion);

std::vector<TSwfFillStyle> ReadFillStyles(TSwfBitReader& R, const TSwfStyleFormat& Format, TSwfShapeBudget& Budget);
std::vector<TSwfLineStyle> ReadLineStyles(TSwfBitReader& R, const TSwfStyleFormat& Format, TSwfShapeBudget& Budget);

// A style array's count, checked against the bytes left (MinBytes each)
// and charged to the budget before the array is allocated.
uint32_t ReadStyleCount(TSwfBitReader& R, bool Extended, size_t MinBytes, TSwfShapeBudget& Budget);

bool IsGradientFill(uint8_t Type);
bool IsBitmapFill(uint8_t Type);

// Reads the caps, join, flags and miter limit of a DefineShape4 line style
// (or morph line style) into Style; returns whether a fill follows instead
// of a colour.
bool ReadLineStyle2Flags(TSwfBitReader& R, TSwfLineStyle& Style);

}  // namespace kinora::swf
