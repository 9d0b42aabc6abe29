#include "PsdPicture.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>

#include "ByteReader.h"
#include "PictureLimits.h"
#include "graphics/pictures/Picture.h"

// stb_image is compiled here for PSD alone and kept file-local, so no other
// format of the library is reachable and it cannot clash with another copy.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PSD
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 65535
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace kinora {
namespace {

constexpr const char* kFormat = "PSD";

struct TStbFree {
  void operator()(stbi_uc* Pixels) const noexcept { stbi_image_free(Pixels); }
};

[[noreturn]] void FailWithStbReason() {
  const char* Reason = stbi_failure_reason();
  throw EPictureError(std::string(kFormat) + ": " + (Reason != nullptr ? Reason : "cannot decode the file"));
}

// stb_image fills a composite that ends early with zeros; a truncated file
// must fail instead. So the sections before the composite are walked and its
// size checked against what is left of the file.
void CheckCompositeIsComplete(std::span<const uint8_t> Bytes) {
  constexpr size_t kChannelCountOffset = 12;
  constexpr uint16_t kRaw = 0;
  constexpr uint16_t kPackBits = 1;
  TByteReader Reader(Bytes, kFormat);
  Reader.Seek(kChannelCountOffset);
  const uint64_t Channels = Reader.U16BE();
  const uint64_t Height = Reader.U32BE();
  const uint64_t Width = Reader.U32BE();
  const uint64_t BytesPerSample = Reader.U16BE() / 8;
  Reader.Skip(2);                                  // colour mode
  for (int Section = 0; Section < 3; ++Section) {  // colour-mode data, resources, layers and masks
    Reader.Skip(Reader.U32BE());
  }
  const uint16_t Compression = Reader.U16BE();
  const uint64_t Rows = Channels * Height;
  uint64_t Needed = 0;
  if (Compression == kRaw) {
    Needed = Rows * Width * BytesPerSample;
  } else if (Compression == kPackBits) {
    if (Rows * 2 > Reader.Remaining()) Reader.Fail("the file is truncated");
    for (uint64_t Row = 0; Row < Rows; ++Row) Needed += Reader.U16BE();
  }
  if (Needed > Reader.Remaining()) Reader.Fail("the file is truncated");
}

}  // namespace

void DecodePsd(std::span<const uint8_t> Bytes, TBitmap& Out) {
  if (Bytes.size() > static_cast<size_t>(INT_MAX)) throw EPictureError("PSD: the file is too large");
  const int Length = static_cast<int>(Bytes.size());
  int Width = 0, Height = 0, Channels = 0;
  if (stbi_info_from_memory(Bytes.data(), Length, &Width, &Height, &Channels) == 0) FailWithStbReason();
  CheckPictureSize(Width, Height, kFormat);
  CheckCompositeIsComplete(Bytes);

  std::unique_ptr<stbi_uc, TStbFree> Pixels(stbi_load_from_memory(Bytes.data(), Length, &Width, &Height, &Channels, 3));
  if (!Pixels) FailWithStbReason();
  CheckPictureSize(Width, Height, kFormat);
  Out.SetSize(Width, Height);
  const stbi_uc* Source = Pixels.get();
  for (int32_t Y = 0; Y < Height; ++Y) {
    TPixel* Row = Out.Scanline(Y);
    for (int32_t X = 0; X < Width; ++X, Source += 3) Row[X] = RGBPixel(Source[0], Source[1], Source[2]);
  }
}

}  // namespace kinora
