#pragma once
// Resampling with a linear (tent) filter whose support widens when the
// picture shrinks, so large photos do not alias. The same size is a plain copy.

#include "Bitmap.h"

namespace kinora {

// Resamples Source into Scaled, whose size the caller has set.
void ResampleImage(const TBitmap& Source, TBitmap& Scaled);

}  // namespace kinora
