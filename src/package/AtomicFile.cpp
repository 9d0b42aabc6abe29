/*
 * Writes a file under a unique hidden name in the destination's folder and renames it over the
 * destination on Commit, so the destination changes in a single rename. Write and CopyFrom append
 * through the one descriptor and keep FSize up to date. Commit comes last and leaves FHandle at
 * -1. An object dropped while FHandle is still open closes and deletes its temporary file.
 */
#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include <algorithm>
#include <vector>

#include "FileStream.h"

namespace kinora {

namespace {
[[noreturn]] void Fail(const std::string& What, const std::string& Name) {
  throw EFileError(What + " " + Name + ": " + std::strerror(errno));
}
}  // namespace

TAtomicFile::TAtomicFile(std::string Destination) : FDestination(std::move(Destination)) {
  // For "out/pkg.dat" the temporary name is "out/.pkg.dat.XXXXXX"; for "pkg.dat" it is
  // ".pkg.dat.XXXXXX" in the working folder.
  size_t Slash = FDestination.find_last_of('/');
  std::string Folder = Slash == std::string::npos ? "." : FDestination.substr(0, Slash + 1);
  std::string Base = Slash == std::string::npos ? FDestination : FDestination.substr(Slash + 1);
  FTempName = (Slash == std::string::npos ? "" : Folder) + "." + Base + ".XXXXXX";
  // mkstemp replaces the X's in place, so it needs a writable, NUL-terminated copy; the chosen
  // name is read back from that copy.
  std::vector<char> Name(FTempName.begin(), FTempName.end());
  Name.push_back('\0');
  FHandle = ::mkstemp(Name.data());
  if (FHandle < 0) Fail("cannot create a file beside", FDestination);
  FTempName = Name.data();
}

TAtomicFile::~TAtomicFile() {
  if (FHandle >= 0) {
    ::close(FHandle);
    ::unlink(FTempName.c_str());
  }
}

void TAtomicFile::Write(const void* Buffer, size_t Count) {
  const char* P = static_cast<const char*>(Buffer);
  while (Count > 0) {
    ssize_t N = ::write(FHandle, P, Count);
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) Fail("cannot write", FTempName);
    P += N;
    Count -= static_cast<size_t>(N);
    FSize += static_cast<uint64_t>(N);
  }
}

void TAtomicFile::CopyFrom(int SourceHandle, uint64_t Position, uint64_t Count) {
  std::vector<char> Buffer(static_cast<size_t>(std::min<uint64_t>(Count, 1 << 20)));
  while (Count > 0) {
    size_t Want = static_cast<size_t>(std::min<uint64_t>(Count, Buffer.size()));
    ssize_t N = ::pread(SourceHandle, Buffer.data(), Want, static_cast<off_t>(Position));
    if (N < 0 && errno == EINTR) continue;
    if (N < 0) Fail("cannot read while writing", FDestination);
    // An early end sets errno to EIO so that the message Fail builds names an error.
    if (N == 0) {
      errno = EIO;
      Fail("source ended early while writing", FDestination);
    }
    Write(Buffer.data(), static_cast<size_t>(N));
    Position += static_cast<uint64_t>(N);
    Count -= static_cast<uint64_t>(N);
  }
}

void TAtomicFile::Commit(mode_t Mode) {
  if (::fchmod(FHandle, Mode) != 0) Fail("cannot set the mode of", FTempName);
  if (::fsync(FHandle) != 0) Fail("cannot flush", FTempName);
  if (::close(FHandle) != 0) {
    // The handle is marked closed first, so the destructor neither closes it again nor unlinks a
    // second time.
    FHandle = -1;
    ::unlink(FTempName.c_str());
    Fail("cannot close", FTempName);
  }
  FHandle = -1;
  if (::rename(FTempName.c_str(), FDestination.c_str()) != 0) {
    // unlink may change errno, so the rename's error is restored for the message.
    int Saved = errno;
    ::unlink(FTempName.c_str());
    errno = Saved;
    Fail("cannot replace", FDestination);
  }
}

mode_t FileModeOr(const std::string& FileName, mode_t Fallback) {
  struct stat St {};
  if (::stat(FileName.c_str(), &St) != 0) return Fallback;
  // Any stat failure gives Fallback. The mask keeps the permission, setuid, setgid and sticky bits
  // and drops the file type.
  return St.st_mode & 07777;
}

}  // namespace kinora
