#pragma once
// Where a picture or a medium of a given size goes inside an area (the
// stage a show is played on): the aspect-preserving fit, the display sizes
// and random placement. Pure arithmetic on whole pixels; the caller names
// the area and the random generator, so nothing here reads a screen or
// keeps state.

#include <concepts>
#include <cstdint>

#include "Geometry.h"

namespace kinora {

// The width and height of the area things are placed in, in pixels.
struct TScreenSize {
  int32_t Width = 0;
  int32_t Height = 0;
  bool operator==(const TScreenSize&) const = default;
};

// A generator with Next(N) uniform in 0..N-1 (0 when N <= 1), as TRandom
// has; a template parameter, so that this floor needs no platform code.
template <class T>
concept CRandomGenerator = requires(T& Generator, int32_t N) {
  { Generator.Next(N) } -> std::convertible_to<int32_t>;
};

// A W x H picture scaled to DW wide, then shrunk to DH high if it is taller,
// centred in a DW x DH box.
TRect FitRect(int32_t W, int32_t H, int32_t DW, int32_t DH);

// Where a W x H medium is shown in Area in display size Mode
// (0 original, 1 double, 2 half, 3 a quarter of the area, 4 half the area,
// 5 three quarters of the area, anything else the whole area).
TRect GetDisplayRect(int32_t W, int32_t H, int32_t Mode, TScreenSize Area);

// How many left (or top) positions a box of Extent has along a side of
// Length so that it does not reach the far edge; 0 when it is as large as
// the side or larger (it then sits at the near edge).
int32_t RandomPlaces(int32_t Extent, int32_t Length);

// A random top-left corner for a W x H box that keeps it inside Area;
// draws X first, then Y.
template <CRandomGenerator TGenerator>
TPoint GetRandomPos(int32_t W, int32_t H, TScreenSize Area, TGenerator& Generator) {
  TPoint P;
  if (const int32_t Places = RandomPlaces(W, Area.Width); Places > 0) P.X = Generator.Next(Places);
  if (const int32_t Places = RandomPlaces(H, Area.Height); Places > 0) P.Y = Generator.Next(Places);
  return P;
}

// Moves Rect to GetRandomPos(its width, its height); its size is unchanged.
template <CRandomGenerator TGenerator>
void RandomizeRect(TRect& Rect, TScreenSize Area, TGenerator& Generator) {
  const int32_t W = Rect.Width(), H = Rect.Height();
  const TPoint P = GetRandomPos(W, H, Area, Generator);
  Rect = {P.X, P.Y, P.X + W, P.Y + H};
}

}  // namespace kinora
