#pragma once
// Where the caption sits and how its font record reads, without a toolkit:
// the label on screen maps these to its own types.

#include <cstdint>

#include "graphics/Bitmap.h"

namespace kinora {

enum class TCaptionDock : uint8_t { cdNone, cdTop, cdBottom };
enum class TCaptionAlign : uint8_t { caLeft, caCenter, caRight };

struct TCaptionPlace {
  bool Visible = true;
  TCaptionDock Dock = TCaptionDock::cdNone;
  TCaptionAlign Align = TCaptionAlign::caLeft;
  bool operator==(const TCaptionPlace&) const = default;
};

// Applies a caption location (0 none, 1-3 top left/middle/right, 4-6 bottom
// left/middle/right) to Place; any other value leaves Place as it is.
void ApplyCaptionLocation(uint8_t Location, TCaptionPlace& Place);

// The RGB pixel of a stored font colour: 0x00BBGGRR, or a system colour
// (high bit set, index in the low byte) in the classic Windows scheme.
TPixel FontColorPixel(uint32_t Color);

// The em height in pixels of a stored font size: points at 96 dots per inch
// when positive, pixels when negative (0 is the default 8 points); held
// within 1..2048.
int32_t FontPixelSize(int32_t Size);

}  // namespace kinora
