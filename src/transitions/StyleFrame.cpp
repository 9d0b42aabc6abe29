#include "StyleFrame.h"

#include <cmath>
#include <numbers>

#include "RectStyles.h"
#include "RegionStyles.h"
#include "StyleFamily.h"
#include "graphics/Draw.h"

namespace kinora {

namespace {

// Angle of the turning styles: a right angle at progress 0, none at 100.
double RotationAngle(int32_t P) {
  return static_cast<double>(static_cast<long double>(100 - P) * std::numbers::pi_v<long double> / 200);
}

void DrawPixelStyle(const TStyleFrameInput& In) {
  const TFrameGeometry& G = In.G;
  const double Angle = RotationAngle(G.P);
  switch (In.Style) {
    case 118: BlendBitmaps(*In.Screen, *In.Picture, G.P); break;
    case 119: RotateBitmap(*In.Screen, *In.Picture, -1, -1, Angle); break;
    case 120: RotateBitmap(*In.Screen, *In.Picture, -1, G.H, Angle); break;
    case 121: RotateBitmap(*In.Screen, *In.Picture, G.W, -1, Angle); break;
    case 122: RotateBitmap(*In.Screen, *In.Picture, G.W, G.H, Angle); break;
    default: break;
  }
}

void CopyPair(const TStyleFrameInput& In, const TRectCopy& C) {
  if (C.MirrorX || C.MirrorY)
    MirrorCopy(*In.Screen, C.Dest, *In.Picture, C.Src, C.MirrorX, C.MirrorY);
  else
    StretchCopy(*In.Picture, C.Src, *In.Screen, C.Dest);
}

}  // namespace

TStyleFrameResult DrawStyleFrame(const TStyleFrameInput& In) {
  const TFrameGeometry& G = In.G;
  const TRect Full{0, 0, G.W, G.H};
  TStyleFrameResult Result{Full};
  const bool Between = G.P > 0 && G.P < 100;
  switch (StyleFamily(In.Style)) {
    case TStyleFamily::Immediate:
      if (In.CustomDraw) {
        In.CustomDraw();
      } else {
        CopyAll(*In.Picture, *In.Screen);
        Result.CompleteNow = true;
      }
      break;
    case TStyleFamily::Rectangle: {
      TRectFrame Frame;
      ComputeRectStyle(In.Style, G, Frame);
      for (int I = 0; I < Frame.ExtraCount; ++I) {
        CopyPair(In, Frame.Extra[static_cast<size_t>(I)]);
        if (In.Invalidate) In.Invalidate(Frame.Extra[static_cast<size_t>(I)].Dest);
      }
      Result.Dest = Frame.Dest;
      if (Between) StretchCopy(*In.Picture, Frame.Src, *In.Screen, Frame.Dest);
      break;
    }
    case TStyleFamily::Region:
      if (Between) {
        thread_local TRegion Region;
        if (BuildRegionStyle(In.Style, G, *In.Random, Region)) CopyThroughRegion(*In.Picture, *In.Screen, Region);
      }
      break;
    case TStyleFamily::Pixel:
      // At 0 the fade is the old screen and the turn puts nothing on it.
      if (Between) DrawPixelStyle(In);
      break;
    case TStyleFamily::None: return Result;
  }
  if (G.P == 100) CopyAll(*In.Picture, *In.Screen);
  return Result;
}

}  // namespace kinora
