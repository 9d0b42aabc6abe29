/*
 * Tests the option dialog's layout table. OptionPlace looks up one control by name and gives its
 * parent and bounds, and OptionPlaces lists the whole table in order. The tests check sample
 * places against the dialog design, check that unknown names throw, and check that the table forms
 * one tree of nested rectangles. StackSideButtons turns which media are present into the tops of
 * the five side buttons, and SideButtonContent derives that content from the show and music item
 * lists. OptionFrame gives the frame with and without the banner.
 */
#include "settings/OptionLayout.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "package/ItemList.h"

namespace kinora {
namespace {

// One expected place, given as left, top, width and height; the loop turns the size into a right
// and bottom edge before comparing.
struct TPlaceCase {
  const char* Name;
  const char* Parent;
  int32_t Left, Top, Width, Height;
};

TEST(OptionLayout, PlacesFollowTheDialogDesign) {
  // A sample of the table, not all of it; labels are listed with zero width and height.
  const TPlaceCase Cases[] = {
      {"FormOption", "", 0, 0, 561, 340},
      {"KestButton1", "FormOption", 472, 8, 81, 25},
      {"KestButton2", "FormOption", 472, 40, 81, 25},
      {"Panel1", "FormOption", 0, 0, 457, 73},
      {"Image1", "Panel1", 9, 1, 440, 64},
      {"PageControl1", "FormOption", 0, 70, 457, 272},
      {"TabSheetOption", "PageControl1", 4, 24, 449, 244},
      {"TabSheet4", "PageControl1", 4, 24, 449, 244},
      {"Shape1", "TabSheetOption", 0, 0, 137, 244},
      {"Bevel2", "TabSheetOption", 1, 0, 123, 244},
      {"VoRadioButton1", "TabSheetOption", 8, 16, 120, 33},
      {"VoRadioButton5", "TabSheetOption", 8, 176, 120, 33},
      {"Notebook1", "TabSheetOption", 147, 0, 302, 244},
      {"Music", "Notebook1", 0, 0, 302, 244},
      {"chDisableMouse", "General", 24, 24, 13, 13},
      {"Label11", "General", 48, 24, 0, 0},
      {"Label7", "General", 24, 96, 0, 0},
      {"cbMediaPlayOrder", "General", 120, 96, 145, 21},
      {"cbCaptionLocation", "General", 120, 152, 145, 21},
      {"KestButton4", "General", 21, 184, 244, 25},
      {"spinImageInterval", "Image", 160, 24, 121, 22},
      {"chImageRandomPosition", "Image", 24, 152, 13, 13},
      {"cbMovieDisplaySize", "Video", 96, 24, 145, 21},
      {"chMovieMute", "Video", 24, 112, 13, 13},
      {"cbFlashDisplaySize", "Flash", 96, 24, 145, 21},
      {"chAutoFlip", "Flash", 24, 144, 13, 13},
      {"Label22", "Flash", 48, 144, 0, 0},
      {"Label23", "Flash", 48, 112, 0, 0},
      {"cbMusicPlayOrder", "Music", 96, 56, 145, 21},
      {"spinMusicInterval", "Music", 152, 112, 121, 22},
      {"Label27", "Music", 24, 112, 0, 0},
      {"GroupBox1", "TabSheet4", 8, 8, 433, 121},
      {"LabelAuthorName", "GroupBox1", 24, 24, 0, 0},
      {"LabelEMail", "GroupBox1", 24, 96, 0, 0},
      {"MemoNote", "TabSheet4", 8, 136, 433, 105},
      // The separators, named in page order.
      {"Bevel3", "General", 15, 64, 266, 2},
      {"Bevel4", "General", 15, 120, 266, 2},
      {"Bevel5", "Image", 15, 56, 266, 2},
      {"Bevel6", "Video", 8, 80, 273, 2},
      {"Bevel7", "Flash", 8, 80, 273, 2},
      {"Bevel8", "Music", 8, 80, 273, 2},
  };
  for (const TPlaceCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const TControlPlace& Place = OptionPlace(C.Name);
    EXPECT_EQ(Place.Name, C.Name);
    EXPECT_EQ(Place.Parent, C.Parent);
    // TRect holds left, top, right, bottom, so KestButton1's 472, 8, 81, 25 must come back as
    // {472, 8, 553, 33}.
    EXPECT_EQ(Place.Bounds, (TRect{C.Left, C.Top, C.Left + C.Width, C.Top + C.Height}));
  }
}

TEST(OptionLayout, UnknownNamesThrow) {
  // Lookup is case sensitive ("chdisablemouse"), and the bevel and radio button series end where
  // the table does, so Bevel1, Bevel9 and VoRadioButton6 are not found.
  for (const char* Name : {"", "FontDlg", "Bevel1", "Bevel9", "chdisablemouse", "VoRadioButton6"})
    EXPECT_THROW(OptionPlace(Name), std::out_of_range) << Name;
}

// Names are unique, each parent comes before its children, and every child
// fits inside its parent; only the page control hangs below the form, by 2
// pixels, as the dialog was always drawn.
TEST(OptionLayout, TableIsATreeOfNestedRectangles) {
  // Names are collected in table order, so a parent found here is known to come earlier than its
  // child.
  std::set<std::string_view> Seen;
  int Roots = 0;
  for (const TControlPlace& Place : OptionPlaces()) {
    SCOPED_TRACE(std::string(Place.Name));
    EXPECT_TRUE(Seen.insert(Place.Name).second) << "listed twice";
    EXPECT_GE(Place.Bounds.Width(), 0);
    EXPECT_GE(Place.Bounds.Height(), 0);
    if (Place.Parent.empty()) {
      ++Roots;
      continue;
    }
    // Fatal here, because OptionPlace below would throw for a parent that is not in the table.
    ASSERT_TRUE(Seen.contains(Place.Parent)) << "parent after child or missing";
    const TRect Parent = OptionPlace(Place.Parent).Bounds;
    // PageControl1 spans {0, 70, 457, 342}; moved up 2 its bottom is 340, the form's height, so it
    // then passes the same checks as the rest.
    const TRect Inside = Place.Name == "PageControl1" ? Place.Bounds.Translated(0, -2) : Place.Bounds;
    EXPECT_GE(Inside.Left, 0);
    EXPECT_GE(Inside.Top, 0);
    // Child bounds are relative to the parent, so they are checked against the parent's width and
    // height, not its right and bottom.
    EXPECT_LE(Inside.Right, Parent.Width());
    EXPECT_LE(Inside.Bottom, Parent.Height());
  }
  EXPECT_EQ(Roots, 1);
  EXPECT_EQ(OptionPlaces().front().Name, "FormOption");
}

// Every check box's text sits beside it at left 48 on its top, and the side
// buttons stand 40 apart from "General" down.
TEST(OptionLayout, CheckBoxLabelsAndSideButtonsLineUp) {
  // Each check box paired with its text; on the Flash page chFlashAllowMouse goes with Label23 and
  // chAutoFlip with Label22, not in number order.
  const std::pair<const char*, const char*> CheckLabels[] = {
      {"chDisableMouse", "Label11"}, {"chDisableKeyPress", "Label12"},     {"chImageEnlargeFit", "Label14"},
      {"chImageTile", "Label15"},    {"chImageRandomPosition", "Label16"}, {"chMovieRandomPosition", "Label18"},
      {"chMovieMute", "Label19"},    {"chFlashRandomPosition", "Label21"}, {"chFlashAllowMouse", "Label23"},
      {"chAutoFlip", "Label22"},     {"chMusicRandomOne", "Label24"},      {"chMusicMute", "Label26"},
  };
  for (auto [Check, Label] : CheckLabels) {
    SCOPED_TRACE(Check);
    const TControlPlace& Box = OptionPlace(Check);
    const TControlPlace& Text = OptionPlace(Label);
    EXPECT_EQ(Text.Parent, Box.Parent);
    EXPECT_EQ(Box.Bounds.Left, 24);
    EXPECT_EQ(Box.Bounds.Width(), 13);
    EXPECT_EQ(Box.Bounds.Height(), 13);
    // The text has zero size and stands at left 48, on the same top as its box.
    EXPECT_EQ(Text.Bounds, (TRect{48, Box.Bounds.Top, 48, Box.Bounds.Top}));
  }

  const int32_t GeneralTop = OptionPlace("VoRadioButton1").Bounds.Top;
  // Images, movies and flash present plus one music item show every button, so the table's radio
  // buttons must sit where full stacking puts them, 40 apart from General's top.
  const auto Tops = StackSideButtons({true, true, true, 1}, GeneralTop, kOptionClientHeight);
  for (int I = 0; I < kSideButtonCount; ++I)
    EXPECT_EQ(OptionPlace("VoRadioButton" + std::to_string(I + 1)).Bounds.Top, Tops[I]) << I;
}

TEST(OptionLayout, SideButtonsOfAbsentMediaGoBelowTheDialog) {
  constexpr int32_t H = kOptionClientHeight;
  struct TCase {
    const char* What;
    TSideButtonContent Content;
    std::array<int32_t, kSideButtonCount> Tops;
  };
  // General always takes the given top; each present medium takes the next slot 40 lower, and an
  // absent one gets the client height and so falls below the dialog; flash and music alone
  // therefore get 56 and 96.
  const TCase Cases[] = {
      {"nothing", {}, {16, H, H, H, H}},
      {"images only", {true, false, false, 0}, {16, 56, H, H, H}},
      {"music only", {false, false, false, 3}, {16, H, H, H, 56}},
      {"movies only", {false, true, false, 0}, {16, H, 56, H, H}},
      {"flash and music", {false, false, true, 1}, {16, H, H, 56, 96}},
      {"images and flash", {true, false, true, 0}, {16, 56, H, 96, H}},
      {"everything", {true, true, true, 2}, {16, 56, 96, 136, 176}},
  };
  for (const TCase& C : Cases) EXPECT_EQ(StackSideButtons(C.Content, 16, H), C.Tops) << C.What;

  // The stacking follows wherever "General" stands and whatever the height is.
  EXPECT_EQ(StackSideButtons({true, false, false, 1}, 5, 267), (std::array<int32_t, 5>{5, 45, 267, 267, 85}));
}

TEST(OptionLayout, SideButtonContentComesFromTheLists) {
  struct TCase {
    const char* What;
    std::vector<uint8_t> ShowKinds;
    int MusicCount;
    std::array<int32_t, kSideButtonCount> Tops;
  };
  constexpr int32_t H = kOptionClientHeight;
  // Show item kinds decide the image, movie and flash buttons, with ikRealMedia and ikVideo both
  // counting as movies; any item in the music list shows the music button.
  const TCase Cases[] = {
      {"images only", {ikImage, ikImage}, 0, {16, 56, H, H, H}},
      {"music only", {}, 2, {16, H, H, H, 56}},
      {"real media counts as movie", {ikRealMedia}, 0, {16, H, 56, H, H}},
      {"video", {ikVideo}, 0, {16, H, 56, H, H}},
      {"everything", {ikFlash, ikVideo, ikImage}, 1, {16, 56, 96, 136, 176}},
      {"nothing", {}, 0, {16, H, H, H, H}},
  };
  for (const TCase& C : Cases) {
    TItemList Show, Music;
    // Only the kind is set on show items and only a file name on music items.
    for (uint8_t Kind : C.ShowKinds) Show.AddItem().Kind = Kind;
    for (int I = 0; I < C.MusicCount; ++I) Music.AddItem().FileName = "a.mp3";
    EXPECT_EQ(StackSideButtons(SideButtonContent(Show, Music), 16, H), C.Tops) << C.What;
  }
}

TEST(OptionLayout, FrameWithAndWithoutTheBanner) {
  const TOptionFrame With = OptionFrame(true);
  EXPECT_EQ(With.ClientHeight, 340);
  // The banner panel is 73 high: hiding it takes the client height from 340 to 267 and moves the
  // page control up from 70 to 0, keeping its height of 272.
  EXPECT_EQ(With.PageControl, (TRect{0, 70, 457, 342}));
  EXPECT_TRUE(With.BannerVisible);

  const TOptionFrame Without = OptionFrame(false);
  EXPECT_EQ(Without.ClientHeight, 267);
  EXPECT_EQ(Without.PageControl, (TRect{0, 0, 457, 272}));
  EXPECT_FALSE(Without.BannerVisible);
}

}  // namespace
}  // namespace kinora
