/*
 * Defines the one table of package settings in block order, and the functions that walk it:
 * defaulting every member, lookup by key, listing settable rows by store order, resetting one row,
 * and calling the package's setters. Each row is built by Row and then changed by chained
 * modifiers that each return an edited copy, so the whole table is a compile-time constant.
 * Callers get pointers into this static array, which stay valid for the whole run.
 */
#include "SettingsTable.h"

#include <algorithm>

#include "ScreenSaverFile.h"

namespace kinora {

namespace {

using S = TPackageSettings;
using F = TScreenSaverFile;

// A row whose key is the member's own name, so the two cannot drift apart.
#define KINORA_SETTING(Member) #Member, &S::Member

// Starts a row whose choosable range is the whole stored range of its kind, with no minimum
// version, no setter and store order 0. For example, a byte member gets 0..255 until Within
// narrows it. The kind is the variant's index, which matches TSettingKind by position.
constexpr TSettingRow Row(const char* Key, TSettingField Field, int64_t Default = 0) {
  const TValueRange Stored = StoredRange(static_cast<TSettingKind>(Field.index()));
  return {Key, Field, Default, Stored, 0, {}, 0, false};
}

constexpr int64_t kMaxOffset = INT32_MAX;
constexpr int64_t kMaxChoice = 6;  // caption places and display sizes offer 0..6

// In block order. Ranges follow the settings dialog: intervals 1..255 seconds,
// combo boxes their item counts; flags take any byte (every non-zero is on).
constexpr TSettingRow kRows[] = {
    Row(KINORA_SETTING(Magic), kPackageSignature),
    Row(KINORA_SETTING(Version), kWriterVersion),
    Row(KINORA_SETTING(ScreenSaverName)),
    Row(KINORA_SETTING(AuthorName)),
    Row(KINORA_SETTING(RightsNotice)),
    Row(KINORA_SETTING(WebSite)),
    Row(KINORA_SETTING(EMail)),
    Row(KINORA_SETTING(DisableMouse)).SetBy(&F::SetDisableMouse, 2),
    Row(KINORA_SETTING(DisableKeyPress)).SetBy(&F::SetDisableKeyPress, 5),
    Row(KINORA_SETTING(CaptionLocation)).Within(0, kMaxChoice).SetBy(&F::SetCaptionLocation, 4),
    Row(KINORA_SETTING(CaptionFont)).SetBy(&F::SetCaptionFont, 1),
    Row(KINORA_SETTING(MediaPlayOrder)).Within(0, 1).SetBy(&F::SetMediaPlayOrder, 3),
    Row(KINORA_SETTING(ImageInterval), 15).Within(1, 255).SetBy(&F::SetImageInterval, 6),
    Row(KINORA_SETTING(ImageEnlargeFit)).SetBy(&F::SetImageEnlargeFit, 7),
    Row(KINORA_SETTING(ImageTile)).SetBy(&F::SetImageTile, 8),
    Row(KINORA_SETTING(ImageRandomPosition)).SetBy(&F::SetImageRandomPosition, 9),
    Row(KINORA_SETTING(MovieDisplaySize)).Within(0, kMaxChoice).SetBy(&F::SetMovieDisplaySize, 10),
    Row(KINORA_SETTING(MovieRandomPosition)).SetBy(&F::SetMovieRandomPosition, 11),
    Row(KINORA_SETTING(MovieMute)).SetBy(&F::SetMovieMute, 12),
    Row(KINORA_SETTING(FlashDisplaySize)).Within(0, kMaxChoice).SetBy(&F::SetFlashDisplaySize, 13),
    Row(KINORA_SETTING(FlashRandomPosition)).SetBy(&F::SetFlashRandomPosition, 14),
    Row(KINORA_SETTING(AutoFlip)).SetBy(&F::SetAutoFlip, 16),
    Row(KINORA_SETTING(FlashAllowMouse)).SetBy(&F::SetFlashAllowMouse, 15),
    Row(KINORA_SETTING(MusicPlayOrder)).Within(0, 1).SetBy(&F::SetMusicPlayOrder, 18),
    Row(KINORA_SETTING(MusicInterval), 5).Within(1, 255).SetBy(&F::SetMusicInterval, 20),
    Row(KINORA_SETTING(MusicRandomOne)).SetBy(&F::SetMusicRandomOne, 17),
    Row(KINORA_SETTING(MusicMute)).SetBy(&F::SetMusicMute, 19),
    Row(KINORA_SETTING(BackgroundMode)).Within(0, 2),
    Row(KINORA_SETTING(BackgroundColor)),
    Row(KINORA_SETTING(Row30)),
    Row(KINORA_SETTING(GradientBeginColor), 0xFFFFFF),
    Row(KINORA_SETTING(GradientEndColor)),
    Row(KINORA_SETTING(GradientDirection)).Within(0, 3),
    Row(KINORA_SETTING(BackgroundPicture)),
    Row(KINORA_SETTING(BackgroundPicturePosition)).Within(-1, kMaxOffset),
    Row(KINORA_SETTING(BackgroundPictureSize)).Within(0, kMaxOffset),
    Row(KINORA_SETTING(BackgroundPictureMode), 1).Within(0, 2),
    Row(KINORA_SETTING(Row38), 40),
    Row(KINORA_SETTING(TransitionOrder)).Within(0, 1),
    Row("TransitionStyles", TStyleListField{&S::TransitionStyleCount, &S::TransitionStyles}),
    Row(KINORA_SETTING(Note)),
    Row(KINORA_SETTING(BannerPicture)),
    Row(KINORA_SETTING(Row43)),
    Row(KINORA_SETTING(Row44)),
    Row(KINORA_SETTING(Row45)),
    Row(KINORA_SETTING(Row46)),
    Row(KINORA_SETTING(Row47)),
    Row(KINORA_SETTING(ShowOptionPage)),
    Row(KINORA_SETTING(ShowBanner)),
    Row(KINORA_SETTING(Row50)),
    Row(KINORA_SETTING(Row51)),
    Row(KINORA_SETTING(Row52)),
    Row(KINORA_SETTING(Row53)),
    Row(KINORA_SETTING(Row54)),
    Row(KINORA_SETTING(Row55)),
    Row(KINORA_SETTING(BannerPictureSize)).Within(0, kMaxOffset),  // size before position, unlike the background's
    Row(KINORA_SETTING(BannerPicturePosition), -1).Within(-1, kMaxOffset),
    Row(KINORA_SETTING(Row58)),
    Row(KINORA_SETTING(Row59)),
    Row(KINORA_SETTING(Row60)),
    Row(KINORA_SETTING(Row61), -1),
    Row(KINORA_SETTING(Row62)).Since(kVersionWithFileType),
    Row(KINORA_SETTING(Row63)).Since(kVersionWithRow63).KeptByReset(),
};

#undef KINORA_SETTING

// std::get_if yields null for any other alternative, monostate included, so the caller can try
// each setter type in turn.
template <typename TSetter, typename TValue>
bool CallSetter(TScreenSaverFile& Package, const TSettingRow& Row, const TValue& Value) {
  const TSetter* Setter = std::get_if<TSetter>(&Row.Setter);
  if (!Setter) return false;
  (Package.**Setter)(Value);
  return true;
}

}  // namespace

// Every member starts at its row's default, KeptOnReset rows included, because this loop never
// looks at that flag.
TPackageSettings::TPackageSettings() {
  for (const TSettingRow& Row : kRows) ResetSetting(Row, *this);
}

// The span views the static array, so the rows and any pointers to them last for the whole run.
std::span<const TSettingRow> SettingRows() { return kRows; }

// Linear search with an exact, case-sensitive match. An unknown key gives nullptr.
const TSettingRow* FindSetting(std::string_view Key) {
  for (const TSettingRow& Row : kRows)
    if (Key == Row.Key) return &Row;
  return nullptr;
}

// Ordered by StoreOrder, not block order: CaptionFont (1) comes before DisableMouse (2) although
// the block stores it later. The orders in the table are distinct, so the unstable sort still
// gives one fixed order.
std::vector<const TSettingRow*> SettableRows() {
  std::vector<const TSettingRow*> Rows;
  for (const TSettingRow& Row : kRows)
    if (Row.Settable()) Rows.push_back(&Row);
  std::sort(Rows.begin(), Rows.end(), [](auto* A, auto* B) { return A->StoreOrder < B->StoreOrder; });
  return Rows;
}

// The row's kind is the variant's own index, so each std::get below reads the alternative the row
// holds. Numbers are narrowed from the 64-bit default; for example, GradientBeginColor's 0xFFFFFF
// fits its 32-bit word unchanged.
void ResetSetting(const TSettingRow& Row, TPackageSettings& Settings) {
  switch (Row.Kind()) {
    case TSettingKind::Text: (Settings.*std::get<std::string S::*>(Row.Field)).clear(); break;
    case TSettingKind::Byte: Settings.*std::get<uint8_t S::*>(Row.Field) = static_cast<uint8_t>(Row.Default); break;
    case TSettingKind::Int: Settings.*std::get<int32_t S::*>(Row.Field) = static_cast<int32_t>(Row.Default); break;
    case TSettingKind::Word: Settings.*std::get<uint32_t S::*>(Row.Field) = static_cast<uint32_t>(Row.Default); break;
    case TSettingKind::Font: Settings.*std::get<TFont S::*>(Row.Field) = TFont{}; break;
    // Both the count and every entry are zeroed, so no old styles linger past the count.
    case TSettingKind::StyleList: {
      const TStyleListField Field = std::get<TStyleListField>(Row.Field);
      Settings.*Field.Count = 0;
      (Settings.*Field.Styles).fill(0);
      break;
    }
  }
}

// Tries the byte setter first, then the integer setter. The value is narrowed without checks, so
// it must already lie in Row.Range; an ImageInterval of 15 arrives as the byte 15. Rows with a
// font setter or no setter give false.
bool ApplySetting(TScreenSaverFile& Package, const TSettingRow& Row, int64_t Value) {
  return CallSetter<TByteSetter>(Package, Row, static_cast<uint8_t>(Value)) ||
         CallSetter<TIntSetter>(Package, Row, static_cast<int32_t>(Value));
}

// Byte and integer rows give false here.
bool ApplySetting(TScreenSaverFile& Package, const TSettingRow& Row, const TFont& Value) {
  return CallSetter<TFontSetter>(Package, Row, Value);
}

}  // namespace kinora
