/*
 * Locates the running program's file and takes folder parts of paths.
 */
#include "ProgramPath.h"

#include <climits>
#include <cstdlib>

namespace kinora {

std::string ProgramPath() {
  char Buffer[PATH_MAX];
  if (::realpath("/proc/self/exe", Buffer) == nullptr) return {};
  return Buffer;
}

std::string FolderOf(const std::string& Path) {
  const auto Slash = Path.find_last_of('/');
  if (Slash == std::string::npos) return {};
  // Keeps the root as "/" rather than an empty string.
  if (Slash == 0) return "/";
  return Path.substr(0, Slash);
}

}  // namespace kinora
