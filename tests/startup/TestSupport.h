#pragma once
// Helpers shared by the start-up tests.

#include <optional>
#include <string>

namespace kinora::test {

// A scratch folder made with mkdtemp under /tmp, removed with its contents at
// destruction. Independent of the code under test.
class TScratchFolder {
 public:
  TScratchFolder();
  ~TScratchFolder();
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};

// Sets (or with nullopt unsets) an environment variable and restores its old
// value at destruction.
class TEnvGuard {
 public:
  TEnvGuard(std::string Name, const std::optional<std::string>& Value);
  ~TEnvGuard();
  TEnvGuard(const TEnvGuard&) = delete;
  TEnvGuard& operator=(const TEnvGuard&) = delete;

 private:
  std::string FName;
  std::optional<std::string> FOld;
};

void WriteFile(const std::string& Path, const std::string& Contents);
std::string ReadFile(const std::string& Path);

}  // namespace kinora::test
