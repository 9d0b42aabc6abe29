#pragma once
// Bitmaps of one colour and counting pixels of a colour: enough to tell the
// old screen, the new picture and a blend of the two apart in a frame.

#include <cstdint>

#include "graphics/Bitmap.h"

namespace kinora::test {

inline TBitmap Solid(int32_t W, int32_t H, TPixel Color) {
  TBitmap B(W, H);
  B.Fill(Color);
  return B;
}

// How many pixels of B have Color (an RGBPixel value; the pixels' unused
// top byte is ignored).
inline int CountPixels(const TBitmap& B, TPixel Color) {
  int N = 0;
  for (int32_t Y = 0; Y < B.Height(); ++Y)
    for (int32_t X = 0; X < B.Width(); ++X) N += (B.Pixel(X, Y) & 0xFFFFFF) == Color;
  return N;
}

}  // namespace kinora::test
