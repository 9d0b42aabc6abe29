#pragma once
// A TByteSource over an open package file, read in blocks from the stream's
// position; the stream's position follows what has been consumed.

#include <vector>

#include "FileStream.h"
#include "PackageFormat.h"

namespace kinora {

class TFileSource : public TByteSource {
 public:
  explicit TFileSource(TFileStream& Stream);
  ~TFileSource() override;  // leaves the stream after the last consumed byte
  size_t Read(uint8_t* Buffer, size_t Count) override;
  void Skip(uint64_t Count) override;
  uint64_t Remaining() const override { return FEnd - Offset(); }
  uint64_t Offset() const override { return FBufferStart + FBufferPos; }

 private:
  bool Fill();
  TFileStream& FStream;
  uint64_t FEnd;
  uint64_t FBufferStart;
  std::vector<uint8_t> FBuffer;
  size_t FBufferPos = 0;
};

}  // namespace kinora
