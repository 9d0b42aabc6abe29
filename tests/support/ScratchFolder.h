#pragma once
// A folder of its own for one test, removed with everything in it when the
// test is done.

#include <string>

namespace kinora::test {

class TScratchFolder {
 public:
  // Made with mkdtemp under /tmp, not under TMPDIR: tests of the temporary
  // folder change TMPDIR, and their scratch folders must not follow it.
  TScratchFolder();
  ~TScratchFolder();
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  const std::string& Path() const { return FPath; }
  // The path of Name inside the folder.
  std::string operator/(const std::string& Name) const { return FPath + "/" + Name; }

  // Runs a shell command inside the folder, its error output going to
  // CommandLog(); true when it exits with 0.
  bool Run(const std::string& Command) const;
  std::string CommandLog() const;

 private:
  std::string FPath;
};

}  // namespace kinora::test
