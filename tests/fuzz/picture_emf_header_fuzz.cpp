// Feeds arbitrary bytes to the EMF header reader. It may refuse them with
// EPictureError; a size it returns must be positive and within the limits.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "graphics/pictures/Picture.h"
#include "graphics/pictures/formats/EmfHeader.h"
#include "graphics/pictures/formats/PictureLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  try {
    const kinora::TEmfSize EmfSize = kinora::ReadEmfSize(std::span<const uint8_t>(Data, Size));
    if (EmfSize.Width <= 0 || EmfSize.Height <= 0 || EmfSize.Width > kinora::kMaxPictureSide ||
        EmfSize.Height > kinora::kMaxPictureSide || int64_t(EmfSize.Width) * EmfSize.Height > kinora::kMaxPicturePixels)
      std::abort();
  } catch (const kinora::EPictureError&) {
  }
  return 0;
}
