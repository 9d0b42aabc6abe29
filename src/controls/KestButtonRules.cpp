/*
 * Works out the push button's look without a toolkit. A table maps each mouse event and style to a
 * face and frame state, and checked buttons get a fixed state. Face colours are scaled channel by
 * channel. The frame is split into two polylines, and the content is centred inside the frame.
 */
#include "KestButtonRules.h"

#include <algorithm>
#include <array>

#include "ControlGeometry.h"

namespace kinora {
namespace {

using enum TFaceState;
using enum TFrameState;

// Rows by event, columns by style (bsNormal, bsFlat, bsFlat3D).
// clang-format off
constexpr TButtonState kEventStates[4][3] = {
    /* Enter */ {{Light, Raised}, {Light, Flat}, {Light, Raised}},
    /* Leave */ {{Plain, Raised}, {Plain, Flat}, {Plain, Flat}},
    /* Down  */ {{Dark, Sunken},  {Dark, Flat},  {Dark, Sunken}},
    /* Up    */ {{Light, Raised}, {Light, Flat}, {Light, Raised}},
};
// clang-format on

// The factors are single-precision constants but the products are exact
// (the multiply happens at higher precision), so 200 x 1.15 stays below 230
// and cuts to 229; a product rounded to single precision would reach 230.
constexpr float kLightFactor = 1.15f;
constexpr float kDarkFactor = 0.85f;

// The product is cut toward zero and then clamped. For example, 230 × 1.15f is about 264.5, which
// is cut to 264 and clamped to 255.
uint8_t Scale(uint8_t Channel, float Factor) {
  const double Product = static_cast<double>(Channel) * static_cast<double>(Factor);
  return static_cast<uint8_t>(std::clamp(static_cast<int>(Product), 0, 255));
}

}  // namespace

// The row is the event's enum value (Enter, Leave, Down, Up) and the column is the style's stored
// value.
TButtonState ApplyButtonEvent(TButtonStyle Style, TButtonEvent Event) {
  return kEventStates[static_cast<int>(Event)][static_cast<int>(Style)];
}

TButtonState CheckedButtonState(TButtonStyle Style, int32_t Group) {
  return {Group > 0 ? Light : Dark, Style == TButtonStyle::bsFlat ? Flat : Sunken};
}

TRgb FaceColor(TRgb Color, TFaceState Face, bool Enabled) {
  if (!Enabled || Face == Plain) return Color;
  const float Factor = Face == Light ? kLightFactor : kDarkFactor;
  return {Scale(Color.R, Factor), Scale(Color.G, Factor), Scale(Color.B, Factor)};
}

// For a 40 x 40 button, First sets the left column at rows 1 to 39 and the top row at columns 0 to
// 38. Second sets the right column at rows 0 to 38 and the bottom row at columns 39 down to 1.
// Together they set every edge pixel exactly once.
TFrameRuns FrameRuns(int32_t W, int32_t H) {
  const std::array<TPoint, 3> First = {{{0, H - 1}, {0, 0}, {W - 1, 0}}};
  const std::array<TPoint, 3> Second = {{{W - 1, 0}, {W - 1, H - 1}, {0, H - 1}}};
  return {PolylineRuns(First), PolylineRuns(Second)};
}

TFramePens FramePens(TFrameState Frame) {
  constexpr TRgb kWhite{255, 255, 255}, kBlack{0, 0, 0};
  switch (Frame) {
    case Raised: return {kWhite, kBlack};
    case Sunken: return {kBlack, kWhite};
    case Flat: break;
  }
  return {kBlack, kBlack};
}

// For a 40 x 40 button with a 16 x 16 picture and no caption, A = C = 38 and X = Y = HalfDown(22)
// + 1 = 12, giving {12, 12, 28, 28}. A raised frame moves it to {11, 11, 27, 27}.
TKestLayout CalcKestLayout(int32_t W, int32_t H, TFrameState Frame, const TKestContent& Content) {
  TKestLayout L;
  L.Inner = {1, 1, W - 1, H - 1};
  const int32_t A = W - 2, C = H - 2;
  const int32_t GW = Content.GraphicWidth, GH = Content.GraphicHeight, TH = Content.CaptionHeight;
  if (Content.HasGraphic && Content.HasCaption) {
    const int32_t X = HalfDown(A - GW) + 1, Y = HalfDown(C - TH - GH) + 1;
    L.Graphic = {X, Y, X + GW, Y + GH};
    L.Caption = {0, L.Graphic.Bottom, A, L.Graphic.Bottom + TH};
  } else if (Content.HasGraphic) {
    const int32_t X = HalfDown(A - GW) + 1, Y = HalfDown(C - GH) + 1;
    L.Graphic = {X, Y, X + GW, Y + GH};
  } else if (Content.HasCaption) {
    const int32_t Y = HalfDown(C - TH) + 1;
    L.Caption = {1, Y, A + 1, Y + TH};
  }
  if (Frame == Raised) {
    if (Content.HasGraphic) L.Graphic = L.Graphic.Translated(-1, -1);
    if (Content.HasCaption) L.Caption = L.Caption.Translated(-1, -1);
  }
  return L;
}

}  // namespace kinora
