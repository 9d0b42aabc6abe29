/*
 * Places a picture on the screen: FitRect scales a size into a box keeping its proportions,
 * GetDisplayRect picks a box by display mode, shrinks it to the screen and centres the fitted
 * picture on the screen, and RandomizeRect moves a box to a random place from GetRandomPos; the
 * short overloads pass the primary screen and the program's generator.
 */
#include "Globe.h"

#include <limits>

namespace kinora {

namespace {

// V clamped into int32_t, so absurd sizes cannot overflow.
int32_t Clamp32(int64_t V) {
  if (V > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (V < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(V);
}

}  // namespace


// E.g. 800x600 into 1920x1080: w = 1920, h = 1440; that is taller than 1080, so w = 1440, h =
// 1080, giving Left = 240, Top = 0.
TRect FitRect(int32_t W, int32_t H, int32_t DW, int32_t DH) {
  int32_t w = W;
  int32_t h = H;
  if (W != DW) {
    w = DW;
    h = MulDiv(H, DW, W);
  }
  if (h > DH) {
    w = MulDiv(w, DH, h);
    h = DH;
  }
  TRect R;
  R.Left = (DW - w) / 2;
  R.Top = (DH - h) / 2;
  R.Right = R.Left + w;
  R.Bottom = R.Top + h;
  return R;
}

TRect GetDisplayRect(int32_t W, int32_t H, int32_t Mode, TScreenSize Screen) {
  // A size that is zero or negative gets a 1x1 rectangle at the origin, before any scaling.
  if (W <= 0 || H <= 0) return {0, 0, 1, 1};
  const int32_t SW = Screen.Width;
  const int32_t SH = Screen.Height;
  int32_t w = 0;
  int32_t h = 0;
  switch (Mode) {
    case 0:
      w = W;
      h = H;
      break;
    case 1:
      w = Clamp32(2 * static_cast<int64_t>(W));
      h = Clamp32(2 * static_cast<int64_t>(H));
      break;
    case 2:
      w = W / 2;
      h = H / 2;
      break;
    case 3:
      w = SW / 4;
      h = SH / 4;
      break;
    case 4:
      w = SW / 2;
      h = SH / 2;
      break;
    case 5:
      w = (SW / 4) * 3;
      h = (SH / 4) * 3;
      break;
    default:
      w = SW;
      h = SH;
      break;
  }
  // A box larger than the screen keeps its proportions: mode 1 for 800x600 on 1920x1080 asks for
  // 1600x1200 and gets 1440x1080.
  if (w > SW || h > SH) {
    const TRect Box = FitRect(w, h, SW, SH);
    w = Box.Width();
    h = Box.Height();
  }
  // Only Inner's size is used; the picture is centred on the whole screen, not within the box.
  const TRect Inner = (W == w && H == h) ? TRect{0, 0, w, h} : FitRect(W, H, w, h);
  TRect R;
  R.Left = (SW - Inner.Width()) / 2;
  R.Top = (SH - Inner.Height()) / 2;
  R.Right = R.Left + Inner.Width();
  R.Bottom = R.Top + Inner.Height();
  return R;
}

TRect GetDisplayRect(int32_t W, int32_t H, int32_t Mode) {
  return GetDisplayRect(W, H, Mode, PrimaryScreenSize());
}

TPoint GetRandomPos(int32_t W, int32_t H, TScreenSize Screen, TRandom& Generator) {
  TPoint P;
  // Clamp32 keeps the slack from overflowing for extreme sizes; a box at least as wide as the
  // screen sits at X 0, and the same holds for height and Y.
  P.X = W < Screen.Width ? Generator.Next(Clamp32(static_cast<int64_t>(Screen.Width) - W)) : 0;
  P.Y = H < Screen.Height ? Generator.Next(Clamp32(static_cast<int64_t>(Screen.Height) - H)) : 0;
  return P;
}

TPoint GetRandomPos(int32_t W, int32_t H) {
  return GetRandomPos(W, H, PrimaryScreenSize(), GlobalRandom());
}

void RandomizeRect(TRect& Rect, TScreenSize Screen, TRandom& Generator) {
  const int32_t w = Rect.Width();
  const int32_t h = Rect.Height();
  const TPoint P = GetRandomPos(w, h, Screen, Generator);
  Rect = {P.X, P.Y, P.X + w, P.Y + h};
}

void RandomizeRect(TRect& Rect) { RandomizeRect(Rect, PrimaryScreenSize(), GlobalRandom()); }

}  // namespace kinora
