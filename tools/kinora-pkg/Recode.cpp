/*
 * Moves every text of a package from one character set's code page to another. ForEachText visits
 * the text settings in table order, then the caption font's name, then the caption, file name and
 * type of every show and music item. RecodeTexts makes two such passes: the first converts and
 * collects every text, the second stores them in the same order.
 */
#include "Recode.h"

#include <functional>
#include <vector>

#include "PackageJson.h"
#include "package/Codepage.h"
#include "package/SettingsTable.h"

namespace kinora::pkg {

namespace {

// Every text field of the package, with the name that messages give it.
void ForEachText(TScreenSaverFile& Package, const std::function<void(const std::string&, std::string&)>& Visit) {
  for (const TSettingRow& Row : SettingRows()) {
    // Only rows of kind Text are visited; numeric, font and style rows hold no text.
    if (Row.Kind() == TSettingKind::Text) Visit(Row.Key, Package.*std::get<std::string TPackageSettings::*>(Row.Field));
  }
  Visit("CaptionFont.Name", Package.CaptionFont.Name);
  // Show items come before music items, and the message names each field, for example
  // ShowList[3].Caption.
  for (const auto& [Name, List] : {std::pair{"ShowList", &Package.ShowList}, {"MusicList", &Package.MusicList}})
    for (int I = 0; I < List->Count(); ++I) {
      const std::string Where = std::string(Name) + "[" + std::to_string(I) + "].";
      TItemRecord& Item = List->At(I);
      Visit(Where + "Caption", Item.Caption);
      Visit(Where + "FileName", Item.FileName);
      Visit(Where + "FileType", Item.FileType);
    }
}

}  // namespace

void RecodeTexts(TScreenSaverFile& Package, uint8_t From, uint8_t To) {
  // All texts are converted before any is stored, so a refusal changes nothing.
  std::vector<std::string> Converted;
  // Each text is decoded from From and re-encoded for To; the first text that cannot be encoded
  // throws before anything has been stored.
  ForEachText(Package, [&](const std::string& Key, std::string& Text) {
    auto Encoded = EncodeText(DecodeText(Text, From), To);
    if (!Encoded)
      throw EToolError("cannot change the character set to " + std::to_string(To) + ": " + Key +
                       " holds text that code page " + std::to_string(CodePageOfCharset(To)) + " cannot store");
    Converted.push_back(std::move(*Encoded));
  });
  size_t Next = 0;
  // This depends on the second pass visiting the same texts in the same order. That holds because
  // the first pass changed neither the texts nor the counts of the lists.
  ForEachText(Package, [&](const std::string&, std::string& Text) { Text = std::move(Converted[Next++]); });
}

}  // namespace kinora::pkg
