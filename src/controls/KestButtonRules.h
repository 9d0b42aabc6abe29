#pragma once
// What the styled push button shows, worked out without a toolkit: how mouse
// events move its face and frame, what a checked button looks like, the face
// colour, the pixels of its frame and where its picture and caption go.
// TKestButton only draws what these return.

#include <cstdint>
#include <vector>

#include "graphics/Geometry.h"

namespace kinora {

// How the frame answers the mouse; the numbers are the stored values.
enum class TButtonStyle : uint8_t { bsNormal = 0, bsFlat = 1, bsFlat3D = 2 };

enum class TFaceState : uint8_t { Light = 0, Plain = 1, Dark = 2 };
enum class TFrameState : uint8_t { Raised = 0, Flat = 1, Sunken = 2 };
enum class TButtonEvent : uint8_t { Enter, Leave, Down, Up };

struct TButtonState {
  TFaceState Face = TFaceState::Plain;
  TFrameState Frame = TFrameState::Raised;
  bool operator==(const TButtonState&) const = default;
};

// The state a mouse event leaves, whatever the state before.
TButtonState ApplyButtonEvent(TButtonStyle Style, TButtonEvent Event);

// What painting a checked button sets (and leaves behind): pushed in, lit
// when it belongs to a group (Group > 0), dark when it stands alone.
TButtonState CheckedButtonState(TButtonStyle Style, int32_t Group);

struct TRgb {
  uint8_t R = 0;
  uint8_t G = 0;
  uint8_t B = 0;
  bool operator==(const TRgb&) const = default;
};

// The face colour: Color scaled by the single-precision 1.15 (light) or 0.85
// (dark), each product worked out exactly and cut toward zero, then clamped.
// A plain face, and any face of a disabled button, is Color itself.
TRgb FaceColor(TRgb Color, TFaceState Face, bool Enabled);

// The one-pixel frame of a W x H button: the top and left edges (First, from
// the bottom-left corner up and across, the top-right corner left out) and
// the right and bottom edges (Second, from the top-right corner down and
// back, the bottom-left corner left out).
struct TFrameRuns {
  std::vector<TRect> First;
  std::vector<TRect> Second;
};
TFrameRuns FrameRuns(int32_t W, int32_t H);

struct TFramePens {
  TRgb First;
  TRgb Second;
};
TFramePens FramePens(TFrameState Frame);

struct TKestContent {
  bool HasGraphic = false;
  int32_t GraphicWidth = 0;
  int32_t GraphicHeight = 0;
  bool HasCaption = false;
  int32_t CaptionHeight = 0;  // the font's line height
};

// Where the face, picture and caption go (right and bottom exclusive). The
// picture stands centred; with a caption the two are stacked and centred as
// a pair, the caption line right under the picture. A raised frame shows
// both one pixel up and to the left. A rectangle without content stays
// empty. The caption's rectangle is a line high; the caption is centred
// across it and set at its top.
struct TKestLayout {
  TRect Inner;
  TRect Graphic;
  TRect Caption;
  bool operator==(const TKestLayout&) const = default;
};
TKestLayout CalcKestLayout(int32_t W, int32_t H, TFrameState Frame, const TKestContent& Content);

}  // namespace kinora
