#pragma once
// JPEG pictures of SWF files. The format splits them oddly: DefineBits keeps
// the coding tables in a JPEGTables tag of their own, and many files put the
// tables and the picture in two streams back to back, or open with a stray
// end-and-start marker pair. The pieces are joined into one plain stream,
// which TurboJPEG decodes.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace kinora::swf {

// One JPEG stream from the tables (may be empty) and the picture data.
std::vector<uint8_t> JoinJpegParts(std::span<const uint8_t> Tables, std::span<const uint8_t> Picture);

bool IsPngData(std::span<const uint8_t> Data);
bool IsGifData(std::span<const uint8_t> Data);

class TSwfJpegDecoder {
 public:
  // Reads the header; throws ESwfError when there is no readable picture.
  explicit TSwfJpegDecoder(std::vector<uint8_t> Jpeg);

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }

  // Opaque pixels, 0xFFRRGGBB. Damaged data decodes as far as it goes.
  std::vector<uint32_t> Decode();

 private:
  struct TDestroyHandle {
    void operator()(void* Handle) const noexcept;
  };

  std::vector<uint8_t> FJpeg;
  std::unique_ptr<void, TDestroyHandle> FHandle;
  int32_t FWidth = 0, FHeight = 0;
};

}  // namespace kinora::swf
