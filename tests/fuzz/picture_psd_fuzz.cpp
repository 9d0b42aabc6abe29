// Feeds arbitrary bytes to the PSD decoder (our completeness check, then
// stb_image's PSD reader). It may refuse them with EPictureError; a picture
// it returns must be within the size limits.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "graphics/pictures/Picture.h"
#include "graphics/pictures/formats/PictureLimits.h"
#include "graphics/pictures/formats/PsdPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  kinora::TBitmap Picture;
  try {
    kinora::DecodePsd(std::span<const uint8_t>(Data, Size), Picture);
  } catch (const kinora::EPictureError&) {
    return 0;
  }
  if (Picture.Width() > kinora::kMaxPictureSide || Picture.Height() > kinora::kMaxPictureSide) std::abort();
  return 0;
}
