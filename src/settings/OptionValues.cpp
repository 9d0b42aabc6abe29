/*
 * Binds the settings dialog's controls to the package's byte and integer settings through one
 * constant table, and converts values between what the package stores and what each control shows.
 * Loading and storing both walk SettableRows() and match each row's key against the table, so a
 * row with no binding is skipped both ways. The caption font travels apart from the table, and the
 * author, rights, web, mail and note texts are only decoded for display. The position of a binding
 * in kBindings is also the index of its value in TOptionValues::Values, so reordering the table
 * reorders those values.
 */
#include "OptionValues.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include "package/Codepage.h"
#include "package/ScreenSaverFile.h"
#include "package/SettingsTable.h"

namespace kinora {

namespace {

// The range of every spin edit; Shown and ToStore clamp into it, so a stored 0 shows as 1 and a
// stored 300 as 255.
constexpr int32_t kIntervalLow = 1;
constexpr int32_t kIntervalHigh = 255;
// What a combo box without a selection stores.
constexpr int32_t kNoSelectionStored = 255;

// A combo box stores the index of its item in these arrays, so with kPlayOrders "Random" is stored
// as 1.
constexpr std::string_view kPlayOrders[] = {"Repeat", "Random"};
constexpr std::string_view kCaptionLocations[] = {"None",        "Top Left",      "Top Middle",  "Top Right",
                                                  "Bottom Left", "Bottom Middle", "Bottom Right"};
constexpr std::string_view kDisplaySizes[] = {"Original",   "Double Original", "Half Original", "1/4 Screen",
                                              "1/2 Screen", "3/4 Screen",      "Full Screen"};

// Only SpinEdit sets a range; check and combo bindings keep 0..0, which no conversion reads.
constexpr TOptionBinding CheckBox(std::string_view Setting, std::string_view Control, std::string_view Page,
                                  std::string_view Label, std::string_view Text) {
  return {Setting, Control, TOptionWidget::Check, Page, Label, Text, {}, 0, 0};
}
constexpr TOptionBinding ComboBox(std::string_view Setting, std::string_view Control, std::string_view Page,
                                  std::string_view Label, std::string_view Text,
                                  std::span<const std::string_view> Items) {
  return {Setting, Control, TOptionWidget::Combo, Page, Label, Text, Items, 0, 0};
}
constexpr TOptionBinding SpinEdit(std::string_view Setting, std::string_view Control, std::string_view Page,
                                  std::string_view Label, std::string_view Text) {
  return {Setting, Control, TOptionWidget::Spin, Page, Label, Text, {}, kIntervalLow, kIntervalHigh};
}

// In store order. The label texts are the dialog's own, misspellings included.
constexpr TOptionBinding kBindings[] = {
    CheckBox("DisableMouse", "chDisableMouse", "General", "Label11", "Disable mouse move/click to restore screen"),
    ComboBox("MediaPlayOrder", "cbMediaPlayOrder", "General", "Label7", "Media play order:", kPlayOrders),
    ComboBox("CaptionLocation", "cbCaptionLocation", "General", "Label8", "Caption location:", kCaptionLocations),
    CheckBox("DisableKeyPress", "chDisableKeyPress", "General", "Label12", "Disable key press to restore screen"),
    SpinEdit("ImageInterval", "spinImageInterval", "Image", "Label13", "Display interval time (sec):"),
    CheckBox("ImageEnlargeFit", "chImageEnlargeFit", "Image", "Label14", "Enlarge fit to current screen size"),
    CheckBox("ImageTile", "chImageTile", "Image", "Label15", "Tile to current screen area"),
    CheckBox("ImageRandomPosition", "chImageRandomPosition", "Image", "Label16", "Display random position on screen"),
    ComboBox("MovieDisplaySize", "cbMovieDisplaySize", "Video", "Label17", "Display size:", kDisplaySizes),
    CheckBox("MovieRandomPosition", "chMovieRandomPosition", "Video", "Label18", "Display random position on screen"),
    CheckBox("MovieMute", "chMovieMute", "Video", "Label19", "Mute sound"),
    ComboBox("FlashDisplaySize", "cbFlashDisplaySize", "Flash", "Label20", "Display size:", kDisplaySizes),
    CheckBox("FlashRandomPosition", "chFlashRandomPosition", "Flash", "Label21", "Display random position on screen"),
    CheckBox("FlashAllowMouse", "chFlashAllowMouse", "Flash", "Label23", "Allow mouse click"),
    CheckBox("AutoFlip", "chAutoFlip", "Flash", "Label22", "auto filp to next flash animation"),
    CheckBox("MusicRandomOne", "chMusicRandomOne", "Music", "Label24", "Select one music randomly"),
    ComboBox("MusicPlayOrder", "cbMusicPlayOrder", "Music", "Label25", "Play order:", kPlayOrders),
    CheckBox("MusicMute", "chMusicMute", "Music", "Label26", "Mute sound"),
    SpinEdit("MusicInterval", "spinMusicInterval", "Music", "Label27", "Play interval time (sec):"),
};

// The index of the binding of a control or setting name; npos when none.
size_t BindingIndex(std::string_view Name) {
  // A linear scan that matches either name of a binding; the first match wins.
  for (size_t I = 0; I < std::size(kBindings); ++I)
    if (kBindings[I].Control == Name || kBindings[I].Setting == Name) return I;
  return std::string_view::npos;
}

size_t BindingIndexOrThrow(std::string_view Name) {
  const size_t I = BindingIndex(Name);
  // The message carries the name asked for, whether it was meant as a control or a setting name.
  if (I == std::string_view::npos) throw std::out_of_range("the settings dialog binds no control " + std::string(Name));
  return I;
}

// The byte or integer value of Row in Settings; nullopt for other kinds.
std::optional<int64_t> NumberOf(const TPackageSettings& Settings, const TSettingRow& Row) {
  using P = TPackageSettings;
  // Row.Field holds a pointer to a member of TPackageSettings; font and text rows hold neither
  // alternative and give nullopt, which LoadOptionValues skips.
  if (const auto* Byte = std::get_if<uint8_t P::*>(&Row.Field)) return Settings.**Byte;
  if (const auto* Int = std::get_if<int32_t P::*>(&Row.Field)) return Settings.**Int;
  return std::nullopt;
}

bool IsItemIndex(const TOptionBinding& Binding, int64_t Value) {
  // Checked as int64_t so that a stored value above the int32_t range cannot wrap into a valid
  // index.
  return Value >= 0 && Value < static_cast<int64_t>(Binding.Items.size());
}

int32_t Shown(const TOptionBinding& Binding, int64_t Stored) {
  switch (Binding.Widget) {
    case TOptionWidget::Check: return Stored != 0 ? 1 : 0;
    // A stored value without an item shows no selection; a stored 255 with the two play orders
    // gives -1.
    case TOptionWidget::Combo: return IsItemIndex(Binding, Stored) ? static_cast<int32_t>(Stored) : -1;
    case TOptionWidget::Spin: return static_cast<int32_t>(std::clamp<int64_t>(Stored, Binding.Low, Binding.High));
  }
  // Reached only by a value outside the three enumerators.
  return 0;
}

int64_t ToStore(const TOptionBinding& Binding, int32_t Value) {
  switch (Binding.Widget) {
    // Any ticked value stores 1, so a stored 7 that is loaded and stored again comes back as 1.
    case TOptionWidget::Check: return Value != 0 ? 1 : 0;
    // Anything but an item index is no selection, whatever the control says.
    case TOptionWidget::Combo: return IsItemIndex(Binding, Value) ? Value : kNoSelectionStored;
    // A value typed outside the range is held to it: 0 stores 1, 1000 stores 255.
    case TOptionWidget::Spin: return std::clamp(Value, Binding.Low, Binding.High);
  }
  return 0;
}

}  // namespace

std::span<const TOptionBinding> OptionBindings() { return kBindings; }

const TOptionBinding* FindOptionBinding(std::string_view Name) {
  const size_t I = BindingIndex(Name);
  return I == std::string_view::npos ? nullptr : &kBindings[I];
}

// BindingIndexOrThrow raises std::out_of_range for an unknown name, and Values.at raises it too
// when Values is shorter than the table.
int32_t& TOptionValues::operator[](std::string_view Control) { return Values.at(BindingIndexOrThrow(Control)); }

int32_t TOptionValues::operator[](std::string_view Control) const { return Values.at(BindingIndexOrThrow(Control)); }

TOptionValues LoadOptionValues(const TPackageSettings& Settings) {
  TOptionValues Result;
  // Resets every value to 0, so a binding whose row is absent from SettableRows() or holds no
  // number keeps 0.
  Result.Values.assign(std::size(kBindings), 0);
  Result.CaptionFont = Settings.CaptionFont;
  for (const TSettingRow* Row : SettableRows()) {
    const size_t I = BindingIndex(Row->Key);
    const std::optional<int64_t> Stored = NumberOf(Settings, *Row);
    if (I == std::string_view::npos || !Stored) continue;
    // The stored value is converted to what the control can show before it is kept.
    Result.Values[I] = Shown(kBindings[I], *Stored);
  }
  // Taken once: the check box changing later does not enable or disable the combo box.
  Result.MusicPlayOrderEnabled = Settings.MusicRandomOne == 0;

  // Every text is decoded with the character set of the stored caption font, not with that of a
  // font chosen later in the dialog.
  const uint8_t Charset = Settings.CaptionFont.Charset;
  Result.AuthorName = DecodeText(Settings.AuthorName, Charset);
  Result.RightsNotice = DecodeText(Settings.RightsNotice, Charset);
  Result.WebSite = DecodeText(Settings.WebSite, Charset);
  Result.EMail = DecodeText(Settings.EMail, Charset);
  Result.Note = DecodeText(Settings.Note, Charset);
  return Result;
}

void StoreOptionValues(TScreenSaverFile& Package, const TOptionValues& Values) {
  for (const TSettingRow* Row : SettableRows()) {
    // The font row is matched by its kind rather than by its key, since the font has no binding in
    // the table.
    if (Row->Kind() == TSettingKind::Font) {
      ApplySetting(Package, *Row, Values.CaptionFont);
      continue;
    }
    const size_t I = BindingIndex(Row->Key);
    // A row the dialog does not bind is left as the package holds it.
    if (I == std::string_view::npos) continue;
    // The value is converted back to its stored form; at() throws when Values is shorter than the
    // table.
    ApplySetting(Package, *Row, ToStore(kBindings[I], Values.Values.at(I)));
  }
}

}  // namespace kinora
