#pragma once
// Colour transforms without the toolkit: nesting them and applying them to
// a colour, for the scene drawn with the scanline rasterizer.

#include "SwfModel.h"

namespace kinora::swf {

// Outer after Inner, as nested objects combine: the multipliers multiply,
// Inner's additions are scaled by Outer's multipliers, in the 8.8 fixed
// point of the file (products truncated), as the player combines them.
TSwfColorTransform ConcatColorTransforms(const TSwfColorTransform& Inner, const TSwfColorTransform& Outer);
TSwfColor ApplyColorTransform(const TSwfColorTransform& Transform, const TSwfColor& Color);
bool IsIdentityColorTransform(const TSwfColorTransform& Transform);

}  // namespace kinora::swf
