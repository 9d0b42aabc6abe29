/*
 * Checks a declared width and height against the picture limits and throws an EPictureError naming
 * the format.
 */
#include "PictureLimits.h"

#include <string>

#include "graphics/pictures/Picture.h"

namespace kinora {

void CheckPictureSize(int64_t Width, int64_t Height, std::string_view Format) {
  // The sides are tested first, so the product is at most 65535 x 65535 and cannot overflow int64.
  const bool Fits = Width >= 0 && Height >= 0 && Width <= kMaxPictureSide && Height <= kMaxPictureSide &&
                    Width * Height <= kMaxPicturePixels;
  if (!Fits)
    throw EPictureError(std::string(Format) + ": the picture is too large (" + std::to_string(Width) + " x " +
                        std::to_string(Height) + ")");
}

}  // namespace kinora
