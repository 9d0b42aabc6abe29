/*
 * Wraps a descriptor that OpenRegularFile opens with the access the mode asks for. The position
 * lives only in FPosition: Read, ReadBuffer and WriteBuffer go through offset-taking calls and
 * advance it by what was done, and Seek just sets it.
 */
#include "FileStream.h"

#include "SafeOpen.h"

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

namespace {
TOpenAccess AccessOf(TFileStream::TMode Mode) {
  switch (Mode) {
    case TFileStream::fmOpenReadWrite: return TOpenAccess::ReadWrite;
    case TFileStream::fmCreate: return TOpenAccess::Create;
    case TFileStream::fmOpenRead: break;
  }
  // Any value outside the listed modes opens for reading only.
  return TOpenAccess::Read;
}
}  // namespace

TFileStream::TFileStream(const std::string& FileName, TMode Mode)
    : FFileName(FileName), FMode(Mode), FHandle(OpenRegularFile(FileName, AccessOf(Mode))) {}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

size_t TFileStream::Read(void* Buffer, size_t Count) {
  const size_t Done = ReadAt(FPosition, Buffer, Count);
  FPosition += Done;
  return Done;
}

size_t TFileStream::ReadAt(uint64_t Offset, void* Buffer, size_t Count) const {
  return kinora::ReadAt(FHandle, Offset, Buffer, Count, FFileName);
}

void TFileStream::ReadBuffer(void* Buffer, size_t Count) {
  // A short read throws, but by then the position has already moved past the bytes that did
  // arrive.
  if (Read(Buffer, Count) != Count) throw EFileError("stream read error in " + FFileName);
}

void TFileStream::WriteBuffer(const void* Buffer, size_t Count) {
  size_t Done = 0;
  while (Done < Count) {
    ssize_t N = ::pwrite(FHandle, static_cast<const char*>(Buffer) + Done, Count - Done, static_cast<off_t>(FPosition));
    // Interrupted writes are retried; a zero-byte write throws, since the loop could not progress.
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) throw EFileError(ErrorText("cannot write", FFileName));
    Done += static_cast<size_t>(N);
    FPosition += static_cast<uint64_t>(N);
  }
}

void TFileStream::Seek(uint64_t Position) { FPosition = Position; }

uint64_t TFileStream::Size() const {
  struct stat St {};
  // The size is asked of the descriptor on each call, so it counts bytes written since opening.
  if (::fstat(FHandle, &St) != 0) throw EFileError(ErrorText("cannot stat", FFileName));
  return static_cast<uint64_t>(St.st_size);
}

}  // namespace kinora
