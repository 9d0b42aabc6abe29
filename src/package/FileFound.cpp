#include "FileFound.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <string_view>

namespace kinora {

namespace {

bool IsSeparator(char C) { return C == '/' || C == '\\'; }

// Matches a directory entry against a pattern of * (any run) and ? (any one
// character), the wildcards of a directory search. Iterative with one
// backtrack point, so no pattern can make it slow.
bool WildcardMatch(std::string_view Pattern, std::string_view Name) {
  size_t P = 0, N = 0, StarP = std::string_view::npos, StarN = 0;
  while (N < Name.size()) {
    if (P < Pattern.size() && (Pattern[P] == '?' || Pattern[P] == Name[N])) {
      ++P;
      ++N;
    } else if (P < Pattern.size() && Pattern[P] == '*') {
      StarP = P++;
      StarN = N;
    } else if (StarP != std::string_view::npos) {
      P = StarP + 1;
      N = ++StarN;
    } else {
      return false;
    }
  }
  while (P < Pattern.size() && Pattern[P] == '*') ++P;
  return P == Pattern.size();
}

}  // namespace

bool FileFound(const std::string& Name) {
  if (Name.empty() || IsSeparator(Name.back())) return false;
  size_t Slash = Name.find_last_of('/');
  std::string_view Last = std::string_view(Name).substr(Slash == std::string::npos ? 0 : Slash + 1);
  if (Last.find_first_of("*?") == std::string_view::npos) {
    struct stat St {};
    return ::stat(Name.c_str(), &St) == 0;
  }
  std::string Folder = Slash == std::string::npos ? "." : Name.substr(0, Slash == 0 ? 1 : Slash);
  std::unique_ptr<DIR, int (*)(DIR*)> Dir(::opendir(Folder.c_str()), ::closedir);
  if (!Dir) return false;
  while (const dirent* Entry = ::readdir(Dir.get())) {
    std::string_view Entry_Name = Entry->d_name;
    if (Entry_Name == "." || Entry_Name == "..") continue;
    if (WildcardMatch(Last, Entry_Name)) return true;
  }
  return false;
}

}  // namespace kinora
