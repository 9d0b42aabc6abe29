#pragma once
// The caption font as a package stores it: face name, colour, character set,
// size in points and style flags. No toolkit type: the player maps it to one.

#include <cstdint>
#include <string>

namespace kinora {

// Style flag bits, exactly as stored.
enum TFontStyleBit : uint32_t {
  fsBold = 1,
  fsItalic = 2,
  fsUnderline = 4,
  fsStrikeOut = 8,
};
constexpr uint32_t kFontStyleMask = fsBold | fsItalic | fsUnderline | fsStrikeOut;

struct TFont {
  std::string Name = "MS Sans Serif";  // bytes as stored, in the font's code page
  uint32_t Color = 0x80000008;         // clWindowText: a system colour index, not RGB
  uint8_t Charset = 1;                 // DEFAULT_CHARSET
  int32_t Size = 8;                    // points
  uint32_t Style = 0;                  // TFontStyleBit set

  bool operator==(const TFont&) const = default;
};

}  // namespace kinora
