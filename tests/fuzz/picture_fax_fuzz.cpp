// Feeds arbitrary bytes to the fax layout check. Only an empty input may be
// refused, and only a TIFF byte-order mark may make a file a TIFF.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "graphics/pictures/Picture.h"
#include "graphics/pictures/formats/FaxData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  kinora::TFaxLayout Layout;
  try {
    Layout = kinora::ClassifyFax(std::span<const uint8_t>(Data, Size));
  } catch (const kinora::EPictureError&) {
    if (Size != 0) std::abort();
    return 0;
  }
  const bool TiffMark = Size >= 4 && (std::memcmp(Data, "II*\0", 4) == 0 || std::memcmp(Data, "MM\0*", 4) == 0);
  if ((Layout == kinora::TFaxLayout::Tiff) != TiffMark) std::abort();
  return 0;
}
