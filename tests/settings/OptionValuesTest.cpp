/*
 * Tests how the option dialog's controls bind to package settings. OptionBindings lists 19
 * bindings, each with a control, a label, a page, a widget kind, combo items or a spin range, and
 * a setting key. LoadOptionValues reads settings into a TOptionValues indexed by control name or
 * setting key. StoreOptionValues writes them back into a TSingleFile through its setters, which
 * the last test watches through OnChange. The helpers reach any byte or integer setting by key
 * through the settings table's member pointers, so the cases can be written as data.
 */
#include "settings/OptionValues.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "package/ScreenSaverFile.h"
#include "package/SettingsTable.h"
#include "settings/OptionLayout.h"

namespace kinora {
namespace {

using P = TPackageSettings;

// Writes a byte or integer setting by its key, as a package file could hold it.
void SetStored(TPackageSettings& S, std::string_view Key, int64_t Value) {
  // The row's Field holds a pointer to a member of TPackageSettings; the cast narrows Value to
  // that member's type, and a failed ASSERT here returns only from this helper.
  const TSettingRow* Row = FindSetting(Key);
  ASSERT_NE(Row, nullptr) << Key;
  // A byte field is taken first; anything else is read as an int32_t member, and std::get throws
  // std::bad_variant_access for any other kind of field.
  if (const auto* Byte = std::get_if<uint8_t P::*>(&Row->Field))
    S.** Byte = static_cast<uint8_t>(Value);
  else
    S.*std::get<int32_t P::*>(Row->Field) = static_cast<int32_t>(Value);
}

int64_t GetStored(const TPackageSettings& S, std::string_view Key) {
  // The key must exist: the row is used without a null check.
  const TSettingRow* Row = FindSetting(Key);
  if (const auto* Byte = std::get_if<uint8_t P::*>(&Row->Field)) return S.**Byte;
  return S.*std::get<int32_t P::*>(Row->Field);
}

bool SameField(const TPackageSettings& A, const TPackageSettings& B, const TSettingRow& Row) {
  // Visits whichever field kind the row holds; a style list is equal only when both its count and
  // its styles match, and every other kind compares directly.
  return std::visit(
      [&](auto Field) {
        if constexpr (std::is_same_v<decltype(Field), TStyleListField>)
          return A.*Field.Count == B.*Field.Count && A.*Field.Styles == B.*Field.Styles;
        else
          return A.*Field == B.*Field;
      },
      Row.Field);
}

// A value the control can show that differs from the setting's default.
int32_t ChosenValue(const TOptionBinding& B) {
  // Check boxes get 1, combos their last item and spins 200; the round-trip test asserts that each
  // of these differs from the default.
  switch (B.Widget) {
    case TOptionWidget::Check: return 1;
    case TOptionWidget::Combo: return static_cast<int32_t>(B.Items.size()) - 1;
    case TOptionWidget::Spin: return 200;
  }
  // Reached only if Widget holds a value outside the three enumerators.
  return 0;
}

TEST(OptionBindings, AgreeWithTheSettingsTable) {
  const auto Bindings = OptionBindings();
  ASSERT_EQ(Bindings.size(), 19u);

  // Bound settings are exactly the settable byte and integer rows, in store order.
  std::vector<std::string_view> Settable;
  for (const TSettingRow* Row : SettableRows())
    if (Row->Kind() == TSettingKind::Byte || Row->Kind() == TSettingKind::Int) Settable.push_back(Row->Key);
  std::vector<std::string_view> Bound;
  for (const TOptionBinding& B : Bindings) Bound.push_back(B.Setting);
  EXPECT_EQ(Bound, Settable);
  // The first settable row is the caption font, which is loaded and stored apart from the bindings
  // and so has no binding of its own.
  EXPECT_EQ(SettableRows().front()->Kind(), TSettingKind::Font);

  for (const TOptionBinding& B : Bindings) {
    SCOPED_TRACE(std::string(B.Control));
    const TSettingRow* Row = FindSetting(B.Setting);
    ASSERT_NE(Row, nullptr);
    ASSERT_TRUE(Row->Settable());
    switch (B.Widget) {
      case TOptionWidget::Check:
        EXPECT_EQ(B.Control.substr(0, 2), "ch");
        EXPECT_TRUE(B.Items.empty());
        break;
      case TOptionWidget::Combo:
        EXPECT_EQ(B.Control.substr(0, 2), "cb");
        // What a person may choose is what the combo box offers.
        EXPECT_EQ(Row->Range.Low, 0);
        // A range of 0 to High needs High + 1 items; CaptionLocation with seven items has High 6.
        EXPECT_EQ(Row->Range.High + 1, static_cast<int64_t>(B.Items.size()));
        break;
      case TOptionWidget::Spin:
        EXPECT_EQ(B.Control.substr(0, 4), "spin");
        EXPECT_EQ(B.Low, 1);
        EXPECT_EQ(B.High, 255);
        EXPECT_EQ(Row->Range.Low, B.Low);
        EXPECT_EQ(Row->Range.High, B.High);
        break;
    }
    // The control and its label stand on the binding's notebook page.
    EXPECT_EQ(OptionPlace(B.Control).Parent, B.Page);
    EXPECT_EQ(OptionPlace(B.Label).Parent, B.Page);
    // Either the control name or the setting key finds the binding, and the pointer returned must
    // point into the same list.
    EXPECT_EQ(FindOptionBinding(B.Control), &B);
    EXPECT_EQ(FindOptionBinding(B.Setting), &B);
  }
  EXPECT_EQ(FindOptionBinding("CaptionFont"), nullptr);
  EXPECT_EQ(FindOptionBinding("chNothing"), nullptr);
}

TEST(OptionBindings, LabelsAndItemsReadAsInTheDialog) {
  struct TCase {
    const char* Control;
    const char* Label;
    const char* Text;
    const char* Page;
    std::vector<std::string_view> Items;
  };
  // Both display-size combos offer these seven items.
  const std::vector<std::string_view> Sizes = {"Original",   "Double Original", "Half Original", "1/4 Screen",
                                               "1/2 Screen", "3/4 Screen",      "Full Screen"};
  const TCase Cases[] = {
      {"chDisableMouse", "Label11", "Disable mouse move/click to restore screen", "General", {}},
      {"cbMediaPlayOrder", "Label7", "Media play order:", "General", {"Repeat", "Random"}},
      {"cbCaptionLocation",
       "Label8",
       "Caption location:",
       "General",
       {"None", "Top Left", "Top Middle", "Top Right", "Bottom Left", "Bottom Middle", "Bottom Right"}},
      {"chDisableKeyPress", "Label12", "Disable key press to restore screen", "General", {}},
      {"spinImageInterval", "Label13", "Display interval time (sec):", "Image", {}},
      {"chImageEnlargeFit", "Label14", "Enlarge fit to current screen size", "Image", {}},
      {"chImageTile", "Label15", "Tile to current screen area", "Image", {}},
      {"chImageRandomPosition", "Label16", "Display random position on screen", "Image", {}},
      {"cbMovieDisplaySize", "Label17", "Display size:", "Video", Sizes},
      {"chMovieRandomPosition", "Label18", "Display random position on screen", "Video", {}},
      {"chMovieMute", "Label19", "Mute sound", "Video", {}},
      {"cbFlashDisplaySize", "Label20", "Display size:", "Flash", Sizes},
      {"chFlashRandomPosition", "Label21", "Display random position on screen", "Flash", {}},
      {"chFlashAllowMouse", "Label23", "Allow mouse click", "Flash", {}},
      {"chAutoFlip", "Label22", "auto filp to next flash animation", "Flash", {}},
      {"chMusicRandomOne", "Label24", "Select one music randomly", "Music", {}},
      {"cbMusicPlayOrder", "Label25", "Play order:", "Music", {"Repeat", "Random"}},
      {"chMusicMute", "Label26", "Mute sound", "Music", {}},
      {"spinMusicInterval", "Label27", "Play interval time (sec):", "Music", {}},
  };
  // Cases are listed in binding order and compared by index, so this also fixes the order of the
  // bindings.
  ASSERT_EQ(std::size(Cases), OptionBindings().size());
  for (size_t I = 0; I < std::size(Cases); ++I) {
    const TCase& C = Cases[I];
    const TOptionBinding& B = OptionBindings()[I];
    SCOPED_TRACE(C.Control);
    EXPECT_EQ(B.Control, C.Control);
    EXPECT_EQ(B.Label, C.Label);
    EXPECT_EQ(B.LabelText, C.Text);
    EXPECT_EQ(B.Page, C.Page);
    EXPECT_EQ(std::vector<std::string_view>(B.Items.begin(), B.Items.end()), C.Items);
  }
}

// Each setting alone: a changed value shows in its own control only, and
// storing what the controls show into a fresh package gives the same settings.
TEST(OptionValues, EverySettingRoundTripsThroughItsOwnControl) {
  const TPackageSettings Defaults;
  // The values shown for default settings, the baseline that every control other than the changed
  // one must keep.
  const TOptionValues Fresh = LoadOptionValues(Defaults);
  for (const TOptionBinding& B : OptionBindings()) {
    SCOPED_TRACE(std::string(B.Control));
    TSingleFile Source;
    const int32_t Value = ChosenValue(B);
    SetStored(Source, B.Setting, Value);
    // Guards the test itself: a chosen value equal to the default would prove nothing.
    ASSERT_NE(GetStored(Source, B.Setting), GetStored(Defaults, B.Setting));

    const TOptionValues Shown = LoadOptionValues(Source);
    for (const TOptionBinding& Other : OptionBindings())
      EXPECT_EQ(Shown[Other.Control], &Other == &B ? Value : Fresh[Other.Control]) << Other.Control;

    TSingleFile Target;
    StoreOptionValues(Target, Shown);
    // Only the TPackageSettings part of the two files is compared.
    EXPECT_EQ(static_cast<const TPackageSettings&>(Target), static_cast<const TPackageSettings&>(Source));
  }
}

TEST(OptionValues, FontAndTextsLoadAndTheFontStores) {
  TSingleFile Source;
  // Charset 204 makes the texts load as code page 1251, as the expected strings below show.
  Source.CaptionFont = TFont{"Arial", 0x00FF0000, 204, 12, fsItalic};
  Source.AuthorName = "\xC8\xE2\xE0\xED";  // in code page 1251
  Source.RightsNotice = "(c) \xEC\xFB";
  Source.WebSite = "http://example.org/";
  Source.EMail = "a@example.org";
  Source.Note = "\xCF\xF0\xE8\xE2\xE5\xF2\r\nline two";
  Source.MusicRandomOne = 1;
  const TOptionValues V = LoadOptionValues(Source);
  EXPECT_EQ(V.CaptionFont, Source.CaptionFont);
  EXPECT_EQ(V.AuthorName, "Иван");
  EXPECT_EQ(V.RightsNotice, "(c) мы");
  EXPECT_EQ(V.WebSite, "http://example.org/");
  EXPECT_EQ(V.EMail, "a@example.org");
  EXPECT_EQ(V.Note, "Привет\r\nline two");

  // The same bytes under the default character set read as code page 1252.
  Source.CaptionFont.Charset = 1;
  EXPECT_EQ(LoadOptionValues(Source).AuthorName, "Èâàí");

  TSingleFile Target;
  StoreOptionValues(Target, V);
  EXPECT_EQ(Target.CaptionFont, V.CaptionFont);
  EXPECT_EQ(Target.MusicRandomOne, 1);
  // Texts are shown only: storing leaves them as they were.
  EXPECT_EQ(Target.AuthorName, "");
  EXPECT_EQ(Target.Note, "");
}

TEST(OptionValues, LoadingShowsWhatTheControlsCanHold) {
  struct TCase {
    const char* Control;
    int64_t Stored;
    int32_t Shown;
  };
  // On load a check box shows 1 for any non-zero byte, a combo shows the stored index only while
  // it names an item and otherwise -1, and a spin clamps to 1 to 255, so 0 shows 1, 300 shows 255
  // and INT32_MIN shows 1.
  const TCase Cases[] = {
      {"chDisableMouse", 0, 0},
      {"chDisableMouse", 1, 1},
      {"chImageTile", 7, 1},
      {"chMusicMute", 255, 1},
      {"cbMediaPlayOrder", 1, 1},
      {"cbMediaPlayOrder", 2, -1},
      {"cbMusicPlayOrder", 255, -1},
      {"cbCaptionLocation", 6, 6},
      {"cbCaptionLocation", 7, -1},
      {"cbFlashDisplaySize", 0, 0},
      {"cbMovieDisplaySize", 200, -1},
      {"spinImageInterval", 0, 1},
      {"spinImageInterval", 300, 255},
      {"spinImageInterval", -5, 1},
      {"spinImageInterval", 255, 255},
      {"spinImageInterval", 1, 1},
      {"spinMusicInterval", 0, 1},
      {"spinMusicInterval", 300, 255},
      {"spinMusicInterval", INT32_MIN, 1},
      {"spinMusicInterval", 42, 42},
  };
  for (const TCase& C : Cases) {
    TPackageSettings S;
    SetStored(S, FindOptionBinding(C.Control)->Setting, C.Stored);
    EXPECT_EQ(LoadOptionValues(S)[C.Control], C.Shown) << C.Control << " stored " << C.Stored;
  }
}

TEST(OptionValues, StoringGivesWhatThePackageHolds) {
  struct TCase {
    const char* Control;
    int32_t Shown;
    int64_t Stored;
  };
  // On store any non-zero check value, -1 included, writes 1; a combo writes its index only within
  // its items and otherwise 255, so 7 writes 255 for the seven sizes; a spin clamps to 1 to 255.
  const TCase Cases[] = {
      {"chDisableKeyPress", 1, 1},     {"chDisableKeyPress", 5, 1},     {"chAutoFlip", -1, 1},
      {"cbMediaPlayOrder", -1, 255},   {"cbCaptionLocation", -1, 255},  {"cbMovieDisplaySize", 3, 3},
      {"cbMovieDisplaySize", 7, 255},  {"cbMusicPlayOrder", 1, 1},      {"spinImageInterval", 0, 1},
      {"spinImageInterval", 300, 255}, {"spinImageInterval", 17, 17},   {"spinMusicInterval", -3, 1},
      {"spinMusicInterval", 256, 255}, {"spinMusicInterval", 255, 255},
  };
  for (const TCase& C : Cases) {
    // Each case starts from a fresh package, so every other control stores what it loaded.
    TSingleFile Package;
    TOptionValues V = LoadOptionValues(Package);
    V[C.Control] = C.Shown;
    StoreOptionValues(Package, V);
    EXPECT_EQ(GetStored(Package, FindOptionBinding(C.Control)->Setting), C.Stored) << C.Control << " shown " << C.Shown;
  }

  // A cleared check box stores 0 over any non-zero byte.
  TSingleFile Package;
  // Loads as a ticked box; clearing it must write 0, not leave the 9.
  Package.ImageTile = 9;
  TOptionValues V = LoadOptionValues(Package);
  V["chImageTile"] = 0;
  StoreOptionValues(Package, V);
  EXPECT_EQ(Package.ImageTile, 0);
}

TEST(OptionValues, OutOfRangeComboShowsNoSelectionAndStores255) {
  TSingleFile Package;
  Package.CaptionLocation = 9;
  const TOptionValues V = LoadOptionValues(Package);
  EXPECT_EQ(V["cbCaptionLocation"], -1);
  // Changed after loading: the store writes 255 for the out-of-range value and does not restore
  // the stored 9.
  Package.CaptionLocation = 3;
  StoreOptionValues(Package, V);
  EXPECT_EQ(Package.CaptionLocation, 255);
}

TEST(OptionValues, MusicPlayOrderIsEnabledOnlyWithoutRandomOne) {
  // Any non-zero MusicRandomOne, not only 1, disables the play order combo.
  for (auto [Stored, Enabled] : {std::pair{0, true}, {1, false}, {9, false}}) {
    TPackageSettings S;
    S.MusicRandomOne = static_cast<uint8_t>(Stored);
    EXPECT_EQ(LoadOptionValues(S).MusicPlayOrderEnabled, Enabled) << Stored;
  }
}

TEST(OptionValues, UnknownControlNamesThrow) {
  TOptionValues V;
  // A default TOptionValues holds one zero value per binding; names that are neither a control nor
  // a setting key throw, and so do labels and the font.
  EXPECT_EQ(V.Values.size(), OptionBindings().size());
  EXPECT_EQ(V["spinMusicInterval"], 0);
  EXPECT_THROW(V["Label11"], std::out_of_range);
  EXPECT_THROW(V[""], std::out_of_range);
  const TOptionValues& C = V;
  EXPECT_THROW(C["CaptionFont"], std::out_of_range);
  // The setting's key names the same control.
  V["MusicInterval"] = 7;
  EXPECT_EQ(C["spinMusicInterval"], 7);
}

// Which field each OnChange reports, found by comparing with the settings
// before it: the font comes first, then the dialog's order.
TEST(OptionValues, StoreCallsTheSettersInTheDialogsOrder) {
  // Every control and the font get a value other than the default, so each setter has a change to
  // report.
  TSingleFile Package;
  TOptionValues V = LoadOptionValues(Package);
  V.CaptionFont = TFont{"Verdana", 0x000000FF, 0, 10, fsBold};
  for (const TOptionBinding& B : OptionBindings()) V[B.Control] = ChosenValue(B);

  TPackageSettings Before = Package;
  std::vector<std::string> Changed;
  // Called after each setter: lists every table row that now differs from Before, joined with "+"
  // so a setter that changed two fields would show both, then moves Before on.
  Package.OnChange = [&](TScreenSaverFile& Sender) {
    std::string Keys;
    for (const TSettingRow& Row : SettingRows())
      if (!SameField(Before, Sender, Row)) Keys += (Keys.empty() ? "" : "+") + std::string(Row.Key);
    Changed.push_back(Keys);
    Before = Sender;
  };
  StoreOptionValues(Package, V);

  // The font first, then one key per binding in binding order, twenty calls in all.
  const std::vector<std::string> Expected = {
      "CaptionFont",         "DisableMouse",        "MediaPlayOrder",      "CaptionLocation",
      "DisableKeyPress",     "ImageInterval",       "ImageEnlargeFit",     "ImageTile",
      "ImageRandomPosition", "MovieDisplaySize",    "MovieRandomPosition", "MovieMute",
      "FlashDisplaySize",    "FlashRandomPosition", "FlashAllowMouse",     "AutoFlip",
      "MusicRandomOne",      "MusicPlayOrder",      "MusicMute",           "MusicInterval",
  };
  EXPECT_EQ(Changed, Expected);
}

}  // namespace
}  // namespace kinora
