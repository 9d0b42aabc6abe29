#pragma once
#include <sys/types.h>

#include <optional>
#include <string>

namespace kinora {

// The system temporary folder: $TMPDIR when set and non-empty, else /tmp,
// with exactly one trailing '/' removed if present.
std::string GetTempFolder();

// The file inside a private temporary folder that names its owner: the
// process id and the process's start time, "<pid> <start>\n".
inline constexpr const char* kTempFolderOwnerFile = "owner";

// When the process Pid started, in clock ticks after boot (field 22 of
// /proc/<pid>/stat); nothing when no such process exists. Together with the
// pid it names one process even after the pid is reused.
std::optional<unsigned long long> ProcessStartTime(pid_t Pid);

// A fresh folder of our own (mode 0700, named kinora-XXXXXX) inside
// GetTempFolder(), holding the owner file. It is removed with its contents
// by Remove() or at destruction. Throws std::system_error when it cannot be
// made.
class TPrivateTempFolder {
 public:
  TPrivateTempFolder();
  ~TPrivateTempFolder();
  TPrivateTempFolder(const TPrivateTempFolder&) = delete;
  TPrivateTempFolder& operator=(const TPrivateTempFolder&) = delete;

  const std::string& Path() const { return FPath; }
  // Removes the folder and everything in it; later calls do nothing.
  void Remove() noexcept;

 private:
  std::string FPath;
};

// Removes the kinora-* folders in GetTempFolder() left by a player that was
// killed: folders of this user whose owner file names a process that no
// longer runs. Folders of other users, of live processes, without a readable
// owner file (one being made, say) and symbolic links are left alone;
// symbolic links inside a removed folder are removed, not followed. Returns
// how many folders were removed.
int RemoveStaleTempFolders() noexcept;

}  // namespace kinora
