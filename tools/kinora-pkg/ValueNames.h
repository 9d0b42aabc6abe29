#pragma once
// What the values of the enumerated settings and of an item's Kind mean, for
// messages that refuse a value: "MediaPlayOrder must be one of 0 (list
// order), 1 (random)".

#include <cstdint>
#include <string>

#include "package/SettingsTable.h"

namespace kinora::pkg {

// Item kinds and transition styles the player knows.
inline constexpr TValueRange kItemKinds = {1, 4};
inline constexpr TValueRange kTransitionStyles = {0, 127};

// "an integer in 0..255", or the values and their meanings for a key whose
// values have names: "one of 0 (list order), 1 (random)".
std::string AllowedValues(const std::string& Key, const TValueRange& Range);

// Throws EToolError naming Key and the allowed values when Value lies
// outside Range.
void RequireAllowed(const std::string& Key, int64_t Value, const TValueRange& Range);

// True for the settings whose values are a short list of choices, which a
// manifest must keep to (flags and numbers take whatever the kind stores).
bool IsChoice(const TSettingRow& Row);

}  // namespace kinora::pkg
