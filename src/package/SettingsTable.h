#pragma once
// Every setting of a media package as one table, in the order the settings
// block stores them. A row names the setting's key (the member's name, used
// in JSON manifests and on the command line), its member of
// TPackageSettings, how it is stored, the values a person may choose, its
// default, the first block version that stores it and the setter of the
// package object that changes it. The block reader and writer, the defaults
// and the tools all walk this table, so a setting is described only here.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "PackageSettings.h"

namespace kinora {

class TScreenSaverFile;

// The transition styles: a count and up to 256 entries, stored as a list.
struct TStyleListField {
  int32_t TPackageSettings::*Count;
  std::array<int32_t, kMaxTransitionStyles> TPackageSettings::*Styles;
};

// One member of TPackageSettings; the alternative held is the setting's kind.
using TSettingField = std::variant<std::string TPackageSettings::*,  // text
                                   uint8_t TPackageSettings::*,      // byte value
                                   int32_t TPackageSettings::*,      // signed integer
                                   uint32_t TPackageSettings::*,     // unsigned word: signature, version, colours
                                   TFont TPackageSettings::*,        // the caption font record
                                   TStyleListField>;

// In the order of the alternatives of TSettingField.
enum class TSettingKind : uint8_t { Text, Byte, Int, Word, Font, StyleList };

using TByteSetter = void (TScreenSaverFile::*)(uint8_t);
using TIntSetter = void (TScreenSaverFile::*)(int32_t);
using TFontSetter = void (TScreenSaverFile::*)(const TFont&);
// monostate: no person changes the setting; the package object reads it only.
using TSettingSetter = std::variant<std::monostate, TByteSetter, TIntSetter, TFontSetter>;

struct TValueRange {
  int64_t Low = 0;
  int64_t High = 0;
  constexpr bool Contains(int64_t Value) const { return Value >= Low && Value <= High; }
};

// Every value the kind can store: byte 0..255, integer and word their 32 bits.
// Text, font and style list have no range of their own (0..0).
constexpr TValueRange StoredRange(TSettingKind Kind) {
  switch (Kind) {
    case TSettingKind::Byte: return {0, UINT8_MAX};
    case TSettingKind::Int: return {INT32_MIN, INT32_MAX};
    case TSettingKind::Word: return {0, UINT32_MAX};
    default: return {};
  }
}

struct TSettingRow {
  const char* Key;
  TSettingField Field;
  // The default of a number; texts and the style list start empty and the
  // font as a default TFont.
  int64_t Default = 0;
  // The values a person may choose (settings dialog, kinora-pkg set); the
  // kind's stored range where the setting names no narrower one.
  TValueRange Range;
  // Blocks of older versions do not store the setting: reading leaves it as it was.
  uint32_t SinceVersion = 0;
  TSettingSetter Setter;
  // 1, 2, ...: the order in which the settings dialog stores what a person
  // changed, and in which tools list the settable keys; 0 when not settable.
  int StoreOrder = 0;
  // ResetDefaults leaves the setting as it is.
  bool KeptOnReset = false;

  constexpr TSettingKind Kind() const { return static_cast<TSettingKind>(Field.index()); }
  constexpr bool Settable() const { return Setter.index() != 0; }

  // Modifiers for writing the table one row a line.
  constexpr TSettingRow Within(int64_t Low, int64_t High) const {
    TSettingRow R = *this;
    R.Range = {Low, High};
    return R;
  }
  constexpr TSettingRow Since(uint32_t Version) const {
    TSettingRow R = *this;
    R.SinceVersion = Version;
    return R;
  }
  constexpr TSettingRow SetBy(TSettingSetter By, int Order) const {
    TSettingRow R = *this;
    R.Setter = By;
    R.StoreOrder = Order;
    return R;
  }
  constexpr TSettingRow KeptByReset() const {
    TSettingRow R = *this;
    R.KeptOnReset = true;
    return R;
  }
};

// Every row, in block order.
std::span<const TSettingRow> SettingRows();
// The row of Key, or nullptr.
const TSettingRow* FindSetting(std::string_view Key);
// The settable rows in their StoreOrder.
std::vector<const TSettingRow*> SettableRows();

// Gives the row's setting its default in Settings.
void ResetSetting(const TSettingRow& Row, TPackageSettings& Settings);

// Changes a byte or integer setting through the row's setter, which fires
// OnChange only on a real change. Value must lie in Row.Range (the caller
// checks: a person's input is refused with a message, not clipped). False
// when the row has no byte or integer setter.
bool ApplySetting(TScreenSaverFile& Package, const TSettingRow& Row, int64_t Value);
// Changes the font setting through its setter. False when the row has no font setter.
bool ApplySetting(TScreenSaverFile& Package, const TSettingRow& Row, const TFont& Value);

}  // namespace kinora
