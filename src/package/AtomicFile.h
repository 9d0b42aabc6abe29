#pragma once
// A file that appears under its name all at once or not at all: it is written
// under a temporary name in the destination's folder and renamed over the
// destination by Commit. Dropped without Commit, the temporary file goes away.

#include <sys/types.h>
#include <cstdint>
#include <string>

namespace kinora {

class TAtomicFile {
 public:
  explicit TAtomicFile(std::string Destination);
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;
  ~TAtomicFile();

  void Write(const void* Buffer, size_t Count);
  // Appends Count bytes from offset Position of the open file SourceHandle.
  void CopyFrom(int SourceHandle, uint64_t Position, uint64_t Count);
  uint64_t Size() const { return FSize; }
  // Flushes, gives the file Mode and renames it over the destination.
  void Commit(mode_t Mode);

 private:
  std::string FDestination;
  std::string FTempName;
  int FHandle = -1;
  uint64_t FSize = 0;
};

// The permission bits of an existing file, or Fallback when it does not exist.
mode_t FileModeOr(const std::string& FileName, mode_t Fallback);

}  // namespace kinora
