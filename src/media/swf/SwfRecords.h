#pragma once
// The small structures every tag family uses: rectangles, matrices, colour
// transforms and colours.

#include "SwfBitReader.h"
#include "SwfModel.h"

namespace kinora::swf {

TSwfRect ReadRect(TSwfBitReader& R);
TSwfMatrix ReadMatrix(TSwfBitReader& R);
TSwfColorTransform ReadColorTransform(TSwfBitReader& R, bool WithAlpha);
TSwfColor ReadRgb(TSwfBitReader& R);
TSwfColor ReadRgba(TSwfBitReader& R);

}  // namespace kinora::swf
