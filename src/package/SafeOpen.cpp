#include "SafeOpen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kinora {

namespace {

std::string ErrorText(const std::string& What, const std::string& FileName, int Error) {
  return What + " " + FileName + ": " + std::strerror(Error);
}

// Closes the descriptor when the open is given up half way.
struct TCloseOnFailure {
  int Handle;
  bool Keep = false;
  ~TCloseOnFailure() {
    if (!Keep) ::close(Handle);
  }
};

int AccessFlags(TOpenAccess Access) {
  switch (Access) {
    case TOpenAccess::ReadWrite: return O_RDWR;
    case TOpenAccess::Create: return O_RDWR | O_CREAT | O_TRUNC;
    case TOpenAccess::Read: break;
  }
  return O_RDONLY;
}

}  // namespace

int OpenRegularFile(const std::string& FileName, TOpenAccess Access) {
  // O_NONBLOCK: opening a FIFO without a writer returns at once instead of
  // waiting for one; O_NOCTTY: a terminal never becomes ours.
  const int Handle = ::open(FileName.c_str(), AccessFlags(Access) | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (Handle < 0)
    throw EFileError(ErrorText(Access == TOpenAccess::Create ? "cannot create" : "cannot open", FileName, errno));
  TCloseOnFailure Guard{Handle};
  struct stat St {};
  if (::fstat(Handle, &St) != 0) throw EFileError(ErrorText("cannot stat", FileName, errno));
  if (!S_ISREG(St.st_mode)) throw EFileError("cannot open " + FileName + ": not a regular file");
  const int Flags = ::fcntl(Handle, F_GETFL);
  if (Flags < 0 || ::fcntl(Handle, F_SETFL, Flags & ~O_NONBLOCK) != 0)
    throw EFileError(ErrorText("cannot open", FileName, errno));
  Guard.Keep = true;
  return Handle;
}

size_t ReadAt(int Handle, uint64_t Offset, void* Buffer, size_t Count, const std::string& FileName) {
  size_t Done = 0;
  while (Done < Count) {
    const ssize_t N =
        ::pread(Handle, static_cast<char*>(Buffer) + Done, Count - Done, static_cast<off_t>(Offset + Done));
    if (N < 0 && errno == EINTR) continue;
    if (N < 0) throw EFileError(ErrorText("cannot read", FileName, errno));
    if (N == 0) break;
    Done += static_cast<size_t>(N);
  }
  return Done;
}

namespace {

// At most MaxBytes of the file from its start; a file larger than that
// throws when Refuse, else it is cut there.
std::vector<uint8_t> ReadUpTo(const std::string& FileName, uint64_t MaxBytes, bool Refuse) {
  const int Handle = OpenRegularFile(FileName);
  TCloseOnFailure Guard{Handle};
  struct stat St {};
  if (::fstat(Handle, &St) != 0) throw EFileError(ErrorText("cannot stat", FileName, errno));
  const auto Size = static_cast<uint64_t>(St.st_size);
  if (Refuse && Size > MaxBytes)
    throw EFileError("cannot read " + FileName + ": larger than " + std::to_string(MaxBytes) + " bytes");
  std::vector<uint8_t> Bytes(static_cast<size_t>(std::min(Size, MaxBytes)));
  // A file that shrank meanwhile yields what is left; one that grew is cut
  // at the size it had.
  Bytes.resize(ReadAt(Handle, 0, Bytes.data(), Bytes.size(), FileName));
  return Bytes;
}

}  // namespace

std::vector<uint8_t> ReadRegularFile(const std::string& FileName, uint64_t MaxBytes) {
  return ReadUpTo(FileName, MaxBytes, true);
}

std::vector<uint8_t> ReadRegularFileHead(const std::string& FileName, uint64_t MaxBytes) {
  return ReadUpTo(FileName, MaxBytes, false);
}

bool IsSpecialFile(const std::string& FileName) {
  struct stat St {};
  return ::stat(FileName.c_str(), &St) == 0 && !S_ISREG(St.st_mode);
}

}  // namespace kinora
