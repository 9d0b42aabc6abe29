// kinora-pkg set: changes settings through the package's setters, so a
// setting changes exactly as the settings dialog would change it, and saves.
// The settings table says which keys can be set and what values they take.

#include "Commands.h"
#include "OpenPackage.h"
#include "PackageJson.h"
#include "package/SettingsTable.h"

namespace kinora::pkg {

namespace {

int64_t ParseInteger(const std::string& Key, const std::string& Text, const TValueRange& Range) {
  size_t Used = 0;
  int64_t V = 0;
  try {
    V = std::stoll(Text, &Used, 0);
  } catch (const std::exception&) {
    Used = 0;
  }
  if (Text.empty() || Used != Text.size() || !Range.Contains(V))
    throw EToolError(Key + " needs an integer in " + std::to_string(Range.Low) + ".." + std::to_string(Range.High) +
                     ", not '" + Text + "'");
  return V;
}

// The font is given as a JSON object whose attributes replace the current ones.
TFont ParseFont(const std::string& Key, const std::string& Text, const TFont& Current) {
  nlohmann::json Font;
  try {
    Font = nlohmann::json::parse(Text);
  } catch (const nlohmann::json::parse_error&) {
    throw EToolError(Key + " needs a JSON object such as {\"Size\":12}");
  }
  return JsonToFont(Font, Current);
}

void Apply(TScreenSaverFile& Package, const std::string& Assignment) {
  size_t Eq = Assignment.find('=');
  if (Eq == std::string::npos) throw EToolError("expected Key=Value, not '" + Assignment + "'");
  const std::string Key = Assignment.substr(0, Eq), Value = Assignment.substr(Eq + 1);
  const TSettingRow* Row = FindSetting(Key);
  if (Row && Row->Settable()) {
    if (Row->Kind() == TSettingKind::Font)
      ApplySetting(Package, *Row, ParseFont(Key, Value, Package.*std::get<TFont TPackageSettings::*>(Row->Field)));
    else
      ApplySetting(Package, *Row, ParseInteger(Key, Value, Row->Range));
    return;
  }
  std::string Known;
  for (const TSettingRow* Settable : SettableRows()) Known += std::string(" ") + Settable->Key;
  throw EToolError("no setting " + Key + " can be set; these can:" + Known);
}

}  // namespace

void CommandSet(const TArgs& Args, std::ostream& Out) {
  if (Args.size() < 2) throw EToolError("usage: kinora-pkg set FILE Key=Value ...");
  TSingleFile Package;
  OpenPackage(Package, Args[0], true);
  int Changes = 0;
  Package.OnChange = [&](TScreenSaverFile&) { ++Changes; };
  for (size_t I = 1; I < Args.size(); ++I) Apply(Package, Args[I]);
  if (Changes == 0) {
    Out << "nothing changed\n";
    return;
  }
  Package.SaveSettings();
  Out << "saved " << Args[0] << "\n";
}

}  // namespace kinora::pkg
