#include "TempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace kinora {

std::string GetTempFolder() {
  const char* Env = std::getenv("TMPDIR");
  std::string Result = (Env != nullptr && *Env != '\0') ? std::string(Env) : std::string("/tmp");
  if (!Result.empty() && Result.back() == '/') Result.pop_back();
  return Result;
}

TPrivateTempFolder::TPrivateTempFolder() {
  const std::string Template = GetTempFolder() + "/kinora-XXXXXX";
  std::vector<char> Buffer(Template.begin(), Template.end());
  Buffer.push_back('\0');
  if (::mkdtemp(Buffer.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(),
                            "cannot make a private temporary folder in " + GetTempFolder());
  }
  FPath = Buffer.data();
}

TPrivateTempFolder::~TPrivateTempFolder() { Remove(); }

void TPrivateTempFolder::Remove() noexcept {
  if (FPath.empty()) return;
  std::error_code Ignored;
  std::filesystem::remove_all(FPath, Ignored);
  FPath.clear();
}

}  // namespace kinora
