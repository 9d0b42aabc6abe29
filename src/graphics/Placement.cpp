#include "Placement.h"

#include <limits>

namespace kinora {

namespace {

// V clamped into int32_t, so absurd sizes cannot overflow.
int32_t Clamp32(int64_t V) {
  if (V > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (V < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(V);
}

// The box a medium of W x H gets in display size Mode, before it is fitted
// into the area.
void DisplayBox(int32_t W, int32_t H, int32_t Mode, TScreenSize Area, int32_t& w, int32_t& h) {
  const int32_t SW = Area.Width, SH = Area.Height;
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
      break;  // divided first: 1366 gives 1023
    default:
      w = SW;
      h = SH;
      break;
  }
}

}  // namespace

TRect FitRect(int32_t W, int32_t H, int32_t DW, int32_t DH) {
  int32_t w = W;
  int32_t h = H;
  if (W != DW) {
    w = DW;
    h = MulDiv(H, DW, W);
  }
  if (h > DH) {
    w = MulDiv(w, DH, h);  // from the already rounded width and height
    h = DH;
  }
  TRect R;
  R.Left = (DW - w) / 2;
  R.Top = (DH - h) / 2;
  R.Right = R.Left + w;
  R.Bottom = R.Top + h;
  return R;
}

TRect GetDisplayRect(int32_t W, int32_t H, int32_t Mode, TScreenSize Area) {
  if (W <= 0 || H <= 0) return {0, 0, 1, 1};
  int32_t w = 0, h = 0;
  DisplayBox(W, H, Mode, Area, w, h);
  if (w > Area.Width || h > Area.Height) {
    const TRect Box = FitRect(w, h, Area.Width, Area.Height);
    w = Box.Width();
    h = Box.Height();
  }
  // Only the inner size counts: it is centred in the area, not in the box.
  const TRect Inner = (W == w && H == h) ? TRect{0, 0, w, h} : FitRect(W, H, w, h);
  TRect R;
  R.Left = (Area.Width - Inner.Width()) / 2;
  R.Top = (Area.Height - Inner.Height()) / 2;
  R.Right = R.Left + Inner.Width();
  R.Bottom = R.Top + Inner.Height();
  return R;
}

int32_t RandomPlaces(int32_t Extent, int32_t Length) {
  return Extent < Length ? Clamp32(static_cast<int64_t>(Length) - Extent) : 0;
}

}  // namespace kinora
