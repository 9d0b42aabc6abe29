#pragma once
// Two recognisable pictures for showing transitions: the "old" one cool and
// lined, the "new" one warm and round, so either shows through the other.

#include "graphics/Bitmap.h"

namespace kinora::render {

TBitmap OldTestPicture(int32_t W, int32_t H);
TBitmap NewTestPicture(int32_t W, int32_t H);

}  // namespace kinora::render
