/*
 * Decodes zlib streams. TInflater owns one z_stream and its read position in the input, so
 * repeated Step calls carry on where the last one stopped. InflateStream grows its own buffer,
 * doubling it up to MaxOut, and reports how decoding ended through the Ended, Damaged and
 * LimitReached flags. InflateInto fills a buffer the caller already sized and returns only the
 * count of bytes written.
 */
#include "SwfInflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace kinora::swf {
namespace {

// deflate cannot do better than about 1032:1.
constexpr size_t kMaxDeflateRatio = 1032;
// The smallest first buffer and the smallest size after growing, so tiny inputs or hints do not
// cause many small reallocations.
constexpr size_t kMinBuffer = 64 * 1024;

// zlib counts in unsigned int; spans of more than 4 GB are fed in pieces.
uInt Chunk(size_t Count) { return static_cast<uInt>(std::min<size_t>(Count, UINT_MAX)); }

class TInflater {
 public:
  // inflateEnd is only called when init succeeded, and no caller may Step an inflater whose Ok is
  // false.
  explicit TInflater(std::span<const uint8_t> In) : FIn(In) { FOk = inflateInit(&FStream) == Z_OK; }
  ~TInflater() {
    if (FOk) inflateEnd(&FStream);
  }
  TInflater(const TInflater&) = delete;
  TInflater& operator=(const TInflater&) = delete;

  bool Ok() const { return FOk; }

  // One call of inflate into Out; returns zlib's code and the bytes written.
  int Step(uint8_t* Out, size_t Room, size_t& Written) {
    const size_t InLeft = FIn.size() - FUsed;
    // zlib is re-pointed at the unread input on each call, and FUsed moves by what it consumed, so
    // input beyond UINT_MAX is fed over later calls.
    FStream.next_in = const_cast<Bytef*>(FIn.data() + FUsed);
    FStream.avail_in = Chunk(InLeft);
    FStream.next_out = Out;
    FStream.avail_out = Chunk(Room);
    const uInt InBefore = FStream.avail_in;
    const uInt OutBefore = FStream.avail_out;
    const int Code = inflate(&FStream, Z_NO_FLUSH);
    FUsed += InBefore - FStream.avail_in;
    Written = OutBefore - FStream.avail_out;
    return Code;
  }

 private:
  std::span<const uint8_t> FIn;
  size_t FUsed = 0;
  z_stream FStream{};
  bool FOk = false;
};

size_t FirstBufferSize(size_t InSize, size_t MaxOut, size_t SizeHint) {
  // For example, a 100-byte input with a hint of 1,000,000 gives min(1,000,000, 103,200) =
  // 103,200, above the 65,536 floor, then capped by MaxOut; the guard keeps the multiplication
  // from overflowing.
  const size_t Possible = InSize > SIZE_MAX / kMaxDeflateRatio ? SIZE_MAX : InSize * kMaxDeflateRatio;
  return std::min({MaxOut, std::max(kMinBuffer, std::min(SizeHint, Possible))});
}

}  // namespace

TSwfStreamOutput InflateStream(std::span<const uint8_t> In, size_t MaxOut, size_t SizeHint) {
  TSwfStreamOutput Result;
  TInflater Inflater(In);
  if (!Inflater.Ok()) {
    Result.Damaged = true;
    return Result;
  }
  std::vector<uint8_t>& Out = Result.Bytes;
  Out.resize(FirstBufferSize(In.size(), MaxOut, SizeHint));
  size_t Used = 0;
  for (;;) {
    if (Used == Out.size()) {
      // A full buffer at MaxOut without Z_STREAM_END means output was still to come, so decoding
      // stops here.
      if (Out.size() >= MaxOut) {
        Result.LimitReached = true;
        break;
      }
      Out.resize(std::min(MaxOut, std::max(kMinBuffer, Out.size() * 2)));
    }
    size_t Written = 0;
    const int Code = Inflater.Step(Out.data() + Used, Out.size() - Used, Written);
    Used += Written;
    if (Code == Z_STREAM_END) {
      Result.Ended = true;
      break;
    }
    // No progress with room left: the input ran out before the stream ended.
    if (Code == Z_BUF_ERROR) break;
    // Z_DATA_ERROR and similar codes keep the bytes already written and only mark the result.
    if (Code != Z_OK) {
      Result.Damaged = true;
      break;
    }
  }
  // The buffer was sized ahead of the output; trimming leaves exactly the decoded bytes.
  Out.resize(Used);
  return Result;
}

size_t InflateInto(std::span<const uint8_t> In, std::span<uint8_t> Out) {
  TInflater Inflater(In);
  if (!Inflater.Ok()) return 0;
  size_t Used = 0;
  while (Used < Out.size()) {
    size_t Written = 0;
    const int Code = Inflater.Step(Out.data() + Used, Out.size() - Used, Written);
    Used += Written;
    // Stream end, a data error or running out of input all stop the loop; whatever was written
    // before stays counted.
    if (Code != Z_OK) break;
  }
  return Used;
}

}  // namespace kinora::swf
