/*
 * Implements TEnvGuard: it records a variable's old value, puts the new one, and puts the old one
 * back at destruction.
 */
#include "EnvGuard.h"

#include <cstdlib>
#include <utility>

namespace kinora::test {

namespace {

void Put(const std::string& Name, const std::optional<std::string>& Value) {
  if (Value) {
    ::setenv(Name.c_str(), Value->c_str(), 1);
  } else {
    ::unsetenv(Name.c_str());
  }
}

}  // namespace

TEnvGuard::TEnvGuard(std::string Name, const std::optional<std::string>& Value) : FName(std::move(Name)) {
  if (const char* Old = std::getenv(FName.c_str())) FOld = Old;
  Put(FName, Value);
}

// If the variable was unset at construction, it is unset again here.
TEnvGuard::~TEnvGuard() { Put(FName, FOld); }

}  // namespace kinora::test
