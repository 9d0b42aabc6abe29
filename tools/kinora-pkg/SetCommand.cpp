// kinora-pkg set: changes settings through the package's setters, so a
// setting changes exactly as the settings dialog would change it, and saves.

#include <functional>

#include "Commands.h"
#include "OpenPackage.h"
#include "PackageJson.h"

namespace kinora::pkg {

namespace {

using TSetter = std::function<void(TScreenSaverFile&, int64_t)>;

struct TSettable {
  const char* Key;
  bool Wide;  // 32-bit integer rather than byte
  TSetter Set;
};

template <void (TScreenSaverFile::*Setter)(uint8_t)>
TSettable ByteSetting(const char* Key) {
  return {Key, false, [](TScreenSaverFile& P, int64_t V) { (P.*Setter)(static_cast<uint8_t>(V)); }};
}
template <void (TScreenSaverFile::*Setter)(int32_t)>
TSettable IntSetting(const char* Key) {
  return {Key, true, [](TScreenSaverFile& P, int64_t V) { (P.*Setter)(static_cast<int32_t>(V)); }};
}

using F = TScreenSaverFile;
const TSettable kSettables[] = {
    ByteSetting<&F::SetDisableMouse>("DisableMouse"),
    ByteSetting<&F::SetMediaPlayOrder>("MediaPlayOrder"),
    ByteSetting<&F::SetCaptionLocation>("CaptionLocation"),
    ByteSetting<&F::SetDisableKeyPress>("DisableKeyPress"),
    IntSetting<&F::SetImageInterval>("ImageInterval"),
    ByteSetting<&F::SetImageEnlargeFit>("ImageEnlargeFit"),
    ByteSetting<&F::SetImageTile>("ImageTile"),
    ByteSetting<&F::SetImageRandomPosition>("ImageRandomPosition"),
    ByteSetting<&F::SetMovieDisplaySize>("MovieDisplaySize"),
    ByteSetting<&F::SetMovieRandomPosition>("MovieRandomPosition"),
    ByteSetting<&F::SetMovieMute>("MovieMute"),
    ByteSetting<&F::SetFlashDisplaySize>("FlashDisplaySize"),
    ByteSetting<&F::SetFlashRandomPosition>("FlashRandomPosition"),
    ByteSetting<&F::SetFlashAllowMouse>("FlashAllowMouse"),
    ByteSetting<&F::SetAutoFlip>("AutoFlip"),
    ByteSetting<&F::SetMusicRandomOne>("MusicRandomOne"),
    ByteSetting<&F::SetMusicPlayOrder>("MusicPlayOrder"),
    ByteSetting<&F::SetMusicMute>("MusicMute"),
    IntSetting<&F::SetMusicInterval>("MusicInterval"),
};

int64_t ParseInteger(const std::string& Key, const std::string& Text, bool Wide) {
  size_t Used = 0;
  int64_t V = 0;
  try {
    V = std::stoll(Text, &Used, 0);
  } catch (const std::exception&) {
    Used = 0;
  }
  const int64_t Low = Wide ? INT32_MIN : 0, High = Wide ? INT32_MAX : 255;
  if (Text.empty() || Used != Text.size() || V < Low || V > High)
    throw EToolError(Key + " needs an integer in " + std::to_string(Low) + ".." + std::to_string(High) + ", not '" +
                     Text + "'");
  return V;
}

void Apply(TScreenSaverFile& Package, const std::string& Assignment) {
  size_t Eq = Assignment.find('=');
  if (Eq == std::string::npos) throw EToolError("expected Key=Value, not '" + Assignment + "'");
  const std::string Key = Assignment.substr(0, Eq), Value = Assignment.substr(Eq + 1);
  if (Key == "CaptionFont") {
    nlohmann::json Font;
    try {
      Font = nlohmann::json::parse(Value);
    } catch (const nlohmann::json::parse_error&) {
      throw EToolError("CaptionFont needs a JSON object such as {\"Size\":12}");
    }
    TSingleFile Scratch;  // decodes the font's fields against the current font
    Scratch.CaptionFont = Package.CaptionFont;
    JsonToPackage(nlohmann::json{{"CaptionFont", Font}}, Scratch);
    Package.SetCaptionFont(Scratch.CaptionFont);
    return;
  }
  for (const TSettable& S : kSettables)
    if (Key == S.Key) return S.Set(Package, ParseInteger(Key, Value, S.Wide));
  std::string Known;
  for (const TSettable& S : kSettables) Known += std::string(" ") + S.Key;
  throw EToolError("no setting " + Key + " can be set; these can: CaptionFont" + Known);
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
