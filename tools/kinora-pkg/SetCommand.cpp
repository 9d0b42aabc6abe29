// kinora-pkg set: changes settings and saves them in place. Settings the
// settings dialog offers change through the package's setters, exactly as
// the dialog would change them; the others are stored as given, checked
// against what their kind can hold. The settings table says which keys
// exist and what values they take.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <set>

#include "Commands.h"
#include "OpenPackage.h"
#include "PackageJson.h"
#include "Recode.h"
#include "RegularFile.h"
#include "ValueNames.h"
#include "package/Codepage.h"
#include "package/SettingsTable.h"

namespace kinora::pkg {

namespace {

using P = TPackageSettings;

// Settings the tool keeps to itself: the signature and version are written
// anew, and the pictures' offsets must match the data in the file.
const std::set<std::string> kKept = {"Magic",
                                     "Version",
                                     "BackgroundPicturePosition",
                                     "BackgroundPictureSize",
                                     "BannerPicturePosition",
                                     "BannerPictureSize"};

// Decimal, or hexadecimal after 0x (colours read best so); a leading zero
// does not make a number octal.
int64_t ParseInteger(const std::string& Key, const std::string& Text, const TValueRange& Range) {
  const bool Hex = Text.size() > 2 && Text[0] == '0' && (Text[1] == 'x' || Text[1] == 'X');
  size_t Used = 0;
  int64_t V = 0;
  try {
    V = std::stoll(Hex ? Text.substr(2) : Text, &Used, Hex ? 16 : 10);
    if (Hex) Used += 2;
  } catch (const std::exception&) {
    Used = 0;
  }
  if (Text.empty() || std::isspace(static_cast<unsigned char>(Text[0])) || Used != Text.size() || !Range.Contains(V))
    throw EToolError(Key + " needs " + AllowedValues(Key, Range) + ", not '" + Text + "'");
  return V;
}

// The font is given as a JSON object whose attributes replace the current
// ones. A new character set stores every text of the package anew.
void SetFont(TScreenSaverFile& Package, const TSettingRow& Row, const std::string& Text) {
  nlohmann::json Json;
  try {
    Json = nlohmann::json::parse(Text);
  } catch (const nlohmann::json::parse_error&) {
    throw EToolError(std::string(Row.Key) + " needs a JSON object such as {\"Size\":12}");
  }
  const uint8_t Old = Package.CaptionFont.Charset;
  const uint8_t New = JsonToFont(Json, Package.CaptionFont).Charset;
  if (New != Old) RecodeTexts(Package, Old, New);
  ApplySetting(Package, Row, JsonToFont(Json, Package.CaptionFont));
}

// "1,5,23": style numbers; an empty value empties the list.
void SetStyles(TScreenSaverFile& Package, const TSettingRow& Row, const std::string& Text, int& Changes) {
  const TStyleListField Field = std::get<TStyleListField>(Row.Field);
  std::array<int32_t, kMaxTransitionStyles> Styles = {};
  int32_t Count = 0;
  for (size_t Start = 0; Start < Text.size();) {
    const size_t Comma = std::min(Text.find(',', Start), Text.size());
    if (Count == kMaxTransitionStyles) throw EToolError(std::string(Row.Key) + " holds at most 256 styles");
    Styles[static_cast<size_t>(Count++)] =
        static_cast<int32_t>(ParseInteger(Row.Key, Text.substr(Start, Comma - Start), kTransitionStyles));
    Start = Comma + 1;
  }
  if (Count == Package.*Field.Count && Styles == Package.*Field.Styles) return;
  Package.*Field.Count = Count;
  Package.*Field.Styles = Styles;
  ++Changes;
}

// Stores Value in a setting that has no setter, counting a real change.
template <typename T>
void Store(T& Field, T Value, int& Changes) {
  if (Field == Value) return;
  Field = std::move(Value);
  ++Changes;
}

void Apply(TScreenSaverFile& Package, const std::string& Assignment, int& Changes) {
  const size_t Eq = Assignment.find('=');
  if (Eq == std::string::npos) throw EToolError("expected Key=Value, not '" + Assignment + "'");
  const std::string Key = Assignment.substr(0, Eq), Value = Assignment.substr(Eq + 1);
  const TSettingRow* Row = FindSetting(Key);
  if (!Row) throw EToolError("no setting " + Key + "; kinora-pkg info FILE lists them");
  if (kKept.count(Key)) throw EToolError(Key + " is kept by the tool and cannot be set");
  if (Row->Kind() == TSettingKind::Font) return SetFont(Package, *Row, Value);
  if (Row->Kind() == TSettingKind::StyleList) return SetStyles(Package, *Row, Value, Changes);
  if (Row->Kind() == TSettingKind::Text) {
    auto Encoded = EncodeText(Value, Package.CaptionFont.Charset);
    if (!Encoded)
      throw EToolError(Key + " holds text that code page " +
                       std::to_string(CodePageOfCharset(Package.CaptionFont.Charset)) + " cannot store");
    return Store(Package.*std::get<std::string P::*>(Row->Field), *Encoded, Changes);
  }
  const int64_t Number = ParseInteger(Key, Value, Row->Range);
  if (Row->Settable()) {
    ApplySetting(Package, *Row, Number);
  } else if (Row->Kind() == TSettingKind::Byte) {
    Store(Package.*std::get<uint8_t P::*>(Row->Field), static_cast<uint8_t>(Number), Changes);
  } else if (Row->Kind() == TSettingKind::Int) {
    Store(Package.*std::get<int32_t P::*>(Row->Field), static_cast<int32_t>(Number), Changes);
  } else {
    Store(Package.*std::get<uint32_t P::*>(Row->Field), static_cast<uint32_t>(Number), Changes);
  }
}

// The file set rewrites: a symbolic link's target, which must be a regular
// file the user may write.
std::pair<std::string, struct stat> Target(const std::string& FileName) {
  std::error_code Error;
  const std::string Path = std::filesystem::canonical(FileName, Error).string();
  if (Error) throw EToolError("cannot open " + FileName + ": " + Error.message());
  const struct stat Status = RequireRegularFile(Path, "package");
  if (faccessat(AT_FDCWD, Path.c_str(), W_OK, AT_EACCESS) != 0)
    throw EToolError("cannot write " + FileName + ": " + std::strerror(errno));
  return {Path, Status};
}

// Saving writes a new file in place of the old one; it takes the old one's
// owner, group and mode.
void KeepAttributes(const std::string& Path, const struct stat& Old) {
  if ((Old.st_uid != geteuid() || Old.st_gid != getegid()) && chown(Path.c_str(), Old.st_uid, Old.st_gid) != 0)
    std::cerr << "kinora-pkg: " << Path << " could not keep its owner and group: " << std::strerror(errno) << "\n";
  if (chmod(Path.c_str(), Old.st_mode & 07777) != 0)
    std::cerr << "kinora-pkg: " << Path << " could not keep its mode: " << std::strerror(errno) << "\n";
}

}  // namespace

void CommandSet(const TArgs& Args, std::ostream& Out) {
  if (Args.size() < 2) throw EToolError("usage: kinora-pkg set FILE Key=Value ...");
  const auto [Path, Status] = Target(Args[0]);
  TSingleFile Package;
  OpenPackage(Package, Path, true);
  int Changes = 0;
  Package.OnChange = [&](TScreenSaverFile&) { ++Changes; };
  for (size_t I = 1; I < Args.size(); ++I) Apply(Package, Args[I], Changes);
  if (Changes == 0) {
    Out << "nothing changed\n";
    return;
  }
  Package.SaveSettings();
  KeepAttributes(Path, Status);
  Out << "saved " << Args[0] << "\n";
}

}  // namespace kinora::pkg
