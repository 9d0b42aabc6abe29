#include "PackageJson.h"

#include <limits>
#include <set>

#include "package/Codepage.h"

namespace kinora::pkg {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// One table of every setting with its key, so printing and building cannot
// drift apart. Each row knows how to show its field and how to set it.
enum class TKind { Text, Byte, Int, Word };

struct TField {
  const char* Key;
  TKind Kind;
  std::string TPackageSettings::*Text = nullptr;
  uint8_t TPackageSettings::*Byte = nullptr;
  int32_t TPackageSettings::*Int = nullptr;
  uint32_t TPackageSettings::*Word = nullptr;
};

constexpr TField T(const char* K, std::string TPackageSettings::*F) { return {K, TKind::Text, F}; }
constexpr TField B(const char* K, uint8_t TPackageSettings::*F) { return {K, TKind::Byte, nullptr, F}; }
constexpr TField I(const char* K, int32_t TPackageSettings::*F) { return {K, TKind::Int, nullptr, nullptr, F}; }
constexpr TField W(const char* K, uint32_t TPackageSettings::*F) {
  return {K, TKind::Word, nullptr, nullptr, nullptr, F};
}

using S = TPackageSettings;
// CaptionFont and TransitionStyles sit between rows; they are handled by
// name where the table says so (nullptr rows).
const TField kFields[] = {
    W("Magic", &S::Magic), W("Version", &S::Version), T("ScreenSaverName", &S::ScreenSaverName),
    T("AuthorName", &S::AuthorName), T("RightsNotice", &S::RightsNotice), T("WebSite", &S::WebSite),
    T("EMail", &S::EMail), B("DisableMouse", &S::DisableMouse), B("DisableKeyPress", &S::DisableKeyPress),
    B("CaptionLocation", &S::CaptionLocation), {"CaptionFont", TKind::Text},
    B("MediaPlayOrder", &S::MediaPlayOrder), I("ImageInterval", &S::ImageInterval),
    B("ImageEnlargeFit", &S::ImageEnlargeFit), B("ImageTile", &S::ImageTile),
    B("ImageRandomPosition", &S::ImageRandomPosition), B("MovieDisplaySize", &S::MovieDisplaySize),
    B("MovieRandomPosition", &S::MovieRandomPosition), B("MovieMute", &S::MovieMute),
    B("FlashDisplaySize", &S::FlashDisplaySize), B("FlashRandomPosition", &S::FlashRandomPosition),
    B("AutoFlip", &S::AutoFlip), B("FlashAllowMouse", &S::FlashAllowMouse), B("MusicPlayOrder", &S::MusicPlayOrder),
    I("MusicInterval", &S::MusicInterval), B("MusicRandomOne", &S::MusicRandomOne), B("MusicMute", &S::MusicMute),
    B("BackgroundMode", &S::BackgroundMode), W("BackgroundColor", &S::BackgroundColor), B("Row30", &S::Row30),
    W("GradientBeginColor", &S::GradientBeginColor), W("GradientEndColor", &S::GradientEndColor),
    B("GradientDirection", &S::GradientDirection), T("BackgroundPicture", &S::BackgroundPicture),
    I("BackgroundPicturePosition", &S::BackgroundPicturePosition),
    I("BackgroundPictureSize", &S::BackgroundPictureSize), B("BackgroundPictureMode", &S::BackgroundPictureMode),
    I("Row38", &S::Row38), B("TransitionOrder", &S::TransitionOrder), {"TransitionStyles", TKind::Int},
    T("Note", &S::Note), T("BannerPicture", &S::BannerPicture), T("Row43", &S::Row43), T("Row44", &S::Row44),
    T("Row45", &S::Row45), T("Row46", &S::Row46), B("Row47", &S::Row47), B("ShowOptionPage", &S::ShowOptionPage),
    B("ShowBanner", &S::ShowBanner), B("Row50", &S::Row50), B("Row51", &S::Row51), B("Row52", &S::Row52),
    B("Row53", &S::Row53), B("Row54", &S::Row54), I("Row55", &S::Row55),
    I("BannerPictureSize", &S::BannerPictureSize), I("BannerPicturePosition", &S::BannerPicturePosition),
    T("Row58", &S::Row58), B("Row59", &S::Row59), I("Row60", &S::Row60), I("Row61", &S::Row61),
    B("Row62", &S::Row62), T("Row63", &S::Row63),
};

int64_t Integer(const json& Value, const std::string& Key, int64_t Low, int64_t High) {
  if (!Value.is_number_integer()) throw EToolError(Key + " must be an integer");
  int64_t V = Value.is_number_unsigned() ? static_cast<int64_t>(std::min<uint64_t>(Value.get<uint64_t>(), INT64_MAX))
                                         : Value.get<int64_t>();
  if (V < Low || V > High)
    throw EToolError(Key + " must lie in " + std::to_string(Low) + ".." + std::to_string(High));
  return V;
}

std::string Text(const json& Value, const std::string& Key, uint8_t Charset) {
  if (!Value.is_string()) throw EToolError(Key + " must be a string");
  auto Encoded = EncodeText(Value.get<std::string>(), Charset);
  if (!Encoded)
    throw EToolError(Key + " holds text that code page " + std::to_string(CodePageOfCharset(Charset)) +
                     " cannot store");
  return *Encoded;
}

ordered_json FontToJson(const TFont& F) {
  return {{"Name", DecodeText(F.Name, F.Charset)},
          {"Color", F.Color},
          {"Charset", F.Charset},
          {"Size", F.Size},
          {"Style", F.Style}};
}

TFont JsonToFont(const json& Json, TFont F) {
  if (!Json.is_object()) throw EToolError("CaptionFont must be an object");
  if (Json.contains("Charset")) F.Charset = static_cast<uint8_t>(Integer(Json["Charset"], "CaptionFont.Charset", 0, 255));
  if (Json.contains("Name")) F.Name = Text(Json["Name"], "CaptionFont.Name", F.Charset);
  if (Json.contains("Color")) F.Color = static_cast<uint32_t>(Integer(Json["Color"], "CaptionFont.Color", 0, UINT32_MAX));
  if (Json.contains("Size")) F.Size = static_cast<int32_t>(Integer(Json["Size"], "CaptionFont.Size", INT32_MIN, INT32_MAX));
  if (Json.contains("Style")) F.Style = static_cast<uint32_t>(Integer(Json["Style"], "CaptionFont.Style", 0, 15));
  return F;
}

ordered_json ItemToJson(const TItemRecord& Item, uint8_t Charset) {
  return {{"Kind", Item.Kind},
          {"Caption", DecodeText(Item.Caption, Charset)},
          {"FileName", DecodeText(Item.FileName, Charset)},
          {"FileType", DecodeText(Item.FileType, Charset)},
          {"Location", Item.Location},
          {"Size", Item.Size},
          {"Width", Item.Width},
          {"Height", Item.Height},
          {"Reserved", Item.Reserved}};
}

ordered_json ListToJson(const TItemList& List, uint8_t Charset) {
  ordered_json Array = ordered_json::array();
  for (int Index = 0; Index < List.Count(); ++Index) Array.push_back(ItemToJson(List[Index], Charset));
  return Array;
}

void JsonToList(const json& Json, const char* Key, uint8_t Charset, TItemList& List) {
  if (!Json.is_array()) throw EToolError(std::string(Key) + " must be an array");
  List.Clear();
  for (size_t Index = 0; Index < Json.size(); ++Index)
    List.AddItem() = JsonToItem(Json[Index], Charset, std::string(Key) + "[" + std::to_string(Index) + "]");
}

}  // namespace

TItemRecord JsonToItem(const json& Json, uint8_t Charset, const std::string& Where) {
  if (!Json.is_object()) throw EToolError(Where + " must be an object");
  static const std::set<std::string> kItemKeys = {"Kind",  "Caption", "FileName", "FileType", "Location",
                                                  "Size",  "Width",   "Height",   "Reserved", "Source"};
  for (const auto& [Key, Value] : Json.items())
    if (!kItemKeys.count(Key)) throw EToolError(Where + " has an unknown key " + Key);
  TItemRecord Item;
  auto Int = [&](const char* Key, int32_t& Field) {
    if (Json.contains(Key)) Field = static_cast<int32_t>(Integer(Json[Key], Where + "." + Key, INT32_MIN, INT32_MAX));
  };
  auto Str = [&](const char* Key, std::string& Field) {
    if (Json.contains(Key)) Field = Text(Json[Key], Where + "." + Key, Charset);
  };
  if (Json.contains("Kind")) Item.Kind = static_cast<uint8_t>(Integer(Json["Kind"], Where + ".Kind", 0, 255));
  Str("Caption", Item.Caption);
  Str("FileName", Item.FileName);
  Str("FileType", Item.FileType);
  Int("Location", Item.Location);
  Int("Size", Item.Size);
  Int("Width", Item.Width);
  Int("Height", Item.Height);
  Int("Reserved", Item.Reserved);
  return Item;
}

nlohmann::ordered_json PackageToJson(const TScreenSaverFile& Package) {
  const uint8_t Charset = Package.CaptionFont.Charset;
  ordered_json Out;
  for (const TField& F : kFields) {
    const std::string Key = F.Key;
    if (Key == "CaptionFont") {
      Out[Key] = FontToJson(Package.CaptionFont);
    } else if (Key == "TransitionStyles") {
      Out[Key] = std::vector<int32_t>(Package.TransitionStyles.begin(),
                                      Package.TransitionStyles.begin() + Package.TransitionStyleCount);
    } else if (F.Text) {
      Out[Key] = DecodeText(Package.*F.Text, Charset);
    } else if (F.Byte) {
      Out[Key] = Package.*F.Byte;
    } else if (F.Int) {
      Out[Key] = Package.*F.Int;
    } else {
      Out[Key] = Package.*F.Word;
    }
  }
  Out["ShowList"] = ListToJson(Package.ShowList, Charset);
  Out["MusicList"] = ListToJson(Package.MusicList, Charset);
  return Out;
}

void JsonToPackage(const nlohmann::json& Json, TScreenSaverFile& Package) {
  if (!Json.is_object()) throw EToolError("the manifest must be a JSON object");
  for (const auto& [Key, Value] : Json.items()) {
    bool Known = Key == "ShowList" || Key == "MusicList" || Key == "BackgroundPictureSource" ||
                 Key == "BannerPictureSource";
    for (const TField& F : kFields) Known = Known || Key == F.Key;
    if (!Known) throw EToolError("unknown setting " + Key);
  }
  // The font comes first: its character set decides how every text is stored.
  if (Json.contains("CaptionFont")) Package.CaptionFont = JsonToFont(Json["CaptionFont"], Package.CaptionFont);
  const uint8_t Charset = Package.CaptionFont.Charset;
  for (const TField& F : kFields) {
    const std::string Key = F.Key;
    if (!Json.contains(Key) || Key == "CaptionFont") continue;
    const json& Value = Json[Key];
    if (Key == "TransitionStyles") {
      if (!Value.is_array() || Value.size() > kMaxTransitionStyles)
        throw EToolError("TransitionStyles must be an array of at most 256 integers");
      Package.TransitionStyles.fill(0);
      Package.TransitionStyleCount = static_cast<int32_t>(Value.size());
      for (size_t Index = 0; Index < Value.size(); ++Index)
        Package.TransitionStyles[Index] = static_cast<int32_t>(Integer(Value[Index], Key, INT32_MIN, INT32_MAX));
    } else if (F.Text) {
      Package.*F.Text = Text(Value, Key, Charset);
    } else if (F.Byte) {
      Package.*F.Byte = static_cast<uint8_t>(Integer(Value, Key, 0, 255));
    } else if (F.Int) {
      Package.*F.Int = static_cast<int32_t>(Integer(Value, Key, INT32_MIN, INT32_MAX));
    } else {
      Package.*F.Word = static_cast<uint32_t>(Integer(Value, Key, 0, UINT32_MAX));
    }
  }
  if (Json.contains("ShowList")) JsonToList(Json["ShowList"], "ShowList", Charset, Package.ShowList);
  if (Json.contains("MusicList")) JsonToList(Json["MusicList"], "MusicList", Charset, Package.MusicList);
}

}  // namespace kinora::pkg
