/*
 * Converts between a package and its JSON form. PackageToJson walks the settings table in order
 * and then adds both item lists, decoding texts with the caption font's character set.
 * JsonToPackage first checks that every key is known, then applies the font, the other settings
 * and the lists through JsonToSetting, JsonToList and JsonToItem, encoding texts for that
 * character set. Each value is checked by Integer or Text, and an error message names the key
 * path, such as ShowList[2].Size.
 */
#include "PackageJson.h"

#include <limits>
#include <set>

#include "ValueNames.h"
#include "package/Codepage.h"
#include "package/SettingsTable.h"

namespace kinora::pkg {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

using P = TPackageSettings;

// Rejects non-integers, including floats such as 3.0. Unsigned values above INT64_MAX are clamped,
// so they fail the range check instead of wrapping to negative numbers.
int64_t Integer(const json& Value, const std::string& Key, int64_t Low, int64_t High) {
  if (!Value.is_number_integer()) throw EToolError(Key + " must be an integer");
  int64_t V = Value.is_number_unsigned() ? static_cast<int64_t>(std::min<uint64_t>(Value.get<uint64_t>(), INT64_MAX))
                                         : Value.get<int64_t>();
  if (V < Low || V > High) throw EToolError(Key + " must lie in " + std::to_string(Low) + ".." + std::to_string(High));
  return V;
}

std::string Text(const json& Value, const std::string& Key, uint8_t Charset) {
  if (!Value.is_string()) throw EToolError(Key + " must be a string");
  // Encoding fails for characters that the charset's code page cannot represent; the message names
  // that code page.
  auto Encoded = EncodeText(Value.get<std::string>(), Charset);
  if (!Encoded)
    throw EToolError(Key + " holds text that code page " + std::to_string(CodePageOfCharset(Charset)) +
                     " cannot store");
  return *Encoded;
}

ordered_json FontToJson(const TFont& F) {
  // The name is decoded with the font's own charset, which is the same charset that decodes every
  // other text.
  return {{"Name", DecodeText(F.Name, F.Charset)},
          {"Color", F.Color},
          {"Charset", F.Charset},
          {"Size", F.Size},
          {"Style", F.Style}};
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

// The list is cleared first, so an empty array empties the list and items listed in JSON replace
// all existing ones.
void JsonToList(const json& Json, const char* Key, uint8_t Charset, TItemList& List) {
  if (!Json.is_array()) throw EToolError(std::string(Key) + " must be an array");
  List.Clear();
  for (size_t Index = 0; Index < Json.size(); ++Index) {
    const std::string Where = std::string(Key) + "[" + std::to_string(Index) + "]";
    // The player reads the kind of a show item only; a music item may leave it out.
    if (std::string_view(Key) == "ShowList" && Json[Index].is_object() && !Json[Index].contains("Kind"))
      throw EToolError(Where + " needs a Kind");
    List.AddItem() = JsonToItem(Json[Index], Charset, Where);
  }
}

void JsonToStyles(const json& Value, const TStyleListField& Field, TPackageSettings& Settings) {
  // Every element is checked against the allowed transition styles.
  if (!Value.is_array() || Value.size() > kMaxTransitionStyles)
    throw EToolError("TransitionStyles must be an array of at most 256 integers");
  auto& Styles = Settings.*Field.Styles;
  // Zeroing the array keeps the entries beyond the new count at zero.
  Styles.fill(0);
  Settings.*Field.Count = static_cast<int32_t>(Value.size());
  for (size_t Index = 0; Index < Value.size(); ++Index) {
    const int64_t Style = Integer(Value[Index], "TransitionStyles", INT32_MIN, INT32_MAX);
    RequireAllowed("TransitionStyles[" + std::to_string(Index) + "]", Style, kTransitionStyles);
    Styles[Index] = static_cast<int32_t>(Style);
  }
}

// Numbers and flags take any value the row's kind can store: a manifest may
// describe any package that info printed. A choice takes only the values the
// player knows, since any other one shows nothing.
void JsonToSetting(const json& Value, const TSettingRow& Row, uint8_t Charset, TPackageSettings& Settings) {
  // Every integer first has to fit the storage type of its row's kind; a choice row is also
  // narrowed to its listed values.
  const TValueRange Stored = StoredRange(Row.Kind());
  auto Number = [&] {
    const int64_t V = Integer(Value, Row.Key, Stored.Low, Stored.High);
    if (IsChoice(Row)) RequireAllowed(Row.Key, V, Row.Range);
    return V;
  };
  switch (Row.Kind()) {
    case TSettingKind::Text: Settings.*std::get<std::string P::*>(Row.Field) = Text(Value, Row.Key, Charset); break;
    case TSettingKind::Byte: Settings.*std::get<uint8_t P::*>(Row.Field) = static_cast<uint8_t>(Number()); break;
    case TSettingKind::Int: Settings.*std::get<int32_t P::*>(Row.Field) = static_cast<int32_t>(Number()); break;
    case TSettingKind::Word: Settings.*std::get<uint32_t P::*>(Row.Field) = static_cast<uint32_t>(Number()); break;
    // The JSON is merged into the current font, so attributes it leaves out keep their values.
    case TSettingKind::Font: {
      TFont& Font = Settings.*std::get<TFont P::*>(Row.Field);
      Font = JsonToFont(Value, Font);
      break;
    }
    case TSettingKind::StyleList: JsonToStyles(Value, std::get<TStyleListField>(Row.Field), Settings); break;
  }
}

}  // namespace

TFont JsonToFont(const json& Json, TFont F) {
  if (!Json.is_object()) throw EToolError("CaptionFont must be an object");
  // The charset is read before the name, so that the name is encoded in the new charset.
  if (Json.contains("Charset"))
    F.Charset = static_cast<uint8_t>(Integer(Json["Charset"], "CaptionFont.Charset", 0, 255));
  if (Json.contains("Name")) F.Name = Text(Json["Name"], "CaptionFont.Name", F.Charset);
  if (Json.contains("Color"))
    F.Color = static_cast<uint32_t>(Integer(Json["Color"], "CaptionFont.Color", 0, UINT32_MAX));
  if (Json.contains("Size"))
    F.Size = static_cast<int32_t>(Integer(Json["Size"], "CaptionFont.Size", INT32_MIN, INT32_MAX));
  if (Json.contains("Style")) F.Style = static_cast<uint32_t>(Integer(Json["Style"], "CaptionFont.Style", 0, 15));
  return F;
}

TItemRecord JsonToItem(const json& Json, uint8_t Charset, const std::string& Where) {
  if (!Json.is_object()) throw EToolError(Where + " must be an object");
  // Source is accepted here so that manifests can carry it, but this function does not read it.
  static const std::set<std::string> kItemKeys = {"Kind", "Caption", "FileName", "FileType", "Location",
                                                  "Size", "Width",   "Height",   "Reserved", "Source"};
  for (const auto& [Key, Value] : Json.items())
    if (!kItemKeys.count(Key)) throw EToolError(Where + " has an unknown key " + Key);
  // Keys that are absent keep the defaults of a fresh TItemRecord.
  TItemRecord Item;
  auto Int = [&](const char* Key, int32_t& Field) {
    if (Json.contains(Key)) Field = static_cast<int32_t>(Integer(Json[Key], Where + "." + Key, INT32_MIN, INT32_MAX));
  };
  auto Str = [&](const char* Key, std::string& Field) {
    if (Json.contains(Key)) Field = Text(Json[Key], Where + "." + Key, Charset);
  };
  if (Json.contains("Kind")) {
    const int64_t Kind = Integer(Json["Kind"], Where + ".Kind", 0, 255);
    RequireAllowed(Where + ".Kind", Kind, kItemKinds);
    Item.Kind = static_cast<uint8_t>(Kind);
  }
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

// ordered_json keeps the settings table's order, with the two lists last.
nlohmann::ordered_json PackageToJson(const TScreenSaverFile& Package) {
  const uint8_t Charset = Package.CaptionFont.Charset;
  ordered_json Out;
  for (const TSettingRow& Row : SettingRows()) {
    ordered_json& Value = Out[Row.Key];
    switch (Row.Kind()) {
      case TSettingKind::Text: Value = DecodeText(Package.*std::get<std::string P::*>(Row.Field), Charset); break;
      case TSettingKind::Byte: Value = Package.*std::get<uint8_t P::*>(Row.Field); break;
      case TSettingKind::Int: Value = Package.*std::get<int32_t P::*>(Row.Field); break;
      case TSettingKind::Word: Value = Package.*std::get<uint32_t P::*>(Row.Field); break;
      case TSettingKind::Font: Value = FontToJson(Package.*std::get<TFont P::*>(Row.Field)); break;
      case TSettingKind::StyleList: {
        const TStyleListField Field = std::get<TStyleListField>(Row.Field);
        const auto& Styles = Package.*Field.Styles;
        // Only the first Count styles are printed; the zeroed rest of the array is left out.
        Value = std::vector<int32_t>(Styles.begin(), Styles.begin() + Package.*Field.Count);
        break;
      }
    }
  }
  Out["ShowList"] = ListToJson(Package.ShowList, Charset);
  Out["MusicList"] = ListToJson(Package.MusicList, Charset);
  return Out;
}

void JsonToPackage(const nlohmann::json& Json, TScreenSaverFile& Package) {
  if (!Json.is_object()) throw EToolError("the manifest must be a JSON object");
  // Every key is validated before anything is applied, so an unknown key leaves Package untouched.
  for (const auto& [Key, Value] : Json.items()) {
    const bool Known = FindSetting(Key) || Key == "ShowList" || Key == "MusicList" ||
                       Key == "BackgroundPictureSource" || Key == "BannerPictureSource";
    if (!Known) throw EToolError("unknown setting " + Key);
  }
  // The font comes first: its character set decides how every text is stored.
  auto Take = [&](bool Font) {
    for (const TSettingRow& Row : SettingRows())
      if ((Row.Kind() == TSettingKind::Font) == Font && Json.contains(Row.Key))
        JsonToSetting(Json[Row.Key], Row, Package.CaptionFont.Charset, Package);
  };
  Take(true);
  Take(false);
  // Read after the font has been applied, so the lists are encoded in the manifest's charset.
  const uint8_t Charset = Package.CaptionFont.Charset;
  if (Json.contains("ShowList")) JsonToList(Json["ShowList"], "ShowList", Charset, Package.ShowList);
  if (Json.contains("MusicList")) JsonToList(Json["MusicList"], "MusicList", Charset, Package.MusicList);
}

}  // namespace kinora::pkg
