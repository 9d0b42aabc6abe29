#pragma once
// The settings dialog's controls as values, and the bindings between them
// and the package's settings. Loading and storing walk the settings table
// (SettingsTable.h) in its store order, so a setting the dialog edits is
// described there and only bound here. No toolkit.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "package/Font.h"

namespace kinora {

class TScreenSaverFile;
struct TPackageSettings;

enum class TOptionWidget : uint8_t {
  Check,  // a check box: 0 or 1
  Combo,  // a drop-down list: the item index, -1 for no selection
  Spin,   // a spin edit: Low..High
};

// One edited setting: its key in the settings table, the control that shows
// it and the control's label.
struct TOptionBinding {
  std::string_view Setting;  // "DisableMouse"
  std::string_view Control;  // "chDisableMouse"
  TOptionWidget Widget = TOptionWidget::Check;
  std::string_view Page;                    // the notebook page: "General", "Image", "Video", "Flash", "Music"
  std::string_view Label;                   // the label's form name: "Label11"
  std::string_view LabelText;               // "Disable mouse move/click to restore screen"
  std::span<const std::string_view> Items;  // a combo box's items
  int32_t Low = 0;                          // a spin edit's range; 0..0 for the other widgets
  int32_t High = 0;
};

// Every control bound to a byte or integer setting, in the order the dialog
// stores them (the caption font, bound to the font dialog, comes first in
// that order and is not in this list).
std::span<const TOptionBinding> OptionBindings();
// The binding of the control or setting named Name; nullptr when none.
const TOptionBinding* FindOptionBinding(std::string_view Name);

// What the dialog's controls show.
struct TOptionValues {
  TFont CaptionFont;
  // One a binding, in OptionBindings() order.
  std::vector<int32_t> Values = std::vector<int32_t>(OptionBindings().size());
  // cbMusicPlayOrder is enabled exactly when MusicRandomOne was clear when
  // the dialog loaded; later changes of the check box leave it as it is.
  bool MusicPlayOrderEnabled = true;
  std::string AuthorName;  // shown only, as UTF-8
  std::string RightsNotice;
  std::string WebSite;
  std::string EMail;
  std::string Note;

  // The value of the control (or setting) Name; throws std::out_of_range
  // for a name no binding has.
  int32_t& operator[](std::string_view Control);
  int32_t operator[](std::string_view Control) const;
};

// The values of Settings as the controls show them: a check box ticked for
// any value but 0, a combo value outside its items shows no selection (-1),
// a spin edit's value held within its range. Texts are decoded from the
// caption font's character set.
TOptionValues LoadOptionValues(const TPackageSettings& Settings);

// Calls the package's setters in store order with the controls' values: the
// caption font, then check boxes as 1 or 0, combo boxes as their index
// (no selection, -1, as 255), spin edits as their value held within range.
void StoreOptionValues(TScreenSaverFile& Package, const TOptionValues& Values);

}  // namespace kinora
