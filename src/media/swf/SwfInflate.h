#pragma once
// zlib streams inside SWF files: the body of CWS movies, lossless bitmaps
// and JPEG alpha planes. The output never grows past the caller's maximum,
// whatever the stream or the file claims.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kinora::swf {

struct TSwfStreamOutput {
  std::vector<uint8_t> Bytes;
  bool Ended = false;         // the stream reached its proper end
  bool Damaged = false;       // the decoder refused the data
  bool LimitReached = false;  // stopped at the maximum with the stream going on
};

// SizeHint is what the file says the output will be; it only sizes the
// first buffer, and is not believed beyond what the input could make.
TSwfStreamOutput InflateStream(std::span<const uint8_t> In, size_t MaxOut, size_t SizeHint);

// Inflates into Out, stopping when it is full; returns the bytes written.
// Damaged or short data leaves the rest of Out as it was.
size_t InflateInto(std::span<const uint8_t> In, std::span<uint8_t> Out);

}  // namespace kinora::swf
