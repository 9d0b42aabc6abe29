/*
 * Draws two test pictures pixel by pixel: the old one a grid of light lines over a shade that
 * grows from top to bottom, the new one a bright disc on a ramp that grows from left to right.
 */
#include "TestPictures.h"

#include <cstdlib>

namespace kinora::render {

TBitmap OldTestPicture(int32_t W, int32_t H) {
  TBitmap B(W, H);
  // The cell is at least 4 pixels; W 96 gives an 8-pixel grid.
  const int32_t Cell = std::max(4, W / 12);
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W; ++X) {
      const bool Line = X % Cell == 0 || Y % Cell == 0;
      // Runs from 60 on the top row to 180 on the bottom row. max(1, H-1) avoids dividing by zero
      // when H is 1.
      const auto Shade = static_cast<uint8_t>(60 + 120 * Y / std::max(1, H - 1));
      B.SetPixel(X, Y, Line ? RGBPixel(220, 230, 240) : RGBPixel(20, static_cast<uint8_t>(Shade / 2), Shade));
    }
  return B;
}

TBitmap NewTestPicture(int32_t W, int32_t H) {
  TBitmap B(W, H);
  // W 96 and H 72 give the centre (48, 36) and R 24. The 64-bit types keep the squares below from
  // overflowing.
  const int64_t CX = W / 2, CY = H / 2, R = std::min(W, H) / 3;
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W; ++X) {
      const int64_t DX = X - CX, DY = Y - CY;
      const bool Disc = DX * DX + DY * DY <= R * R;
      // Runs from 140 in the left column to 250 in the right.
      const auto Warm = static_cast<uint8_t>(140 + 110 * X / std::max(1, W - 1));
      B.SetPixel(X, Y, Disc ? RGBPixel(250, 220, 40) : RGBPixel(Warm, 60, 30));
    }
  return B;
}

}  // namespace kinora::render
