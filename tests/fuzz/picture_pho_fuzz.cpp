// Feeds arbitrary bytes to the PHO container reader. It may refuse them with
// EPictureError; whatever it returns must be the declared number of bytes
// starting right after the 12-byte header, inside the input.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "graphics/pictures/Picture.h"
#include "graphics/pictures/formats/PhoContainer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::span<const uint8_t> Bytes(Data, Size);
  try {
    const std::span<const uint8_t> Jpeg = kinora::FindPhoJpeg(Bytes);
    if (Jpeg.empty()) return 0;
    int32_t Length = 0;
    std::memcpy(&Length, Data + 8, sizeof Length);
    if (Jpeg.data() != Data + 12 || Jpeg.size() != static_cast<size_t>(Length) || Jpeg.size() > Size - 12) std::abort();
  } catch (const kinora::EPictureError&) {
  }
  return 0;
}
