#pragma once
// The largest picture any decoder accepts. Every decoder checks the size a
// file declares against these limits before it allocates anything, so a
// hostile header cannot make us reserve gigabytes.

#include <cstdint>
#include <string_view>

#include "graphics/Bitmap.h"

namespace kinora {

// No picture we show is wider or taller than this; larger values in a header
// are damage, not pictures.
constexpr int64_t kMaxPictureSide = 65535;
constexpr int64_t kMaxPicturePixels = TBitmap::kMaxPixels;

// Throws EPictureError naming Format when Width x Height is negative, has a
// side above kMaxPictureSide or more pixels than kMaxPicturePixels.
void CheckPictureSize(int64_t Width, int64_t Height, std::string_view Format);

}  // namespace kinora
