/*
 * Holds the settings dialog's layout as one constant table of named rectangles, each with the name
 * of its parent control, and answers questions about it. Small constexpr helpers build each
 * rectangle from a corner and a size, giving every check box, combo, spin box and separator the
 * same fixed size. Callers read the table whole or look up a control by name. It also stacks the
 * side buttons to match what the package holds, and works out how the page control moves when the
 * banner is hidden.
 */
#include "OptionLayout.h"

#include <stdexcept>
#include <string>

#include "package/ItemList.h"

namespace kinora {

namespace {

// Each check box is 13 by 13 at left 24. CheckLabel gives its text label the same top at left 48,
// so the box and its text line up in a row.
constexpr int32_t kCheckSize = 13;
constexpr int32_t kCheckLabelLeft = 48;  // a check box's text is a label of its own beside the box
constexpr int32_t kCheckLeft = 24;
constexpr int32_t kComboWidth = 145;
constexpr int32_t kComboHeight = 21;
constexpr int32_t kSpinWidth = 121;
constexpr int32_t kSpinHeight = 22;
constexpr int32_t kSeparatorHeight = 2;

// The page control less its tabs (top) and its frame (the other sides).
constexpr int32_t kTabSheetLeft = 4;
constexpr int32_t kTabSheetTop = 24;
constexpr int32_t kTabSheetWidth = 449;
constexpr int32_t kTabSheetHeight = 244;
// The notebook sits flush with the tab sheet's right edge, so its left is 449 - 302 = 147. That
// keeps it clear of the 137-wide shape behind the side buttons.
constexpr int32_t kNotebookWidth = 302;

constexpr TControlPlace Box(std::string_view Name, std::string_view Parent, int32_t Left, int32_t Top, int32_t Width,
                            int32_t Height) {
  // Right and bottom are the corner plus the size. For example, KestButton1 at (472, 8), sized 81
  // by 25, becomes {472, 8, 553, 33}.
  return {Name, Parent, TRect{Left, Top, Left + Width, Top + Height}};
}
// Labels take the size of their text in the dialog; only their corner is fixed.
constexpr TControlPlace Label(std::string_view Name, std::string_view Parent, int32_t Left, int32_t Top) {
  return Box(Name, Parent, Left, Top, 0, 0);
}
// The Top given here must match the one given to the paired CheckLabel, or the box and its text
// come apart.
constexpr TControlPlace Check(std::string_view Name, std::string_view Page, int32_t Top) {
  return Box(Name, Page, kCheckLeft, Top, kCheckSize, kCheckSize);
}
constexpr TControlPlace CheckLabel(std::string_view Name, std::string_view Page, int32_t Top) {
  return Label(Name, Page, kCheckLabelLeft, Top);
}
constexpr TControlPlace Combo(std::string_view Name, std::string_view Page, int32_t Left, int32_t Top) {
  return Box(Name, Page, Left, Top, kComboWidth, kComboHeight);
}
constexpr TControlPlace Spin(std::string_view Name, std::string_view Page, int32_t Left, int32_t Top) {
  return Box(Name, Page, Left, Top, kSpinWidth, kSpinHeight);
}
constexpr TControlPlace Separator(std::string_view Name, std::string_view Page, int32_t Left, int32_t Top,
                                  int32_t Width) {
  return Box(Name, Page, Left, Top, Width, kSeparatorHeight);
}
constexpr TControlPlace NotebookPage(std::string_view Name) {
  // Each page fills the notebook from its own corner and is as tall as a tab sheet. Which page
  // shows is decided elsewhere, not by its position.
  return Box(Name, "Notebook1", 0, 0, kNotebookWidth, kTabSheetHeight);
}

// Parents before children; within a parent, in the order they are stacked
// (the shape under the bevel under the side buttons) and then top to bottom.
constexpr TControlPlace kPlaces[] = {
    Box("FormOption", "", 0, 0, kOptionClientWidth, kOptionClientHeight),
    Box("KestButton1", "FormOption", 472, 8, 81, 25),
    Box("KestButton2", "FormOption", 472, 40, 81, 25),
    Box("Panel1", "FormOption", 0, 0, 457, kOptionBannerHeight),
    Box("Image1", "Panel1", 9, 1, 440, 64),
    // Drawn 2 pixels taller than the client area leaves it: the bottom of its
    // frame is cut off, as it always was.
    Box("PageControl1", "FormOption", 0, 70, 457, 272),
    Box("TabSheetOption", "PageControl1", kTabSheetLeft, kTabSheetTop, kTabSheetWidth, kTabSheetHeight),
    Box("TabSheet4", "PageControl1", kTabSheetLeft, kTabSheetTop, kTabSheetWidth, kTabSheetHeight),

    Box("Shape1", "TabSheetOption", 0, 0, 137, kTabSheetHeight),
    Box("Bevel2", "TabSheetOption", 1, 0, 123, kTabSheetHeight),
    Box("VoRadioButton1", "TabSheetOption", 8, 16, 120, 33),
    Box("VoRadioButton2", "TabSheetOption", 8, 56, 120, 33),
    Box("VoRadioButton3", "TabSheetOption", 8, 96, 120, 33),
    Box("VoRadioButton4", "TabSheetOption", 8, 136, 120, 33),
    Box("VoRadioButton5", "TabSheetOption", 8, 176, 120, 33),
    Box("Notebook1", "TabSheetOption", kTabSheetWidth - kNotebookWidth, 0, kNotebookWidth, kTabSheetHeight),
    NotebookPage("General"),
    NotebookPage("Image"),
    NotebookPage("Video"),
    NotebookPage("Flash"),
    NotebookPage("Music"),

    Check("chDisableMouse", "General", 24),
    CheckLabel("Label11", "General", 24),
    Check("chDisableKeyPress", "General", 48),
    CheckLabel("Label12", "General", 48),
    Separator("Bevel3", "General", 15, 64, 266),
    Label("Label7", "General", 24, 96),
    Combo("cbMediaPlayOrder", "General", 120, 96),
    Separator("Bevel4", "General", 15, 120, 266),
    Label("Label8", "General", 24, 152),
    Combo("cbCaptionLocation", "General", 120, 152),
    Box("KestButton4", "General", 21, 184, 244, 25),

    Label("Label13", "Image", 24, 24),
    Spin("spinImageInterval", "Image", 160, 24),
    Separator("Bevel5", "Image", 15, 56, 266),
    Check("chImageEnlargeFit", "Image", 88),
    CheckLabel("Label14", "Image", 88),
    Check("chImageTile", "Image", 120),
    CheckLabel("Label15", "Image", 120),
    Check("chImageRandomPosition", "Image", 152),
    CheckLabel("Label16", "Image", 152),

    Label("Label17", "Video", 24, 24),
    Combo("cbMovieDisplaySize", "Video", 96, 24),
    Check("chMovieRandomPosition", "Video", 64),
    CheckLabel("Label18", "Video", 64),
    Separator("Bevel6", "Video", 8, 80, 273),
    Check("chMovieMute", "Video", 112),
    CheckLabel("Label19", "Video", 112),

    Label("Label20", "Flash", 24, 24),
    Combo("cbFlashDisplaySize", "Flash", 96, 24),
    Check("chFlashRandomPosition", "Flash", 64),
    CheckLabel("Label21", "Flash", 64),
    Separator("Bevel7", "Flash", 8, 80, 273),
    Check("chFlashAllowMouse", "Flash", 112),
    CheckLabel("Label23", "Flash", 112),
    Check("chAutoFlip", "Flash", 144),
    CheckLabel("Label22", "Flash", 144),

    Check("chMusicRandomOne", "Music", 24),
    CheckLabel("Label24", "Music", 24),
    Label("Label25", "Music", 24, 56),
    Combo("cbMusicPlayOrder", "Music", 96, 56),
    Separator("Bevel8", "Music", 8, 80, 273),
    Label("Label27", "Music", 24, 112),
    Spin("spinMusicInterval", "Music", 152, 112),
    Check("chMusicMute", "Music", 152),
    CheckLabel("Label26", "Music", 152),

    Box("GroupBox1", "TabSheet4", 8, 8, 433, 121),
    Label("LabelAuthorName", "GroupBox1", 24, 24),
    Label("LabelRights", "GroupBox1", 24, 48),
    Label("LabelWebSite", "GroupBox1", 24, 72),
    Label("LabelEMail", "GroupBox1", 24, 96),
    Box("MemoNote", "TabSheet4", 8, 136, 433, 105),
};

}  // namespace

// Returns a view over the whole table in its stored order, parents before children. Code that
// builds controls in this order always finds a parent already made.
std::span<const TControlPlace> OptionPlaces() { return kPlaces; }

const TControlPlace& OptionPlace(std::string_view Name) {
  // Searches the table line by line and returns the first entry whose name matches exactly. Names
  // are case sensitive.
  for (const TControlPlace& Place : kPlaces)
    if (Place.Name == Name) return Place;
  // An unknown name throws rather than returning a default place, so a misspelt name fails at
  // once.
  throw std::out_of_range("the settings dialog has no control " + std::string(Name));
}

TSideButtonContent SideButtonContent(const TItemList& ShowList, const TItemList& MusicList) {
  // The image, video and flash buttons depend only on the show list. The music button depends only
  // on the music list's count.
  return {ShowList.HasImage(), ShowList.HasMovie(), ShowList.HasFlash(), MusicList.Count()};
}

std::array<int32_t, kSideButtonCount> StackSideButtons(const TSideButtonContent& Content, int32_t GeneralTop,
                                                       int32_t DialogHeight) {
  // General is always present. The other four buttons keep this fixed order whatever the content.
  const bool Present[kSideButtonCount] = {true, Content.HasImage, Content.HasMovie, Content.HasFlash,
                                          Content.MusicCount > 0};
  std::array<int32_t, kSideButtonCount> Tops{};
  int32_t Y = GeneralTop;
  for (int32_t I = 0; I < kSideButtonCount; ++I) {
    // Present buttons are packed one step apart with no gaps. For example, with no image and no
    // music, General gets GeneralTop, Video GeneralTop + step, Flash GeneralTop + 2 * step, and
    // Image and Music both get DialogHeight.
    if (!Present[I]) {
      // An absent button is given DialogHeight as its top, and Y does not advance, so the next
      // present button takes its slot.
      Tops[I] = DialogHeight;
      continue;
    }
    Tops[I] = Y;
    Y += kSideButtonStep;
  }
  return Tops;
}

TOptionFrame OptionFrame(bool ShowBanner) {
  const TRect PageControl = OptionPlace("PageControl1").Bounds;
  // With the banner, the dialog keeps its full client height and the page control stays at its
  // table place below the banner.
  if (ShowBanner) return {kOptionClientHeight, PageControl, true};
  // Without the banner, the client height shrinks by the banner's height. The page control is
  // moved to the origin, so {0, 70, 457, 342} becomes {0, 0, 457, 272}, keeping its size.
  return {kOptionClientHeight - kOptionBannerHeight, PageControl.Translated(-PageControl.Left, -PageControl.Top),
          false};
}

}  // namespace kinora
