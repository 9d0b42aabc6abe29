#pragma once
// Whole files written and read back in one call, for fixtures and for
// checking what the code under test wrote.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kinora::test {

// Both replace the file; they throw std::runtime_error when it cannot be
// written.
void WriteFile(const std::string& Path, std::string_view Contents);
void WriteBytes(const std::string& Path, const std::vector<uint8_t>& Bytes);

// The whole file; empty when it cannot be read.
std::string ReadFile(const std::string& Path);
std::vector<uint8_t> ReadBytes(const std::string& Path);

}  // namespace kinora::test
