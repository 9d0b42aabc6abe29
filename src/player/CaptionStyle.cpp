#include "CaptionStyle.h"

#include <algorithm>
#include <array>

namespace kinora {

void ApplyCaptionLocation(uint8_t Location, TCaptionPlace& Place) {
  if (Location > 6) return;
  if (Location == 0) {
    Place.Visible = false;
    return;
  }
  static constexpr TCaptionAlign kAlign[3] = {TCaptionAlign::caLeft, TCaptionAlign::caCenter, TCaptionAlign::caRight};
  Place.Visible = true;
  Place.Dock = Location <= 3 ? TCaptionDock::cdTop : TCaptionDock::cdBottom;
  Place.Align = kAlign[(Location - 1) % 3];
}

TPixel FontColorPixel(uint32_t Color) {
  // The classic scheme's system colours, by index (COLOR_SCROLLBAR = 0 ...
  // COLOR_GRADIENTINACTIVECAPTION = 28), as 0x00BBGGRR.
  static constexpr std::array<uint32_t, 29> kSystemColors = {
      0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000, 0x000000, 0xFFFFFF,
      0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4, 0x808080, 0x808080, 0x000000, 0xC8D0D4,
      0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000, 0xE1FFFF, 0xB5B5B5, 0x800000, 0xF0CAA6, 0xC0C0C0};
  uint32_t Rgb = Color;
  if ((Color & 0x80000000u) != 0) {
    const uint32_t Index = Color & 0xFF;
    Rgb = Index < kSystemColors.size() ? kSystemColors[Index] : 0;
  }
  return RGBPixel(static_cast<uint8_t>(Rgb), static_cast<uint8_t>(Rgb >> 8), static_cast<uint8_t>(Rgb >> 16));
}

int32_t FontPixelSize(int32_t Size) {
  // A size no screen can show is held to kMaxFontPixels, so a damaged
  // record cannot make the toolkit rasterise glyphs of absurd size.
  constexpr int32_t kMaxFontPixels = 2048;
  if (Size == 0) Size = 8;
  const int64_t Pixels = Size < 0 ? -static_cast<int64_t>(Size) : (static_cast<int64_t>(Size) * 96 + 36) / 72;
  return static_cast<int32_t>(std::clamp<int64_t>(Pixels, 1, kMaxFontPixels));
}

}  // namespace kinora
