#pragma once
// An environment variable set for the length of a test.

#include <optional>
#include <string>

namespace kinora::test {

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

}  // namespace kinora::test
