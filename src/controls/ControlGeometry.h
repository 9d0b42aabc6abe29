#pragma once
// Pixel geometry shared by the owner-drawn controls, with no toolkit: the
// halving their layouts centre with and the pixels a one-pixel pen sets along
// a polyline, which the toolkit's own line drawing does not reproduce (it
// sets the end point too).

#include <cstdint>
#include <span>
#include <vector>

#include "graphics/Geometry.h"

namespace kinora {

// Half of V rounded toward minus infinity. For content that fits its box the
// difference is never negative and this is plain halving; content larger
// than its box gets a negative offset and stays centred.
constexpr int32_t HalfDown(int32_t V) { return V >> 1; }

// The pixels a one-pixel pen sets along Points: each segment from its start
// up to, but not including, its end, so a corner takes the colour of the
// segment leaving it and the last point is left unset. Segments must be
// horizontal or vertical (all the controls draw); a point repeated draws
// nothing. One rectangle per segment, in the order drawn.
std::vector<TRect> PolylineRuns(std::span<const TPoint> Points);

}  // namespace kinora
