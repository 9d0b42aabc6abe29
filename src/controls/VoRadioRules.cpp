/*
 * Computes the LED radio button's drawing boxes from its size, its LED diameter and the font
 * height.
 */
#include "VoRadioRules.h"

#include <array>

#include "ControlGeometry.h"

namespace kinora {

TVoRadioLayout CalcVoRadioLayout(int32_t W, int32_t H, int32_t LedSize, int32_t CaptionHeight) {
  TVoRadioLayout L;
  const int32_t A = W - HalfDown(LedSize) - 2;
  const std::array<TPoint, 4> Bracket = {{{A, 0}, {0, 0}, {0, H - 1}, {A, H - 1}}};
  L.Bracket = PolylineRuns(Bracket);
  const int32_t X0 = W - LedSize, Y0 = HalfDown(H - LedSize);
  L.Led = {X0, Y0, X0 + LedSize, Y0 + LedSize};
  L.Core = {X0 + 2, Y0 + 2, X0 + LedSize - 2, Y0 + LedSize - 2};
  const int32_t TY = HalfDown(H - CaptionHeight);
  // The caption box ends ten pixels left of the LED; for W = 100 and LedSize = 11, its right edge
  // is 79.
  L.Caption = {0, TY, W - LedSize - 10, TY + CaptionHeight};
  return L;
}

}  // namespace kinora
