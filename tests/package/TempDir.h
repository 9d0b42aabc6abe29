/*
 * Creates a uniquely named folder under the system temp directory, deletes its whole tree on
 * destruction, and reads and writes files whole.
 */
#pragma once
// A scratch folder for one test, removed with everything in it afterwards.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kinora::test {

class TTempDir {
 public:
  TTempDir() {
    // mkdtemp fills in the six X's in place, so it needs a writable buffer, which
    // std::string::data() gives.
    std::string Pattern = (std::filesystem::temp_directory_path() / "kinora-test-XXXXXX").string();
    FPath = ::mkdtemp(Pattern.data());
  }
  ~TTempDir() {
    std::error_code Ignored;
    // The error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(FPath, Ignored);
  }
  // With copying deleted, only one object removes the folder.
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  std::string operator/(const std::string& Name) const { return FPath + "/" + Name; }
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};

inline void WriteBytes(const std::string& Path, const std::vector<uint8_t>& Bytes) {
  std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
  Out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
}

inline std::vector<uint8_t> ReadBytes(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

}  // namespace kinora::test
