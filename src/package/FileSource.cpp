/*
 * Serves bytes from a window of up to 64 KiB over the stream. FBufferStart is the file offset of
 * FBuffer[0] and FBufferPos is the read point within it, so Offset is their sum. FEnd is fixed at
 * construction, and the destructor seeks the stream to Offset.
 */
#include "FileSource.h"

#include <algorithm>
#include <cstring>

namespace kinora {

namespace {
constexpr size_t kBlockBytes = 64 * 1024;
}

TFileSource::TFileSource(TFileStream& Stream)
    : FStream(Stream), FEnd(std::max(Stream.Size(), Stream.Position())), FBufferStart(Stream.Position()) {}

TFileSource::~TFileSource() { FStream.Seek(Offset()); }

bool TFileSource::Fill() {
  FBufferStart += FBufferPos;
  FBufferPos = 0;
  FBuffer.resize(static_cast<size_t>(std::min<uint64_t>(kBlockBytes, FEnd - FBufferStart)));
  FStream.Seek(FBufferStart);
  FBuffer.resize(FStream.Read(FBuffer.data(), FBuffer.size()));
  return !FBuffer.empty();
}

size_t TFileSource::Read(uint8_t* Buffer, size_t Count) {
  size_t Done = 0;
  while (Done < Count) {
    if (FBufferPos == FBuffer.size() && !Fill()) break;
    size_t N = std::min(Count - Done, FBuffer.size() - FBufferPos);
    std::memcpy(Buffer + Done, FBuffer.data() + FBufferPos, N);
    FBufferPos += N;
    Done += N;
  }
  return Done;
}

void TFileSource::Skip(uint64_t Count) {
  Count = std::min(Count, Remaining());
  uint64_t InBuffer = FBuffer.size() - FBufferPos;
  if (Count <= InBuffer) {
    FBufferPos += static_cast<size_t>(Count);
    return;
  }
  // A skip past the window moves its start to the target and empties it, so the next Read refills
  // from that offset.
  FBufferStart += FBufferPos + Count;
  FBufferPos = 0;
  FBuffer.clear();
}

}  // namespace kinora
