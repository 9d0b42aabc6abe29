#pragma once
// The 8-byte file header and the movie body after it, decompressed: FWS is
// stored as is, CWS is zlib after the header, ZWS is raw LZMA1 after a
// 4-byte length and 5 bytes of coder properties. The header's file length
// is often wrong, so it is a hint only: a stream is decoded until it ends,
// its data run out or the body reaches the maximum.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kinora::swf {

constexpr size_t kSwfFileHeaderSize = 8;

class TSwfFileBody {
 public:
  uint8_t Version = 0;
  char Signature = 'F';         // F, C or Z
  uint32_t DeclaredLength = 0;  // the whole file as its header says
  // The data ended before the stream said so, was refused part way or was
  // stopped at the maximum: what follows the last whole tag is missing.
  bool CutShort = false;
  std::vector<std::string> Warnings;

  std::span<const uint8_t> Bytes() const { return FStorage.empty() ? FPlain : std::span<const uint8_t>(FStorage); }

  // Throws ESwfError when the bytes are no SWF file.
  static TSwfFileBody Open(std::span<const uint8_t> File, size_t MaxBodyBytes);

 private:
  std::span<const uint8_t> FPlain;
  std::vector<uint8_t> FStorage;
};

}  // namespace kinora::swf
