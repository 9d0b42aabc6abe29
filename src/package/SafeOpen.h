#pragma once
// Opening files a package names, which may be anything on the system: a
// FIFO would block open() for good and a device like /dev/zero never ends.
// Every reader of outside files goes through here: the open never blocks,
// only regular files (or links to them) are accepted, and no read goes past
// the size the file had when it was opened.

#include <cstdint>
#include <string>
#include <vector>

#include "FileStream.h"

namespace kinora {

// The most any outside file is read into memory whole: far above any picture
// a show can hold, far below what would exhaust the machine.
inline constexpr uint64_t kMaxWholeFileBytes = uint64_t(1) << 30;

enum class TOpenAccess { Read, ReadWrite, Create };

// Opens FileName with close-on-exec, without blocking, and clears the
// non-blocking flag again once the file is known to be regular. Returns the
// descriptor; throws EFileError (the descriptor closed) when the file cannot
// be opened or is not a regular file.
int OpenRegularFile(const std::string& FileName, TOpenAccess Access = TOpenAccess::Read);

// Reads up to Count bytes at Offset of Handle without moving any file
// position (safe on one descriptor from several threads); returns how many
// came, fewer only at the end of the file. Throws EFileError.
size_t ReadAt(int Handle, uint64_t Offset, void* Buffer, size_t Count, const std::string& FileName);

// The whole of a regular file, at most its size when opened. Throws
// EFileError when it cannot be opened, is no regular file or is larger than
// MaxBytes.
std::vector<uint8_t> ReadRegularFile(const std::string& FileName, uint64_t MaxBytes = kMaxWholeFileBytes);

// The first MaxBytes of a regular file at most (the whole of a shorter one),
// for readers with a limit of their own. Throws EFileError when it cannot be
// opened or is no regular file.
std::vector<uint8_t> ReadRegularFileHead(const std::string& FileName, uint64_t MaxBytes);

// True when FileName names something that exists but is no regular file
// (after following links): for names a library will open itself.
bool IsSpecialFile(const std::string& FileName);

}  // namespace kinora
