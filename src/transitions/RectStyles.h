#pragma once
// Transition styles 1 to 57: the new picture comes on by copying rectangles.

#include <array>
#include <cstdint>

#include "FrameGeometry.h"

namespace kinora {

struct TRectCopy {
  TRect Dest;
  TRect Src;
  bool MirrorX = false;  // a fold: MirrorCopy instead of a plain stretched copy
  bool MirrorY = false;
  bool operator==(const TRectCopy&) const = default;
};

// The copies of one frame: up to three extra copies, made in order in every
// frame (each invalidated at once, the mirrored ones by their unwidened
// Dest), then the final pair that the frame composition copies when
// 0 < P < 100.
struct TRectFrame {
  std::array<TRectCopy, 3> Extra{};
  int ExtraCount = 0;
  TRect Dest;
  TRect Src;
};

constexpr int kFirstRectStyle = 1;
constexpr int kLastRectStyle = 57;

// Fills Frame for Style (1..57) at geometry G. Pure arithmetic.
void ComputeRectStyle(int Style, const TFrameGeometry& G, TRectFrame& Frame);

}  // namespace kinora
