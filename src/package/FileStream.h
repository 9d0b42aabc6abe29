#pragma once
// A file handle with the few operations the package object needs. Only
// regular files open, without ever blocking (see SafeOpen.h). Opening
// and reading errors surface as EFileError, the stand-in for the platform's
// file exceptions; callers that promise a boolean catch it.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace kinora {

class EFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TFileStream {
 public:
  enum TMode { fmOpenRead, fmOpenReadWrite, fmCreate };

  TFileStream(const std::string& FileName, TMode Mode);
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;
  ~TFileStream();

  // Reads up to Count bytes at the current position; returns how many came.
  size_t Read(void* Buffer, size_t Count);
  // Reads up to Count bytes at Offset, leaving the position alone; the
  // descriptor has no shared position either, so threads may read at once.
  size_t ReadAt(uint64_t Offset, void* Buffer, size_t Count) const;
  // Reads exactly Count bytes or throws.
  void ReadBuffer(void* Buffer, size_t Count);
  void WriteBuffer(const void* Buffer, size_t Count);
  void Seek(uint64_t Position);
  uint64_t Position() const { return FPosition; }
  uint64_t Size() const;
  int Handle() const { return FHandle; }
  const std::string& FileName() const { return FFileName; }
  bool Writable() const { return FMode != fmOpenRead; }

 private:
  std::string FFileName;
  TMode FMode;
  int FHandle = -1;
  uint64_t FPosition = 0;
};

}  // namespace kinora
