/*
 * Implements the scratch folder and the environment guard, plus whole-file write and read helpers,
 * using only the C library and the standard library, independent of the code under test.
 */
#include "TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace kinora::test {

TScratchFolder::TScratchFolder() {
  std::string Template = "/tmp/kinora-test-XXXXXX";
  // mkdtemp rewrites the XXXXXX in place, so it needs a writable, zero-terminated buffer.
  std::vector<char> Buffer(Template.begin(), Template.end());
  Buffer.push_back('\0');
  if (::mkdtemp(Buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  FPath = Buffer.data();
}

TScratchFolder::~TScratchFolder() {
  std::error_code Ignored;
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(FPath, Ignored);
}

TEnvGuard::TEnvGuard(std::string Name, const std::optional<std::string>& Value) : FName(std::move(Name)) {
  // The old value is saved first; a variable that was unset is unset again at destruction.
  if (const char* Old = std::getenv(FName.c_str())) FOld = Old;
  if (Value) {
    ::setenv(FName.c_str(), Value->c_str(), 1);
  } else {
    ::unsetenv(FName.c_str());
  }
}

TEnvGuard::~TEnvGuard() {
  if (FOld) {
    ::setenv(FName.c_str(), FOld->c_str(), 1);
  } else {
    ::unsetenv(FName.c_str());
  }
}

void WriteFile(const std::string& Path, const std::string& Contents) {
  std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
  Out << Contents;
  // The stream is checked after writing, so both a failed open and a failed write throw.
  if (!Out) throw std::runtime_error("cannot write " + Path);
}

std::string ReadFile(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  // A file that cannot be opened yields an empty string, not an error.
  return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

}  // namespace kinora::test
