#pragma once
// The settings block of a media package, decoded from and encoded to bytes.
//
// Integers are stored as their bitwise complement (little-endian); a byte
// value is an integer of which the low 8 bits are held. A string is a plain
// 32-bit length L and L complemented text bytes; a zero text byte ends the
// text but the remaining bytes are still consumed. Newer versions add fields:
// 0x10001 a byte value after the last reserved integer and FileType in every
// item record, 0x10005 a further string. This layer knows nothing of files:
// the package object feeds it a TByteSource and turns its result into a
// boolean. Which fields the block holds, and in what order, is the settings
// table (SettingsTable.h).

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ItemList.h"
#include "PackageSettings.h"

namespace kinora {

// A forward-only source of bytes with a known number of bytes left, so that
// counts and lengths can be checked before anything is allocated for them.
class TByteSource {
 public:
  virtual ~TByteSource() = default;
  // Reads up to Count bytes; returns how many were read.
  virtual size_t Read(uint8_t* Buffer, size_t Count) = 0;
  virtual void Skip(uint64_t Count) = 0;
  virtual uint64_t Remaining() const = 0;
  // Absolute offset of the next byte, for error messages.
  virtual uint64_t Offset() const = 0;
};

class TSpanSource : public TByteSource {
 public:
  explicit TSpanSource(std::span<const uint8_t> Bytes, uint64_t BaseOffset = 0) : FBytes(Bytes), FBase(BaseOffset) {}
  size_t Read(uint8_t* Buffer, size_t Count) override;
  void Skip(uint64_t Count) override;
  uint64_t Remaining() const override { return FBytes.size() - FPos; }
  uint64_t Offset() const override { return FBase + FPos; }

 private:
  std::span<const uint8_t> FBytes;
  uint64_t FBase;
  size_t FPos = 0;
};

enum class TDecodeStatus {
  Ok,
  BadMagic,       // the block does not start with the signature; nothing was read
  CutShort,       // the bytes end before a field the block promises
  BadStyleCount,  // style count below 0 or above 256
  BadItemCount,   // item count below 0 or larger than the bytes left could hold
  BadString,      // string length larger than the bytes left
};

struct TDecodeResult {
  TDecodeStatus Status = TDecodeStatus::Ok;
  uint64_t Offset = 0;  // where the problem was found
  bool Ok() const { return Status == TDecodeStatus::Ok; }
  std::string Message() const;
};

struct TDecodedPackage {
  TPackageSettings Settings;
  std::vector<TItemRecord> ShowList;
  std::vector<TItemRecord> MusicList;
};

// Decides whether a record read from the block is kept (the package object
// drops outside files that do not exist).
using TKeepRecord = std::function<bool(const TItemRecord&)>;

// Decodes one settings block into Out. Fields that the block's version does
// not store keep the values Out holds on entry.
TDecodeResult DecodeSettingsBlock(TByteSource& Source, TDecodedPackage& Out, const TKeepRecord& KeepRecord);

// Encodes the settings and both lists as a version 0x10005 block (the caller
// sets Magic and Version in the object first).
std::vector<uint8_t> EncodeSettingsBlock(const TPackageSettings& Settings, const TItemList& ShowList,
                                         const TItemList& MusicList);

// The last bytes of a file that carries an appended package: the offset of
// its settings block, then the signature, both stored plain.
constexpr size_t kTrailerBytes = 8;
using TTrailer = std::array<uint8_t, kTrailerBytes>;

TTrailer EncodeTrailer(uint32_t SettingsOffset);
// The offset of the settings block, or nothing when the bytes do not end
// with the signature.
std::optional<uint32_t> DecodeTrailer(const TTrailer& Bytes);

// The extension of a file name with its leading dot, or empty.
std::string ExtensionOf(const std::string& FileName);

}  // namespace kinora
