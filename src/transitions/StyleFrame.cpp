#include "StyleFrame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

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

// Puts the old screen back where a style left it unrestored.
void RestoreAll(const TStyleFrameInput& In) {
  if (In.OldScreen) CopyAll(*In.OldScreen, *In.Screen);
}

void DrawPixelStyle(const TStyleFrameInput& In) {
  const TFrameGeometry& G = In.G;
  const double Angle = RotationAngle(G.P);
  auto Rotate = [&](int32_t PX, int32_t PY) {
    if (In.OldScreen)
      RotateBitmapOver(*In.Screen, *In.OldScreen, *In.Picture, PX, PY, Angle);
    else
      RotateBitmap(*In.Screen, *In.Picture, PX, PY, Angle);
  };
  switch (In.Style) {
    case 118:
      RestoreAll(In);
      BlendBitmaps(*In.Screen, *In.Picture, G.P);
      break;
    case 119: Rotate(-1, -1); break;
    case 120: Rotate(-1, G.H); break;
    case 121: Rotate(G.W, -1); break;
    case 122: Rotate(G.W, G.H); break;
    default: RestoreAll(In); break;
  }
}

// The screen area a copy writes every pixel of: its destination within the
// screen, provided all its source pixels lie in the picture (StretchCopy
// leaves the pixels of outside sources alone). Empty when unsure.
TRect CoveredBy(const TRectCopy& C, const TRect& Screen, const TRect& Picture) {
  if (C.MirrorX || C.MirrorY) {
    // MirrorCopy clips the source itself and widens the destination by a
    // pixel on each mirrored side.
    if (C.Src.Intersected(Picture).IsEmpty()) return {};
    TRect D = C.Dest;
    if (C.MirrorX) D = {D.Left - 1, D.Top, D.Right + 1, D.Bottom};
    if (C.MirrorY) D = {D.Left, D.Top - 1, D.Right, D.Bottom + 1};
    return D.Intersected(Screen);
  }
  if (C.Src.IsEmpty() || C.Src.Intersected(Picture) != C.Src) return {};
  return C.Dest.Intersected(Screen);
}

// An insertion sort for the handful of edges and spans of a frame's copies
// (std::sort on these small arrays draws a false bounds warning from GCC).
template <class T>
void SortFew(T* Items, int Count) {
  for (int I = 1; I < Count; ++I)
    for (int J = I; J > 0 && Items[J] < Items[J - 1]; --J) std::swap(Items[J], Items[J - 1]);
}

// Restores the old screen outside Covered (at most four rects): band by
// band between their top and bottom edges, the gaps between the covered
// spans of the band.
void RestoreOutside(const TBitmap& Old, TBitmap& Screen, const TRect* Covered, int Count) {
  const int32_t W = Screen.Width();
  const int32_t H = Screen.Height();
  int32_t Edges[2 + 2 * 4] = {0, H};
  int EdgeCount = 2;
  for (int I = 0; I < Count; ++I) {
    Edges[EdgeCount++] = Covered[I].Top;
    Edges[EdgeCount++] = Covered[I].Bottom;
  }
  SortFew(Edges, EdgeCount);
  for (int E = 0; E + 1 < EdgeCount; ++E) {
    const int32_t Top = Edges[E];
    const int32_t Bottom = Edges[E + 1];
    if (Top >= Bottom) continue;
    std::array<std::pair<int32_t, int32_t>, 4> Spans;
    int SpanCount = 0;
    for (int I = 0; I < Count; ++I)
      if (Covered[I].Top <= Top && Covered[I].Bottom >= Bottom)
        Spans[static_cast<size_t>(SpanCount++)] = {Covered[I].Left, Covered[I].Right};
    SortFew(Spans.data(), SpanCount);
    for (int32_t Y = Top; Y < Bottom; ++Y) {
      const TPixel* From = Old.Scanline(Y);
      TPixel* To = Screen.Scanline(Y);
      int32_t X = 0;
      auto Gap = [&](int32_t Right) {
        if (X < Right) std::memcpy(To + X, From + X, static_cast<size_t>(Right - X) * sizeof(TPixel));
      };
      for (int I = 0; I < SpanCount; ++I) {
        Gap(Spans[static_cast<size_t>(I)].first);
        X = std::max(X, Spans[static_cast<size_t>(I)].second);
      }
      Gap(W);
    }
  }
}

// The old screen outside what the frame's copies cover. The copies read
// only the picture, so restoring first and leaving out their area gives
// the frame a full restore would.
void RestoreAroundCopies(const TStyleFrameInput& In, const TRectFrame& Frame, bool Between) {
  const TRect Screen = In.Screen->Bounds();
  const TRect Picture = In.Picture->Bounds();
  std::array<TRect, 4> Covered;
  int Count = 0;
  auto Add = [&](const TRectCopy& C) {
    const TRect R = CoveredBy(C, Screen, Picture);
    if (!R.IsEmpty()) Covered[static_cast<size_t>(Count++)] = R;
  };
  for (int I = 0; I < Frame.ExtraCount; ++I) Add(Frame.Extra[static_cast<size_t>(I)]);
  if (Between) Add({Frame.Dest, Frame.Src});
  RestoreOutside(*In.OldScreen, *In.Screen, Covered.data(), Count);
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
  const TStyleFamily Family = StyleFamily(In.Style);
  if (Family != TStyleFamily::Rectangle && Family != TStyleFamily::Pixel) RestoreAll(In);
  switch (Family) {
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
      if (In.OldScreen) RestoreAroundCopies(In, Frame, Between);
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
      if (Between)
        DrawPixelStyle(In);
      else
        RestoreAll(In);
      break;
    case TStyleFamily::None: return Result;
  }
  if (G.P == 100) CopyAll(*In.Picture, *In.Screen);
  return Result;
}

}  // namespace kinora
