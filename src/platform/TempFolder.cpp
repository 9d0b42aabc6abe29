#include "TempFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

namespace kinora {

namespace {

constexpr const char* kPrefix = "kinora-";

struct TOwner {
  pid_t Pid = 0;
  unsigned long long StartTime = 0;
};

// Reads at most a small file through an open descriptor.
std::string ReadSmall(int Fd) {
  char Buffer[256];
  std::string Text;
  for (;;) {
    const ssize_t N = ::read(Fd, Buffer, sizeof Buffer);
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) break;
    Text.append(Buffer, static_cast<size_t>(N));
    if (Text.size() > 4096) break;
  }
  return Text;
}

// The owner file of the folder open as FolderFd; nothing when it is missing,
// not a regular file or not in the expected form.
std::optional<TOwner> ReadOwner(int FolderFd) {
  const int Fd = ::openat(FolderFd, kTempFolderOwnerFile, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (Fd < 0) return std::nullopt;
  struct stat St {};
  std::string Text;
  if (::fstat(Fd, &St) == 0 && S_ISREG(St.st_mode)) Text = ReadSmall(Fd);
  ::close(Fd);
  std::istringstream In(Text);
  long long Pid = 0;
  TOwner Owner;
  if (!(In >> Pid >> Owner.StartTime) || Pid <= 0) return std::nullopt;
  Owner.Pid = static_cast<pid_t>(Pid);
  return Owner;
}

bool OwnerIsRunning(const TOwner& Owner) {
  const std::optional<unsigned long long> Start = ProcessStartTime(Owner.Pid);
  return Start.has_value() && *Start == Owner.StartTime;
}

void WriteOwner(const std::string& Folder) {
  const std::optional<unsigned long long> Start = ProcessStartTime(::getpid());
  const std::string Text = std::to_string(::getpid()) + " " + std::to_string(Start.value_or(0)) + "\n";
  const std::string Path = Folder + "/" + kTempFolderOwnerFile;
  const int Fd = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  bool Written = Fd >= 0 && ::write(Fd, Text.data(), Text.size()) == static_cast<ssize_t>(Text.size());
  if (Fd >= 0) Written = ::close(Fd) == 0 && Written;
  if (!Written) {
    const int Error = errno;
    std::error_code Ignored;
    std::filesystem::remove_all(Folder, Ignored);
    throw std::system_error(Error, std::generic_category(), "cannot write " + Path);
  }
}

// The folder Name in the folder open as ParentFd when it is a stale one of
// ours: a real folder (not a link) of this user whose owner has ended.
bool IsStale(int ParentFd, const char* Name) {
  struct stat St {};
  if (::fstatat(ParentFd, Name, &St, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (!S_ISDIR(St.st_mode) || St.st_uid != ::geteuid()) return false;
  const int Fd = ::openat(ParentFd, Name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (Fd < 0) return false;
  const std::optional<TOwner> Owner = ReadOwner(Fd);
  ::close(Fd);
  return Owner.has_value() && !OwnerIsRunning(*Owner);
}

}  // namespace

std::string GetTempFolder() {
  const char* Env = std::getenv("TMPDIR");
  std::string Result = (Env != nullptr && *Env != '\0') ? std::string(Env) : std::string("/tmp");
  if (!Result.empty() && Result.back() == '/') Result.pop_back();
  return Result;
}

std::optional<unsigned long long> ProcessStartTime(pid_t Pid) {
  if (Pid <= 0) return std::nullopt;
  const std::string Path = "/proc/" + std::to_string(Pid) + "/stat";
  const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (Fd < 0) return std::nullopt;
  const std::string Text = ReadSmall(Fd);
  ::close(Fd);
  // The command name (field 2) is in parentheses and may itself hold spaces
  // and parentheses; the fields after the last ')' start with field 3.
  const size_t Close = Text.rfind(')');
  if (Close == std::string::npos) return std::nullopt;
  std::istringstream In(Text.substr(Close + 1));
  std::string Field;
  for (int Number = 3; Number < 22; ++Number)
    if (!(In >> Field)) return std::nullopt;
  unsigned long long Start = 0;
  if (!(In >> Start)) return std::nullopt;
  return Start;
}

TPrivateTempFolder::TPrivateTempFolder() {
  const std::string Template = GetTempFolder() + "/" + kPrefix + "XXXXXX";
  std::vector<char> Buffer(Template.begin(), Template.end());
  Buffer.push_back('\0');
  if (::mkdtemp(Buffer.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(),
                            "cannot make a private temporary folder in " + GetTempFolder());
  }
  WriteOwner(Buffer.data());
  FPath = Buffer.data();
}

TPrivateTempFolder::~TPrivateTempFolder() { Remove(); }

void TPrivateTempFolder::Remove() noexcept {
  if (FPath.empty()) return;
  std::error_code Ignored;
  std::filesystem::remove_all(FPath, Ignored);
  FPath.clear();
}

namespace {

int RemoveStaleTempFoldersIn(const std::string& Parent) {
  const int ParentFd = ::open(Parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (ParentFd < 0) return 0;
  std::vector<std::string> Stale;
  if (DIR* Dir = ::fdopendir(::dup(ParentFd))) {
    while (const dirent* Entry = ::readdir(Dir)) {
      const std::string_view Name(Entry->d_name);
      if (Name.rfind(kPrefix, 0) == 0 && IsStale(ParentFd, Entry->d_name)) Stale.emplace_back(Name);
    }
    ::closedir(Dir);
  }
  ::close(ParentFd);
  int Removed = 0;
  for (const std::string& Name : Stale) {
    // remove_all removes symbolic links inside the folder without following them.
    std::error_code Error;
    std::filesystem::remove_all(std::filesystem::path(Parent) / Name, Error);
    Removed += Error ? 0 : 1;
  }
  return Removed;
}

}  // namespace

int RemoveStaleTempFolders() noexcept {
  // Without the process table every owner would look gone.
  if (!ProcessStartTime(::getpid())) return 0;
  try {
    return RemoveStaleTempFoldersIn(GetTempFolder());
  } catch (...) {
    return 0;  // cleaning up after others never stops a start
  }
}

}  // namespace kinora
