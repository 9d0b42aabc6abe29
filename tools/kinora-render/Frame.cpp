/*
 * Renders one transition frame off-screen: Screen takes Old's size and pixels, then the style
 * draws New over it, with geometry taken from Progress and Step.
 */
#include "Frame.h"

#include "graphics/Draw.h"
#include "transitions/FrameGeometry.h"
#include "transitions/StyleFrame.h"

namespace kinora::render {

void RenderFrame(const TBitmap& Old, const TBitmap& New, int Style, int Progress, int Step, TRandom& Random,
                 TBitmap& Screen) {
  Screen.SetSize(Old.Width(), Old.Height());
  CopyAll(Old, Screen);
  // A style outside 0..127 leaves Screen as a plain copy of Old.
  if (Style < 0 || Style > 127) return;
  TStyleFrameInput In;
  In.Style = Style;
  In.G = TFrameGeometry::Make(New.Width(), New.Height(), Progress, Step);
  In.Picture = &New;
  In.Screen = &Screen;
  In.Random = &Random;
  DrawStyleFrame(In);
}

}  // namespace kinora::render
