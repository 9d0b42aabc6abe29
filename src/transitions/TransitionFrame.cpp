#include "TransitionFrame.h"

#include "FrameGeometry.h"
#include "graphics/Draw.h"

namespace kinora {

std::optional<TStyleFrameResult> ComposeTransitionFrame(const TBitmap& OldScreen, const TBitmap& Picture, int Style,
                                                        int Progress, int Step, TRandom& Random, TBitmap& Screen,
                                                        const TTransitionFrameHooks& Hooks) {
  Screen.SetSize(OldScreen.Width(), OldScreen.Height());
  // Without a hook that wants to see the restored screen first, the style
  // restores it itself and skips the pixels it draws over.
  const bool StyleRestores = !Hooks.BeforeStyle && Style >= 0 && Style <= 127;
  if (!StyleRestores) CopyAll(OldScreen, Screen);
  if (Hooks.BeforeStyle) Hooks.BeforeStyle();
  if (Style < 0 || Style > 127) return std::nullopt;
  TStyleFrameInput In;
  In.Style = Style;
  In.G = TFrameGeometry::Make(Picture.Width(), Picture.Height(), Progress, Step);
  In.Picture = &Picture;
  In.Screen = &Screen;
  if (StyleRestores) In.OldScreen = &OldScreen;
  In.Random = &Random;
  In.Invalidate = Hooks.Invalidate;
  In.CustomDraw = Hooks.CustomDraw;
  return DrawStyleFrame(In);
}

}  // namespace kinora
