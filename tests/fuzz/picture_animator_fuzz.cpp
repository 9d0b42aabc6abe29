// Feeds arbitrary bytes to the Animator .cel/.pic decoder. It may refuse them
// with EPictureError; a picture it returns must have the size it checked.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "graphics/pictures/Picture.h"
#include "graphics/pictures/formats/AnimatorPicture.h"
#include "graphics/pictures/formats/PictureLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  kinora::TBitmap Picture;
  try {
    kinora::DecodeAnimatorPicture(std::span<const uint8_t>(Data, Size), Picture);
  } catch (const kinora::EPictureError&) {
    return 0;
  }
  if (Picture.Empty() || Picture.Width() > kinora::kMaxPictureSide || Picture.Height() > kinora::kMaxPictureSide)
    std::abort();
  // Every pixel is read, so a short allocation shows under AddressSanitizer,
  // and none may carry bits above the 24 colour bits.
  for (int32_t Y = 0; Y < Picture.Height(); ++Y)
    for (int32_t X = 0; X < Picture.Width(); ++X)
      if ((Picture.Pixel(X, Y) >> 24) != 0) std::abort();
  return 0;
}
