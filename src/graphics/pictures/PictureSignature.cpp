// Which format a picture's bytes are in, by the signature they start with.
// Used for data that come without a name: pictures embedded in a package.
// Only formats with a signature are recognised; a row's signature is the
// one its decoder checks itself, so a match never reaches a decoder that
// will not at least read the header.

#include <array>
#include <cstring>

#include "Picture.h"

namespace kinora {

namespace {

bool StartsWith(std::span<const uint8_t> Bytes, size_t Offset, std::string_view Signature) {
  return Bytes.size() >= Offset + Signature.size() &&
         std::memcmp(Bytes.data() + Offset, Signature.data(), Signature.size()) == 0;
}

uint16_t U16LE(std::span<const uint8_t> Bytes, size_t Offset) {
  return static_cast<uint16_t>(Bytes[Offset] | Bytes[Offset + 1] << 8);
}

// A Windows icon directory: reserved 0, type 1, at least one entry.
bool IsIcon(std::span<const uint8_t> Bytes) {
  return Bytes.size() >= 6 && U16LE(Bytes, 0) == 0 && U16LE(Bytes, 2) == 1 && U16LE(Bytes, 4) > 0;
}

// PCX: manufacturer 10, a known version, RLE encoding, a known pixel depth.
bool IsPcx(std::span<const uint8_t> Bytes) {
  if (Bytes.size() < 128 || Bytes[0] != 0x0A || Bytes[2] != 1) return false;
  const uint8_t Version = Bytes[1], Bits = Bytes[3];
  return (Version == 0 || (Version >= 2 && Version <= 5)) && (Bits == 1 || Bits == 2 || Bits == 4 || Bits == 8);
}

// Portable anymap: P1 to P6 followed by white space.
bool IsPnm(std::span<const uint8_t> Bytes) {
  if (Bytes.size() < 3 || Bytes[0] != 'P' || Bytes[1] < '1' || Bytes[1] > '6') return false;
  const uint8_t Space = Bytes[2];
  return Space == ' ' || Space == '\t' || Space == '\r' || Space == '\n';
}

struct TSignature {
  size_t Offset;
  std::string_view Bytes;
  std::string_view Extension;
};

using namespace std::string_view_literals;

// clang-format off
constexpr std::array kSignatures = {
    TSignature{0, "\xFF\xD8"sv, "jpg"},
    TSignature{0, "\x89PNG\r\n\x1A\n"sv, "png"},
    TSignature{0, "GIF87a"sv, "gif"},
    TSignature{0, "GIF89a"sv, "gif"},
    TSignature{0, "II*\0"sv, "tif"},
    TSignature{0, "MM\0*"sv, "tif"},
    TSignature{0, "BM"sv, "bmp"},
    TSignature{0, "8BPS"sv, "psd"},
    TSignature{0, "\xC5\xD0\xD3\xC6"sv, "eps"},      // DOS-binary EPS (its TIFF preview)
    TSignature{0, "\xD7\xCD\xC6\x9A"sv, "wmf"},      // placeable metafile
    TSignature{40, " EMF"sv, "emf"},
    TSignature{0, "\x01\xDA"sv, "sgi"},
    TSignature{0, "\x19\x91"sv, "cel"},              // Animator
    TSignature{4, "\x00\x95"sv, "cel"},              // Animator Pro
    TSignature{2048, "PCD_IPI"sv, "pcd"},
    TSignature{0, "Paint Shop Pro Image File\n\x1A"sv, "psp"},
};
// clang-format on

}  // namespace

std::string_view SniffPictureExtension(std::span<const uint8_t> Bytes) {
  for (const TSignature& Signature : kSignatures)
    if (StartsWith(Bytes, Signature.Offset, Signature.Bytes)) return Signature.Extension;
  // Weaker signatures last, so a stronger one always wins.
  if (IsPnm(Bytes)) return "ppm";
  if (IsPcx(Bytes)) return "pcx";
  if (IsIcon(Bytes)) return "ico";
  return {};
}

TPictureSize LoadPictureBySignature(std::span<const uint8_t> Bytes, TBitmap& Out, const TDecodeHint& Hint) {
  const std::string_view Extension = SniffPictureExtension(Bytes);
  if (Extension.empty()) throw EPictureError("the picture's format is not recognised by its first bytes");
  return LoadPictureFromMemory(Bytes, Extension, Out, Hint);
}

}  // namespace kinora
