#include "FileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace kinora {

namespace {
std::string ErrorText(const std::string& What, const std::string& FileName) {
  return What + " " + FileName + ": " + std::strerror(errno);
}
}  // namespace

TFileStream::TFileStream(const std::string& FileName, TMode Mode) : FFileName(FileName), FMode(Mode) {
  int Flags = O_CLOEXEC;
  switch (Mode) {
    case fmOpenRead: Flags |= O_RDONLY; break;
    case fmOpenReadWrite: Flags |= O_RDWR; break;
    case fmCreate: Flags |= O_RDWR | O_CREAT | O_TRUNC; break;
  }
  FHandle = ::open(FileName.c_str(), Flags, 0644);
  if (FHandle < 0) throw EFileError(ErrorText(Mode == fmCreate ? "cannot create" : "cannot open", FileName));
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

size_t TFileStream::Read(void* Buffer, size_t Count) {
  size_t Done = 0;
  while (Done < Count) {
    ssize_t N = ::pread(FHandle, static_cast<char*>(Buffer) + Done, Count - Done, static_cast<off_t>(FPosition));
    if (N < 0 && errno == EINTR) continue;
    if (N < 0) throw EFileError(ErrorText("cannot read", FFileName));
    if (N == 0) break;
    Done += static_cast<size_t>(N);
    FPosition += static_cast<uint64_t>(N);
  }
  return Done;
}

void TFileStream::ReadBuffer(void* Buffer, size_t Count) {
  if (Read(Buffer, Count) != Count) throw EFileError("stream read error in " + FFileName);
}

void TFileStream::WriteBuffer(const void* Buffer, size_t Count) {
  size_t Done = 0;
  while (Done < Count) {
    ssize_t N = ::pwrite(FHandle, static_cast<const char*>(Buffer) + Done, Count - Done, static_cast<off_t>(FPosition));
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) throw EFileError(ErrorText("cannot write", FFileName));
    Done += static_cast<size_t>(N);
    FPosition += static_cast<uint64_t>(N);
  }
}

void TFileStream::Seek(uint64_t Position) { FPosition = Position; }

uint64_t TFileStream::Size() const {
  struct stat St {};
  if (::fstat(FHandle, &St) != 0) throw EFileError(ErrorText("cannot stat", FFileName));
  return static_cast<uint64_t>(St.st_size);
}

}  // namespace kinora
