// Feeds arbitrary bytes to the DOS-binary EPS reader. It may refuse them with
// EPictureError; a preview it returns must lie inside the input, where the
// header's offset and length say.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "graphics/pictures/Picture.h"
#include "graphics/pictures/formats/EpsPreview.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  try {
    const std::span<const uint8_t> Tiff = kinora::FindEpsTiffPreview(std::span<const uint8_t>(Data, Size));
    uint32_t Offset = 0, Length = 0;
    std::memcpy(&Offset, Data + 20, 4);
    std::memcpy(&Length, Data + 24, 4);
    if (Tiff.data() != Data + Offset || Tiff.size() != Length || Offset + static_cast<uint64_t>(Length) > Size)
      std::abort();
  } catch (const kinora::EPictureError&) {
  }
  return 0;
}
