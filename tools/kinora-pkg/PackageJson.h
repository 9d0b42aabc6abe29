#pragma once
// The JSON form of a package that kinora-pkg prints and builds from: one
// object keyed by the setting names, strings in UTF-8 (decoded from and
// encoded into the code page of the caption font's character set).

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "package/ScreenSaverFile.h"

namespace kinora::pkg {

class EToolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

nlohmann::ordered_json PackageToJson(const TScreenSaverFile& Package);

// Sets every setting and record that Json names; keys it does not name keep
// the object's values. Source keys are not handled here (see the builder).
// Throws EToolError naming the key on a wrong type, a value out of range or
// text the code page cannot hold.
void JsonToPackage(const nlohmann::json& Json, TScreenSaverFile& Package);

// The font that Json describes; attributes it does not name keep those of F.
TFont JsonToFont(const nlohmann::json& Json, TFont F);

// One record from its JSON object, strings encoded for Charset.
TItemRecord JsonToItem(const nlohmann::json& Json, uint8_t Charset, const std::string& Where);

}  // namespace kinora::pkg
