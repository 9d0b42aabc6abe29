#pragma once
// What a transition style sees of one frame: the picture's size, how far the
// transition is, and the extents derived from it. Styles see neither time
// nor threads; every frame is computed from these values alone.

#include <cstdint>

#include "graphics/Geometry.h"

namespace kinora {

struct TFrameGeometry {
  int32_t W = 0;     // picture width
  int32_t H = 0;     // picture height
  int32_t P = 0;     // progress 0..100
  int32_t Step = 4;  // progress increment per frame, 1..100
  int32_t X = 0;     // horizontal extent 0..W
  int32_t Y = 0;     // vertical extent 0..H
  int32_t N = 0;     // snap distance of the strip styles

  // The extents along the longer side first, the other by the aspect ratio.
  static TFrameGeometry Make(int32_t W, int32_t H, int32_t P, int32_t Step) {
    TFrameGeometry G{W, H, P, Step};
    if (H > W) {
      G.Y = MulDiv(H, P, 100);
      G.X = MulDiv(G.Y, W, H);
      G.N = MulDiv(H, Step, 90);
    } else {
      G.X = MulDiv(W, P, 100);
      G.Y = MulDiv(G.X, H, W);
      G.N = MulDiv(W, Step, 90);
    }
    return G;
  }
};

}  // namespace kinora
