/*
 * Whole-file helpers over binary streams. A write truncates the file and checks the stream once
 * after its single write, so failing to open and failing to write both throw. A read copies every
 * byte through stream-buffer iterators.
 */
#include "Files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kinora::test {

void WriteFile(const std::string& Path, std::string_view Contents) {
  std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
  Out.write(Contents.data(), static_cast<std::streamsize>(Contents.size()));
  if (!Out) throw std::runtime_error("cannot write " + Path);
}

void WriteBytes(const std::string& Path, const std::vector<uint8_t>& Bytes) {
  WriteFile(Path, std::string_view(reinterpret_cast<const char*>(Bytes.data()), Bytes.size()));
}

std::string ReadFile(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  // A stream that failed to open yields an empty range, so a missing file reads back as empty
  // instead of throwing.
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> ReadBytes(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

}  // namespace kinora::test
