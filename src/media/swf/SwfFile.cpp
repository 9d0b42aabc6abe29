/*
 * Opens an SWF file and yields its uncompressed body after the fixed header. Signature F is stored
 * as is, C is zlib and Z is LZMA. Each body is capped at MaxBodyBytes. A damaged, truncated or
 * oversized stream keeps what was decoded and sets CutShort with a warning. A bad signature, a
 * short header or LZMA data that yields nothing throws ESwfError.
 */
#include "SwfFile.h"

#include <lzma.h>

#include <algorithm>
#include <cstdlib>

#include "SwfInflate.h"
#include "SwfParser.h"

namespace kinora::swf {
namespace {

// After the SWF header an LZMA body holds a 4-byte compressed length, then the 5 property bytes,
// then the data.
constexpr size_t kLzmaLengthSize = 4;
constexpr size_t kLzmaPropertiesSize = 5;
constexpr size_t kMinLzmaBuffer = 64 * 1024;

// Little-endian; the caller must make sure that At + 3 is inside B.
uint32_t ReadU32(std::span<const uint8_t> B, size_t At) {
  return uint32_t(B[At]) | uint32_t(B[At + 1]) << 8 | uint32_t(B[At + 2]) << 16 | uint32_t(B[At + 3]) << 24;
}

class TLzmaDecoder {
 public:
  // lzma_end releases whatever lzma_raw_decoder allocated.
  ~TLzmaDecoder() { lzma_end(&FStream); }

  // The dictionary the properties ask for may be up to 4 GB; no match can
  // reach further back than the output, so the output's maximum is enough.
  bool Start(std::span<const uint8_t> Properties, size_t MaxOut) {
    lzma_filter Filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    if (lzma_properties_decode(&Filters[0], nullptr, Properties.data(), Properties.size()) != LZMA_OK) return false;
    auto* Options = static_cast<lzma_options_lzma*>(Filters[0].options);
    const uint64_t Enough = std::max<uint64_t>(LZMA_DICT_SIZE_MIN, MaxOut);
    // Properties asking for 4 GB with MaxOut at 1 MB give a 1 MB dictionary, never below
    // LZMA_DICT_SIZE_MIN.
    Options->dict_size = static_cast<uint32_t>(std::min<uint64_t>({Options->dict_size, Enough, UINT32_MAX}));
    const bool Ok = lzma_raw_decoder(&FStream, Filters) == LZMA_OK;
    // lzma_properties_decode allocated the options with the default allocator; they are freed once
    // the decoder is set up.
    std::free(Options);
    return Ok;
  }

  lzma_stream& Stream() { return FStream; }

 private:
  lzma_stream FStream = LZMA_STREAM_INIT;
};

TSwfStreamOutput DecodeLzma(std::span<const uint8_t> Properties, std::span<const uint8_t> In, size_t MaxOut,
                            size_t SizeHint) {
  TSwfStreamOutput Result;
  TLzmaDecoder Decoder;
  if (!Decoder.Start(Properties, MaxOut)) {
    Result.Damaged = true;
    return Result;
  }
  lzma_stream& Z = Decoder.Stream();
  std::vector<uint8_t>& Out = Result.Bytes;
  // The first buffer is the hint capped at 64 times the input, at least 64 KiB and at most MaxOut:
  // 1000 input bytes with a 1 MB hint start at 65536 bytes.
  Out.resize(std::min(MaxOut, std::max(kMinLzmaBuffer, std::min(SizeHint, In.size() * 64))));
  Z.next_in = In.data();
  Z.avail_in = In.size();
  size_t Used = 0;
  for (;;) {
    // A full buffer doubles up to MaxOut; a full buffer already at MaxOut is reported as the limit
    // being reached.
    if (Used == Out.size()) {
      if (Out.size() >= MaxOut) {
        Result.LimitReached = true;
        break;
      }
      Out.resize(std::min(MaxOut, Out.size() * 2));
    }
    Z.next_out = Out.data() + Used;
    Z.avail_out = Out.size() - Used;
    // LZMA_FINISH because all of the input is given at once.
    const lzma_ret Code = lzma_code(&Z, LZMA_FINISH);
    Used = Out.size() - Z.avail_out;
    if (Code == LZMA_STREAM_END) {
      Result.Ended = true;
      break;
    }
    // Without an end marker the data simply stops; what was decoded stands.
    if (Code == LZMA_BUF_ERROR) break;
    if (Code != LZMA_OK) {
      Result.Damaged = true;
      break;
    }
  }
  // Trims the buffer to the bytes actually decoded.
  Out.resize(Used);
  return Result;
}

// Only one warning is given, in this order: damage first, then the size limit, then a missing end,
// which LZMA is allowed to omit.
void NoteStream(const TSwfStreamOutput& Stream, bool EndMarkerOptional, TSwfFileBody& Body) {
  if (Stream.Damaged) {
    Body.CutShort = true;
    Body.Warnings.push_back("the compressed movie is damaged after " + std::to_string(Stream.Bytes.size()) + " bytes");
  } else if (Stream.LimitReached) {
    Body.CutShort = true;
    Body.Warnings.push_back("the movie is larger than the limit of " + std::to_string(Stream.Bytes.size()) + " bytes");
  } else if (!Stream.Ended && !EndMarkerOptional) {
    Body.CutShort = true;
    Body.Warnings.push_back("the compressed movie is cut short");
  }
}

}  // namespace

TSwfFileBody TSwfFileBody::Open(std::span<const uint8_t> File, size_t MaxBodyBytes) {
  if (File.size() < kSwfFileHeaderSize) throw ESwfError("the file is too short for an SWF header");
  const char Signature = static_cast<char>(File[0]);
  if ((Signature != 'F' && Signature != 'C' && Signature != 'Z') || File[1] != 'W' || File[2] != 'S')
    throw ESwfError("not an SWF file");
  TSwfFileBody Body;
  Body.Signature = Signature;
  Body.Version = File[3];
  Body.DeclaredLength = ReadU32(File, 4);
  // The declared length counts the header too, so the hint is the body size it implies, or 0 when
  // the length is no larger than the header.
  const size_t Hint = Body.DeclaredLength > kSwfFileHeaderSize ? Body.DeclaredLength - kSwfFileHeaderSize : 0;
  const std::span<const uint8_t> Rest = File.subspan(kSwfFileHeaderSize);
  if (Signature == 'F') {
    Body.FPlain = Rest.first(std::min(Rest.size(), MaxBodyBytes));
    if (Body.FPlain.size() < Rest.size()) {
      Body.CutShort = true;
      Body.Warnings.push_back("the movie is larger than the limit of " + std::to_string(MaxBodyBytes) + " bytes");
    }
  } else if (Signature == 'C') {
    TSwfStreamOutput Stream = InflateStream(Rest, MaxBodyBytes, Hint);
    NoteStream(Stream, false, Body);
    Body.FStorage = std::move(Stream.Bytes);
  } else {
    if (Rest.size() < kLzmaLengthSize + kLzmaPropertiesSize) throw ESwfError("the LZMA header is cut short");
    const auto Properties = Rest.subspan(kLzmaLengthSize, kLzmaPropertiesSize);
    const auto Data = Rest.subspan(kLzmaLengthSize + kLzmaPropertiesSize);
    TSwfStreamOutput Stream = DecodeLzma(Properties, Data, MaxBodyBytes, Hint);
    // The movie is refused only when the LZMA stream is damaged before giving a single byte;
    // partial output stands with a warning.
    if (Stream.Damaged && Stream.Bytes.empty()) throw ESwfError("the LZMA data cannot be decoded");
    NoteStream(Stream, true, Body);
    Body.FStorage = std::move(Stream.Bytes);
  }
  return Body;
}

}  // namespace kinora::swf
