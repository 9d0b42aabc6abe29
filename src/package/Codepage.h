#pragma once
// Package strings are bytes in a Windows code page; the caption font's
// character set names which one. This is the one place that turns them into
// UTF-8 for people, and back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kinora {

// Windows code page for a font character set (1252 for anything unknown).
int CodePageOfCharset(uint8_t Charset);
// Decodes package bytes to UTF-8; bytes the code page does not define become U+FFFD.
std::string DecodeText(std::string_view Bytes, uint8_t Charset);
// Encodes UTF-8 into the code page; nullopt when a character has no encoding there.
std::optional<std::string> EncodeText(std::string_view Utf8, uint8_t Charset);

}  // namespace kinora
