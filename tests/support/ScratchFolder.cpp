/*
 * Owns a unique folder made by mkdtemp and removes it recursively on destruction, ignoring errors.
 * Run executes shell commands inside it.
 */
#include "ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "Files.h"

namespace kinora::test {

TScratchFolder::TScratchFolder() {
  std::string Pattern = "/tmp/kinora-test-XXXXXX";
  if (::mkdtemp(Pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  FPath = Pattern;
}

TScratchFolder::~TScratchFolder() {
  std::error_code Ignored;
  std::filesystem::remove_all(FPath, Ignored);
}

bool TScratchFolder::Run(const std::string& Command) const {
  // The path is quoted for the shell. Each Run overwrites command.log, so CommandLog shows only
  // the last command's errors.
  const std::string Line = "cd '" + FPath + "' && (" + Command + ") 2>command.log";
  return std::system(Line.c_str()) == 0;
}

std::string TScratchFolder::CommandLog() const { return ReadFile(*this / "command.log"); }

}  // namespace kinora::test
