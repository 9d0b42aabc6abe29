#pragma once
// Where everything of the settings dialog sits, in one table: every control
// by its form name, with its parent and its rectangle in the parent's client
// pixels, and the rules that move things (the side buttons, the dialog
// without its banner). No toolkit: the dialog builds its widgets from this.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "graphics/Geometry.h"

namespace kinora {

class TItemList;

constexpr int32_t kOptionClientWidth = 561;
constexpr int32_t kOptionClientHeight = 340;
constexpr int32_t kOptionBannerHeight = 73;  // Panel1: what the dialog loses without its banner
constexpr int32_t kSideButtonCount = 5;
constexpr int32_t kSideButtonStep = 40;

struct TControlPlace {
  std::string_view Name;    // the control's form name: "KestButton1", "chDisableMouse", "Label11"
  std::string_view Parent;  // the form name of its parent: "FormOption", "Panel1", "General", ...
  TRect Bounds;             // in the parent's client pixels
};

// Every placed control, parents before their children.
std::span<const TControlPlace> OptionPlaces();
// The place of the control Name; throws std::out_of_range for a name the
// table does not hold.
const TControlPlace& OptionPlace(std::string_view Name);

// What the package holds, for the side buttons.
struct TSideButtonContent {
  bool HasImage = false;
  bool HasMovie = false;  // video or RealMedia
  bool HasFlash = false;
  int32_t MusicCount = 0;
};
// What the show and music lists hold, as the side buttons ask it.
TSideButtonContent SideButtonContent(const TItemList& ShowList, const TItemList& MusicList);

// The tops of the five side buttons ("General", "Image", "Video", "Flash",
// "Music", in that order): "General" keeps GeneralTop, each present one
// follows 40 below the last present one, and an absent one gets
// DialogHeight, below the visible area.
std::array<int32_t, kSideButtonCount> StackSideButtons(const TSideButtonContent& Content, int32_t GeneralTop,
                                                       int32_t DialogHeight);

// The dialog's client height and the page control's rectangle with or
// without the banner.
struct TOptionFrame {
  int32_t ClientHeight = kOptionClientHeight;
  TRect PageControl;
  bool BannerVisible = true;
};
TOptionFrame OptionFrame(bool ShowBanner);

}  // namespace kinora
