#pragma once
// Pictures from files: one registry from file extension (compared without
// case) to decoder. For a file the extension alone chooses the decoder;
// its content is never sniffed across formats, so a file never reaches a
// decoder its name does not ask for. Bytes without a name (pictures
// embedded in a package) go by their signature instead. Every decoder
// yields a TBitmap (32-bit XRGB).

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/Bitmap.h"

namespace kinora {

// A picture that cannot be read: a one-line reason, naming the format.
class EPictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Lets a decoder that can scale while decoding (JPEG) deliver a smaller
// picture when the caller will shrink it anyway: when FitToBox, the picture
// will be fitted into BoxWidth x BoxHeight keeping its aspect ratio, and a
// decoder may return any size at least as large as that fit, never smaller.
struct TDecodeHint {
  bool FitToBox = false;
  int32_t BoxWidth = 0;
  int32_t BoxHeight = 0;
};

// The size a picture is stored at. A decoder that delivered it smaller (see
// TDecodeHint) still reports the stored size: the caller's fit is computed
// from it, so a picture fits the same whether it was decoded scaled or not.
struct TPictureSize {
  int32_t Width = 0;
  int32_t Height = 0;
  bool operator==(const TPictureSize&) const = default;
};

// Decodes the file by its extension and returns its stored size. Throws
// EPictureError.
TPictureSize LoadPicture(const std::string& FileName, TBitmap& Out, const TDecodeHint& Hint = {});
// The same for bytes in memory, with the extension given ("jpg", ".PNG").
TPictureSize LoadPictureFromMemory(std::span<const uint8_t> Bytes, std::string_view Extension, TBitmap& Out,
                                   const TDecodeHint& Hint = {});
// The extension ("jpg", "png", ...) of the registered format whose signature
// Bytes start with; empty when none does (formats without a signature, such
// as Targa, are never recognised).
std::string_view SniffPictureExtension(std::span<const uint8_t> Bytes);
// Decodes bytes by their signature. Throws EPictureError, also when no
// signature matches.
TPictureSize LoadPictureBySignature(std::span<const uint8_t> Bytes, TBitmap& Out, const TDecodeHint& Hint = {});
// True when Extension (with or without its dot, any case) has a decoder.
bool IsRegisteredExtension(std::string_view Extension);
// The registered extensions, lower case, without dots.
std::vector<std::string> RegisteredExtensions();

}  // namespace kinora
